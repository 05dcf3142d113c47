// Printing from the File menu on a machine without a printer: the pages go to a PDF file.
#include "dialogs/DlgApercuAvImp.h"
#include "dialogs/DlgImprimer.h"
#include "platform/os/Paths.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Printers.h"
#include "shell/DlgMyMsg.h"
#include "tests/shell/ThreePageScoreFixture.h"
#include "tests/support/PdfPages.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using A = TMainAction;

// Stands in for the user at the dialogs that Print() brings up. A test sets Range, PressOk and the
// inherited Chosen before printing, then reads what the responder recorded and the inherited
// Proposed.
class PrintCommandTest : public ThreePageScoreTest
{
protected:
    void SetUp() override
    {
        ThreePageScoreTest::SetUp();
        SetTranslation("Fichier-AccesImpossible", "The file cannot be opened.");
        SetModalResponder([this](TForm& form) -> TModalResult {
            // Message boxes are sorted out first, since the cast to the print dialog below throws
            // std::bad_cast on a form of another type.
            if (auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Texte->Caption());
                return mrOk;
            }
            auto& dialog = dynamic_cast<TFImprimer&>(form);
            Destination = dialog.Lib_Destination->Caption();
            // Read before Range is typed in, so that Offered holds the dialog's own defaults.
            Offered = {dialog.Ed_From->Text(), dialog.Ed_To->Text()};
            // An empty Range leaves the defaults alone; otherwise it needs both entries, first
            // page then last.
            if (!Range.empty()) {
                dialog.Ed_From->SetText(Range[0]);
                dialog.Ed_To->SetText(Range[1]);
            }
            if (!PressOk) {
                return mrCancel;
            }
            dialog.BT_OK->Click();
            // A click that the dialog refuses leaves ModalResult at something other than mrOk. It
            // then counts as a cancel, so a refused range ends the command instead of going on to
            // the file.
            return form.ModalResult() == mrOk ? mrOk : mrCancel;
        });
        // The answer to the file dialog, unless a test names another file or clears it to cancel.
        Chosen = Folder.File("song.pdf");
    }

    static void Print() { MainFormLink.ExecuteAction(A::Fichier_Imprimer); }

    // Texts rather than numbers, so that a test can also type what is no page number.
    std::vector<std::string> Range;
    bool PressOk = true;
    std::string Destination;
    std::vector<std::string> Offered;
    // Grows with each message box, over several prints too: a test that prints in a loop clears it
    // each time.
    std::vector<std::string> Messages;
};

TEST_F(PrintCommandTest, AThreePageScoreGoesToTheChosenPdfFile)
{
    Print();
    EXPECT_EQ(Destination, "No printer: the pages go to a PDF file.");
    EXPECT_EQ(Offered, (std::vector<std::string>{"1", "3"}));
    // The proposed name and the chosen one differ in their first letter's case, so neither check
    // can pass on the other's value.
    EXPECT_EQ(Proposed, std::vector<std::string>{"Song.pdf"});
    EXPECT_EQ(PdfPageCount(Chosen), 3);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(PrintCommandTest, APageRangePrintsThosePagesOnly)
{
    Range = {"2", "3"};
    Print();
    // Both ends of the range are printed: 2 to 3 gives 3 - 2 + 1 = 2 pages.
    EXPECT_EQ(PdfPageCount(Chosen), 2);
}

TEST_F(PrintCommandTest, CancellingEitherDialogPrintsNothing)
{
    // The print dialog is cancelled first, and the file dialog must not come up at all.
    PressOk = false;
    Print();
    EXPECT_TRUE(Proposed.empty());
    PressOk = true;
    // Now the print dialog is accepted and the file dialog cancelled: a name is proposed once, yet
    // no file is written.
    Chosen.clear();
    Print();
    EXPECT_EQ(Proposed.size(), 1u);
    EXPECT_FALSE(FileExists(Folder.File("song.pdf")));
}

TEST_F(PrintCommandTest, PagesOutsideTheScoreAreRefused)
{
    // In turn: before the first page, past the third and last, last before first, not a number,
    // and left empty.
    for (const std::vector<std::string>& range :
         std::vector<std::vector<std::string>>{{"0", "2"}, {"1", "4"}, {"3", "2"}, {"x", "2"}, {"1", ""}}) {
        SCOPED_TRACE(range[0] + ".." + range[1]);
        Range = range;
        // Both lists are emptied for each case, since the checks below count what this one print
        // added.
        Messages.clear();
        Proposed.clear();
        Print();
        EXPECT_EQ(Messages.size(), 1u);
        // No name was proposed, so the range is refused before the file dialog opens.
        EXPECT_TRUE(Proposed.empty());
    }
}

TEST_F(PrintCommandTest, ThePrintSetUpTurnsThePrintedPages)
{
    // Takes the place of the set-up dialog: it changes the printer as the user would, and true
    // accepts the change.
    SetPrinterSetupResponder([](TPrinter& printer) {
        printer.SetLandscape(true);
        return true;
    });
    MainFormLink.ExecuteAction(A::Fichier_Imp_Config);
    SetPrinterSetupResponder({});
    Print();
    // The printer is reached through a global function and outlives the test, so it is turned back
    // before later tests print. The PDF file is already written by then.
    Printer().SetLandscape(false);
    // A landscape A4 page is 842 x 595 points.
    EXPECT_NE(PdfToolOutput("pdfinfo '" + Chosen + "'").find("842 x 595"), std::string::npos);
}

TEST_F(PrintCommandTest, AFileThatCannotBeWrittenIsReported)
{
    // The folder does not exist, so the file cannot be created. The message is the translated text
    // from SetUp, a line end and the full path.
    Chosen = "/nonexistent-folder/song.pdf";
    Print();
    EXPECT_EQ(Messages, std::vector<std::string>{"The file cannot be opened.\n/nonexistent-folder/song.pdf"});
}

// Every text of the print dialog and of its progress comes from the language patch: a patch of
// other words shows those.
TEST_F(PrintCommandTest, TheDialogSpeaksThePatchsLanguage)
{
    UsePatch({Section("DLG_000", {{1, "Gut"}, {2, "Abbrechen"}}),
              Section("DLG400_PRINT_000", {{1, "Drucken"},
                                           {2, "Von Seite"},
                                           {3, "Bis Seite"},
                                           {4, "&Vorschau..."},
                                           {5, "Drucker: %s"},
                                           {6, "Kein Drucker: die Seiten gehen in eine PDF-Datei."},
                                           {7, "Druck l\xC3\xA4uft..."}})});
    // With automatic shortcuts on, captions could gain an ampersand that the patch does not have;
    // the one in the preview caption is the patch's own.
    AutoShortcuts = false;
    TFImprimer dialog(nullptr);
    // Prepare fills in the destination without the dialog being shown. With no printer it takes
    // item 6, not the "Drucker: %s" of item 5.
    dialog.Prepare(Printer(), 3);
    EXPECT_EQ(dialog.Caption(), "Drucken");
    EXPECT_EQ(dialog.Label_From->Caption(), "Von Seite");
    EXPECT_EQ(dialog.Label_To->Caption(), "Bis Seite");
    EXPECT_EQ(dialog.BT_Apercu->Caption(), "&Vorschau...");
    EXPECT_EQ(dialog.Lib_Destination->Caption(), "Kein Drucker: die Seiten gehen in eine PDF-Datei.");
    EXPECT_EQ(dialog.BT_OK->Caption(), "Gut");
    EXPECT_EQ(PrintProgressText(), "Druck l\xC3\xA4uft...");
}

// The preview opens over the main window and as large as it, unless the user placed it before.
using PrintPreviewWindowTest = MainWindowTest;

TEST_F(PrintPreviewWindowTest, OpensAsLargeAsTheMainWindowUntilPlaced)
{
    // SetBounds takes a width and a height, while Rect takes edges: 40 + 1200 = 1240 and 30 + 900
    // = 930.
    MainForm->SetBounds(40, 30, 1200, 900);
    TRect shown;
    SetModalResponder([&shown](TForm& form) {
        shown = form.BoundsRect();
        return mrOk;
    });
    Score().RunPrintPreview();
    EXPECT_EQ(shown, Rect(40, 30, 1240, 930));

    TMemIniFile ini(SettingsFilePath());
    // The stored text starts with left, top, width and height, so the right edge is 10 + 700 = 710
    // and the bottom 20 + 500 = 520.
    ini.WriteString("Window Position", "PrintPreview", "10,20,700,500,0");
    // The change is only in memory until this call writes the file, which the next preview reads.
    ini.UpdateFile();
    Score().RunPrintPreview();
    EXPECT_EQ(shown, Rect(10, 20, 710, 520));
    SetModalResponder(nullptr);
}

// The preview's hints, its zoom buttons and its right-click menu speak the patch's language.
TEST_F(PrintPreviewWindowTest, ItsOwnTextsComeFromThePatch)
{
    const SavedPatch patch;
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: the c of "ck" or the e of "er" would become part of the character code.
    UsePatch({Section("DLG400_PRW_000", {{1, "Seite zur\xC3\xBC"
                                             "ck"},
                                         {2, "Seite vor"},
                                         {3, "Gr\xC3\xB6\xC3\x9F"
                                             "er"},
                                         {4, "Kleiner"},
                                         {5, "Seitenbreite"},
                                         {6, "Ganze Seite"},
                                         {7, "Breite"},
                                         {8, "Seite"},
                                         {9, "&Gr\xC3\xB6\xC3\x9F"
                                             "er"},
                                         {10, "&Kleiner"},
                                         {11, "Seiten&breite"},
                                         {12, "Ganze &Seite"},
                                         {13, "Seite &vor"},
                                         {14, "Seite &zur\xC3\xBC"
                                              "ck"}})});
    std::vector<std::string> hints, captions, commands;
    // Records the menu's entries, a separator as "-", and returns an empty path, so that no
    // command is chosen.
    SetPopupMenuResponder([&commands](const std::vector<TMenuEntry>& entries, TPoint) {
        for (const TMenuEntry& entry : entries)
            commands.push_back(entry.Separator ? "-" : entry.Caption);
        return TMenuPath{};
    });
    SetModalResponder([&](TForm& form) {
        auto& preview = dynamic_cast<TFApercuAvImp&>(form);
        for (const TButton* button : {preview.BT_PagePrec, preview.BT_Page_Suiv, preview.BT_ZoomIn,
                                      preview.BT_ZoomOut, preview.BT_PageWidth, preview.BT_FullScreen})
            hints.push_back(button->Hint());
        captions = {preview.BT_PageWidth->Caption(), preview.BT_FullScreen->Caption()};
        // The right-click goes straight to the picture's handler, and from within the responder,
        // while the preview is on screen.
        preview.Image->OnMouseDown(preview.Image, mbRight, 0, 5, 5);
        return mrOk;
    });
    Score().RunPrintPreview();
    // Both responders refer to local variables of this test, so they are removed before those go
    // out of scope.
    SetModalResponder(nullptr);
    SetPopupMenuResponder(nullptr);
    EXPECT_EQ(hints, (std::vector<std::string>{"Seite zur\xC3\xBC"
                                               "ck",
                                               "Seite vor",
                                               "Gr\xC3\xB6\xC3\x9F"
                                               "er",
                                               "Kleiner", "Seitenbreite", "Ganze Seite"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"Breite", "Seite"}));
    // The menu has its own order: the four zoom commands of items 9 to 12, a separator, then
    // forward before back, whereas the hints start with back.
    EXPECT_EQ(commands,
              (std::vector<std::string>{"&Gr\xC3\xB6\xC3\x9F"
                                        "er",
                                        "&Kleiner", "Seiten&breite", "Ganze &Seite", "-", "Seite &vor",
                                        "Seite &zur\xC3\xBC"
                                        "ck"}));
}

} // namespace
