#pragma once

#include "platform/ui/StringList.h"
#include "score/Constantes.h"
#include "score/uDiagramme.h"
#include "score/uInformations.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TComponent;
class TLabel;
class TWinControl;

// Owns the template information block and compares by its content.
struct TOwnedInformations : std::unique_ptr<cInformations>
{
    TOwnedInformations() : std::unique_ptr<cInformations>(std::make_unique<cInformations>()) {}
    bool operator==(const TOwnedInformations& other) const { return **this == *other; }
};

// The settings object. Each field starts at the value that a settings file without its key gives,
// so a missing file and a new object agree; fields the file does not keep start at their run-time
// initial values. Port tables are indexed 1..MidiPortCount; entry 0 is unused.
class cConfig
{
public:
    // The information block that a new score copies ("Def_Info_" keys).
    TOwnedInformations DefaultInformations;
    // The stroke dialog's last choice, offered when it next opens; not kept in the file.
    int LastStrokeSpeed = 3;
    bool LastRasgueado = false;
    // Set while the chord editor, the preferences and the print preview exist.
    bool ChordEditorOpen = false;
    bool PreferencesOpen = false;
    bool PrintPreviewOpen = false;
    // ASCII tablature export width and the import's list choices.
    int NbColASCII = 80;
    int TypeImport = 0;
    int NbTirets = 3;
    int SignImpNum = 3;
    int SignImpDen = 2;
    bool JouerPendantSaisie = true; // sound each beat while entering
    bool Metronome = false;
    bool CountDown = false;
    bool AddDiag = true;
    bool ShowDiagFingering = true;
    bool VerifyRepeats = false;
    bool CheckDuration = false;
    int StartingMusic = 1; // 1 the jingle, 2 StartingFile, 3 none
    std::string StartingFile;
    int MetronomeVolume = 16;
    bool DifferentMetronomeFirstSound = true;
    bool PlayEffects = true;
    bool PlayRepeats = true;
    bool ExportEffects = true;
    bool ExportRepeats = true;
    bool UseRMTF = true;
    bool AlwaysAddBass = false;
    bool NoteFollowingRectangle = true;
    bool NoteFollowingTriangle = true;
    bool NoteFollowingColor = true;
    int DiagSimpleMoyenTout = 1; // chord search level: 0 simple, 1 medium, 2 all
    int TypeScrolling = 1;       // 1 screen by screen, 2 staff by staff
    std::array<bool, MidiPortCount + 1> LimitBend{};
    bool PremMidiSetup = true; // the MIDI setup is still to be shown at the first activation
    int BrushDuration = 4;
    bool EcouterGraceNote = true;
    bool EcouterBrush = true;
    bool EcouterDiagramme = true;
    bool EcouterGamme = true;
    bool ShowLetRingNotes = false;
    bool ShowDynamic = false;
    int DefaultDynamic = 6; // of new notes: 1 ppp .. 8 fff; not kept in the file
    bool CleSol = true;
    bool CleFA = true;
    int GraceNoteDuration = 1;
    bool BlackBlocks = false; // kept in "ParamImp"
    int BTLectureSur = 1;     // the play button plays from 1 the cursor, 2 the start, 3 the current bar
    bool NoUndoRedo = false;
    bool ZEDevoreAuto = false;
    int ZEDevorePeriod = 3;
    // The last check for updates as yyyymmdd; empty until the settings are loaded, which give it
    // the stored date or, when none is stored, the day of the load.
    std::string DateLastZEDevore;
    bool AutoBackup = true;
    int AutoBackupEvery = 10;
    bool AutoApplyLyrics = true;
    std::array<std::string, MidiPortCount + 1> MidiOut;
    std::array<std::string, MidiPortCount + 1> PatchInstr;
    int SidePanelWidth = 574; // not kept in the file
    int FretBoard_DisplayMode = 2;
    int FretBoard_DisplayGammeMode = 1;
    int FretBoard_DisplayNom = 2;
    int FretBoard_DisplayManche = 1;
    int FretBoard_DisplaySens = 1;
    int KeyBoard_DisplayMode = 2;
    int WAVEExportQuality = 0;
    int WAVEExportDevice = -1; // -1: none chosen
    bool StandardNotation = true;
    bool FS3Buttons = false;
    bool XPStyle = true;
    std::string MidiIn;
    bool MidiThru = false;
    int MidiInSensibility = 100;
    int ChannelDetection = 2;

    bool operator==(const cConfig&) const = default;
};

// The language of the loaded patch, the help language (1 French, 2 English, 3 German, 0 not chosen
// yet), the folder the file dialogs start in and the names of the languages offered.
extern std::string CurrentLanguage;
extern int HelpLanguage;
extern std::string LastFolder;
// Makes folder the last folder used and writes it into the settings file at once: the next run's
// choosers start there even when this run never ends as it should.
void KeepLastFolder(const std::string& folder);
extern TStringList LanguageList;
// The four languages the program knows by name, in the order of their flags; LanguageList and the
// menus show them first.
inline constexpr const char* KnownLanguages[] = {"English", "Francais", "Deutsch", "Espanol"};

// The user's chord library, kept in the settings file.
inline constexpr int MaxChordLibrary = 200;
extern std::vector<ChordRecord> ChordLibrary;

// The path of the settings file under the program folder.
std::string SettingsFilePath();

// The program's web site, as its packager names it in the settings file's [Config] section under
// WebSiteKey; empty when none is named there or what is named is no web address.
inline constexpr const char* WebSiteKey = "WebSite";
std::string WebSiteAddress();
// The page of the help folder that Help, Fretscript on the Web shows when no web site is named:
// what the program is and where its updates come from.
inline constexpr const char* WebSiteHelpPage = "website.html";

// Creates Config and reads the whole settings file, choosing and loading the language patch on the
// way. False when the program must end at once: no language patch is installed (the user has been
// told). A file that is there but cannot be read gives the defaults, and the user is told that it
// was not read and will be left as it is.
bool LoadSettings();

// Writes the whole settings file and frees Config. The live fonts are taken from the main window's
// font holders when it exists. Does nothing when no settings were loaded. When the file cannot be
// written, or existed but could not be read, it is left as it was and the user is told.
void SaveSettings();

// Creates the main window's hidden font-holder labels, one per name of FontHolderNames, in the parent,
// and gives them the fonts of the live records and of the presets. The painters and the preferences
// read and change these fonts.
std::map<std::string, TLabel*> CreateFontHolders(TComponent& owner, TWinControl* parent);

// The names of the main window's 99 font-holder labels: the screen and print fonts of the live
// records and of the three presets, their working copies ("_Mem") and the fixed effect fonts.
std::vector<std::string> FontHolderNames();

// The language patch of the language in fsl/, its extension written in whatever letter case; and
// whether it is there.
std::string PatchPath(const std::string& language);
bool PatchInstalled(const std::string& language);

// Rebuilds LanguageList from the patches installed in fsl/, and empties the patch lines and the
// dictionary; with exactly one patch installed, that patch becomes the current language.
void ListLanguagePatches();
