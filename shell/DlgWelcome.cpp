/*
 * Builds the chooser's controls and handlers in the constructor; the decision itself falls in the
 * close handler. The index in MainLanguages ties together a button, its caption, its flag and its
 * patch name, so the table and the flag strip must keep the same order. LanguageList has to be
 * filled before the window is created, as the list box is copied from it once. If it is empty and
 * nothing was chosen, CurrentLanguage keeps its value.
 */
#include "shell/DlgWelcome.h"

#include "shell/LanguageFlags.h"
#include "shell/uConfig.h"

namespace {
// The four main languages: the patch file name and the caption of its button.
struct MainLanguage
{
    const char* name;
    const char* caption;
};

// The escapes are the UTF-8 bytes of the accented letters. "Fran" is split after them because a
// hexadecimal escape takes in every hex digit that follows, and the "a" of "ais" is one.
constexpr MainLanguage MainLanguages[] = {
    {"English", "English"},
    {"Francais", "Fran\xC3\xA7"
                 "ais"},
    {"Deutsch", "Deutsch"},
    {"Espanol", "Espa\xC3\xB1"
                "ol"},
};

bool IsMainLanguage(const std::string& name)
{
    for (const MainLanguage& language : MainLanguages)
        if (name == language.name)
            return true;
    return false;
}

// The flags are side by side in the strip, in the order of MainLanguages.
constexpr int FlagSize = 16;
} // namespace

TFWelcome::TFWelcome(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Fretscript");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 424, 300);

    TBitmap flags;
    const bool haveFlags = flags.LoadFromImageBytes(LanguageFlagStrip());
    TBitBtn** buttons[] = {&BitBtn1, &BitBtn2, &BitBtn3, &BitBtn4};
    for (int i = 0; i < 4; ++i) {
        TBitBtn* button = *buttons[i] = new TBitBtn(this);
        button->SetParent(this);
        button->SetBounds(12 + i * 102, 12, 96, 64);
        button->SetCaption(MainLanguages[i].caption);
        if (haveFlags) {
            TBitmap flag;
            flag.SetSize(FlagSize, FlagSize);
            // Cuts out one square of the strip: the third button, with i = 2, takes the columns
            // from 32 up to 48.
            flag.Canvas().CopyRect({0, 0, FlagSize, FlagSize}, flags.Canvas(),
                                   {i * FlagSize, 0, (i + 1) * FlagSize, FlagSize});
            button->SetGlyph(flag);
        }
        button->SetEnabled(PatchInstalled(MainLanguages[i].name));
        button->SetModalResult(mrOk);
        // Stores i + 1, so that 0 can mean no button; the close handler subtracts the 1 again. The
        // index is captured by value, as the loop variable is gone when the click comes.
        button->OnClick = [this, i](TObject*) { choice = i + 1; };
    }
    BitBtn1->SetDefault(true);

    Label1 = new TLabel(this);
    Label1->SetParent(this);
    Label1->SetBounds(12, 92, 200, 13);
    Label1->SetCaption("Other languages available:");

    ListBox1 = new TListBox(this);
    ListBox1->SetParent(this);
    ListBox1->SetBounds(12, 110, 300, 176);
    for (int i = 0; i < LanguageList.Count(); ++i)
        if (!IsMainLanguage(LanguageList[i]))
            ListBox1->AddItem(LanguageList[i]);

    BT_OK = new TButton(this);
    BT_OK->SetParent(this);
    BT_OK->SetBounds(324, 261, 88, 25);
    BT_OK->SetCaption("OK");
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetEnabled(false);

    ListBox1->OnClick = [this](TObject*) { BT_OK->SetEnabled(ListBox1->ItemIndex() >= 0); };
    // Goes through BT_OK, so a double click ends the dialog just as the button does, and does
    // nothing while no entry is selected.
    ListBox1->OnDblClick = [this](TObject*) {
        if (BT_OK->Enabled())
            BT_OK->Click();
    };
    // Closing the window without a choice also comes through here, which is why there is a
    // fallback to the first language.
    OnClose = [this](TObject*, TCloseAction&) {
        if (choice > 0)
            CurrentLanguage = MainLanguages[choice - 1].name;
        else if (ListBox1->ItemIndex() >= 0)
            CurrentLanguage = ListBox1->Items(ListBox1->ItemIndex());
        else if (LanguageList.Count() > 0)
            CurrentLanguage = LanguageList[0];
    };
}
