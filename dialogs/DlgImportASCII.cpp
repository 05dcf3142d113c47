/*
 * Takes a tablature text from a file or from typing and turns it into the cursor track's bars in
 * two steps. When the dialog is about to close with OK, ReadTablature parses the memo into bars
 * and keeps the dialog open if that fails. ImportTablature then writes those bars to the score, so
 * it must run after a successful ReadTablature. The duration mode and the dash count live in
 * Config, which the two lists update as they change and from which they are set at each
 * activation.
 */
#include "dialogs/DlgImportASCII.h"

#include "dialogs/uDialogueValide.h"
#include "dialogs/uEffetsDialogue.h"
#include "dialogs/uImpressionTexte.h"
#include "platform/os/Codec1252.h"
#include "platform/os/FileBytes.h"
#include "platform/os/Paths.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "shell/DlgMyMsg.h"
#include "shell/MainTranslation.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <filesystem>

namespace {

// The order is a rule: the list index is stored in Config and cast to TAsciiDurationMode by
// ImportTablature. A new mode needs the same place here, in that type and in the translated items.
constexpr const char* DurationModes[] = {"variable", "blanches", "noires", "croches", "doubles croches"};

} // namespace

TFImportASCII::TFImportASCII(TComponent* AOwner)
    : TForm(AOwner), MemoASCII(new TMemo(this)), BT_Ouvrir(AddControl<TButton>(this, "", 8, 372, 60, 25)),
      BT_Imprimer(AddControl<TButton>(this, "", 72, 372, 60, 25)),
      Lab_ImporterEn(AddControl<TLabel>(this, "Importer e&n :", 138, 378, 64, 16)),
      TypeImport(AddControl<TComboBox>(this, "", 204, 374, 120, 22)),
      Image1(AddControl<TImage>(this, "", 326, 368, 16, 32)),
      Label1(AddControl<TLabel>(this, ":", 344, 378, 6, 16)),
      NbTirets(AddControl<TComboBox>(this, "", 352, 374, 44, 22)),
      InfoImp(AddControl<TLabel>(this, "Note : Importation effectuée sur la piste active", 8, 404, 360, 16)),
      BT_Importer(AddControl<TButton>(this, "&Importer", 402, 372, 76, 25)),
      BT_Annuler(AddControl<TButton>(this, "&Annuler", 484, 372, 84, 25)),
      BT_Aide(MakeHelpButton(this, 576, 376, 35, 1042)), OpenDialog_ASCII(new TOpenDialog(this)),
      PrintDialog1(new TPrintDialog(this)), openFailureText("The file cannot be read."),
      windowCaption("Importation ASCII Tab"),
      blockErrorText("The tablature does not match the active track: each system needs one line per string."),
      blockDetailText("The system at line #1 has #2 {line|lines}."),
      noTabText("The text holds no tablature."),
      barLimitText("The score cannot hold more bars: the import stopped at its last bar."),
      tooLargeText("The file #1 is not loaded: it is larger than #2 MiB, the most a tablature file may hold.")
{
    ShapeDialog(this, windowCaption.c_str(), 600, 440);
    MemoASCII->SetParent(this);
    MemoASCII->SetBounds(8, 8, 584, 356);
    MemoASCII->Font().SetName("Courier");
    MemoASCII->SetWordWrap(false);
    MemoASCII->SetScrollBars(ssBoth);
    SetButtonText(BT_Ouvrir, "Ouvrir");
    SetButtonText(BT_Imprimer, "Imprimer");
    InfoImp->Font().SetColor(clBlue);
    InfoImp->Font().SetStyle(fsItalic);
    for (const char* mode : DurationModes)
        TypeImport->AddItem(mode);
    // The index runs from 0 to 7 for 1 to 8 dashes. Config keeps the index, and ImportTablature
    // adds the 1.
    for (char dashes = '1'; dashes <= '8'; ++dashes)
        NbTirets->AddItem(std::string(1, dashes));
    DrawNoteValue(Image1->Picture(), 0);
    Image1->SetTransparent(true);
    SetDashCountHint("Dashes per quarter note");
    BT_Importer->SetDefault(true);
    BT_Importer->SetModalResult(mrOk);
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    OpenDialog_ASCII->DefaultExt = "tab";
    OpenDialog_ASCII->Filter = FileDialogFilter(TFileDialogKind::Ascii);

    BT_Ouvrir->OnClick = [this](TObject*) { LoadFile(); };
    BT_Imprimer->OnClick = [this](TObject*) { BT_ImprimerClick(); };
    TypeImport->OnChange = [this](TObject*) {
        Config->TypeImport = TypeImport->ItemIndex();
        UpdateDashControl();
    };
    NbTirets->OnChange = [this](TObject*) {
        // UpdateDashControl empties the list with index -1 in the fixed modes. That value must not
        // replace the stored count, which comes back when the variable mode is chosen again.
        if (NbTirets->ItemIndex() >= 0)
            Config->NbTirets = NbTirets->ItemIndex();
    };
    OnActivate = [this](TObject*) {
        TypeImport->SetItemIndex(Config->TypeImport);
        UpdateDashControl();
    };
    // Import closes the dialog only with a text that reads as tablature for the active track: a
    // refused text stays in the memo, with the focus, to be mended.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        // The test of the modal result comes first, so that cancelling closes without parsing the
        // text or showing an error.
        if (ModalResult() != mrOk || ReadTablature(CurrentScore->CursorCell->Track->StringCount))
            return;
        canClose = false;
        MemoASCII->SetFocus();
    };
    TranslateCaptions();
}

void TFImportASCII::TranslateCaptions()
{
    if (!TranslateDialogButtons(nullptr, BT_Annuler, BT_Aide))
        return;
    const PatchSection own("DLG_IMPA_000");
    if (!own.Found())
        return;
    SetCaption(own.Item(1));
    openFailureText = own.Item(2);
    BT_Importer->SetCaption(own.Item(3));
    SetButtonText(BT_Ouvrir, own.Item(4));
    SetButtonText(BT_Imprimer, own.Item(5));
    Lab_ImporterEn->SetCaption(own.Item(6));
    InfoImp->SetCaption(own.Item(7));
    SetDashCountHint(own.Item(8));
    // The five translated modes must come in the order of DurationModes, since only their index is
    // stored. The selection is set again when the dialog is activated.
    TypeImport->ClearItems();
    for (int line = 10; line <= 14; ++line)
        TypeImport->AddItem(own.Item(line));
    const PatchSection messages("DLG300_IMPA_000");
    if (!messages.Found())
        return;
    blockErrorText = messages.Item(1) + " " + messages.Item(2);
    blockDetailText = messages.Item(3);
    noTabText = messages.Item(4);
    barLimitText = messages.Item(5);
    tooLargeText = messages.Item(6);
    // LoadFile appends the file name to this base title. Starting from the current caption instead
    // would pile up one name after another.
    windowCaption = Caption();
    AddAccelerators({BT_Importer, BT_Annuler, Lab_ImporterEn});
}

void TFImportASCII::SetDashCountHint(const std::string& hint)
{
    for (TControl* part : std::initializer_list<TControl*>{Image1, Label1, NbTirets})
        part->SetHint(hint);
}

void TFImportASCII::UpdateDashControl()
{
    const bool variable = TypeImport->ItemIndex() == admVariable;
    // The stored count is shown only in the variable mode: index 3 shows "4", while any other mode
    // shows an empty, disabled list.
    NbTirets->SetItemIndex(variable ? Config->NbTirets : -1);
    NbTirets->SetEnabled(variable);
}

bool TFImportASCII::LoadFile()
{
    OpenDialog_ASCII->InitialDir = ChooserFolder();
    OpenDialog_ASCII->FileName.clear();
    if (!OpenDialog_ASCII->Execute())
        return false;
    const std::string path = OpenDialog_ASCII->FileName;
    std::string bytes;
    // The size limit is given to the reader itself. The size is asked for again below only to
    // choose between the two messages.
    if (ReadFileBytes(path, bytes, MaxFileBytes) != ReadOutcome::Read) {
        std::error_code error;
        // On failure file_size returns the largest value of its type, which would pass as too
        // large. The error test sends that case to the general message.
        if (std::filesystem::file_size(path, error) > MaxFileBytes && !error)
            ShowErrorMessage(
                FillTwoPlaceholders(tooLargeText, ExtractFileName(path), std::to_string(MaxFileMegabytes)));
        else
            ShowErrorMessage(openFailureText);
        return false;
    }
    // The memo is replaced only at this point, after the whole file has been read.
    MemoASCII->SetText(TextFileToUtf8(bytes));
    SetCaption(windowCaption + " - " + ExtractFileName(path));
    return true;
}

void TFImportASCII::BT_ImprimerClick()
{
    PrintMemo(*PrintDialog1, ExtractFileName(OpenDialog_ASCII->FileName), *MemoASCII);
}

bool TFImportASCII::ReadTablature(int stringCount)
{
    TAsciiTabFault fault;
    if (ReadAsciiTab(MemoASCII->Text(), stringCount, bars, fault))
        return true;
    if (fault.Kind == TAsciiTabFault::NoTabLine) {
        ShowErrorMessage(noTabText);
    } else {
        const std::string detail =
            FillTwoPlaceholders(AgreeWithCount(blockDetailText, fault.LineCount),
                                std::to_string(fault.FirstLine), std::to_string(fault.LineCount));
        ShowErrorMessage(blockErrorText + "\n\n" + detail);
    }
    return false;
}

void TFImportASCII::ImportTablature()
{
    // A list without a selection gives -1, which is no duration mode, so the variable mode stands
    // in for it.
    const int mode = TypeImport->ItemIndex() < 0 ? admVariable : TypeImport->ItemIndex();
    // The stored index is clamped before the 1 is added, so the dash count stays within 1 to 8
    // whatever Config holds: 3 gives 4 dashes, 12 gives 8.
    if (!FillTrackFromAsciiTab(*CurrentScore, *CurrentScore->CursorCell->Track, bars,
                               TAsciiDurationMode(mode), std::clamp(Config->NbTirets, 0, 7) + 1)) {
        ShowErrorMessage(barLimitText);
    }
}
