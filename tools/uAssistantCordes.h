#pragma once

#include "dialogs/uPlageMesures.h"
#include "shell/uTraduction.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class cAccord;

// The help of the note-range assistants.
inline constexpr int AssistantHelpTopic = 1217;

// What the let-ring, palm-mute and dynamic assistants share: a range of bars of the cursor's track and
// seven rows of strings, each with a check box, a label, a drawing of the string and a panel holding
// the row's choice. The rows are aligned on the lowest string: with n strings, row k stands for string
// k - (7 - n), so row 7 is always the track's last string and rows 1 .. 7 - n stand for none. OK
// applies the choice of every ticked row to the notes of its string before the dialog closes.
class TStringRowsAssistant : public TBarSpanForm
{
public:
    static constexpr int Rows = 7;

    TLabel* Intro;
    TLabel* Lab_Cordes;
    // Entry k belongs to row k (1..7); entry 0 is unused. The check boxes and the drawings carry their
    // row as their Tag.
    std::array<TCheckBox*, Rows + 1> CB{};
    std::array<TLabel*, Rows + 1> Lib{};
    std::array<TShape*, Rows + 1> StringDrawings{};
    std::array<TPanel*, Rows + 1> Panels{};
    // Shown when OK finds no row ticked; empty when the patch lacks the dialog's section.
    std::string NoStringMessage;

protected:
    // The label of the option the rows choose, placed above the panels.
    TLabel* OptionLabel;

    TStringRowsAssistant(TComponent* AOwner, const char* caption, const char* intro, const char* option,
                         int panelWidth, int helpContext);

    // Texts from "DLG_000" and the dialog's section: items 1 to 6 are the window caption, Intro,
    // Lab_Mesure, Lab_a, Lab_Cordes and the option label. Gives the section for the dialog's own items,
    // or none when a section is missing.
    std::optional<PatchSection> TranslateRows(const char* section);

    // The row's check box changed: its panel follows it.
    virtual void RowTicked(int row) = 0;
    // Applies the row's choice to the note of the string in the beat.
    virtual void ApplyToString(cAccord& beat, int string, int row) = 0;

private:
    // Puts the string labels beside the rows of the cursor track's strings and lets only those rows
    // be ticked.
    void AdaptRows();
    void DesCorde1MouseDown(TObject* Sender);
    void BT_OKClick();
};

class cEffets_Note;
class cNote;

// What tells the let-ring and the palm-mute assistants apart: their built-in texts, their section of the
// language patch, the effect they set and the one that keeps a note from taking it.
struct TNoteFlagTexts
{
    const char* Caption;
    const char* Intro;
    const char* Option;
    const char* Section;
    uint8_t cEffets_Note::*Flag;
    uint8_t cEffets_Note::*Excluding;
};

// An assistant that sets ("Yes") or clears ("No") one effect on the normal notes of the ticked strings.
// A note whose other effects cannot stand beside it is left as it is.
class TNoteFlagAssistant : public TStringRowsAssistant
{
public:
    // The Yes and No buttons of row k, disabled until the row is ticked.
    std::array<TRadioButton*, Rows + 1> RY{};
    std::array<TRadioButton*, Rows + 1> RN{};

    void TranslateCaptions();
    bool IsNoteEligible(const cNote& note) const;

protected:
    TNoteFlagAssistant(TComponent* AOwner, const TNoteFlagTexts& texts);

    void RowTicked(int row) override;
    void ApplyToString(cAccord& beat, int string, int row) override;

private:
    const TNoteFlagTexts& texts;
};
