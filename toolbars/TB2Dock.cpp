#include "toolbars/TB2Dock.h"

#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SystemSettings.h"
#include "toolbars/TB2FloatingWindow.h"
#include "toolbars/TB2Item.h"

#include <algorithm>
#include <map>
#include <vector>

void TTBCustomDockableWindow::SetCurrentDock(TTBDock* value)
{
    if (value == currentDock)
        return;
    TTBDock* old = currentDock;
    currentDock = value;
    SetParent(value);
    FreeLeftFloatingParent();
    if (old)
        old->ArrangeToolbars();
    Docked();
    Rearrange();
}

void TTBCustomDockableWindow::SetDockRow(int value)
{
    if (value == dockRow)
        return;
    dockRow = value;
    Rearrange();
}

void TTBCustomDockableWindow::SetDockPos(int value)
{
    if (value == dockPos)
        return;
    dockPos = value;
    Rearrange();
}

void TTBCustomDockableWindow::SetVisible(bool value)
{
    if (value == Visible())
        return;
    TWinControl::SetVisible(value);
    Rearrange();
    if (OnVisibleChanged)
        OnVisibleChanged(this);
}

TTBCustomDockableWindow::~TTBCustomDockableWindow()
{
    // Out of its frame first: the frame would free its children, this window among them.
    SetParent(nullptr);
    delete floatingParent;
}

bool TTBCustomDockableWindow::Floating() const
{
    return floatingParent && Parent() == floatingParent;
}

TForm* TTBCustomDockableWindow::ToolWindowParentForm() const
{
    if (Floating())
        return &floatingParent->ParentForm();
    return GetParentForm(const_cast<TTBCustomDockableWindow*>(this));
}

void TTBCustomDockableWindow::SetFloating(bool Value)
{
    if (Value == Floating())
        return;
    TForm* form = ToolWindowParentForm();
    if (!form)
        return;
    if (!Value) {
        SetParent(form);
        FreeLeftFloatingParent();
        return;
    }
    // A frame is kept for the form it was made for; another form needs one of its own.
    if (floatingParent && &floatingParent->ParentForm() != form) {
        delete floatingParent;
        floatingParent = nullptr;
    }
    if (!floatingParent) {
        floatingParent = new TTBFloatingWindowParent(*form, *this);
        const TRect insets = GetFloatingNCArea();
        floatingParent->SetBounds(floatPoint.X, floatPoint.Y, Width() + insets.Left + insets.Right,
                                  Height() + insets.Top + insets.Bottom);
        floatingParent->Show();
    }
    SetCurrentDock(nullptr);
    SetParent(floatingParent);
    SetBounds(0, 0, Width(), Height());
}

void TTBCustomDockableWindow::SetFloatPoint(TPoint value)
{
    floatPoint = value;
    if (Floating())
        floatingParent->SetBounds(value.X, value.Y, floatingParent->Width(), floatingParent->Height());
}

void TTBCustomDockableWindow::FreeLeftFloatingParent()
{
    if (!floatingParent || Parent() == floatingParent)
        return;
    delete floatingParent;
    floatingParent = nullptr;
}

void TTBCustomDockableWindow::SetShowCaption(bool value)
{
    showCaption = value;
    if (Floating())
        floatingParent->UpdateNCArea();
}

void TTBCustomDockableWindow::SetCloseButton(bool value)
{
    closeButton = value;
    if (Floating())
        floatingParent->RedrawNCArea();
}

void TTBCustomDockableWindow::SetResizable(bool value)
{
    resizable = value;
    if (Floating())
        floatingParent->UpdateNCArea();
}

TSize TTBCustomDockableWindow::GetFloatingBorderSize() const
{
    return resizable ? SystemSettings().FrameSize : SystemSettings().FixedFrameSize;
}

TRect TTBCustomDockableWindow::GetFloatingNCArea() const
{
    const TSize border = GetFloatingBorderSize();
    const int caption = showCaption ? SystemSettings().SmallCaptionHeight : 0;
    return Rect(border.cx, border.cy + caption, border.cx, border.cy);
}

void TTBCustomDockableWindow::RequestClose()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose)
        return;
    Hide();
    if (OnClose)
        OnClose(this);
}

void TTBCustomDockableWindow::Rearrange()
{
    if (currentDock)
        currentDock->ArrangeToolbars();
}

TTBDock::TTBDock(TComponent* AOwner) : TWinControl(AOwner)
{
    SetPosition(dpTop);
    OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int X, int Y) {
        if (button == mbRight)
            RightClicked(*this, X, Y);
    };
}

void TTBDock::SetPosition(TTBDockPosition value)
{
    position = value;
    static constexpr TAlign sides[] = {alTop, alBottom, alLeft, alRight};
    SetAlign(sides[value]);
    ArrangeToolbars();
}

void TTBDock::EndUpdate()
{
    if (updates > 0 && --updates == 0)
        ArrangeToolbars();
}

void TTBDock::RightClicked(const TControl& control, int X, int Y) const
{
    if (popupMenu) {
        const TPoint at = control.ClientToScreen(TPoint{X, Y});
        popupMenu->Popup(at.X, at.Y);
    }
}

void TTBDock::ArrangeToolbars()
{
    if (updates > 0)
        return;
    // Rows in order, each with its windows in order of place; equal places keep the order in which
    // the windows came to the dock.
    std::map<int, std::vector<TTBCustomDockableWindow*>> rows;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* window = dynamic_cast<TTBCustomDockableWindow*>(Controls(i)); window && window->Visible())
            rows[window->DockRow()].push_back(window);
    const bool vertical = Vertical();
    int across = 0; // from the dock's edge, the start of the row being placed
    for (auto& [row, windows] : rows) {
        std::stable_sort(windows.begin(), windows.end(),
                         [](auto* a, auto* b) { return a->DockPos() < b->DockPos(); });
        int along = 0;
        int thickness = 0;
        for (TTBCustomDockableWindow* window : windows) {
            if (vertical) {
                window->SetBounds(across, along, window->Width(), window->Height());
                along += window->Height();
                thickness = std::max(thickness, window->Width());
            } else {
                window->SetBounds(along, across, window->Width(), window->Height());
                along += window->Width();
                thickness = std::max(thickness, window->Height());
            }
        }
        across += thickness;
    }
    if (vertical)
        SetWidth(across);
    else
        SetHeight(across);
}

namespace {
// The components of kind T that the window owns, in the order they were made.
template <class T> std::vector<T*> Owned(const TComponent& window)
{
    std::vector<T*> found;
    for (int i = 0; i < window.ComponentCount(); ++i)
        if (auto* component = dynamic_cast<T*>(window.Components(i)))
            found.push_back(component);
    return found;
}
} // namespace

void LoadToolbarPositionsFromIni(TComponent& window, const std::string& iniPath, const std::string& section)
{
    const TMemIniFile ini(iniPath);
    const std::vector<TTBDock*> docks = Owned<TTBDock>(window);
    for (TTBDock* dock : docks)
        dock->BeginUpdate();
    for (TTBCustomDockableWindow* toolbar : Owned<TTBCustomDockableWindow>(window)) {
        const std::string name = section + toolbar->Name();
        if (!ini.SectionExists(name))
            continue;
        if (auto* dock = dynamic_cast<TTBDock*>(window.FindComponent(ini.ReadString(name, "DockedTo", ""))))
            toolbar->SetCurrentDock(dock);
        toolbar->SetDockRow(ini.ReadInteger(name, "DockRow", toolbar->DockRow()));
        toolbar->SetDockPos(ini.ReadInteger(name, "DockPos", toolbar->DockPos()));
        toolbar->SetVisible(ini.ReadBool(name, "Visible", toolbar->Visible()));
    }
    for (TTBDock* dock : docks)
        dock->EndUpdate();
}

void SaveToolbarPositionsToIni(TComponent& window, const std::string& iniPath, const std::string& section)
{
    TMemIniFile ini(iniPath);
    for (const TTBCustomDockableWindow* toolbar : Owned<TTBCustomDockableWindow>(window)) {
        const std::string name = section + toolbar->Name();
        ini.WriteBool(name, "Visible", toolbar->Visible());
        ini.WriteString(name, "DockedTo", toolbar->CurrentDock() ? toolbar->CurrentDock()->Name() : "");
        ini.WriteInteger(name, "DockRow", toolbar->DockRow());
        ini.WriteInteger(name, "DockPos", toolbar->DockPos());
    }
    ini.UpdateFile();
}
