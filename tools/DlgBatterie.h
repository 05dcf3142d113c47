#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <array>

// The percussion assistant: a tool window beside the score while the cursor is on a drum track. It
// lists the percussion sounds by note number; a click on one sounds it, a double click (or Enter)
// writes it into the cursor note, and the drum-kit buttons write the sound of the part of the kit
// they stand on.
class TFBatterie : public TForm
{
public:
    static constexpr int FirstNote = 27;
    static constexpr int NoteCount = 61;
    static constexpr int KitButtonCount = 18;

    explicit TFBatterie(TComponent* AOwner);
    ~TFBatterie() override;

    TListBox* Liste;
    std::array<TSpeedButton*, KitButtonCount + 1> KitButtons{}; // BT_01 .. BT_18 by Tag
    TCheckBox* CB_Elec;
    // The default button, out of sight, so that Enter anywhere in the window presses it.
    TButton* BitBtn1;
    TImage* BT_Aide;

    // The percussion note that the kit button of the Tag enters, with or without the electric sounds.
    static int KitNote(int tag, bool electric);

    // Sounds the note on the cursor track, a quarter at tempo 120.
    void PlayDrum(int note);
    void ApplyLanguage();

    void ListeClick();
    void ListeDblClick();
    void KitButtonClick(int tag);
    void BitBtn1Click();

private:
    // The Tag of the kit button that is entering a note, 0 for an entry from the list: the score
    // keeps it with the note, so that two buttons of one sound stay apart.
    int variant = 0;
};

// The assistant while it exists: created by the main window on first use, forgotten when it closes.
inline TFBatterie* Batterie = nullptr;
