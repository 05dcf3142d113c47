#include "platform/os/FileBytes.h"
#include "platform/os/Paths.h"
#include "shell/DlgWelcome.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"
#include "tests/shell/LanguageFixture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TraductionTest = LanguageFixture;

const std::string Header = "### PATCH CONFIGURATION ###";

// A patch of n sections with item lines, each a quoted "<section> <item>".
std::vector<std::string> Section(const std::string& name, int items)
{
    std::vector<std::string> lines{name};
    for (int i = 1; i <= items; ++i)
        lines.push_back(Quoted(name + " " + std::to_string(i)));
    return lines;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> lines;
    for (const auto& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

TEST_F(TraductionTest, ItemsArePlacesBelowTheFirstMarker)
{
    LoadPatch({"intro", "Names_000", Quoted("first"), "", "no quote here", "one \" quote only",
               "  \"padded\" and \"more\"", "names_000", Quoted("second marker"),
               "\"" + std::string(499, 'a') + "\"", "\"" + std::string(500, 'b') + "\""});
    const struct
    {
        int item;
        std::string value;
    } cases[] = {
        {1, "first"},
        {2, ""},       // a blank line still counts
        {3, ""},       // no quote
        {4, ""},       // no second quote
        {5, "padded"}, // the text between the first two quotes
        {6, ""},       // a later marker of the same name is only a line
        {7, "second marker"},
        {8, std::string(499, 'a')},
        {9, ""},  // the closing quote lies beyond 500 characters
        {10, ""}, // past the end of the file
        {0, ""},
    };
    const PatchSection section("NAMES_000"); // markers compare without regard to case
    ASSERT_TRUE(section.Found());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(section.Item(c.item), c.value);
    }
    EXPECT_FALSE(PatchSection("Missing_000").Found());
    EXPECT_EQ(PatchSection("Missing_000").Item(1), "");
    // A marker is the whole line, without trimming.
    EXPECT_FALSE(PatchSection("intr").Found());
}

TEST_F(TraductionTest, DictionaryStopsAtTheFirstMissingSection)
{
    LoadPatch(Joined({{Header, Quoted("Someone")},
                      Section("DLG_000", 16),
                      Section("GENE_000", 11),
                      Section("GENE400_000", 16),
                      Section("FILES_000", 18)}));
    EXPECT_EQ(PatchAuthor, "Someone");
    EXPECT_FALSE(AutoShortcuts);
    EXPECT_EQ(Translate("Dlg-Erreur"), "DLG_000 12");
    EXPECT_EQ(Translate("gene-piste"), "GENE_000 7");
    // "GENE300_000" is missing: it and every section after it are not read, even those present.
    EXPECT_EQ(Translate("Gene-MaxPistes"), TranslationNotFound);
    EXPECT_EQ(Translate("Gene-CreateDir"), TranslationNotFound);
    EXPECT_EQ(Translate("Fichier-SansNom"), TranslationNotFound);
    EXPECT_EQ(LanguageDictionary.Count(), 14);
}

TEST_F(TraductionTest, PatchWithoutHeaderChangesNothing)
{
    LoadPatch({Header, Quoted("First author"), "AUTOMATIC SHORTCUTS", "DLG_000", "", "", "", "", "", "", "",
               Quoted("Info")});
    ASSERT_EQ(Translate("Dlg-Information"), "Info");
    LoadPatch(Joined({{"no header"}, Section("DLG_000", 13)}));
    EXPECT_EQ(Translate("Dlg-Information"), "Info");
    EXPECT_EQ(PatchAuthor, "First author");
    EXPECT_TRUE(AutoShortcuts);
}

TEST_F(TraductionTest, ArgumentPlacesBecomePlaceholders)
{
    std::vector<std::string> lines = {Header, Quoted("a")};
    for (const char* name : {"DLG_000", "GENE_000", "GENE300_000", "GENE400_000", "DLG_PROP_000"}) {
        std::vector<std::string> section = Section(name, 25);
        section[25] = Quoted("bar %s of %s and %s");
        lines.insert(lines.end(), section.begin(), section.end());
    }
    LoadPatch(lines);
    EXPECT_EQ(Translate("Prop-PeutPasChangerDeNbDeCordes"), "bar #1 of #2 and %s");
    EXPECT_EQ(FillTwoPlaceholders(Translate("Prop-PeutPasChangerDeNbDeCordes"), "3", "2"),
              "bar 3 of 2 and %s");
}

TEST_F(TraductionTest, TranslateTakesTheFirstLineOfAKey)
{
    LanguageDictionary.Add("Gene-Piste=Track");
    LanguageDictionary.Add("GENE-PISTE=Second");
    LanguageDictionary.Add("Long=" + std::string(600, 'x'));
    LanguageDictionary.Add("Equals=a=b");
    EXPECT_EQ(Translate("gene-PISTE"), "Track");
    EXPECT_EQ(Translate("Long"), std::string(500, 'x'));
    EXPECT_EQ(Translate("Equals"), "a=b");
    EXPECT_EQ(Translate("Gene-Nothing"), "[Internal error : Translation not found]");
    EXPECT_EQ(Translate(""), TranslationNotFound);
}

TEST_F(TraductionTest, DefaultNamesNeverHoldTheNotFoundText)
{
    LanguageDictionary.Add("Gene-Piste=Track");
    LanguageDictionary.Add("Gene-Empty=");
    const struct
    {
        const char* key;
        std::string numbered;
        std::string name;
    } cases[] = {
        {"Gene-Piste", "Track 3", "Track"},
        // A word the patch leaves empty is still its word.
        {"Gene-Empty", " 3", ""},
        {"Gene-Percussions", "3", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberedName(c.key, "3"), c.numbered) << c.key;
        EXPECT_EQ(TranslateName(c.key), c.name) << c.key;
    }
}

TEST(PlaceholderTest, FillsAndReplaces)
{
    EXPECT_EQ(FillTwoPlaceholders("#2 of #1", "a", "b"), "b of a");
    EXPECT_EQ(FillPlaceholder("File #1 missing", "x.fs4"), "File x.fs4 missing");
    EXPECT_EQ(FillPlaceholder("no place", "x "), "x no place");
    EXPECT_EQ(FillPlaceholder("#1 and #1", "a"), "a and #1");
    EXPECT_EQ(FillTwoPlaceholders("only #1", "a", "b "), "b only a");
    EXPECT_EQ(ReplaceFirst("a %s b %s", "%s", "#1"), "a #1 b %s");
    EXPECT_EQ(ReplaceFirst("nothing", "%s", "#1"), "nothing");
}

TEST(PlaceholderTest, TextsAgreeWithTheirCount)
{
    const struct
    {
        const char* text;
        long long count;
        const char* agreed;
    } cases[] = {
        {"#2 {line|lines}.", 1, "#2 line."},
        {"#2 {line|lines}.", 0, "#2 lines."},
        {"#2 {line|lines}.", 2, "#2 lines."},
        {"{Is|Are} #1 {entry|entries} {it|them}?", 1, "Is #1 entry it?"},
        {"{Is|Are} #1 {entry|entries} {it|them}?", 7, "Are #1 entries them?"},
        // A single form, braces without a choice, or a choice left open: the text as it stands.
        {"#1 lines", 1, "#1 lines"},
        {"{x} and {a|b}", 1, "{x} and a"},
        {"open {a|b", 1, "open {a|b"},
        {"{|s}", 2, "s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgreeWithCount(c.text, c.count), c.agreed) << c.text << " " << c.count;
}

struct TShownPathCase
{
    const char* Name;
    std::string Path;
    std::string Shown;
};

std::string Repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A file message shows the path whole up to 512 bytes; a longer one keeps its first and last 256 bytes
// about "...", each cut moved to where a character starts.
TEST(AboutFileTest, ALongPathIsCutInItsMiddleWhereCharactersStart)
{
    const TShownPathCase cases[] = {
        {"Short", "/music/a.fs4", "/music/a.fs4"},
        {"JustFits", "/" + std::string(503, 'd') + "/a.fs4", "/" + std::string(503, 'd') + "/a.fs4"},
        // 4,012 bytes: "/", 3,000 d's, "/", 1,000 e's, "/score.fs4".
        {"Deep", "/" + std::string(3000, 'd') + "/" + std::string(1000, 'e') + "/score.fs4",
         "/" + std::string(255, 'd') + "..." + std::string(246, 'e') + "/score.fs4"},
        // 607 bytes: "/", 300 two-byte letters from byte 1, "/x.fs4": byte 256 is the second byte of a
        // letter, byte 351 the first of one.
        {"TwoByteLetters", "/" + Repeated("\xC3\xA9", 300) + "/x.fs4",
         "/" + Repeated("\xC3\xA9", 127) + "..." + Repeated("\xC3\xA9", 125) + "/x.fs4"},
    };
    for (const TShownPathCase& c : cases) {
        const std::string text = TranslateAboutFile("Fichier-AccesImpossible", c.Path);
        EXPECT_EQ(text.substr(text.find('\n') + 1), c.Shown) << c.Name;
    }
}

TEST(AutoAcceleratorTest, PlacesOneMarkPerCaptionAcrossAForm)
{
    AutoShortcuts = true;
    const struct
    {
        std::string caption;
        std::string expected;
    } oneForm[] = {
        {"Open", "&Open"},
        {"Options", "O&ptions"},
        {"12 bars", "12 &bars"},
        {"(1.5), [2]", "(1.5), [2]"},                // only excluded characters
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9&t\xC3\xA9"}, // lower-case accents are skipped
        {"\xC3\x89"
         "cho",
         "&\xC3\x89"
         "cho"},           // upper-case ones are not
        {"stop", "&stop"}, // lower case is compared upper
        {"Top", "Top"},    // every letter is taken
    };
    std::string used;
    for (const auto& c : oneForm) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(AddAutoAccelerator(c.caption, used), c.expected);
    }
    EXPECT_EQ(used, "OPBT\xC3\x89"
                    "S");

    // A caption that marks its own accelerator keeps it, and its letter is taken; "&&" shows an
    // "&", which is no letter to mark.
    const struct
    {
        std::string caption;
        std::string expected;
    } ownMarks[] = {
        {"&Transposition:", "&Transposition:"},
        {"Save &as", "Save &as"},
        {"Tabs", "Ta&bs"},
        {"&& more", "&& &more"},
        {"Rock && Roll", "&Rock && Roll"},
    };
    std::string marked;
    for (const auto& c : ownMarks) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(AddAutoAccelerator(c.caption, marked), c.expected);
    }
    EXPECT_EQ(marked, "TABMR");
    AutoShortcuts = false;
    std::string none;
    EXPECT_EQ(AddAutoAccelerator("Open", none), "Open");
    EXPECT_EQ(none, "");
}

// Patches are Windows text files: the shipped one keeps CR LF, so that it stays one byte for
// byte with what editors and other patches on that side write.
TEST_F(TraductionTest, EnglishPatchEndsEveryLineWithCrLf)
{
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl", bytes, 1 << 20),
              ReadOutcome::Read);
    ASSERT_FALSE(bytes.empty());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "line feed alone at byte " << i;
        }
    }
}

// The English patch speaks American English throughout, as the program's own texts do ("Color:"
// in the marker dialog): a reader should not meet "Colour" in one dialog and "Color" in the next.
TEST_F(TraductionTest, EnglishPatchUsesOneSpelling)
{
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl", bytes, 1 << 20),
              ReadOutcome::Read);
    // The British forms, cut so that capitals and endings match too ("Colour", "recognised").
    for (const char* british :
         {"olour", "entre", "ecognis", "nalyse", "ustomis", "ehaviour", "avour", "rey ", "ancelled", "ptimis",
          "rganis", "ormalis", "ynchronis", "inimis", "aximis", "abelled", "ialogue", "icence"})
        EXPECT_EQ(bytes.find(british), std::string::npos) << "British \"" << british << "\"";
    EXPECT_NE(bytes.find("Color"), std::string::npos);
}

// Whether a text has the shape of a message key: a family and a name, each a capital letter and
// letters or digits, joined by a dash ("Gene-MaxMesures").
bool IsKeyShaped(std::string_view text)
{
    const auto word = [](std::string_view part) {
        return !part.empty() && part[0] >= 'A' && part[0] <= 'Z' &&
               std::all_of(part.begin(), part.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    };
    const std::size_t dash = text.find('-');
    return dash != std::string_view::npos && word(text.substr(0, dash)) && word(text.substr(dash + 1));
}

// The message keys named in the sources of the program's subsystems (the kits and the platform
// translate nothing): each string between quotes that has a key's shape. The file that ties keys
// to the patch's items is left out, so that a key counts only where some code uses it.
std::set<std::string> KeysNamedInTheCode()
{
    // Names of this shape that are no message key: an action's name.
    const std::set<std::string> notKeys{"X-Tuplet"};
    std::set<std::string> keys;
    for (const char* folder : {"score", "render", "shell", "midi", "dialogs", "tools"}) {
        const std::filesystem::path root = std::filesystem::path(FRETSCRIPT_SOURCE_DIR) / folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::filesystem::path& path = entry.path();
            if (path.filename() == "uTraduction.cpp" ||
                (path.extension() != ".cpp" && path.extension() != ".h"))
                continue;
            std::ifstream file(path, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            // Each quote may open a string, whichever quotes came before it.
            for (std::size_t open = text.find('"'); open != std::string::npos;
                 open = text.find('"', open + 1)) {
                const std::size_t close = text.find('"', open + 1);
                if (close == std::string::npos)
                    break;
                const std::string candidate = text.substr(open + 1, close - open - 1);
                if (IsKeyShaped(candidate) && !notKeys.contains(candidate))
                    keys.insert(candidate);
            }
        }
    }
    return keys;
}

TEST_F(TraductionTest, EnglishPatchHoldsEveryMessage)
{
    ASSERT_TRUE(PatchLines.LoadFromFile(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl"));
    BuildLanguageDictionary();
    EXPECT_EQ(PatchAuthor, "Fretscript team");
    TranslateMainWindow();
    // Every key the program's code names, wherever it passes it on to the translation, gives a text
    // of the patch.
    const std::set<std::string> keys = KeysNamedInTheCode();
    for (const char* used : {"Gene-MaxMesures", "MidiImp-NotesSousCordes", "Gene-NoMarker"})
        ASSERT_TRUE(keys.contains(used)) << used << ": the scan of the sources missed it";
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Translate(key).empty());
        EXPECT_NE(Translate(key), TranslationNotFound);
    }
    for (int i = 0; i < LanguageDictionary.Count(); ++i) {
        const std::string& line = LanguageDictionary[i];
        const std::string key = line.substr(0, line.find('='));
        SCOPED_TRACE(key);
        EXPECT_FALSE(Translate(key).empty());
        EXPECT_NE(Translate(key), TranslationNotFound);
    }
    for (const char* key : {"Fichier-ExisteDeja", "Fichier-MemoireInsuffisante", "Gene-SettingsNotSaved",
                            "MidiImp-NotesHorsCordes", "MidiImp-NotesPlusQueCordes",
                            "MidiImp-NotesSousCordes", "MidiImp-NotesAuDelaManche"}) {
        EXPECT_NE(Translate(key).find("#1"), std::string::npos) << key;
    }
    const std::string twoPlaces = Translate("AssCD-DureeInvalide");
    EXPECT_LT(twoPlaces.find("#1"), twoPlaces.find("#2"));
    EXPECT_NE(Translate("Gene-CreateDir").find("%s"), std::string::npos);
    const PatchSection shared("DLG_000");
    for (int item = 1; item <= 7; ++item)
        EXPECT_FALSE(shared.Item(item).empty()) << item;
    EXPECT_FALSE(PatchSection("GENE_000").Item(2).empty());
}

TEST_F(TraductionTest, MainWindowStopsAtTheFirstMissingSection)
{
    const std::vector<std::string> before = Joined({{Header, Quoted("a")},
                                                    Section("DLG_DYNA_000", 5),
                                                    Section("MN_000", 117),
                                                    Section("MIXT300_000", 26)});
    const struct
    {
        const char* what;
        std::vector<std::string> lines;
        bool noMarker;
        bool midiIn;
    } cases[] = {
        {"complete",
         Joined({before, Section("MN300_000", 75), Section("DLG300_ZEDEVORE_000", 13),
                 Section("MN400_000", 60), Section("DLG400_SEARCHONWEB_000", 1), Section("MI410_000", 2)}),
         true, true},
        {"without MN400_000",
         Joined({before, Section("MN300_000", 75), Section("DLG300_ZEDEVORE_000", 13),
                 Section("DLG400_SEARCHONWEB_000", 1), Section("MI410_000", 2)}),
         true, false},
        {"without MN300_000",
         Joined({before, Section("DLG300_ZEDEVORE_000", 13), Section("MN400_000", 60),
                 Section("DLG400_SEARCHONWEB_000", 1), Section("MI410_000", 2)}),
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PatchLines.Clear();
        for (const std::string& line : c.lines)
            PatchLines.Add(line);
        LanguageDictionary.Clear();
        TranslateMainWindow();
        EXPECT_EQ(Translate("Gene-NoMarker"), c.noMarker ? "MN300_000 37" : TranslationNotFound);
        EXPECT_EQ(Translate("Gene-CannotOpenMidiIn"), c.midiIn ? "MI410_000 2" : TranslationNotFound);
    }
}

TEST_F(TraductionTest, SwitchKeepsTheOldLanguageWhenThePatchFails)
{
    WriteTestFile(Folder.File("fsl/English.fsl"),
                  ReadTestFile(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl"));
    WritePatch("Broken", {"just some text", "DLG_000", Quoted("OK")});
    ASSERT_TRUE(SwitchLanguage("English"));
    const TStringList englishLines = PatchLines;
    const TStringList englishDictionary = LanguageDictionary;

    const std::string missing = Folder.File("fsl/Missing.fsl");
    const std::string broken = Folder.File("fsl/Broken.fsl");
    // One byte more than a list file may hold (64 MiB); sparse, so it costs no disk.
    const std::string large = Folder.File("fsl/Large.fsl");
    WriteTestFile(large, "");
    std::filesystem::resize_file(large, (std::uintmax_t(64) << 20) + 1);
    const struct
    {
        const char* language;
        std::string message;
    } failures[] = {
        {"Missing", FillPlaceholder(Translate("Fichier-Introuvable"), missing)},
        {"Broken", Translate("Fichier-Incorrect") + "\n" + broken},
        {"Large", "The file cannot be opened.\n" + large},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.language);
        Messages.clear();
        EXPECT_FALSE(SwitchLanguage(failure.language));
        EXPECT_EQ(CurrentLanguage, "English");
        EXPECT_EQ(PatchLines, englishLines);
        EXPECT_EQ(LanguageDictionary, englishDictionary);
        EXPECT_EQ(PatchAuthor, "Fretscript team");
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].first, "Error");
        EXPECT_EQ(Messages[0].second, failure.message);
    }
}

TEST_F(TraductionTest, SwitchFollowsWithTheHelpLanguage)
{
    for (const char* language : {"English", "Francais", "Deutsch", "Italiano"})
        WritePatch(language, {Header, Quoted(std::string(language) + " author")});
    InstallHelp("Fretscript_EN");
    InstallHelp("Fretscript_FR");
    const struct
    {
        const char* language;
        int helpLanguage;
        const char* helpFolder;
    } steps[] = {
        {"Francais", HelpFrench, "Fretscript_FR"},
        {"Italiano", HelpFrench, "Fretscript_FR"}, // another language keeps the help language
        {"Deutsch", HelpFrench, "Fretscript_FR"},  // there is no German help
        {"English", HelpEnglish, "Fretscript_EN"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.language);
        ASSERT_TRUE(SwitchLanguage(step.language));
        EXPECT_EQ(CurrentLanguage, step.language);
        EXPECT_EQ(PatchAuthor, std::string(step.language) + " author");
        EXPECT_EQ(HelpLanguage, step.helpLanguage);
        EXPECT_EQ(HelpFilePath, Folder.File(std::string("Help/") + step.helpFolder + "/index.html"));
    }
}

TEST_F(TraductionTest, WelcomeOffersTheInstalledLanguages)
{
    for (const char* language : {"English", "Deutsch", "Italiano", "Nederlands"})
        WritePatch(language, {Header, Quoted("a")});
    for (const char* name : {"English", "Francais", "Deutsch", "Espanol", "Italiano", "Nederlands"})
        LanguageList.Add(name);
    const struct
    {
        const char* what;
        std::function<void(TFWelcome&)> answer;
        TModalResult result;
        const char* language;
    } cases[] = {
        {"a language button", [](TFWelcome& w) { w.BitBtn3->Click(); }, mrOk, "Deutsch"},
        {"a list entry",
         [](TFWelcome& w) {
             w.ListBox1->SetItemIndex(1);
             w.ListBox1->Click();
             ASSERT_TRUE(w.BT_OK->Enabled());
             w.ListBox1->DblClick();
         },
         mrOk, "Nederlands"},
        {"closing without a choice", [](TFWelcome&) {}, mrCancel, "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentLanguage.clear();
        SetModalResponder([&](TForm& form) {
            auto& welcome = dynamic_cast<TFWelcome&>(form);
            EXPECT_EQ(welcome.Caption(), "Fretscript");
            EXPECT_TRUE(welcome.BitBtn1->Enabled());
            EXPECT_FALSE(welcome.BitBtn2->Enabled()); // no fsl/Francais.fsl
            EXPECT_TRUE(welcome.BitBtn3->Enabled());
            EXPECT_FALSE(welcome.BitBtn4->Enabled());
            EXPECT_TRUE(welcome.BitBtn1->Default());
            EXPECT_EQ(welcome.ListBox1->ItemCount(), 2);
            EXPECT_EQ(welcome.ListBox1->Items(0), "Italiano");
            EXPECT_FALSE(welcome.BT_OK->Enabled());
            c.answer(welcome);
            return welcome.ModalResult() != mrNone ? welcome.ModalResult() : mrCancel;
        });
        TFWelcome welcome(nullptr);
        EXPECT_EQ(welcome.ShowModal(), c.result);
        EXPECT_EQ(CurrentLanguage, c.language);
    }
    LanguageList.Clear();
}

// Each language button shows its own flag, picked out of the strip at its place: a probe in each
// flag tells them apart (colours are red + 256 x green + 65536 x blue), and the strip's ground
// colour is left out around them.
TEST_F(TraductionTest, WelcomeButtonsShowTheirLanguagesFlags)
{
    TFWelcome welcome(nullptr);
    const struct
    {
        TBitBtn* button;
        TPoint at;
        TColor colour;
    } probes[] = {
        {welcome.BitBtn1, {8, 8}, 0x2E10C8},  {welcome.BitBtn2, {2, 8}, 0xA45500},
        {welcome.BitBtn2, {13, 8}, 0x3541EF}, {welcome.BitBtn3, {8, 4}, 0x000000},
        {welcome.BitBtn3, {8, 12}, 0x00CEFF}, {welcome.BitBtn4, {8, 3}, 0x1B15AA},
        {welcome.BitBtn4, {8, 8}, 0x00BFF1},
    };
    for (const auto& probe : probes) {
        const TBitmap& flag = probe.button->Glyph();
        ASSERT_EQ(flag.Width(), 16);
        ASSERT_EQ(flag.Height(), 16);
        EXPECT_EQ(flag.Canvas().Pixels(probe.at.X, probe.at.Y), probe.colour)
            << probe.button->Caption() << " at " << probe.at.X << "," << probe.at.Y;
        EXPECT_EQ(flag.Canvas().Pixels(0, 15), clFuchsia) << probe.button->Caption();
    }
}

} // namespace
