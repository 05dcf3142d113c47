#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <map>
#include <string>

// The main window. Its creation makes the program's singletons (display state, undo ring, current and
// clipboard scores, MIDI engine) and its destruction frees them. So far it holds the score view, its
// scroll bars, the status bar and the track quick-select actions; plain controls stand in for the
// panels and panes of the widget kit.
class TMMWaveRecorder;

class TMainForm : public TForm
{
public:
    explicit TMainForm(TComponent* AOwner);
    // Writes the settings while the font holders still exist, then frees the singletons.
    ~TMainForm() override;

    // The hidden labels whose fonts are the live display and print font settings, by label name
    // ("FontNotes", "FontNotes_US1", "FontTitle_Prt_Mem", "FontEff"...), on a panel kept off the
    // window. The painters and the preferences read and change these fonts.
    TPanel* Panel_FontHolders;
    std::map<std::string, TLabel*> FontHolderLabels;

    // Status bar: bar position, time of the cursor cell and of its bar, bar state (a glyph and a
    // text), cursor track and score title.
    TPanel* RzStatusBar1;
    TLabel* Status_Pos;
    TLabel* Status_Time;
    TImage* Status_BarIsGlyph;
    TLabel* Status_BarIs;
    TLabel* Status_Track;
    TLabel* Status_Title;
    // The bar-state pictures the status pane shows, kept off the window.
    TImage* Img_Mesure_Complete;
    TImage* Img_Mesure_Incomplete;
    TImage* Img_Mesure_Depassee;

    // Work area: the score panel with the score view and its scroll bars over the track panel.
    TPanel* RzPanel_Fenetre;
    TPanel* RzSizePanel_H;
    TPanel* RzPanel_Partition;
    TScrollBar* ScrollBar_TablatureV;
    TScrollBar* ScrollBar_TablatureH;
    TPaintBox* PaintBox_Partition;
    // Holds the keyboard focus for the score view, off the window.
    TEdit* Edit_Invisible;

    // The multitrack overview, filling the track panel: the bar-number header over the grid, with the
    // scroll bars of its tracks and bars.
    TPanel* RzPanel_Orchestre_Droite;
    TPaintBox* PaintBox_Orchestre_Droite_Entete;
    TPaintBox* PaintBox_Orchestre_Droite;
    TScrollBar* ScrollBarV_Orchestre_Droite;
    TScrollBar* ScrollBarH_Orchestre_Droite;

    // What a mouse-down on the score found under the pointer, for the double-click that follows.
    uint8_t ChordClickIntent = 0;
    uint8_t TimeSignatureClickIntent = 0;
    uint8_t KeySignatureClickIntent = 0;

    // The WAV export: the recorder that keeps the chosen format and file, and the flag that has the next
    // playback record into that file.
    TMMWaveRecorder* MMWaveRecorder1;
    uint8_t WaveExportArmed = 0;

private:
    // Shows the picture in the bar-state pane, unless the pane shows it already.
    void SetBarStateGlyph(const TImage& picture);
    void CreateStatusBar();
    void CreateWorkArea();
    void AttachTrackCommands();
    void AttachMarkerCommands();
    void CreateOverviewPanel();
    void LinkToScore();
    void FormActivate();
    void OpenCommandLineScore();
    void FormKeyDown(WORD& Key, TShiftState Shift);
    // Keys reach the score through the hidden edit, so a click on a view hands the focus to it.
    void FocusScoreView();

    const TImage* barStateShown = nullptr;
};

extern TMainForm* MainForm;
