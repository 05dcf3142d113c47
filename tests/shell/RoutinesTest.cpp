/*
 * Checks the shell's small helpers and plain windows: size and number texts, the choice and
 * opening of help pages, the About box and the progress window. The help tests put help folders
 * below the program folder and set HelpLanguage, then SelectHelpFile settles the language and
 * HelpFilePath, which ShowContextHelp relies on, so the calls must come in that order. A hook
 * takes the place of the desktop and receives the page's path. The About box takes its texts when
 * it is constructed, so a patch is loaded before the box is made, and a modal responder examines
 * it while it is shown.
 */
#include "platform/os/Help.h"
#include "platform/os/Paths.h"
#include "shell/DlgApropos.h"
#include "shell/DlgAttenteJauge.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"
#include "tests/platform/PumpMessages.h"
#include "tests/shell/LanguageFixture.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Translations.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// Whole kibibytes, as the file dialogs count them, rounded up: a file that holds anything never
// reads as empty.
TEST(RoutinesTest, FileSizesAreWholeKibibytesRoundedUp)
{
    // The last case does not fit a signed 32-bit count, and its division leaves a rest: 2929687 *
    // 1024 = 2999999488, which is 635 bytes short, so one more kibibyte is counted.
    const struct
    {
        std::int64_t bytes;
        const char* text;
    } cases[] = {{0, "0 KiB"},
                 {1, "1 KiB"},
                 {373, "1 KiB"},
                 {1024, "1 KiB"},
                 {1025, "2 KiB"},
                 {1048576, "1024 KiB"},
                 {3000000123, "2929688 KiB"}};
    for (const auto& c : cases)
        EXPECT_EQ(FileSizeText(c.bytes, "KiB"), c.text) << c.bytes;
}

TEST(RoutinesTest, FormatsAndRounds)
{
    const struct
    {
        int number, width;
        const char* text;
    } padded[] = {{5, 1, "5"},     {5, 2, "05"},      {7, 3, "007"},
                  {123, 3, "123"}, {1234, 4, "1234"}, {42, 4, "0042"}};
    for (const auto& c : padded)
        EXPECT_EQ(FormatZeroPadded(c.number, c.width), c.text) << c.number << " " << c.width;

    // A tie goes to the even digit: 2.5 gives 2 but 3.5 gives 4, and 0.25 gives 0.2. The double
    // nearest to 1.005 lies just below the tie, so it gives 1.0.
    const struct
    {
        int digits;
        double value, rounded;
    } rounding[] = {{0, 2.5, 2},     {0, 3.5, 4},   {1, 0.25, 0.2},
                    {2, 1.005, 1.0}, {0, -2.5, -2}, {3, 1.23456, 1.235}};
    for (const auto& c : rounding)
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.digits, c.value), c.rounded) << c.digits << " " << c.value;

    EXPECT_EQ(SanitizeFileName("a:b/c"), "a_b_c");
    // Each of the nine characters from the quote to the bar becomes one underscore, while spaces,
    // hyphens and dots stay.
    EXPECT_EQ(SanitizeFileName("\"*/:<>?\\|ok -.x"), "_________ok -.x");
    EXPECT_EQ(GetVersionText(7), "4.1.0");
}

// Replaces the desktop by a hook that notes each page it is asked to show and reports success, so
// no browser starts.
class HelpTest : public LanguageFixture
{
protected:
    void SetUp() override
    {
        LanguageFixture::SetUp();
        SetHelpHook([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it must go before the fixture does.
        SetHelpHook(nullptr);
        LanguageFixture::TearDown();
    }

    std::vector<std::string> opened;
};

TEST_F(HelpTest, ChoosesTheHelpThatExists)
{
    // When the wanted language is not installed, English comes first, then French, then German.
    // With no help at all the language becomes English and the path empty. A number outside the
    // known languages, here 5, is left as it is and finds no help, although English is installed.
    const struct
    {
        int language;
        std::vector<std::string> installed;
        int chosen;
        std::string folder; // empty: no help
    } cases[] = {
        {HelpGerman, {"Fretscript_FR"}, HelpFrench, "Fretscript_FR"},
        {HelpGerman, {"Fretscript_FR", "Fretscript_EN"}, HelpEnglish, "Fretscript_EN"},
        {HelpFrench, {"Fretscript_DE", "Fretscript_EN"}, HelpEnglish, "Fretscript_EN"},
        {HelpEnglish, {"Fretscript_DE", "Fretscript_FR"}, HelpFrench, "Fretscript_FR"},
        {HelpEnglish, {"Fretscript_DE"}, HelpGerman, "Fretscript_DE"},
        {HelpFrench, {}, HelpEnglish, ""},
        {5, {"Fretscript_EN"}, 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // A new folder for each case, so that the help installed for one is not found by the next.
        TempFolder folder;
        SetProgramFolder(folder.Path());
        for (const std::string& help : c.installed) {
            ASSERT_TRUE(ForceDirectories(folder.File("Help/" + help)));
            WriteTestFile(folder.File("Help/" + help + "/index.html"), "x");
        }
        // A path left from before must be replaced, and emptied when no help is found.
        HelpFilePath = "stale";
        HelpLanguage = c.language;
        SelectHelpFile();
        EXPECT_EQ(HelpLanguage, c.chosen);
        EXPECT_EQ(HelpFilePath, c.folder.empty() ? "" : folder.File("Help/" + c.folder + "/index.html"));
    }
    // The last case's folder is out of scope by now, so the program folder goes back to the
    // fixture's own.
    SetProgramFolder(Folder.Path());
}

TEST_F(HelpTest, OpensTheTopicPageOrTheIndex)
{
    // With no help selected the call returns false and does not even reach the hook.
    EXPECT_FALSE(ShowContextHelp(1213));
    EXPECT_TRUE(opened.empty());

    InstallHelp("Fretscript_EN");
    // A topic's page is named by its number. Topic 1213 has one and opens it; topic 42 has none
    // and falls back to the index.
    WriteTestFile(Folder.File("Help/Fretscript_EN/1213.html"), "x");
    HelpLanguage = HelpEnglish;
    SelectHelpFile();
    EXPECT_TRUE(ShowContextHelp(1213));
    EXPECT_TRUE(ShowContextHelp(42));
    EXPECT_EQ(opened, (std::vector<std::string>{Folder.File("Help/Fretscript_EN/1213.html"),
                                                Folder.File("Help/Fretscript_EN/index.html")}));
}

// A help that exists but that the desktop cannot show is said, not left as a key that does
// nothing; without any help nothing is shown and nothing said, the help commands being disabled.
TEST_F(HelpTest, APageTheDesktopCannotShowIsSaid)
{
    SetTranslation("Gene-NoBrowser", "#1: no browser.");
    // The case without help has to come first, because what InstallHelp puts in the fixture's
    // folder stays there for the later cases. Its desktop would show a page, so the false result
    // can only come from the missing help. The message names the index, as topic 1213 has no page
    // here.
    const struct
    {
        const char* What;
        bool Installed;
        bool DesktopShows;
        bool Shown;
        std::vector<std::string> Said;
    } cases[] = {
        {"no help", false, true, false, {}},
        {"no browser", true, false, false, {Folder.File("Help/Fretscript_EN/index.html") + ": no browser."}},
        {"a browser", true, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Installed)
            InstallHelp("Fretscript_EN");
        HelpLanguage = HelpEnglish;
        SelectHelpFile();
        // Takes the place of the recording hook from SetUp; false means that the desktop could not
        // show the page, which is then said before ShowContextHelp returns.
        SetHelpHook([&](const std::string&) { return c.DesktopShows; });
        Messages.clear();
        EXPECT_EQ(ShowContextHelp(1213), c.Shown);
        std::vector<std::string> said;
        for (const auto& [title, text] : Messages)
            said.push_back(text);
        EXPECT_EQ(said, c.Said);
    }
}

// The desktop's opener takes the page but finds no browser for it: the user hears of it once the
// opener has given up, from the message loop.
TEST_F(HelpTest, APageWhoseOpenerFindsNoBrowserIsSaidLater)
{
    SetTranslation("Gene-NoBrowser", "#1: no browser.");
    InstallHelp("Fretscript_EN");
    HelpLanguage = HelpEnglish;
    SelectHelpFile();
    // Without a hook the page goes the real way, to the desktop's opener, which the fake one below
    // replaces.
    SetHelpHook(nullptr);
    const FakeDesktopOpener desktop("3");
    Messages.clear();
    // True although no browser will be found: the opener has started, and its failure is known
    // only later.
    EXPECT_TRUE(ShowContextHelp(1213));
    EXPECT_TRUE(PumpMessagesUntil([&] { return !Messages.empty(); }));
    EXPECT_TRUE(HandleQueuedMessages());
    std::vector<std::string> said;
    for (const auto& [title, text] : Messages)
        said.push_back(text);
    EXPECT_EQ(said, std::vector<std::string>{Folder.File("Help/Fretscript_EN/index.html") + ": no browser."});
}

// Reads the help folders of the source tree, not an installed copy; an empty index.html fails as
// well.
TEST_F(HelpTest, ShippedHelpHasAnIndexPerLanguage)
{
    for (const char* folder : {"Fretscript_EN", "Fretscript_FR", "Fretscript_DE"})
        EXPECT_FALSE(
            ReadTestFile(std::string(FRETSCRIPT_SOURCE_DIR "/resources/Help/") + folder + "/index.html")
                .empty())
            << folder;
}

using AboutBoxTest = LanguageFixture;

TEST_F(AboutBoxTest, ShowsTheVersionAndThePatchAuthor)
{
    // The same day is written month first in English and day first in French and German.
    const struct
    {
        const char* language;
        const char* subVersion;
    } cases[] = {{"English", "4.1.0 (09/15/2004)"},
                 {"Francais", "4.1.0 (15/09/2004)"},
                 {"Deutsch", "4.1.0 (15/09/2004)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        CurrentLanguage = c.language;
        // The line AUTOMATIC SHORTCUTS is what turns the button text "Fine" into "&Fine"; the next
        // test leaves it out and gets "Fine".
        LoadPatch({"### PATCH CONFIGURATION ###", Quoted("Jo Author"), "AUTOMATIC SHORTCUTS", "DLG_000",
                   Quoted("Fine"), "GENE_000", Quoted("Version"), Quoted("Some rights")});
        SetModalResponder([](TForm& form) {
            auto& box = dynamic_cast<TFApropos&>(form);
            EXPECT_EQ(box.PatcheAuteur->Caption(), "Jo Author");
            // The picture sits at the panel's right edge, two pixels in: left = panel width -
            // picture width - 2.
            EXPECT_EQ(box.Image2->Left(), box.Panel3->Width() - box.Image2->Width() - 2);
            box.BT_OK->Click();
            // The result set by the click is handed on, so the mrOk from ShowModal below proves
            // that the button itself accepts the box.
            return box.ModalResult();
        });
        TFApropos box(nullptr);
        EXPECT_EQ(box.BT_OK->Caption(), "&Fine");
        EXPECT_EQ(box.Version->Caption(), "Version 4.1.0");
        EXPECT_EQ(box.SousVersion->Caption(), c.subVersion);
        EXPECT_EQ(box.Droits->Caption(), "Some rights");
        EXPECT_EQ(box.ShowModal(), mrOk);
    }
}

TEST_F(AboutBoxTest, KeepsItsOwnTextsWithoutThePatchSections)
{
    // There is no GENE_000 section here, so the version label keeps its built-in text and the
    // rights line stays empty.
    LoadPatch({"### PATCH CONFIGURATION ###", Quoted("a"), "DLG_000", Quoted("Fine")});
    TFApropos box(nullptr);
    EXPECT_EQ(box.BT_OK->Caption(), "Fine");
    EXPECT_EQ(box.Version->Caption(), "Fretscript");
    EXPECT_EQ(box.Droits->Caption(), "");
}

// The English texts stay clear of the picture: the rights line wraps before it. The picture
// tests/shell/fixtures/about-box.png was looked at by eye; a box drawn otherwise is written
// beside the test as about-box.ppm, to be looked at in turn.
TEST_F(AboutBoxTest, EnglishTextsWrapBeforeThePicture)
{
    std::ifstream patch(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl", std::ios::binary);
    std::vector<std::string> lines;
    // Each line is cut at its carriage return, which getline leaves in place. A line without one
    // is kept whole, since find then returns npos.
    for (std::string line; std::getline(patch, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    LoadPatch(lines);
    TBitmap shown;
    SetModalResponder([&shown](TForm& form) {
        auto& box = dynamic_cast<TFApropos&>(form);
        for (const TLabel* text : {box.Version, box.SousVersion, box.Droits, box.PatcheAuteur}) {
            SCOPED_TRACE(text->Caption());
            EXPECT_LE(text->Left() + text->Width(), box.Image2->Left());
        }
        // The version label has one line, so a taller rights label must have wrapped.
        EXPECT_GT(box.Droits->Height(), box.Version->Height()) << "one line only";
        // Painted while the box is shown, into a bitmap that outlives it, for the comparison
        // below.
        box.PaintTo(shown);
        return mrOk;
    });
    TFApropos box(nullptr);
    box.ShowModal();

    TBitmap expected;
    const bool loaded = expected.LoadFromImageBytes(
        ReadTestFile(FRETSCRIPT_SOURCE_DIR "/tests/shell/fixtures/about-box.png"));
    // When the picture does not load or has another size, every pixel counts as differing and the
    // expected picture is not read, so no pixel outside it is asked for.
    const bool sameSize = loaded && shown.Width() == expected.Width() && shown.Height() == expected.Height();
    int differing = 0;
    // A binary PPM: this header gives width, height and the highest value, then come three bytes
    // per pixel.
    std::string ppm =
        "P6\n" + std::to_string(shown.Width()) + " " + std::to_string(shown.Height()) + "\n255\n";
    for (int y = 0; y < shown.Height(); ++y) {
        for (int x = 0; x < shown.Width(); ++x) {
            const TColor colour = shown.Canvas().Pixels(x, y);
            differing += !sameSize || colour != expected.Canvas().Pixels(x, y);
            // The lowest byte of the colour is its red, so taking the bytes from the low end gives
            // the red, green, blue order of the format.
            ppm += {char(colour & 0xFF), char((colour >> 8) & 0xFF), char((colour >> 16) & 0xFF)};
        }
    }
    if (differing > 0)
        WriteTestFile("about-box.ppm", ppm);
    // Checked apart from the count, which would be 0 for a box drawn with no pixels at all.
    EXPECT_TRUE(sameSize);
    EXPECT_EQ(differing, 0);
}

TEST(ProgressWindowTest, FillsTheBarInTwentyEightSteps)
{
    TFAttenteJauge window(nullptr);
    EXPECT_EQ(window.Width(), 295);
    EXPECT_EQ(window.Height(), 74);
    EXPECT_EQ(window.BorderStyle(), bsNone);
    EXPECT_EQ(window.FormStyle(), fsStayOnTop);
    // The position is done * 28 / total, rounded down: 1 of 3 gives 9.33, so 9. A total of zero or
    // less gives 0 instead of a division, and 9 of 5 stops at 28.
    const struct
    {
        int done, total, position;
    } cases[] = {{0, 10, 0}, {1, 3, 9}, {1, 2, 14}, {5, 5, 28}, {3, 0, 0}, {7, -1, 0}, {9, 5, 28}};
    for (const auto& c : cases) {
        // One window takes all the cases in turn, so the bar must also be able to go back, as from
        // 28 to 0.
        window.SetProgress(c.done, c.total);
        EXPECT_EQ(window.ProgressBar1->Position(), c.position) << c.done << "/" << c.total;
    }
    window.Etat->SetCaption("Placing the fingers...");
    EXPECT_EQ(window.Etat->Width(), 279); // a fixed, centred status line
}

} // namespace
