#pragma once

#include "midi/uMidiImportConversion.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/RzLabel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TRzCheckList;
class cBasePile;
class cPiste;

// The MIDI import window: it lists the tracks (format 1) or the channels that play notes (format 0)
// of a Standard MIDI File, plays the checked ones, and imports them either step by step into the
// current score (title, tempo and time signatures; a new track; the checked items merged into the
// cursor track) or all at once into a new score, one track per checked item. A tool window kept
// on top while the user works on the score; the file is opened and closed within each operation.
class TFMIDIImport : public TForm
{
public:
    explicit TFMIDIImport(TComponent* AOwner);
    ~TFMIDIImport() override;

    TLabel* Label_Pistes;
    TRzCheckList* ListePistes;
    // Small picture buttons under the list, their texts shown as hints.
    TSpeedButton* BT_CheckAll;
    TSpeedButton* BT_UnCkeckAll;
    TSpeedButton* BT_Play;
    TSpeedButton* BT_Stop;
    TSpeedButton* BT_Ouvrir;
    TGroupBox* Group_NotePositionRound;
    TRadioButton* CQuantizeP2;
    TRadioButton* CQuantizeP4;
    TRadioButton* CQuantizeP8;
    TRadioButton* CQuantizeP16;
    // The note pictures beside the grid choices, half to sixteenth: a click checks the choice.
    TImage* Image5;
    TImage* Image3;
    TImage* Image2;
    TImage* Image1;
    TGroupBox* Group_NoteDurationRound;
    TRadioButton* CQuantizeD2;
    TRadioButton* CQuantizeD4;
    TRadioButton* CQuantizeD8;
    TRadioButton* CQuantizeD16;
    TImage* Image12;
    TImage* Image11;
    TImage* Image10;
    TImage* Image9;
    TCheckBox* CB_OptionsTranspose;
    TRzLabel* RzLabel_QuickImp;
    TLabel* RzLabel_QuickImpDetail;
    TCheckBox* CB_TwoChannels;
    TButton* VT_QuickImport;
    TRzLabel* RzLabel_StepImp;
    TLabel* RzLabel_StepImpDetail;
    // Each step is a picture button with the step's text beside it.
    TRzLabel* RzLabel_Step1;
    TSpeedButton* BT_TimeSignatureMap;
    TRzLabel* RzLabel_Step2;
    TSpeedButton* BT_AddTrack;
    TRzLabel* RzLabel_Step3;
    TSpeedButton* BT_Import;
    TButton* BT_Reduce;
    TButton* BT_Close;
    TImage* BT_Aide;
    // Shown in place of everything else while the window is reduced.
    TPanel* Panel_Hide;
    TButton* BT_Expand;

    // The main window's MIDI open dialog, through which another file is chosen.
    TOpenDialog* OpenDialog_MIDI = nullptr;

    std::string FilePath;
    int32_t FileHandle = 0;
    uint16_t Resolution = 0;
    // The file's track count, or for a format-0 file the number of channels listed.
    int32_t TrackCount = 0;
    int32_t Format = 0;
    // The file's tempo changes after the first, as tempo bytes at their time in 480-tick units, for
    // the conversion to attach to beats.
    std::unique_ptr<cBasePile> TempoList;
    // Format 0: the channel 1..16 that list item i (1-based) stands for.
    std::array<int32_t, 17> ItemChannels{};
    // Format 1: the file track of list item 1, the others following it.
    int32_t FirstListedTrack = 1;

    // True when a handle was obtained; the format is set even for a file the reader refuses.
    bool OpenFile();
    void CloseFile();
    // Fills the list from the file at FilePath; false, having said why, when it cannot be read.
    bool LoadTrackList();
    // Converts the checked items (item 0) or the one item into the cursor track of the open file,
    // adding what the user must be told to the report.
    int ConvertToTrack(int checkedCount, int item, TMidiImportReport& report);

    void BT_CheckAllClick();
    void BT_UnCkeckAllClick();
    void BT_PlayClick();
    void BT_StopClick();
    void BT_OuvrirClick();
    void BT_TimeSignatureMapClick();
    void BT_AddTrackClick();
    void BT_ImportClick();
    void VT_QuickImportClick();
    void BT_ReduceClick();
    void BT_ExpandClick();

private:
    void TranslateCaptions();
    void SetAllChecked(bool checked);
    int CheckedCount() const;
    // False, having said so, when nothing is checked.
    bool SomethingChecked() const;
    // Reports a file the reader refused: by its format when that is neither 0 nor 1, else as damage.
    void ReportUnreadable() const;
    // The open file and the list as the windowless conversion takes them.
    TMidiImportSource Source() const;
    // The grids and the octave option as the user chose them.
    TMidiImportGrids Grids() const;
    // Step 1 on the open file, without its messages, which the report gathers for the end of the
    // import.
    void ImportTimeMap(TMidiImportReport& report);
    // Whether file track 0 holds a note-on.
    bool FirstTrackPlays() const;
    void ImportTitle();
    void ImportTempos();
    // False when the score's bar limit stopped it.
    bool ImportTimeSignatures();
    // The quick import's track for the item (1-based): the cursor track for the first one made,
    // else a new one after it, set up from the keywords of the item's text, or from what it plays
    // where that tells more, and given channels; nil when the score holds as many tracks as it can.
    cPiste* PrepareQuickTrack(int made, int item);
    void ChooseChannels(cPiste& track);
    // Brings the views in line with the changed score.
    void RefreshViews();

    std::string captionText = "MIDI Importation";
    std::string formatErrorText = "The MIDI format %s is not supported.";
    std::string nothingCheckedText = "No track is selected.";
};

// The import window while it exists: one at most, made by the main window's MIDI import action and
// forgotten when it closes.
inline TFMIDIImport* MIDIImport = nullptr;

// The main window's MIDI import action: creates the window, asks for a file with the open dialog and
// shows the window with the file's list, or frees it again when no file is listed.
void RunMidiImport(TOpenDialog& openDialog);
