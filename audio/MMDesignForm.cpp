/*
 * Builds a fixed-size settings window around one designer and carries the settings between the
 * two. Each showing reads the designer's state into the boxes and the group list. From then on a
 * click on a check box reaches the designer at once, while the choice of groups is only gathered
 * and handed over when the window closes. Two buttons end the window with mrOk, and
 * heightRequested tells them apart.
 */
#include "audio/MMDesignForm.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

template <class T> T* Place(T* Control, TWinControl* Parent, int Left, int Top, int Width, int Height)
{
    Control->SetParent(Parent);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}

TCheckBox* AddCheckBox(TWinControl* Parent, const std::string& Caption, int Top)
{
    auto* box = Place(new TCheckBox(Parent), Parent, 8, Top, 115, 17);
    box->SetCaption(Caption);
    return box;
}

TButton* AddButton(TWinControl* Parent, const std::string& Caption, int Left, int Top)
{
    auto* button = Place(new TButton(Parent), Parent, Left, Top, 55, 23);
    button->SetCaption(Caption);
    return button;
}

} // namespace

TMMDesignerForm::TMMDesignerForm(TMMDesigner& Designer) : TForm(nullptr), designer(Designer)
{
    SetCaption("Designer");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    // Keeps the position and sets only the size. Every child is placed by hand within it: the
    // right-hand buttons end at 68 + 55 = 123, as the boxes do at 8 + 115, which leaves 8 of the
    // 131 pixels free.
    SetBounds(Left(), Top(), 131, 236);

    Panel = new TMMPanel(this);
    Panel->SetParent(this);
    Panel->SetAlign(alClient);
    Panel->Bevel().SetBevelInner(bvLowered);
    Panel->Bevel().SetBevelOuter(bvRaised);

    ckbActive = AddCheckBox(Panel, "Designer &Active", 8);
    ckbAuto = AddCheckBox(Panel, "Auto &Update", 28);
    ckbSound = AddCheckBox(Panel, "&Sounds Enabled", 48);
    for (TCheckBox* box : {ckbActive, ckbAuto, ckbSound})
        box->OnClick = [this, box](TObject*) { CheckBoxClick(*box); };

    GroupLabel = Place(new TLabel(Panel), Panel, 8, 72, 115, 13);
    GroupLabel->SetCaption("Visible groups");
    GroupBox = Place(new TListBox(Panel), Panel, 8, 88, 115, 80);
    GroupBox->SetMultiSelect(true);

    btnAll = AddButton(Panel, "&All", 8, 174);
    btnAll->OnClick = [this](TObject*) { SelectAll(true); };
    btnNone = AddButton(Panel, "&None", 68, 174);
    btnNone->OnClick = [this](TObject*) { SelectAll(false); };
    btnHeight = AddButton(Panel, "&Height...", 8, 204);
    btnHeight->OnClick = [this](TObject*) { btnHeightClick(); };
    btnClose = AddButton(Panel, "&Close", 68, 204);
    btnClose->SetDefault(true);
    btnClose->SetModalResult(mrOk);

    OnShow = [this](TObject*) { FormShow(); };
    OnClose = [this](TObject*, TCloseAction&) { FormHide(); };
}

void TMMDesignerForm::FormShow()
{
    // Any OnClick that SetChecked raises while the boxes are filled must not be written back to
    // the designer, so CheckBoxClick returns early until this is cleared.
    showing = true;
    btnHeight->SetEnabled(designer.Active());
    ckbActive->SetChecked(designer.Active());
    ckbAuto->SetChecked(designer.AutoUpdate());
    ckbSound->SetChecked(designer.Sound());
    GroupBox->ClearItems();
    const std::vector<std::string>& hidden = designer.HiddenGroups();
    for (const std::string& group : ConnectionGroups()) {
        GroupBox->AddItem(group);
        // The list holds the groups shown, the designer those hidden, so the test is inverted:
        // with B hidden, A and B come up as A selected and B not.
        GroupBox->SetSelected(GroupBox->ItemCount() - 1,
                              std::find(hidden.begin(), hidden.end(), group) == hidden.end());
    }
    showing = false;
}

void TMMDesignerForm::FormHide()
{
    std::vector<std::string> hidden;
    for (int i = 0; i < GroupBox->ItemCount(); ++i)
        if (!GroupBox->Selected(i))
            hidden.push_back(GroupBox->Items(i));
    // Replaces the designer's whole list and makes it redraw, even when no choice changed.
    designer.SetHiddenGroups(std::move(hidden));
}

void TMMDesignerForm::CheckBoxClick(TCheckBox& Box)
{
    if (showing)
        return;
    if (&Box == ckbActive) {
        designer.SetActive(Box.Checked());
        btnHeight->SetEnabled(Box.Checked());
    } else if (&Box == ckbAuto) {
        designer.SetAutoUpdate(Box.Checked());
    } else {
        designer.SetSound(Box.Checked());
    }
}

void TMMDesignerForm::SelectAll(bool Value)
{
    for (int i = 0; i < GroupBox->ItemCount(); ++i)
        GroupBox->SetSelected(i, Value);
}

void TMMDesignerForm::btnHeightClick()
{
    heightRequested = true;
    SetModalResult(mrOk);
}
