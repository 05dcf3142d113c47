#pragma once

#include "dialogs/uAsciiTabReader.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Printers.h"
#include "platform/ui/StdCtrls.h"

#include <string>
#include <vector>

// The ASCII tablature import dialog: the tablature is loaded from a file or typed into the memo, and
// can be printed; it closes with OK once the memo reads as tablature for the cursor track, and its
// opener then has it replace the content of that track.
class TFImportASCII : public TForm
{
public:
    TMemo* MemoASCII;
    TButton* BT_Ouvrir;
    TButton* BT_Imprimer;
    TLabel* Lab_ImporterEn;
    TComboBox* TypeImport;
    // A quarter note, ":" and the count: the dashes that make a quarter note in the variable mode.
    TImage* Image1;
    TLabel* Label1;
    TComboBox* NbTirets;
    TLabel* InfoImp;
    TButton* BT_Importer;
    TButton* BT_Annuler;
    TImage* BT_Aide;
    TOpenDialog* OpenDialog_ASCII;
    TPrintDialog* PrintDialog1;

    explicit TFImportASCII(TComponent* AOwner);

    // The largest file loaded: far beyond any tablature, and a text the memo shows at once.
    static constexpr std::size_t MaxFileMegabytes = 4;
    static constexpr std::size_t MaxFileBytes = MaxFileMegabytes << 20;

    // Asks for a file and loads it into the memo; true when one was loaded. A file that cannot be
    // read, or is larger than MaxFileBytes, is refused with a message and the memo keeps its text.
    bool LoadFile();
    // Prints the memo in a job titled with the name of the file last chosen to open.
    void BT_ImprimerClick();
    // Reads the memo for a track of that many strings and keeps what it read; when the text cannot
    // be imported, says why and returns false, and nothing may change. Import runs it before the
    // dialog closes.
    bool ReadTablature(int stringCount);
    // Replaces the content of the cursor track with what ReadTablature kept; says so when the
    // score's bar limit cut the tablature short.
    void ImportTablature();

private:
    void TranslateCaptions();
    // The dashes per quarter note matter only when the dashes give the durations.
    void UpdateDashControl();
    // The picture, the colon and the list of the dash count share one hint.
    void SetDashCountHint(const std::string& hint);

    std::string openFailureText;
    std::string windowCaption;
    std::string blockErrorText;
    std::string blockDetailText;
    std::string noTabText;
    std::string barLimitText;
    std::string tooLargeText;
    std::vector<TAsciiBar> bars;
};
