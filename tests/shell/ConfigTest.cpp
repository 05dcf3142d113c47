/*
 * Runs LoadSettings and SaveSettings against a settings file in the fixture's folder and checks
 * both the globals they fill and the text they leave behind. A test writes a file, or leaves it
 * missing, loads it, and looks at Config, the screen and print records, ChordLibrary or
 * LastFolder; some then change these, save, and read the file or load it again. A load makes
 * Config and a save leaves it null, so a test needs a new load before it touches Config after a
 * save. The records are globals that outlive a save, so a round trip has to wipe them before the
 * second load.
 */
#include "platform/os/Paths.h"
#include "platform/ui/IniFiles.h"
#include "render/uImpression.h"
#include "score/Variables.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "tests/shell/SettingsFixture.h"
#include "tests/support/FilePasses.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Translations.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace {

// Fonts made from different numbers differ in their name and last value even where the size
// repeats, which it does every 40. For n = 12 the result is "Face 12", 17, true, true, 1012.
TMyFont FontNumber(int n)
{
    return TMyFont{"Face " + std::to_string(n), 5 + n % 40, n % 2 == 0, n % 3 == 0, 1000 + n};
}

// Every field of the object changed away from its default.
void ChangeEveryField(cConfig& c)
{
    cInformations& info = *c.DefaultInformations;
    info.Artist = "Artist \u00E9";
    info.Album = "Album";
    info.Author = "Author";
    info.Copyright = "(c) 2024";
    info.Tab = "Tabber";
    info.Instructions = "Play slowly";
    // The empty line and the line holding an equals sign are the hard ones for a key=value file:
    // neither may be dropped or cut short on the way back.
    info.Notice = {"first line", "", "third = line"};
    info.TripletFeel = 1;
    c.LastStrokeSpeed = 7;
    c.LastRasgueado = true;
    c.ChordEditorOpen = c.PreferencesOpen = c.PrintPreviewOpen = true;
    c.NbColASCII = 120;
    c.TypeImport = 4;
    c.NbTirets = 7;
    c.SignImpNum = 11;
    c.SignImpDen = 5;
    c.JouerPendantSaisie = false;
    c.Metronome = c.CountDown = true;
    c.AddDiag = c.ShowDiagFingering = false;
    c.VerifyRepeats = c.CheckDuration = true;
    c.StartingMusic = 2;
    c.StartingFile = "/music/start.wav";
    c.MetronomeVolume = 9;
    c.DifferentMetronomeFirstSound = c.PlayEffects = c.PlayRepeats = false;
    c.ExportEffects = c.ExportRepeats = c.UseRMTF = false;
    c.AlwaysAddBass = true;
    c.NoteFollowingRectangle = c.NoteFollowingTriangle = c.NoteFollowingColor = false;
    c.DiagSimpleMoyenTout = 2;
    c.TypeScrolling = 2;
    // True and false are mixed, as are empty and filled names in the lists below, so that an entry
    // that comes back at another index shows up as a difference.
    c.LimitBend = {false, true, false, true, true};
    c.PremMidiSetup = false;
    c.BrushDuration = 8;
    c.EcouterGraceNote = c.EcouterBrush = c.EcouterDiagramme = c.EcouterGamme = false;
    c.ShowLetRingNotes = c.ShowDynamic = true;
    c.DefaultDynamic = 2;
    c.CleSol = c.CleFA = false;
    c.GraceNoteDuration = 3;
    c.BlackBlocks = true;
    c.BTLectureSur = 3;
    c.NoUndoRedo = c.ZEDevoreAuto = true;
    c.ZEDevorePeriod = 4;
    c.DateLastZEDevore = "20240131";
    c.AutoBackup = false;
    c.AutoBackupEvery = 50;
    c.AutoApplyLyrics = false;
    c.MidiOut = {"", "Synth", "", "USB MIDI", "Port 4"};
    c.PatchInstr = {"", "GM", "XG", "", "Drums"};
    c.SidePanelWidth = 300;
    c.FretBoard_DisplayMode = 1;
    c.FretBoard_DisplayGammeMode = 2;
    c.FretBoard_DisplayNom = 1;
    c.FretBoard_DisplayManche = 2;
    c.FretBoard_DisplaySens = 2;
    c.KeyBoard_DisplayMode = 1;
    c.WAVEExportQuality = 3;
    c.WAVEExportDevice = 1;
    c.StandardNotation = false;
    c.FS3Buttons = true;
    c.XPStyle = false;
    c.MidiIn = "Keyboard";
    c.MidiThru = true;
    c.MidiInSensibility = 250;
    c.ChannelDetection = 1;
}

// Every field of a screen record changed; seed makes each record differ from the others.
void ChangeEveryField(TParamEcran& p, int seed)
{
    // The counter is raised before each use, so no two numbered fields share a value and two
    // swapped keys are noticed. With seed 10 the 17 integers get 11 to 27 and the seven fonts are
    // numbers 28 to 34.
    int v = seed;
    for (int* field : {&p.MargeGaucheLignes, &p.MargeDroiteLignes, &p.EspLignes, &p.EspPortees, &p.EspDiagAc,
                       &p.EspNomAc, &p.EspTexte, &p.EpCroches, &p.ColDiag, &p.ColLines, &p.ColRythm,
                       &p.ColEff, &p.ColBackG, &p.ColBadBar, &p.ColSelect, &p.CoefEspAff, &p.TypeDiag})
        *field = ++v;
    for (bool* field :
         {&p.AffDiag, &p.AffChordsName, &p.AffTxt, &p.AffEff, &p.AffRyt, &p.AffNum, &p.AffListChord})
        *field = false;
    // The file keeps this factor in whole tenths, so the test value may have one decimal only: 2.3
    // is stored as 23 and comes back equal, while 2.35 would not.
    p.CoefPImp = 2.3;
    for (TMyFont* font :
         {&p.FontNotes, &p.FontAcc, &p.FontTxt, &p.FontSign, &p.FontNum, &p.FontRenv, &p.FontLyrics})
        *font = FontNumber(++v);
}

void ChangeEveryField(TZoneImpression& p, int seed)
{
    // Margins get whole numbers because the file rounds them. With seed 1000 the six doubles get
    // 1001 to 1006, the ten integers -1007 to -1016, and the eleven fonts are numbers 1017 to
    // 1027.
    int v = seed;
    for (double* field : {&p.MargeHautePart, &p.MargeBassePart, &p.MargeGaucheLignes, &p.MargeDroiteLignes,
                          &p.Largeur_Prt, &p.Hauteur_Prt})
        *field = ++v;
    // Negative on purpose: the sign has to survive the file as well as the digits.
    for (int* field : {&p.GlobalProportions_Prt, &p.ChordSize_Prt, &p.EspPortees_Prt, &p.EspDiagAc_Prt,
                       &p.EspNomAc_Prt, &p.EspTexte_Prt, &p.Esp_Titre_Auteur_Prt, &p.Esp_Auteur_Tab_Prt,
                       &p.CoefEspAff_Prt, &p.ForcerNbMesuresParLigne})
        *field = -(++v);
    for (bool* field :
         {&p.FullPage, &p.Center_Prt, &p.TracerCadre_Prt, &p.AffTitre_Prt, &p.AffAuteur_Prt,
          &p.AffComment_Prt, &p.AffTriplet_Prt, &p.AffNumP_Prt, &p.AffNum_Prt, &p.AffDiag_Prt,
          &p.AffChordsName_Prt, &p.AffListChord_Prt, &p.AffTxt_Prt, &p.AffEff_Prt, &p.AffRyt_Prt})
        *field = false;
    p.CoefPImp = 0.7;
    for (TMyFont* font : {&p.FontTitle_Prt, &p.FontAuteur_Prt, &p.FontComment_Prt, &p.FontNumPage_Prt,
                          &p.FontNotes_Prt, &p.FontAcc_Prt, &p.FontTxt_Prt, &p.FontSign_Prt,
                          &p.FontAccDiag_Prt, &p.FontRenv_Prt, &p.FontLyrics_Prt})
        *font = FontNumber(++v);
}

// The fixed part of a chord line without barres: no name, base fret 1, no string played.
const std::string PlainChord = "NNNNNNNNN"
                               "M"
                               "AAAAAA"
                               "B"
                               "A"
                               "A"
                               "AAAAAAA";

// Takes the line by value, so PlainChord itself stays unchanged. The position counts from 0 and
// must lie inside the line, since indexing a string does not check it.
std::string WithCharAt(std::string line, std::size_t pos, char c)
{
    line[pos] = c;
    return line;
}

// A chord with two barres, used both as a record and, in the library test, as the line it is
// stored as. A change to a field here must be matched in that line, or the comparison there fails.
ChordRecord TwoBarreChord()
{
    ChordRecord chord;
    chord.Sharps = 0;
    chord.Add = 1;
    chord.Omitted = {1, 0, 1, 1, 0, 1, 1};
    chord.Root = 9;
    chord.ChordType = 2;
    chord.Extension = 1;
    chord.ExtensionAlteration = 2;
    chord.FifthAlteration = 1;
    chord.NinthAlteration = 2;
    chord.EleventhAlteration = 1;
    chord.BaseFret = 5;
    chord.Bass = 4;
    // Strings count from 1, so slot 0 is only filler, and -1 marks a string that is not played.
    // The frets agree with the barres below: strings 4 and 5 are at fret 7, as the second barre
    // says.
    chord.Frets = {0, 5, 5, 6, 7, 7, 5, -1};
    // The barre arrays also count from 1, so a count of 2 means that slots 1 and 2 are filled.
    chord.BarreCount = 2;
    chord.BarreFret[1] = 5;
    chord.BarreFirstString[1] = 1;
    chord.BarreLastString[1] = 6;
    chord.BarreFret[2] = 7;
    chord.BarreFirstString[2] = 4;
    chord.BarreLastString[2] = 5;
    chord.Name = "Am7(b5)/E";
    return chord;
}

class ConfigTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the language is installed. English is then the
        // language that the tests expect in CurrentLanguage and in the saved PatcheLangue key.
        SettingsFixture::SetUp();
        InstallPatch("English");
    }
};

TEST_F(ConfigTest, MissingFileGivesTheDefaults)
{
    // The day is pinned because the default date comes from the clock; without this the expected
    // value would change daily.
    SetTodayHook([] { return std::chrono::sys_days{std::chrono::year{2026} / 11 / 1}; });
    ASSERT_TRUE(LoadSettings());
    // The one default of no fixed value: a file without a date takes the day of the load.
    cConfig defaults;
    defaults.DateLastZEDevore = "20261101";
    EXPECT_TRUE(*Config == defaults);
    EXPECT_EQ(ParamEcran, TParamEcran());
    // The three screen presets have defaults of their own, unlike the print presets below, which
    // start out equal to the plain print record.
    for (const TParamEcran* preset : {&ParamEcran_US1, &ParamEcran_US2, &ParamEcran_US3})
        EXPECT_EQ(*preset, TParamEcran::Preset());
    for (const TZoneImpression* record : {&ParamImp, &ParamImp_US1, &ParamImp_US2, &ParamImp_US3})
        EXPECT_EQ(*record, TZoneImpression());
    EXPECT_TRUE(ChordLibrary.empty());
    EXPECT_EQ(CurrentLanguage, "English");

    // The presets differ from the live record where the file's defaults say so.
    EXPECT_EQ(ParamEcran.MargeGaucheLignes, 15);
    EXPECT_EQ(ParamEcran.ColLines, 8421504);
    EXPECT_EQ(ParamEcran_US2.MargeDroiteLignes, 38);
    EXPECT_EQ(ParamEcran_US2.ColLines, 0);
    // A missing settings file is a normal first start, so the user is shown no message about it.
    EXPECT_TRUE(ModalWindows.empty());
}

TEST_F(ConfigTest, EverySettingSurvivesASaveAndALoad)
{
    // There is no file yet; this load is needed because it creates the Config object that the next
    // line changes.
    ASSERT_TRUE(LoadSettings());
    ChangeEveryField(*Config);
    // The seeds lie further apart than the numbers one record uses up, 24 for a screen record and
    // 27 for a print record. The values of two records therefore never overlap, and a record read
    // from another's section is caught.
    ChangeEveryField(ParamEcran, 10);
    ChangeEveryField(ParamEcran_US1, 100);
    ChangeEveryField(ParamEcran_US2, 200);
    ChangeEveryField(ParamEcran_US3, 300);
    ChangeEveryField(ParamImp, 1000);
    ChangeEveryField(ParamImp_US1, 1100);
    ChangeEveryField(ParamImp_US2, 1200);
    ChangeEveryField(ParamImp_US3, 1300);
    // The second entry is a record left at its defaults. It must still be written as a line with
    // content, because an empty entry would end the library on loading.
    ChordLibrary = {TwoBarreChord(), ChordRecord()};

    // The expectation is a separate object filled by the same function, as the one Config points
    // to is gone after the save.
    cConfig expected;
    ChangeEveryField(expected);
    // Run-time state that the file does not keep comes back at its initial value.
    expected.LastStrokeSpeed = 3;
    expected.LastRasgueado = false;
    expected.ChordEditorOpen = expected.PreferencesOpen = expected.PrintPreviewOpen = false;
    expected.DefaultDynamic = 6;
    expected.SidePanelWidth = 574;
    // These copies are taken before the save and the wipe below, which would otherwise leave
    // nothing to compare the loaded records with.
    const TParamEcran screen[] = {ParamEcran, ParamEcran_US1, ParamEcran_US2, ParamEcran_US3};
    const TZoneImpression print[] = {ParamImp, ParamImp_US1, ParamImp_US2, ParamImp_US3};
    const std::vector<ChordRecord> library = ChordLibrary;

    SaveSettings();
    EXPECT_EQ(Config, nullptr);
    // Without this wipe, a key that is never read back would go unnoticed, since the global would
    // still hold the value set before the save.
    ParamEcran = ParamEcran_US1 = ParamEcran_US2 = ParamEcran_US3 = TParamEcran();
    ParamImp = ParamImp_US1 = ParamImp_US2 = ParamImp_US3 = TZoneImpression();
    ChordLibrary.clear();

    ASSERT_TRUE(LoadSettings());
    EXPECT_TRUE(*Config == expected);
    // The score information hangs on a pointer, so its contents are compared here in their own
    // right.
    EXPECT_EQ(*Config->DefaultInformations, *expected.DefaultInformations);
    EXPECT_EQ(ParamEcran, screen[0]);
    EXPECT_EQ(ParamEcran_US1, screen[1]);
    EXPECT_EQ(ParamEcran_US2, screen[2]);
    EXPECT_EQ(ParamEcran_US3, screen[3]);
    EXPECT_EQ(ParamImp, print[0]);
    EXPECT_EQ(ParamImp_US1, print[1]);
    EXPECT_EQ(ParamImp_US2, print[2]);
    EXPECT_EQ(ParamImp_US3, print[3]);
    EXPECT_EQ(ChordLibrary, library);
}

// The reminder counts from the stored date; settings without one date from the day they were made,
// and keep that day from then on.
TEST_F(ConfigTest, SettingsWithoutADateOfTheirOwnTakeTheDayTheyWereMade)
{
    SetTodayHook([] { return std::chrono::sys_days{std::chrono::year{2026} / 11 / 1}; });
    const struct
    {
        const char* What;
        const char* File; // nullptr: none
        const char* Date;
    } cases[] = {
        {"a fresh installation", nullptr, "20261101"},
        {"no key", "[Config]\r\nNbColASCII=100\r\n", "20261101"},
        {"an empty value", "[Config]\r\nDateLastZEDevore=\r\n", "20261101"},
        {"a date of its own", "[Config]\r\nDateLastZEDevore=20250307\r\n", "20250307"},
        // Kept as it stands: the reminder passes over what is no date.
        {"no date", "[Config]\r\nDateLastZEDevore=2025ab07\r\n", "2025ab07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The save of the previous row left a file behind. Removing it gives a row with no text a
        // true first start; removing a file that does not exist is not an error.
        std::filesystem::remove(Folder.File("data/Frsc400.ini"));
        if (c.File)
            WriteSettings(c.File);
        ASSERT_TRUE(LoadSettings());
        EXPECT_EQ(Config->DateLastZEDevore, c.Date);
        SaveSettings();
        // The line break belongs to the search text, so the stored value must end where the
        // expected one does. This also shows that a date filled in by the load is written out and
        // so becomes the fixed one.
        EXPECT_NE(SettingsText().find(std::string("DateLastZEDevore=") + c.Date + "\r\n"), std::string::npos);
    }
}

// The folder the file choosers start in: the one the settings remember, else the home folder, else
// the folder the program was started in.
TEST_F(ConfigTest, WithoutAFolderRememberedTheChoosersStartAtHome)
{
    TempFolder home;
    // Read before the rows run, as this is the folder expected when HOME gives nothing usable.
    const std::string started = std::filesystem::current_path().string();
    const struct
    {
        const char* name;
        std::string settings;
        // An empty optional means that HOME is not set at all, which is a different case from a
        // HOME naming a folder that does not exist.
        std::optional<std::string> home;
        std::string folder;
    } cases[] = {
        {"remembered", "[Config]\r\nR\xE9pertoire=/tabs\r\n", home.Path(), "/tabs"},
        {"none remembered", "", home.Path(), home.Path()},
        {"no home", "", std::nullopt, started},
        {"a home that is gone", "", home.File("gone"), started},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that the variable is in force during this row's load and is
        // put back before the next row.
        const ScopedVariable homeVariable("HOME", c.home);
        WriteSettings(c.settings);
        ASSERT_TRUE(LoadSettings());
        EXPECT_EQ(LastFolder, c.folder);
    }
}

TEST_F(ConfigTest, StoredFormsOfTheFile)
{
    // The accented letter of the key is a single byte in the file, while the lookup further down
    // spells it as a Unicode character. The ini class has to convert between the two for the key
    // to be found.
    WriteSettings("[Config]\r\nStartLng=Deutsch\r\nR\xE9pertoire=/nowhere\r\n"
                  "[ParamEcran]\r\nCoefPImp=15\r\n[ParamImp_US3]\r\nCoefPImp=7\r\n");
    ASSERT_TRUE(LoadSettings());
    EXPECT_DOUBLE_EQ(ParamEcran.CoefPImp, 1.5);
    EXPECT_DOUBLE_EQ(ParamImp_US3.CoefPImp, 0.7);
    EXPECT_EQ(LastFolder, "/nowhere");
    // Stored as tenths and rounded: 1.26 becomes 12.6 and is written as 13.
    ParamEcran.CoefPImp = 1.26;
    ParamImp.MargeHautePart = 12.5; // halves go to the even neighbour
    // A hundred entries take the key numbers from one digit to three, which shows that they are
    // padded with zeros: C001, C010, C100.
    ChordLibrary.assign(100, TwoBarreChord());
    SaveSettings();

    // Opened only after the save, so that it reads what was really written.
    const TMemIniFile ini(Folder.File("data/Frsc400.ini"));
    EXPECT_EQ(ini.ReadInteger("General", "Version", 0), 400);
    EXPECT_EQ(ini.ReadInteger("ParamEcran", "CoefPImp", 0), 13);
    EXPECT_EQ(ini.ReadInteger("ParamImp", "MargeHautePart", 0), 12);
    // This test never touched ParamImp_US2, so finding its font in the file shows that default
    // values are written out too.
    EXPECT_EQ(ini.ReadString("ParamImp_US2", "FontLyrics_Prt_Name", ""), "Arial");
    EXPECT_EQ(ini.ReadInteger("ParamImp_US2", "FontLyrics_Prt_Size", 0), 8);
    // The folder the process stands in at exit, not the one read at start.
    EXPECT_EQ(ini.ReadString("Config", "R\u00E9pertoire", ""), std::filesystem::current_path().string());
    // StartLng passes through the save as it was read, although the language in use is another
    // one; that one goes into PatcheLangue.
    EXPECT_EQ(ini.ReadString("Config", "StartLng", ""), "Deutsch");
    EXPECT_EQ(ini.ReadString("Config", "PatcheLangue", ""), "English");
    EXPECT_EQ(ini.ReadInteger("ChordsLib", "Total", 0), 100);
    for (const char* key : {"C001", "C007", "C010", "C100"})
        EXPECT_FALSE(ini.ReadString("ChordsLib", key, "").empty()) << key;
    EXPECT_FALSE(ini.ValueExists("ChordsLib", "C101"));
}

// The folder last used and the start-up sound are paths: whatever the bytes of their names, the
// settings give them back as they were.
TEST_F(ConfigTest, PathsComeBackWhateverTheBytesOfTheirNames)
{
    const std::string folder = Folder.File("tabs-\xFF");
    // The folder has to exist, because the process moves into it below and the save records the
    // current folder as the last one used.
    std::filesystem::create_directory(folder);
    ASSERT_TRUE(LoadSettings());
    Config->StartingFile = "/music/start-\xFF\xFE.wav";
    std::filesystem::current_path(folder);
    SaveSettings();

    const std::string text = SettingsText();
    // The path is stored as a file URL in which bytes outside plain text are written as percent
    // codes, so FF becomes %FF.
    EXPECT_NE(text.find("StartingFile=file:///music/start-%FF%FE.wav\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("tabs-%FF\r\n"), std::string::npos) << text;
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(Config->StartingFile, "/music/start-\xFF\xFE.wav");
    EXPECT_EQ(LastFolder, std::filesystem::current_path().string());
    EXPECT_EQ(LastFolder, folder);
}

TEST_F(ConfigTest, ChordLibraryTakesTheGoodEntriesUpToTheLimit)
{
    // TwoBarreChord as the file keeps it.
    const std::string good = "NO"
                             "ONOONOO"
                             "JCBCBCBFC"
                             "F"
                             "GGHIIGA"
                             "FBG"
                             "HEF"
                             "Am7(b5)/E";
    // The count claims 250 entries, 50 more than the limit, and all of those lines are present, so
    // it is the limit that stops the reading and not a missing key.
    std::string lines = "[ChordsLib]\r\nTotal=250\r\n";
    for (int n = 1; n <= 250; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "C%03d", n);
        std::string line = good;
        // The fixed part takes 26 characters and a barre three more, so two barres reach to
        // character 32. Cut at 28, the line ends inside the first barre.
        if (n == 2)
            line = good.substr(0, 28); // shorter than its two barres claim
        // Position 17 holds the number of barres, counted up from 'A'. Seven barres would need 21
        // characters after the fixed part, but only 15 are left, the name included.
        if (n == 3)
            line[17] = 'A' + 7; // seven barres claimed, only two there
        lines += std::string(key) + "=" + line + "\r\n";
    }
    WriteSettings(lines);
    ASSERT_TRUE(LoadSettings());
    // Entries 2 and 3 are skipped, and nothing beyond entry 200 is read.
    ASSERT_EQ(ChordLibrary.size(), 198u);
    // Index 0 is entry 1 and index 197 is entry 200, because the two skipped entries leave no gap
    // in the list.
    EXPECT_EQ(ChordLibrary[0], TwoBarreChord());
    EXPECT_EQ(ChordLibrary[197], TwoBarreChord());
}

TEST_F(ConfigTest, AnEmptyEntryEndsTheLibrary)
{
    // Entry 3 is well formed and within the total, yet it is not read. An empty entry stops the
    // reading, whereas a damaged one, as in the test above, is only passed over.
    WriteSettings("[ChordsLib]\r\nTotal=3\r\nC001=" + PlainChord + "C\r\nC002=\r\nC003=" + PlainChord +
                  "D\r\n");
    ASSERT_TRUE(LoadSettings());
    ASSERT_EQ(ChordLibrary.size(), 1u);
    EXPECT_EQ(ChordLibrary[0].Name, "C");
}

TEST_F(ConfigTest, MalformedFilesLoadWithoutHarm)
{
    struct Case
    {
        const char* What;
        std::string Text;
    };
    std::string binary;
    // As 7919 is odd, any 256 steps in a row produce every byte value once, zero bytes and line
    // breaks included. The 4096 bytes go through them 16 times, and the product stays within an
    // int.
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 7919) % 256);
    // In the chord lines '@' is the character just below 'A', the letter that stands for the
    // lowest value, and 'Z' lies far above the letters in use. The last line claims one barre and
    // supplies its three characters.
    const Case cases[] = {
        {"binary garbage", binary},
        {"huge counts", "[Config]\r\nDef_Info_NbLNotice=2147483647\r\nDef_Info_Notice1=kept\r\n[ChordsLib]"
                        "\r\nTotal=2147483647\r\n"
                        "C001=" +
                            PlainChord + "X\r\n"},
        {"negative counts", "[Config]\r\nDef_Info_NbLNotice=-5\r\n[ChordsLib]\r\nTotal=-1\r\n"},
        {"numbers that are not", "[Config]\r\nNbColASCII=eighty\r\nAutoBackupEvery=99999999999\r\n"
                                 "[ParamEcran]\r\nCoefPImp=1e300\r\n"},
        {"chord lines out of range", "[ChordsLib]\r\nTotal=4\r\nC001=" + WithCharAt(PlainChord, 9, '@') +
                                         "\r\nC002=" + WithCharAt(PlainChord, 9, 'Z') +
                                         "\r\nC003=" + WithCharAt(PlainChord, 21, '@') +
                                         "\r\nC004=" + WithCharAt(PlainChord, 17, 'B') + "AIA\r\n"},
        {"lines without keys", "no section\r\n[Config\r\n=\r\n[ChordsLib]\r\nTotal\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        WriteSettings(c.Text);
        ASSERT_TRUE(LoadSettings());
        // The limits hold for all rows together: one chord and two notice lines at most, however
        // large a count the file claims.
        EXPECT_LE(ChordLibrary.size(), 1u);
        EXPECT_LE(Config->DefaultInformations->Notice.size(), 2u);
        // No row holds a usable number for this key, so the default of 80 is expected even where
        // the file says "eighty".
        EXPECT_EQ(Config->NbColASCII, 80);
        // Nothing is saved in this loop, so the row has to free the object itself. The pointer is
        // cleared so that the next load starts without a stale one.
        delete Config;
        Config = nullptr;
    }
}

// A start reads the file once and an exit reads and writes it once, however many keys there are
// and however long a line of it is.
// The toolbar kit writes its own sections and keys around the settings' load and save: the batched
// save changes the keys it owns, one by one, and leaves theirs as they stand.
TEST_F(ConfigTest, TheSaveKeepsTheToolbarKitsSectionsAndKeys)
{
    // The settings' own key stands between two keys that are not theirs, so the test can tell a
    // value changed in place from a section written anew.
    WriteSettings("[Config]\r\n"
                  "MRUFiles1=/tabs/one.fs4\r\n"
                  "NbColASCII=100\r\n"
                  "MRUFiles2=/tabs/two.fs4\r\n"
                  "[ToolBarsTBToolbar_Standard]\r\n"
                  "Rev=2000\r\n"
                  "Visible=1\r\n"
                  "DockedTo=TBDock_Top\r\n");
    ASSERT_TRUE(LoadSettings());
    Config->NbColASCII = 90;
    SaveSettings();

    const std::string saved = SettingsText();
    // Checking the start of the file pins the order too: the new value sits on its old line, and
    // keys that the save adds may only follow after these.
    EXPECT_TRUE(saved.starts_with("[Config]\r\n"
                                  "MRUFiles1=/tabs/one.fs4\r\n"
                                  "NbColASCII=90\r\n"
                                  "MRUFiles2=/tabs/two.fs4\r\n"))
        << saved;
    EXPECT_NE(saved.find("[ToolBarsTBToolbar_Standard]\r\n"
                         "Rev=2000\r\n"
                         "Visible=1\r\n"
                         "DockedTo=TBDock_Top\r\n"),
              std::string::npos)
        << saved;
}

TEST_F(ConfigTest, LoadAndSaveEachPassOverTheFileOnce)
{
    // One comment line of 10,485,760 characters. The file must stay below
    // TMemIniFile::MaxFileBytes, or the load would give the defaults instead of the values checked
    // here.
    const std::string hugeLine = "; " + std::string(10 << 20, 'x');
    WriteSettings("[Config]\r\nNbColASCII=100\r\n" + hugeLine +
                  "\r\n[ChordsLib]\r\nTotal=1\r\nC001=" + PlainChord + "C\r\n");
    // Counting starts after the file has been written, so the test's own write is not included.
    FilePasses passes(Folder.File("data/Frsc400.ini"));
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(Config->NbColASCII, 100);
    ASSERT_EQ(ChordLibrary.size(), 1u);
    EXPECT_EQ(passes.Reads, 1);
    EXPECT_EQ(passes.Writes, 0);

    Config->NbColASCII = 90;
    SaveSettings();
    // The counts add up over the test: one read by the load and one by the save, which reads the
    // file again before writing it.
    EXPECT_EQ(passes.Reads, 2);
    EXPECT_EQ(passes.Writes, 1);
    EXPECT_TRUE(ModalWindows.empty());
    const std::string saved = SettingsText();
    EXPECT_TRUE(saved.starts_with("[Config]\r\nNbColASCII=90\r\n" + hugeLine + "\r\n"));
}

// The user learns at exit, once, that the settings of this session are lost, and what could not
// be saved stays as it was.
TEST_F(ConfigTest, SettingsThatCannotBeSavedAreReportedOnce)
{
    const std::string path = Folder.File("data/Frsc400.ini");
    const struct
    {
        const char* what;
        // The obstacle may arise before the load or only before the save: the first two rows spoil
        // the file at the start, the last one takes its folder away during the session.
        std::function<void()> beforeLoad;
        std::function<void()> beforeSave;
        std::function<void()> check;
    } cases[] = {
        {"a folder in its place", [&] { std::filesystem::create_directory(path); }, [] {},
         [&] { EXPECT_TRUE(std::filesystem::is_directory(path)); }},
        {"larger than settings can be",
         [&] {
             WriteSettings("[Config]\r\nNbColASCII=100\r\n");
             // Growing the file fills it with zero bytes, so the valid text stays at its start and
             // the size alone, one byte over the limit, makes it unusable.
             std::filesystem::resize_file(path, TMemIniFile::MaxFileBytes + 1);
         },
         [] {},
         [&] {
             EXPECT_EQ(std::filesystem::file_size(path), TMemIniFile::MaxFileBytes + 1);
             EXPECT_TRUE(SettingsText().starts_with("[Config]\r\nNbColASCII=100\r\n"));
         }},
        {"its folder gone", [] {}, [&] { std::filesystem::remove_all(Folder.File("data")); },
         [&] { EXPECT_FALSE(std::filesystem::exists(path)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row before may have left a folder under the file's name, an oversized file or no
        // data folder at all; starting afresh keeps the rows independent.
        std::filesystem::remove_all(Folder.File("data"));
        std::filesystem::create_directory(Folder.File("data"));
        c.beforeLoad();
        ASSERT_TRUE(LoadSettings());
        // The default holds even in the row whose file says 100, which shows that an oversized
        // file is not read in part.
        EXPECT_EQ(Config->NbColASCII, 80);
        SetTranslation("Gene-SettingsNotSaved", "Not saved: #1");
        c.beforeSave();
        // Drops windows that the load may have raised, so that the count below belongs to the save
        // alone.
        ModalWindows.clear();
        SaveSettings();
        EXPECT_EQ(ModalWindows, std::vector<std::string>{"TFMyMsg"});
        EXPECT_EQ(MessageText, "Not saved: " + path);
        // The session's object goes away even when the save fails, so there is nothing left to
        // save a second time.
        EXPECT_EQ(Config, nullptr);
        c.check();
    }
}

} // namespace
