/*
 * Shows the cursor track as text tablature in a memo and lets the user lay it out again, print it
 * or save it. The opener calls SetStringCount and then RenderTablature, which reads its width from
 * Config->NbColASCII, so BT_RepaginerClick stores the width there before rendering. Printing and
 * saving work on the memo's contents rather than on a new rendering. CanCloseFlag links the save
 * to the closing: BT_EnregistrerClick sets it and OnCloseQuery reads it.
 */
#include "dialogs/DlgExportASCII.h"

#include "dialogs/uAsciiTabWriter.h"
#include "dialogs/uBoutonsRadio.h"
#include "dialogs/uDialogueValide.h"
#include "dialogs/uImpressionTexte.h"
#include "platform/os/Codec1252.h"
#include "platform/os/FileBytes.h"
#include "platform/ui/Dialogs.h"
#include "score/Variables.h"
#include "score/uHourglass.h"
#include "score/uInformations.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "shell/DlgMyMsg.h"
#include "shell/WriteFailure.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

namespace {

constexpr int ExportHelpContext = 36;
// The memo's frame, text margins and vertical scroll bar, in pixels, with some room to spare.
constexpr int MemoChrome = 40;
constexpr int AsciiExportHelpTopic = 1035;

} // namespace

TFExportASCII::TFExportASCII(TComponent* AOwner)
    : TForm(AOwner), MemoASCII(new TMemo(this)), Lab_Colonne(new TLabel(this)), NbCol(nullptr),
      CVBUp(nullptr), CVBD(nullptr), Timer1(new TTimer(this)), BT_Imprimer(new TButton(this)),
      BT_Repaginer(new TButton(this)), BT_Enregistrer(new TButton(this)), BT_Annuler(new TButton(this)),
      BT_Aide(nullptr), PrintDialog1(new TPrintDialog(this)), Default(new TButton(this))
{
    SetCaption("Exportation ASCII Tab");
    SetPosition(poScreenCenter);

    auto* bottom = new TPanel(this);
    bottom->SetParent(this);
    bottom->SetHeight(40);
    bottom->SetAlign(alBottom);
    MemoASCII->SetParent(this);
    MemoASCII->SetAlign(alClient);
    // A fixed-pitch font without word wrap keeps the characters of the strings aligned in columns.
    MemoASCII->Font().SetName("Courier");
    MemoASCII->Font().SetSize(10);
    MemoASCII->SetWordWrap(false);
    MemoASCII->SetScrollBars(ssBoth);
    // Wide enough to show a system of the usual width whole, beside the memo's frame, margins and
    // vertical scroll bar.
    TCanvas measure;
    measure.Font().Assign(MemoASCII->Font());
    const int columns = measure.TextWidth(std::string(DefaultAsciiColumns + 1, '-'));
    SetBounds(0, 0, std::max(640, columns + MemoChrome), 480);

    Lab_Colonne->SetParent(bottom);
    Lab_Colonne->SetCaption("Colonnes :");
    Lab_Colonne->SetBounds(8, 12, 70, 13);
    NbCol = MakeNumberEdit(bottom, 80, 8, 3);
    NbCol->SetText(std::to_string(DefaultAsciiColumns));
    Lab_Colonne->SetFocusControl(NbCol);
    CVBUp = MakeSpinButton(bottom, 1, 121, 8);
    CVBD = MakeSpinButton(bottom, -1, 121, 19);
    Timer1->SetInterval(200);
    widthSpin = std::make_unique<TSpinEdit>(
        NbCol, CVBUp, CVBD, Timer1, [] { return MaxAsciiColumns; }, TSpinPace::Gentle, MinAsciiColumns);

    BT_Imprimer->SetParent(bottom);
    SetButtonText(BT_Imprimer, "Imprimer");
    BT_Imprimer->SetBounds(146, 8, 70, 23);
    BT_Imprimer->OnClick = [this](TObject*) { BT_ImprimerClick(); };
    BT_Repaginer->SetParent(bottom);
    SetButtonText(BT_Repaginer, "Repaginer");
    BT_Repaginer->SetBounds(224, 8, 70, 23);
    BT_Repaginer->OnClick = [this](TObject*) { BT_RepaginerClick(); };

    BT_Enregistrer->SetParent(bottom);
    BT_Enregistrer->SetCaption("E&xporter");
    BT_Enregistrer->SetModalResult(mrOk);
    BT_Enregistrer->SetBounds(380, 8, 90, 25);
    BT_Enregistrer->OnClick = [this](TObject*) { BT_EnregistrerClick(); };
    BT_Annuler->SetParent(bottom);
    BT_Annuler->SetCaption("&Annuler");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    BT_Annuler->SetBounds(478, 8, 90, 25);
    BT_Aide = MakeHelpButton(this, 0, 0, ExportHelpContext, AsciiExportHelpTopic);
    BT_Aide->SetParent(bottom);
    BT_Aide->SetBounds(580, 12, 16, 16);
    Default->SetParent(bottom);
    Default->SetDefault(true);
    // At x = -100 and 10 pixels wide, the button lies outside the panel: out of sight, yet still
    // the one that receives Enter.
    Default->SetBounds(-100, 8, 10, 10);

    OnActivate = [this](TObject*) {
        CanCloseFlag = 1;
        NbCol->SetText(std::to_string(ClampAsciiColumns(Config->NbColASCII)));
        BT_Enregistrer->SetFocus();
    };
    // The export button carries mrOk, so its click asks to close even when nothing was saved. The
    // flag at 0 refuses that one request and goes back to 1, so that Cancel works afterwards.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        canClose = CanCloseFlag != 0;
        CanCloseFlag = 1;
    };
    TranslateCaptions();
}

void TFExportASCII::TranslateCaptions()
{
    // No OK button is passed, since the export button takes its caption from the section below.
    if (!TranslateDialogButtons(nullptr, BT_Annuler, BT_Aide)) {
        return;
    }
    const PatchSection own("DLG_EXPA_000");
    if (!own.Found()) {
        return;
    }
    SetCaption(own.Item(1));
    BT_Enregistrer->SetCaption(own.Item(2));
    SetButtonText(BT_Imprimer, own.Item(3));
    Lab_Colonne->SetCaption(own.Item(4));
    SetButtonText(BT_Repaginer, own.Item(5));
    AddAccelerators({BT_Enregistrer, BT_Annuler, Lab_Colonne});
}

// The count is only stored; it takes effect in the memo at the next RenderTablature.
void TFExportASCII::SetStringCount(int count)
{
    FStringCount = count;
}

int TFExportASCII::StringCount() const
{
    return FStringCount;
}

void TFExportASCII::RenderTablature()
{
    const THourglass busy;
    const cPartition& score = *CurrentScore;
    std::string text;
    for (const std::string& line :
         RenderAsciiTablature(score, score.CursorTrackNumber, FStringCount, Config->NbColASCII)) {
        text += line;
        text += "\r\n";
    }
    // The memo shows the last line's end as one more empty line, which the save would then write.
    if (!text.empty()) {
        // Removes the two characters of the last CR LF: two one-character lines make 6 characters,
        // cut here to 4. SaveToFile ends each line itself.
        text.resize(text.size() - 2);
    }
    MemoASCII->SetText(text);
}

void TFExportASCII::BT_RepaginerClick()
{
    int columns = 0;
    // A width that is no whole number becomes the default, and one out of range is clamped; the
    // edit then shows the width really used.
    if (!ReadWholeNumber(NbCol->Text(), columns)) {
        columns = DefaultAsciiColumns;
    }
    columns = ClampAsciiColumns(columns);
    NbCol->SetText(std::to_string(columns));
    Config->NbColASCII = columns;
    MemoASCII->SetVisible(false);
    RenderTablature();
    MemoASCII->SetVisible(true);
}

void TFExportASCII::BT_EnregistrerClick()
{
    // Cleared first, so that a missing chooser or a cancelled choice leaves the dialog open.
    // SaveToFile's result then sets it to 1 or 0.
    CanCloseFlag = 0;
    TSaveDialog* chooser = MainFormLink.SaveDialog_ASCII;
    if (!chooser) {
        return;
    }
    if (ChooseScoreExportFile(*chooser, "tab")) {
        CanCloseFlag = SaveToFile(chooser->FileName);
    }
}

void TFExportASCII::BT_ImprimerClick()
{
    PrintMemo(*PrintDialog1, CurrentScore->Informations->Title, *MemoASCII);
}

bool TFExportASCII::SaveToFile(const std::string& fileName)
{
    const THourglass busy;
    std::string bytes;
    // Each line is converted and ended on its own, the last one included, so a file with lines
    // ends with CR LF.
    for (const std::string& line : MemoLines(MemoASCII->Text())) {
        bytes += Utf8ToAnsi(line);
        bytes += "\r\n";
    }
    if (WriteFileBytes(fileName, bytes)) {
        return true;
    }
    // The fault is read straight after the failed write, before another write could replace it.
    ShowErrorMessage(
        TranslateWriteFailure("ASCIIExp-EcritureFichierImpossibleExportAb", fileName, LastWriteFault()));
    return false;
}
