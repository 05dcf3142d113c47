#include "shell/uConfig.h"

#include "midi/uMidi.h"
#include "platform/os/Codec1252.h"
#include "platform/os/Locale.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/ui/IniFiles.h"
#include "render/uDessinOutils.h"
#include "render/uImpression.h"
#include "score/Variables.h"
#include "shell/DlgMyMsg.h"
#include "shell/DlgWelcome.h"
#include "shell/Main.h"
#include "shell/uChordLine.h"
#include "shell/uRoutines.h"
#include "shell/uSettingKeys.h"
#include "shell/uTraduction.h"
#include "widgets/RzSplit.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

std::string CurrentLanguage;
int HelpLanguage = 0;
std::string LastFolder;
TStringList LanguageList;
std::vector<ChordRecord> ChordLibrary;

namespace {

constexpr int SettingsVersion = 400;
// The stored length of the template's texts and of its notice lines.
constexpr std::size_t InfoTextLength = 255;

constexpr const char* PatchExtension = ".fsl";

// The engine's input keys, read before the language choice and written from the engine's set-up.
const TSettingKey<cConfig> MidiKeys[] = {
    {"MidiIn", &cConfig::MidiIn},
    {"MidiThru", &cConfig::MidiThru},
    {"MidiInSensibility", &cConfig::MidiInSensibility},
    {"ChannelDetection", &cConfig::ChannelDetection},
};

// The plain keys of "Config", in reading order.
const TSettingKey<cConfig> ConfigKeys[] = {
    {"BrushDuration", &cConfig::BrushDuration},
    {"EcouterGraceNote", &cConfig::EcouterGraceNote},
    {"EcouterBrush", &cConfig::EcouterBrush},
    {"EcouterDiagramme", &cConfig::EcouterDiagramme},
    {"EcouterGamme", &cConfig::EcouterGamme},
    {"ShowLetRingNotes", &cConfig::ShowLetRingNotes},
    {"ShowDynamic", &cConfig::ShowDynamic},
    {"CleSol", &cConfig::CleSol},
    {"CleFA", &cConfig::CleFA},
    {"GraceNoteDuration", &cConfig::GraceNoteDuration},
    {"NbColASCII", &cConfig::NbColASCII},
    {"TypeImport", &cConfig::TypeImport},
    {"NbTirets", &cConfig::NbTirets},
    {"SignImpNum", &cConfig::SignImpNum},
    {"SignImpDen", &cConfig::SignImpDen},
    {"JouerPendantSaisie", &cConfig::JouerPendantSaisie},
    {"Metronome", &cConfig::Metronome},
    {"CountDown", &cConfig::CountDown},
    {"AddDiag", &cConfig::AddDiag},
    {"ShowDiagFingering", &cConfig::ShowDiagFingering},
    {"VerifyRepeats", &cConfig::VerifyRepeats},
    {"CheckDuration", &cConfig::CheckDuration},
    {"StartingMusic", &cConfig::StartingMusic},
    {"StartingFile", TPathSetting<cConfig>{&cConfig::StartingFile}},
    {"TypeScrolling", &cConfig::TypeScrolling},
    {"MetronomeVolume", &cConfig::MetronomeVolume},
    {"DifferentMetronomeFirstSound", &cConfig::DifferentMetronomeFirstSound},
    {"PlayEffects", &cConfig::PlayEffects},
    {"PlayRepeats", &cConfig::PlayRepeats},
    {"ExportEffects", &cConfig::ExportEffects},
    {"ExportRepeats", &cConfig::ExportRepeats},
    {"UseRMTF", &cConfig::UseRMTF},
    {"AlwaysAddBass", &cConfig::AlwaysAddBass},
    {"NoteFollowingRectangle", &cConfig::NoteFollowingRectangle},
    {"NoteFollowingTriangle", &cConfig::NoteFollowingTriangle},
    {"NoteFollowingColor", &cConfig::NoteFollowingColor},
    {"ZEDevorePeriod", &cConfig::ZEDevorePeriod},
    {"ZEDevoreAuto", &cConfig::ZEDevoreAuto},
    {"NoUndoRedo", &cConfig::NoUndoRedo},
    {"DateLastZEDevore", &cConfig::DateLastZEDevore},
    {"PremMidiSetup", &cConfig::PremMidiSetup},
    {"DiagSimpleMoyenTout", &cConfig::DiagSimpleMoyenTout},
    {"AutoBackup", &cConfig::AutoBackup},
    {"AutoBackupEvery", &cConfig::AutoBackupEvery},
    {"AutoApplyLyrics", &cConfig::AutoApplyLyrics},
    {"BTLectureSur", &cConfig::BTLectureSur},
    {"FretBoard_DisplayMode", &cConfig::FretBoard_DisplayMode},
    {"FretBoard_DisplayGammeMode", &cConfig::FretBoard_DisplayGammeMode},
    {"FretBoard_DisplayNom", &cConfig::FretBoard_DisplayNom},
    {"FretBoard_DisplayManche", &cConfig::FretBoard_DisplayManche},
    {"FretBoard_DisplaySens", &cConfig::FretBoard_DisplaySens},
    {"KeyBoard_DisplayMode", &cConfig::KeyBoard_DisplayMode},
    {"WAVEExportQuality", &cConfig::WAVEExportQuality},
    {"WAVEExportDevice", &cConfig::WAVEExportDevice},
    {"StandardNotation", &cConfig::StandardNotation},
    {"FS3Buttons", &cConfig::FS3Buttons},
    {"XPStyle", &cConfig::XPStyle},
};

// The 60 keys of each screen section.
const TSettingKey<TParamEcran> ScreenKeys[] = {
    {"MargeGaucheLignes", &TParamEcran::MargeGaucheLignes},
    {"MargeDroiteLignes", &TParamEcran::MargeDroiteLignes},
    {"EspLignes", &TParamEcran::EspLignes},
    {"EspPortees", &TParamEcran::EspPortees},
    {"EspDiagAc", &TParamEcran::EspDiagAc},
    {"EspNomAc", &TParamEcran::EspNomAc},
    {"EspTexte", &TParamEcran::EspTexte},
    {"EpCroches", &TParamEcran::EpCroches},
    {"FontNotes", &TParamEcran::FontNotes},
    {"FontAcc", &TParamEcran::FontAcc},
    {"FontTxt", &TParamEcran::FontTxt},
    {"FontSign", &TParamEcran::FontSign},
    {"FontNum", &TParamEcran::FontNum},
    {"FontRenv", &TParamEcran::FontRenv},
    {"FontLyrics", &TParamEcran::FontLyrics},
    {"AffDiag", &TParamEcran::AffDiag},
    {"AffChordsName", &TParamEcran::AffChordsName},
    {"AffTxt", &TParamEcran::AffTxt},
    {"AffEff", &TParamEcran::AffEff},
    {"AffRyt", &TParamEcran::AffRyt},
    {"AffNum", &TParamEcran::AffNum},
    {"AffListChord", &TParamEcran::AffListChord},
    {"ColDiag", &TParamEcran::ColDiag},
    {"ColLines", &TParamEcran::ColLines},
    {"ColRythm", &TParamEcran::ColRythm},
    {"ColEff", &TParamEcran::ColEff},
    {"ColBackG", &TParamEcran::ColBackG},
    {"ColBadBar", &TParamEcran::ColBadBar},
    {"ColSelect", &TParamEcran::ColSelect},
    {"CoefPImp", TRealSetting<TParamEcran>{&TParamEcran::CoefPImp, 10}},
    {"CoefEspAff", &TParamEcran::CoefEspAff},
    {"TypeDiag", &TParamEcran::TypeDiag},
};

// The 87 keys of each print section ("BlackBlocks" of "ParamImp" is a field of Config).
const TSettingKey<TZoneImpression> PrintKeys[] = {
    {"MargeHautePart", TRealSetting<TZoneImpression>{&TZoneImpression::MargeHautePart, 1}},
    {"MargeBassePart", TRealSetting<TZoneImpression>{&TZoneImpression::MargeBassePart, 1}},
    {"MargeGaucheLignes", TRealSetting<TZoneImpression>{&TZoneImpression::MargeGaucheLignes, 1}},
    {"MargeDroiteLignes", TRealSetting<TZoneImpression>{&TZoneImpression::MargeDroiteLignes, 1}},
    {"FullPage", &TZoneImpression::FullPage},
    {"Largeur_Prt", TRealSetting<TZoneImpression>{&TZoneImpression::Largeur_Prt, 1}},
    {"Hauteur_Prt", TRealSetting<TZoneImpression>{&TZoneImpression::Hauteur_Prt, 1}},
    {"Center_Prt", &TZoneImpression::Center_Prt},
    {"TracerCadre_Prt", &TZoneImpression::TracerCadre_Prt},
    {"GlobalProportions_Prt", &TZoneImpression::GlobalProportions_Prt},
    {"ChordSize_Prt", &TZoneImpression::ChordSize_Prt},
    {"EspPortees_Prt", &TZoneImpression::EspPortees_Prt},
    {"EspDiagAc_Prt", &TZoneImpression::EspDiagAc_Prt},
    {"EspNomAc_Prt", &TZoneImpression::EspNomAc_Prt},
    {"EspTexte_Prt", &TZoneImpression::EspTexte_Prt},
    {"Esp_Titre_Auteur_Prt", &TZoneImpression::Esp_Titre_Auteur_Prt},
    {"Esp_Auteur_Tab_Prt", &TZoneImpression::Esp_Auteur_Tab_Prt},
    {"CoefEspAff_Prt", &TZoneImpression::CoefEspAff_Prt},
    {"CoefPImp", TRealSetting<TZoneImpression>{&TZoneImpression::CoefPImp, 10}},
    {"AffTitre_Prt", &TZoneImpression::AffTitre_Prt},
    {"AffAuteur_Prt", &TZoneImpression::AffAuteur_Prt},
    {"AffComment_Prt", &TZoneImpression::AffComment_Prt},
    {"AffTriplet_Prt", &TZoneImpression::AffTriplet_Prt},
    {"AffNumP_Prt", &TZoneImpression::AffNumP_Prt},
    {"AffNum_Prt", &TZoneImpression::AffNum_Prt},
    {"AffDiag_Prt", &TZoneImpression::AffDiag_Prt},
    {"AffChordsName_Prt", &TZoneImpression::AffChordsName_Prt},
    {"AffListChord_Prt", &TZoneImpression::AffListChord_Prt},
    {"AffTxt_Prt", &TZoneImpression::AffTxt_Prt},
    {"AffEff_Prt", &TZoneImpression::AffEff_Prt},
    {"AffRyt_Prt", &TZoneImpression::AffRyt_Prt},
    {"FontTitle_Prt", &TZoneImpression::FontTitle_Prt},
    {"FontAuteur_Prt", &TZoneImpression::FontAuteur_Prt},
    {"FontComment_Prt", &TZoneImpression::FontComment_Prt},
    {"FontNumPage_Prt", &TZoneImpression::FontNumPage_Prt},
    {"FontNotes_Prt", &TZoneImpression::FontNotes_Prt},
    {"FontAcc_Prt", &TZoneImpression::FontAcc_Prt},
    {"FontTxt_Prt", &TZoneImpression::FontTxt_Prt},
    {"FontSign_Prt", &TZoneImpression::FontSign_Prt},
    {"FontAccDiag_Prt", &TZoneImpression::FontAccDiag_Prt},
    {"FontRenv_Prt", &TZoneImpression::FontRenv_Prt},
    {"FontLyrics_Prt", &TZoneImpression::FontLyrics_Prt},
    {"ForcerNbMesuresParLigne", &TZoneImpression::ForcerNbMesuresParLigne},
};

// A parameter record, the section that keeps it and the suffix of its font holders.
template <class TRecord> struct TRecordSection
{
    const char* Section;
    TRecord* Record;
    const char* HolderSuffix;
};

// The live record first, then the three presets.
const TRecordSection<TParamEcran> ScreenSections[] = {
    {"ParamEcran", &ParamEcran, ""},
    {"ParamEcran_US1", &ParamEcran_US1, "_US1"},
    {"ParamEcran_US2", &ParamEcran_US2, "_US2"},
    {"ParamEcran_US3", &ParamEcran_US3, "_US3"},
};
const TRecordSection<TZoneImpression> PrintSections[] = {
    {"ParamImp", &ParamImp, ""},
    {"ParamImp_US1", &ParamImp_US1, "_US1"},
    {"ParamImp_US2", &ParamImp_US2, "_US2"},
    {"ParamImp_US3", &ParamImp_US3, "_US3"},
};

// The font holders that no setting touches.
constexpr const char* FixedFontHolders[] = {
    "FontEff",           "FontEffItalic",  "FontValEff",      "FontTriolet",  "FontEff_Prt",
    "FontEffItalic_Prt", "FontValEff_Prt", "FontTriolet_Prt", "FontNumM_Prt",
};

// The locales whose users are offered each start language without the chooser.
struct TStartLanguage
{
    const char* Name;
    std::initializer_list<LANGID> Locales;
};

const TStartLanguage StartLanguages[] = {
    {"Francais", {0x040C, 0x080C, 0x0C0C, 0x100C, 0x140C, 0x180C}},
    {"Deutsch", {0x0407, 0x0807, 0x0C07, 0x1007, 0x1407}},
    {"English",
     {0x0409, 0x0809, 0x0C09, 0x1009, 0x1409, 0x1809, 0x1C09, 0x2009, 0x2409, 0x2809, 0x2C09, 0x3009,
      0x3409}},
};

std::string PortKey(const char* name, int port)
{
    return name + std::to_string(port);
}

// "C001" for entry 1: the entry number padded with zeros to three digits.
std::string ChordKey(int entry)
{
    std::string digits = std::to_string(entry);
    return std::string("C").append(digits.size() < 3 ? 3 - digits.size() : 0, '0').append(digits);
}

// Cuts a text read from the file to the length its field stores, in the file's characters.
std::string CutToStored(const std::string& text, std::size_t length)
{
    return AnsiToUtf8(Utf8ToAnsi(text).substr(0, length));
}

std::string CurrentDirectory()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

// The start language when the user's locale speaks it, else empty.
std::string LanguageOfLocale(const std::string& startLanguage, LANGID locale)
{
    for (const TStartLanguage& language : StartLanguages)
        if (startLanguage == language.Name &&
            std::find(language.Locales.begin(), language.Locales.end(), locale) != language.Locales.end())
            return language.Name;
    return {};
}

void ShowNoPatchMessage()
{
    ReportStartRefusal(ProductName, "No language patch installed (files fsl\\*.fsl).\r\n\r\n"
                                    "Please install at least one patch to start correctly the software.");
}

// Chooses the language and loads its patch; false when no patch is installed.
bool ChooseLanguage(const TMemIniFile& ini)
{
    CurrentLanguage = ini.ReadString("Config", "PatcheLangue", "");
    const std::string startLanguage = ini.ReadString("Config", "StartLng", "");
    if (CurrentLanguage.empty() && !startLanguage.empty())
        CurrentLanguage = LanguageOfLocale(startLanguage, GetUserDefaultLangID());
    if (!PatchInstalled(CurrentLanguage))
        CurrentLanguage.clear();

    ListLanguagePatches();
    if (LanguageList.Count() == 0) {
        ShowNoPatchMessage();
        return false;
    }
    if (CurrentLanguage.empty()) {
        if (LanguageList.Count() > 1) {
            TFWelcome welcome(nullptr);
            welcome.ShowModal();
        } else {
            CurrentLanguage = LanguageList[0];
        }
    }
    // The list offers the four known names whether or not their patches exist, and the chooser
    // falls back to the first of them: never load a patch that is not there.
    if (!PatchInstalled(CurrentLanguage)) {
        for (int i = 0; i < LanguageList.Count(); ++i)
            if (PatchInstalled(LanguageList[i])) {
                CurrentLanguage = LanguageList[i];
                break;
            }
    }
    PatchLines.LoadFromFile(PatchPath(CurrentLanguage));
    BuildLanguageDictionary();
    return true;
}

void ReadDefaultInformations(const TMemIniFile& ini, cInformations& info)
{
    const auto text = [&](const char* key) {
        return CutToStored(ini.ReadString("Config", key, ""), InfoTextLength);
    };
    info.Artist = text("Def_Info_Artiste");
    info.Album = text("Def_Info_Album");
    info.Author = text("Def_Info_Auteur");
    info.Copyright = text("Def_Info_Copyright");
    info.Tab = text("Def_Info_Tab");
    info.Instructions = text("Def_Info_Instructions");
    // The file cannot hold more notice lines than it has keys: a larger count is not believed.
    TStringList keys;
    ini.ReadSection("Config", keys);
    const int lines = std::min(ini.ReadInteger("Config", "Def_Info_NbLNotice", 0), keys.Count());
    for (int n = 1; n <= lines; ++n)
        info.Notice.push_back(text(PortKey("Def_Info_Notice", n).c_str()));
    info.TripletFeel = ini.ReadBool("Config", "Def_Info_TripletFeel", false);
}

void WriteDefaultInformations(TMemIniFile& ini, const cInformations& info)
{
    ini.WriteString("Config", "Def_Info_Artiste", info.Artist);
    ini.WriteString("Config", "Def_Info_Album", info.Album);
    ini.WriteString("Config", "Def_Info_Auteur", info.Author);
    ini.WriteString("Config", "Def_Info_Copyright", info.Copyright);
    ini.WriteString("Config", "Def_Info_Tab", info.Tab);
    ini.WriteString("Config", "Def_Info_Instructions", info.Instructions);
    ini.WriteInteger("Config", "Def_Info_NbLNotice", int(info.Notice.size()));
    for (std::size_t n = 1; n <= info.Notice.size(); ++n)
        ini.WriteString("Config", PortKey("Def_Info_Notice", int(n)), info.Notice[n - 1]);
    ini.WriteBool("Config", "Def_Info_TripletFeel", info.TripletFeel);
}

void ReadChordLibrary(const TMemIniFile& ini)
{
    ChordLibrary.clear();
    const int total = std::min(ini.ReadInteger("ChordsLib", "Total", 0), MaxChordLibrary);
    for (int n = 1; n <= total; ++n) {
        const std::string line = ini.ReadString("ChordsLib", ChordKey(n), "");
        if (line.empty())
            break;
        if (std::optional<ChordRecord> chord = DecodeChordLine(line))
            ChordLibrary.push_back(*chord);
    }
}

void WriteChordLibrary(TMemIniFile& ini)
{
    ini.WriteInteger("ChordsLib", "Total", int(ChordLibrary.size()));
    for (std::size_t n = 1; n <= ChordLibrary.size(); ++n)
        ini.WriteString("ChordsLib", ChordKey(int(n)), EncodeChordLine(ChordLibrary[n - 1]));
}

// Each font of the four records of a kind, with the name of its holder label.
template <class TRecord, class TVisit>
void ForEachHolderFont(std::span<const TRecordSection<TRecord>> sections,
                       std::span<const TSettingKey<TRecord>> keys, TVisit visit)
{
    for (const TRecordSection<TRecord>& section : sections)
        ForEachFontSetting(keys, *section.Record, [&](const std::string& name, TMyFont& font) {
            visit(name + section.HolderSuffix, font);
        });
}

template <class TVisit> void ForEachHolderFont(TVisit visit)
{
    ForEachHolderFont<TParamEcran>(ScreenSections, ScreenKeys, visit);
    ForEachHolderFont<TZoneImpression>(PrintSections, PrintKeys, visit);
}

// The live fonts are the holders' fonts: the preferences change those directly.
void CollectFontSettings(const TMainForm& form)
{
    ForEachHolderFont([&](const std::string& holder, TMyFont& font) {
        font = StoredFont(form.FontHolderLabels.at(holder)->Font());
    });
}

// The file is there but none of it could be taken: the defaults stand in for it for this run, and
// it is not the first run, so the MIDI set-up is not offered as to a new user. The file stays as
// it is (nothing is written over what was not read), which the user is told now rather than
// finding the settings of the run gone at the next start.
void ReportUnreadableSettings(const std::string& path)
{
    Config->PremMidiSetup = false;
    ShowMessageBox(Translate("Dlg-Avertissement"), FillPlaceholder(Translate("Gene-SettingsNotRead"), path),
                   MsgIconWarning, false, MsgDefaultOk, MsgButtonOk);
}

// The panels' sizes are written for the record only: the window starts with sizes of its own, fits
// the track panel to the score and may close before it was ever laid out. So a size is the user's
// word only once the user changed it; until then the file keeps what it holds, and a file without
// one gets the panel's size as it is.
void WritePanelSize(TMemIniFile& ini, const char* key, const TRzCustomSizePanel& panel, int size)
{
    if (panel.SizedByUser() || !ini.ValueExists("Config", key))
        ini.WriteInteger("Config", key, size);
}

// Writes every setting of the run into ini; folder is the one the file choosers start in next time.
void WriteSettingsInto(TMemIniFile& ini, const std::string& folder)
{
    ini.WriteInteger("General", "Version", SettingsVersion);
    for (int port = 1; port <= MidiPortCount; ++port) {
        ini.WriteString("Config", PortKey("MidiOut", port), Config->MidiOut[port]);
        ini.WriteString("Config", PortKey("PatchInstr", port), Config->PatchInstr[port]);
    }
    WriteSettingKeys<cConfig>(ini, "Config", MidiKeys, *Config);

    ini.WriteString("Config", "PatcheLangue", CurrentLanguage);
    ini.WritePath("Config", "R\u00E9pertoire", folder);
    WriteSettingKeys<cConfig>(ini, "Config", ConfigKeys, *Config);
    if (MainForm) {
        MainForm->SaveRecentFiles(ini);
        WritePanelSize(ini, "RzSizePanel_V_Width", *MainForm->RzSizePanel_V,
                       MainForm->RzSizePanel_V->Width());
        WritePanelSize(ini, "RzSizePanel_H_Height", *MainForm->RzSizePanel_H,
                       MainForm->RzSizePanel_H->Height());
    }
    ini.WriteInteger("Config", "HelpFile", HelpLanguage);
    for (int port = 1; port <= MidiPortCount; ++port)
        ini.WriteBool("Config", PortKey("LimitBend", port), Config->LimitBend[port]);
    WriteDefaultInformations(ini, *Config->DefaultInformations);

    for (const TRecordSection<TParamEcran>& section : ScreenSections)
        WriteSettingKeys<TParamEcran>(ini, section.Section, ScreenKeys, *section.Record);
    for (const TRecordSection<TZoneImpression>& section : PrintSections)
        WriteSettingKeys<TZoneImpression>(ini, section.Section, PrintKeys, *section.Record);
    ini.WriteBool("ParamImp", "BlackBlocks", Config->BlackBlocks);

    WriteChordLibrary(ini);
}

// The settings file as the load found it, and what a save at that moment would have made of it.
// Another instance of the program folder may close while this one runs and write its own changes
// into the file; the save compares against these to write only what this run changed.
struct TSettingsAtStart
{
    const cConfig* LoadedInto; // the settings object the load made
    TMemIniFile Found;
    TMemIniFile Saved;
};
std::unique_ptr<TSettingsAtStart> SettingsAtStart;

void KeepSettingsAtStart(TMemIniFile found)
{
    TMemIniFile saved(found);
    SettingsAtStart.reset(new TSettingsAtStart{Config, std::move(found), std::move(saved)});
    // The file choosers start in the folder read, where a run that never moves still stands at its end.
    WriteSettingsInto(SettingsAtStart->Saved, LastFolder);
}

// Brings into file, as it is on disk now, the entries in which this run's settings (run: the file
// as found with the run's settings written into it) differ from the file as found. An entry the run
// left as it was at the start stays as the file now holds it when someone else changed it meanwhile:
// another instance that closed, or another part of this program that writes its own keys. Entries
// that nobody changed are written as the run has them, so the file still holds every setting.
void MergeChanges(TMemIniFile& file, const TSettingsAtStart& atStart, const TMemIniFile& run)
{
    TStringList sections;
    TStringList keys;
    for (const TMemIniFile* listed : {&atStart.Saved, &run}) {
        listed->ReadSections(sections);
        for (int s = 0; s < sections.Count(); ++s) {
            const std::string& section = sections[s];
            listed->ReadSection(section, keys);
            for (int k = 0; k < keys.Count(); ++k) {
                const std::string& key = keys[k];
                // The run's entries are mostly those of the start's save, already brought in.
                if (listed == &run && atStart.Saved.ValueExists(section, key))
                    continue;
                const std::optional<std::string> ours = run.ReadValue(section, key);
                const std::optional<std::string> now = file.ReadValue(section, key);
                if (ours == now || (ours == atStart.Saved.ReadValue(section, key) &&
                                    now != atStart.Found.ReadValue(section, key)))
                    continue;
                if (ours)
                    file.WriteString(section, key, *ours);
                else
                    file.DeleteKey(section, key);
            }
        }
    }
}

} // namespace

void KeepLastFolder(const std::string& folder)
{
    LastFolder = folder;
    TMemIniFile ini(SettingsFilePath());
    ini.WritePath("Config", "R\u00E9pertoire", folder);
    ini.UpdateFile();
}

std::string SettingsFilePath()
{
    return ProgramFolder() + "data/Frsc400.ini";
}

std::string WebSiteAddress()
{
    const std::string address = TMemIniFile(SettingsFilePath()).ReadString("Config", WebSiteKey, "");
    return IsWebAddress(address) ? address : "";
}

std::vector<std::string> FontHolderNames()
{
    std::vector<std::string> names;
    ForEachHolderFont([&](const std::string& holder, TMyFont&) { names.push_back(holder); });
    // The working copies of the preferences dialog follow the same families.
    const auto addWorkingCopies = [&](const auto& keys, auto& record) {
        ForEachFontSetting(std::span(keys), record,
                           [&](const std::string& name, TMyFont&) { names.push_back(name + "_Mem"); });
    };
    addWorkingCopies(ScreenKeys, ParamEcran_Mem);
    addWorkingCopies(PrintKeys, ParamImp_Mem);
    names.insert(names.end(), std::begin(FixedFontHolders), std::end(FixedFontHolders));
    return names;
}

std::string PatchPath(const std::string& language)
{
    return FileOfStem(ProgramFolder() + "fsl", language, PatchExtension);
}

bool PatchInstalled(const std::string& language)
{
    return !language.empty() && FileExists(PatchPath(language));
}

void ListLanguagePatches()
{
    PatchLines.Clear();
    LanguageDictionary.Clear();
    LanguageList.Clear();
    for (const char* name : KnownLanguages)
        LanguageList.Add(name);

    const std::vector<std::string> found = ListFileStems(ProgramFolder() + "fsl", PatchExtension);
    for (const std::string& language : found)
        if (std::find(std::begin(KnownLanguages), std::end(KnownLanguages), language) ==
            std::end(KnownLanguages))
            LanguageList.Add(language);
    if (found.empty())
        LanguageList.Clear();
    if (found.size() == 1)
        CurrentLanguage = found.front();
}

bool LoadSettings()
{
    delete Config;
    Config = new cConfig;
    // One read of the file for the thousand-odd keys below.
    TMemIniFile ini(SettingsFilePath());
    SettingsAtStart.reset();

    for (int port = 1; port <= MidiPortCount; ++port) {
        Config->MidiOut[port] = ini.ReadString("Config", PortKey("MidiOut", port), "");
        Config->PatchInstr[port] = ini.ReadString("Config", PortKey("PatchInstr", port), "");
    }
    ReadSettingKeys<cConfig>(ini, "Config", MidiKeys, *Config);

    const bool startAllowed = ChooseLanguage(ini);

    // Settings that remember no folder yet: the choosers start in the home folder, where the user
    // keeps files, rather than wherever the program happened to be started from.
    LastFolder = ini.ReadPath("Config", "R\u00E9pertoire", "");
    if (LastFolder.empty())
        LastFolder = HomeFolder();
    if (LastFolder.empty())
        LastFolder = CurrentDirectory();

    ReadSettingKeys<cConfig>(ini, "Config", ConfigKeys, *Config);
    // Settings without a date of their own take the day they were made: the reminder then counts
    // from there, not from a day long before this installation.
    if (Config->DateLastZEDevore.empty())
        Config->DateLastZEDevore = DateDigits(Today());
    HelpLanguage = ini.ReadInteger("Config", "HelpFile", 0);
    if (HelpLanguage == 0)
        HelpLanguage = CurrentLanguage == "Francais"  ? HelpFrench
                       : CurrentLanguage == "Deutsch" ? HelpGerman
                                                      : HelpEnglish;
    SelectHelpFile();
    for (int port = 1; port <= MidiPortCount; ++port)
        Config->LimitBend[port] = ini.ReadBool("Config", PortKey("LimitBend", port), false);
    ReadDefaultInformations(ini, *Config->DefaultInformations);

    for (std::size_t i = 0; i < std::size(ScreenSections); ++i) {
        *ScreenSections[i].Record = i == 0 ? TParamEcran() : TParamEcran::Preset();
        ReadSettingKeys<TParamEcran>(ini, ScreenSections[i].Section, ScreenKeys, *ScreenSections[i].Record);
    }
    for (const TRecordSection<TZoneImpression>& section : PrintSections) {
        *section.Record = TZoneImpression();
        ReadSettingKeys<TZoneImpression>(ini, section.Section, PrintKeys, *section.Record);
    }
    Config->BlackBlocks = ini.ReadBool("ParamImp", "BlackBlocks", false);

    ReadChordLibrary(ini);
    if (startAllowed && !ini.Readable())
        ReportUnreadableSettings(ini.FileName());
    KeepSettingsAtStart(std::move(ini));
    return startAllowed;
}

void SaveSettings()
{
    if (!Config)
        return;
    if (MainForm)
        CollectFontSettings(*MainForm);
    // The engine holds the port set-up and options the user last chose.
    if (Midi)
        Midi->StoreSettings(*Config);
    // Read now rather than kept from the start, so that what other parts of the program and other
    // instances wrote in the meantime survives; then one write of the whole file.
    TMemIniFile ini(SettingsFilePath());
    const std::unique_ptr<TSettingsAtStart> atStart = std::move(SettingsAtStart);
    // A settings object that the load did not make has no start to compare with: all of it is written.
    if (atStart && atStart->LoadedInto == Config && atStart->Found.FileName() == ini.FileName()) {
        TMemIniFile run(atStart->Found);
        WriteSettingsInto(run, CurrentDirectory());
        MergeChanges(ini, *atStart, run);
    } else {
        WriteSettingsInto(ini, CurrentDirectory());
    }
    // Said once, at the end: the user would otherwise find every change since start-up gone at the
    // next start, with nothing to tell why.
    if (!ini.UpdateFile())
        ShowErrorMessage(FillPlaceholder(Translate("Gene-SettingsNotSaved"), ini.FileName()));
    delete Config;
    Config = nullptr;
}

std::map<std::string, TLabel*> CreateFontHolders(TComponent& owner, TWinControl* parent)
{
    std::map<std::string, TLabel*> holders;
    for (const std::string& name : FontHolderNames()) {
        auto* label = new TLabel(&owner);
        label->SetName(name);
        label->SetVisible(false);
        label->SetParent(parent);
        TFont& font = label->Font();
        font.SetName("Small Fonts");
        font.SetHeight(-9);
        font.SetColor(clBlack);
        font.SetStyle(0);
        holders[name] = label;
    }
    ForEachHolderFont(
        [&](const std::string& holder, TMyFont& font) { SetLiveFont(holders.at(holder)->Font(), font); });
    return holders;
}
