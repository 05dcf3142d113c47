/*
 * Turns the lines of a loaded language patch into the texts the program shows, and swaps one patch
 * for another at run time. SwitchLanguage reads a patch into a local list, checks its header, then
 * moves it into the shared PatchLines; BuildLanguageDictionary reads fixed positions there through
 * PatchSection and fills LanguageDictionary, which the Translate functions search. The placeholder
 * and count functions then finish a text with its arguments. PatchLines must be filled before the
 * dictionary is built, and the dictionary before windows are translated. Texts are handed out as
 * copies, so what is already on screen keeps the old language until it is refreshed.
 */
#include "shell/uTraduction.h"

#include "platform/os/Codec1252.h"
#include "platform/os/Paths.h"
#include "platform/ui/DrawText.h"
#include "platform/ui/Forms.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/DlgMyMsg.h"
#include "shell/MainTranslation.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "tools/DlgScales.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <utility>

TStringList PatchLines;
TStringList LanguageDictionary;
bool AutoShortcuts = false;
std::string PatchAuthor;

namespace {

constexpr std::string_view PatchHeader = "### PATCH CONFIGURATION ###";
// Looked for as a whole line anywhere in the patch, not at a fixed distance below the header.
constexpr std::string_view AutoShortcutsLine = "AUTOMATIC SHORTCUTS";

// How far a value and a dictionary text may reach, in characters of the patch's code page.
constexpr std::size_t MaxValueCharacters = 500;

// Where each dictionary key is read: its section, its item and how many "%s" argument places the
// text has, in build order.
struct DictionaryEntry
{
    const char* section;
    int item;
    const char* key;
    // 0, 1 or 2: BuildLanguageDictionary numbers no more than the first two "%s" of a text.
    int placeholders;
};

// Entries of one section stand together, so that its marker line is searched for once. The order
// of the sections matters too: the build stops at the first one the patch lacks, so a section
// moved towards the front takes more keys with it when it is missing.
constexpr DictionaryEntry DictionaryEntries[] = {
    {"DLG_000", 8, "Dlg-Information", 0},
    {"DLG_000", 9, "Dlg-Confirmation", 0},
    {"DLG_000", 10, "Dlg-Avertissement", 0},
    {"DLG_000", 11, "Dlg-Attention", 0},
    {"DLG_000", 12, "Dlg-Erreur", 0},
    {"DLG_000", 13, "Dlg-SaisieIncorrecte", 0},
    {"DLG_000", 14, "Dlg-NombreEntre", 2},
    {"DLG_000", 15, "Dlg-PlageInversee", 2},
    {"DLG_000", 16, "Dlg-NombreParmi", 1},
    {"GENE_000", 7, "Gene-Piste", 0},
    {"GENE_000", 8, "Gene-Percussions", 0},
    {"GENE_000", 9, "Gene-MesureComplete", 0},
    {"GENE_000", 10, "Gene-MesureIncomplete", 0},
    {"GENE_000", 11, "Gene-MesureDepassee", 0},
    {"GENE300_000", 1, "Gene-MaxPistes", 0},
    {"GENE300_000", 2, "Gene-ConfSupPiste", 0},
    {"GENE300_000", 4, "Gene-AucunPort", 0},
    {"GENE300_000", 5, "Gene-FermerAutreLogMIDI1", 0},
    {"GENE300_000", 6, "Gene-FermerAutreLogMIDI2", 0},
    {"GENE300_000", 7, "Gene-AucunPatch", 0},
    {"GENE300_000", 8, "Gene-FichierPatchNonTrouve", 0},
    {"GENE300_000", 9, "Gene-JouerDepuis", 0},
    {"GENE300_000", 10, "Gene-AllerA", 0},
    {"GENE300_000", 11, "Gene-DrumKit", 0},
    {"GENE300_000", 12, "Gene-PisteBattUniquement", 0},
    {"GENE300_000", 13, "Gene-LieAvec", 0},
    {"GENE300_000", 14, "Gene-R\xC3\xA9serv\xC3\xA9Par", 0},
    {"GENE300_000", 15, "Gene-Libre", 0},
    {"GENE400_000", 1, "Gene-LimitExport300a", 0},
    {"GENE400_000", 2, "Gene-LimitExport300b", 0},
    {"GENE400_000", 3, "Fichier-Fretscript300", 0},
    {"GENE400_000", 4, "Gene-NotWellCloseda", 0},
    {"GENE400_000", 5, "Gene-NotWellClosedb", 0},
    {"GENE400_000", 7, "Gene-ResetToolBars", 0},
    {"GENE400_000", 8, "Gene-ExportWAVEGo", 0},
    {"GENE400_000", 9, "Gene-ExportBMPVertical", 0},
    {"GENE400_000", 11, "Gene-EmptyClipboard", 0},
    {"GENE400_000", 12, "Gene-ClipboardNotCompatible", 0},
    {"GENE400_000", 13, "Gene-WAVEExportOK", 0},
    {"GENE400_000", 14, "Gene-CreateDir", 0},
    {"GENE400_000", 16, "Gene-FontFS", 0},
    {"GENE400_000", 17, "Gene-SettingsNotSaved", 1},
    {"GENE400_000", 18, "Gene-MaxMesures", 0},
    {"GENE400_000", 19, "Gene-MaxTempsMesure", 0},
    {"GENE400_000", 20, "Gene-SettingsNotRead", 1},
    {"GENE400_000", 21, "Gene-UpdateToolMissing", 1},
    {"GENE400_000", 22, "Gene-NoBrowser", 1},
    {"GENE400_000", 23, "Gene-NoVolumeControl", 1},
    {"GENE400_000", 24, "Gene-SauvegardeAutoImpossible", 0},
    {"GENE400_000", 25, "Gene-SauvegardeAutoRetablie", 0},
    {"DLG_PROP_000", 25, "Prop-PeutPasChangerDeNbDeCordes", 2},
    {"DLG_IMPM_000", 10, "MidiImp-RecherchePiste", 0},
    {"DLG_IMPM_000", 11, "MidiImp-NonPrecise", 0},
    {"DLG_IMPM_000", 12, "MidiImp-LecturePiste", 0},
    {"DLG_IMPM_000", 13, "MidiImp-CreationPartition", 0},
    {"DLG_IMPM_000", 14, "MidiImp-OptimisationPlacementDoigts", 0},
    {"DLG_IMPM_000", 15, "MidiImp-FormatMIDINonReconnu", 0},
    {"DLG_IMPM_000", 16, "MidiImp-NotesHorsCordes", 1},
    {"DLG_IMPM_000", 17, "MidiImp-NotesPlusQueCordes", 1},
    {"DLG_IMPM_000", 18, "MidiImp-NotesSousCordes", 1},
    {"DLG_IMPM_000", 19, "MidiImp-NotesAuDelaManche", 1},
    {"DLG_EXPM_000", 1, "MidiExp-ExportationMIDI", 0},
    {"DLG_EXPM_000", 2, "MidiExp-EcritureFichierImpossibleEnregAb", 0},
    {"DLG_IMPA_000", 2, "ASCIIImp-AccesFicImpossibleImportationAb", 0},
    {"DLG_EXPA_000", 7, "ASCIIExp-EcritureFichierImpossibleExportAb", 0},
    {"DLG_ASS_LR_000", 9, "AssLR-AucuneCordeSelectionnee", 0},
    {"DLG_ASS_CD_000", 1, "AssCD-VerificationTerminee", 0},
    {"DLG_ASS_CD_000", 2, "AssCD-DureeInvalide", 2},
    {"DLG_PASTE_000", 8, "Paste-ImpossibleCollerDepuisPercussions", 0},
    {"DLG_PASTE_000", 9, "Paste-ImpossibleCollerVersPercussions", 0},
    {"DLG_PASTE_000", 10, "Paste-CollageImpNbCordesDiff", 0},
    {"DLG_CHORD_000", 19, "Accord-Perso", 0},
    {"DLG_CHORD_000", 20, "Accord-DonnerUnNom", 0},
    {"DLG_CHORD_000", 21, "Accord-SelectionnerSuppr", 0},
    {"DLG_CHORD_000", 22, "Accord-ConfirmerSuppr", 1},
    {"DLG_CHORD_000", 23, "Accord-SelectionnerRempl", 0},
    {"DLG_CHORD_000", 24, "Accord-SelectionnerDepl", 0},
    {"FILES_000", 1, "Fichier-EnregistrerModif", 1},
    {"FILES_000", 2, "Fichier-Introuvable", 1},
    {"FILES_000", 3, "Fichier-ExisteDeja", 1},
    {"FILES_000", 4, "Fichier-Remplacer", 0},
    {"FILES_000", 5, "Fichier-SansNom", 0},
    {"FILES_000", 6, "Fichier-AccesImpossible", 0},
    {"FILES_000", 7, "Fichier-Incorrect", 0},
    {"FILES_000", 8, "Fichier-VersionAncienne", 0},
    {"FILES_000", 9, "Fichier-ErreurMIDI", 0},
    {"FILES_000", 10, "Fichier-MIDINonReconnu", 0},
    {"FILES_000", 11, "Fichier-Fretscript", 0},
    {"FILES_000", 12, "Fichier-MIDI", 0},
    {"FILES_000", 13, "Fichier-ASCII", 0},
    {"FILES_000", 14, "Fichier-TousLesFichiers", 0},
    {"FILES_000", 15, "Fichier-ImportMIDI", 0},
    {"FILES_000", 16, "Fichier-ExportMIDI", 0},
    {"FILES_000", 17, "Fichier-ImportASCII", 0},
    {"FILES_000", 18, "Fichier-ExportASCII", 0},
    {"FILES_000", 19, "Fichier-MemoireInsuffisante", 1},
    {"FILES_000", 20, "Annul-MemoireInsuffisante", 0},
    {"FILES_000", 21, "Fichier-MemoireInsuffisanteEnreg", 0},
    {"FILES_000", 22, "Gene-MemoireInsuffisante", 0},
    {"FILES_000", 23, "Gene-SynthMemoireInsuffisante", 0},
    {"FILES_000", 24, "Fichier-NomTropLong", 0},
    {"FILES_000", 25, "Fichier-DisquePlein", 0},
    {"FILES_000", 26, "Fichier-EcritureInterdite", 0},
    {"FILES_000", 27, "Fichier-DossierIntrouvable", 0},
    {"FILES_000", 28, "Fichier-EstUnDossier", 0},
    {"FILES_000", 29, "Fichier-EstUnTube", 0},
    {"FILES_000", 30, "Fichier-EstUnPeripherique", 0},
    {"FILES_000", 31, "Fichier-TropGrand", 0},
    {"DLG_DIFE_000", 2, "Repet-A", 0},
    {"DLG300_ZEDEVORE_000", 1, "ZEDevore", 0},
    {"DLG300_ZEDEVORE_000", 9, "Mess1ZEDevore", 0},
    {"DLG300_ZEDEVORE_000", 10, "Mess2ZEDevore", 0},
    {"DLG300_ZEDEVORE_000", 11, "Mess3ZEDevore", 0},
    {"DLG300_ZEDEVORE_000", 12, "Mess4ZEDevore", 1},
    {"DLG300_ZEDEVORE_000", 13, "Mess5ZEDevore", 0},
};

// In UTF-8 each byte of a character after its first has the form 10xxxxxx, so masking with 0xC0
// leaves 0x80. Stepping over such bytes finds where a character starts.
bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A character as used letters hold it: upper case for a to z.
std::string AcceleratorKey(std::string character)
{
    // Only a one-byte character is folded; a longer one keeps the case it has in the caption. The
    // cast matters because toupper is undefined for a negative char other than EOF.
    if (character.size() == 1)
        character[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(character[0])));
    return character;
}

// The characters that never take an automatic accelerator, the lower-case accented letters among
// them.
bool IsExcludedFromAccelerators(std::string_view character)
{
    // Compared as whole UTF-8 characters, in the case the caption has them, since AcceleratorKey
    // leaves characters of several bytes alone.
    static constexpr std::string_view accented[] = {
        "\xC3\xA9", "\xC3\xA8", "\xC3\xAB", "\xC3\xAA", "\xC3\xA0", "\xC3\xA4", "\xC3\xA2", "\xC3\xBC",
        "\xC3\xBB", "\xC3\xB9", "\xC3\xB6", "\xC3\xB4", "\xC3\xBF", "\xC3\xB1", "\xC3\xB5"};
    if (character.size() == 1) {
        const char c = character[0];
        return c == ' ' || (c >= '0' && c <= '9') ||
               std::string_view(".,()[]'\"").find(c) != std::string_view::npos;
    }
    return std::find(std::begin(accented), std::end(accented), character) != std::end(accented);
}

// The first "=" of the line ends the key when it is read back, so a key must not contain one; the
// value may.
void AddDictionaryEntry(const std::string& key, const std::string& value)
{
    LanguageDictionary.Add(key + "=" + value);
}

// The text of key in the loaded language; nothing when the language lacks the key.
std::optional<std::string> LookUp(std::string_view key)
{
    const int index = LanguageDictionary.IndexOfName(key);
    if (index < 0)
        return std::nullopt;
    const std::string& line = LanguageDictionary[index];
    // Cuts at the first "=" only: a line "k=a=b" gives "a=b". The prefix length then limits the
    // text to MaxValueCharacters without splitting a character.
    const std::string_view value = std::string_view(line).substr(line.find('=') + 1);
    return std::string(value.substr(0, Utf8PrefixLength(value, MaxValueCharacters)));
}

} // namespace

// Keeps only a position in PatchLines, negative when the marker line is absent. Once PatchLines is
// replaced the position means nothing, so a section has to be constructed again after a language
// switch.
PatchSection::PatchSection(std::string_view name) : marker(PatchLines.IndexOf(name)) {}

std::string PatchSection::Item(int n) const
{
    // Subtracting marker from the count, instead of adding n to marker, cannot overflow for a huge
    // n. With 10 lines and the marker at 7, items 1 and 2 exist and 3 is refused. An n below 1
    // would reach the marker itself or the lines above it.
    if (marker < 0 || n < 1 || n >= PatchLines.Count() - marker)
        return {};
    const std::string& line = PatchLines[marker + n];
    const std::size_t open = line.find('"');
    if (open == std::string::npos)
        return {};
    const std::string_view after = std::string_view(line).substr(open + 1);
    // The closing quote is searched for only within the first MaxValueCharacters characters, so a
    // longer text gives an empty result, not a shortened one.
    const std::size_t close = after.substr(0, Utf8PrefixLength(after, MaxValueCharacters)).find('"');
    return close == std::string_view::npos ? std::string() : std::string(after.substr(0, close));
}

void BuildLanguageDictionary()
{
    const PatchSection header(PatchHeader);
    // Leaving before anything is assigned keeps the previous dictionary, author and shortcut
    // setting together.
    if (!header.Found())
        return;
    PatchAuthor = header.Item(1);
    AutoShortcuts = PatchLines.IndexOf(AutoShortcutsLine) >= 0;
    LanguageDictionary.Clear();
    std::string_view sectionName;
    PatchSection section(sectionName);
    for (const DictionaryEntry& entry : DictionaryEntries) {
        // Compares the characters, not the pointers, because sectionName is a string_view. The
        // marker is searched for again only where the table passes to another section.
        if (entry.section != sectionName) {
            sectionName = entry.section;
            section = PatchSection(sectionName);
        }
        // The sections after a missing one are not read.
        if (!section.Found())
            return;
        // An item the patch lacks comes back empty and is still added. Its key then exists with an
        // empty text, so Translate gives that empty text and not TranslationNotFound.
        std::string value = section.Item(entry.item);
        // Numbering the places lets FillPlaceholder and FillTwoPlaceholders tell them apart. "%s -
        // %s" first becomes "#1 - %s"; the second replacement then finds the remaining "%s" and
        // gives "#1 - #2".
        if (entry.placeholders >= 1)
            value = ReplaceFirst(value, "%s", "#1");
        if (entry.placeholders >= 2)
            value = ReplaceFirst(value, "%s", "#2");
        AddDictionaryEntry(entry.key, value);
    }
}

std::string Translate(std::string_view key)
{
    return LookUp(key).value_or(std::string(TranslationNotFound));
}

std::string TranslateName(std::string_view key)
{
    return LookUp(key).value_or(std::string());
}

std::string NumberedName(std::string_view key, const std::string& number)
{
    const std::optional<std::string> word = LookUp(key);
    return word ? *word + " " + number : number;
}

std::string TranslateAboutFile(std::string_view key, std::string_view path)
{
    // Sizes are in bytes. A path of 600 bytes keeps bytes 0 to 255 and 344 to 599 with "..."
    // between them; one of exactly 512 is shown whole.
    if (path.size() <= ShownPathBytes)
        return Translate(key) + "\n" + std::string(path);
    // Cut where characters start, so that neither half ends in part of one.
    std::size_t head = ShownPathBytes / 2;
    // The head moves back and the tail forward, so a half can only get shorter, by the bytes of
    // the character that the cut would have split.
    while (head > 0 && IsContinuationByte(path[head]))
        --head;
    std::size_t tail = path.size() - ShownPathBytes / 2;
    while (tail < path.size() && IsContinuationByte(path[tail]))
        ++tail;
    return Translate(key) + "\n" + std::string(path.substr(0, head)) + "..." + std::string(path.substr(tail));
}

std::string FillPlaceholder(const std::string& text, const std::string& argument)
{
    std::string filled = text;
    const std::size_t at = filled.find("#1");
    // Without a "#1" the argument is still shown, in front, so a patch text that lost its
    // placeholder does not hide the file name or number it is about.
    if (at == std::string::npos)
        return argument + filled;
    return filled.replace(at, 2, argument);
}

// The "#1" is filled first and "#2" is looked for in the result. A text with neither place gets
// both arguments in front, the second before the first: "x" with "a" and "b" becomes "bax".
std::string FillTwoPlaceholders(const std::string& text, const std::string& first, const std::string& second)
{
    std::string filled = FillPlaceholder(text, first);
    const std::size_t at = filled.find("#2");
    if (at == std::string::npos)
        return second + filled;
    return filled.replace(at, 2, second);
}

std::string ReplaceFirst(const std::string& text, std::string_view pattern, std::string_view replacement)
{
    const std::size_t at = text.find(pattern);
    // An empty pattern would be found at position 0 and put the replacement in front of the text,
    // so it counts as not occurring.
    if (pattern.empty() || at == std::string::npos)
        return text;
    return text.substr(0, at) + std::string(replacement) + text.substr(at + pattern.size());
}

// Copies text piece by piece, from marking the first character not yet handled. For "#1
// {line|lines}", open is 3, bar 8 and close 14: a count of 1 takes the 4 characters from 4,
// "line", and any other count, 0 included, takes the 5 from 9, "lines".
std::string AgreeWithCount(const std::string& text, long long count)
{
    std::string agreed;
    std::size_t from = 0;
    for (;;) {
        // Each search starts where the one before it ended. A find that starts at npos gives npos
        // again, so one missing mark makes the later ones missing too and the test below ends the
        // loop.
        const std::size_t open = text.find('{', from);
        const std::size_t bar = text.find('|', open);
        const std::size_t close = text.find('}', bar);
        if (open == std::string::npos || bar == std::string::npos || close == std::string::npos)
            break;
        agreed.append(text, from, open - from);
        // Braces without a choice inside are text.
        if (text.find('}', open) < bar) {
            // Only the brace itself is copied and the search goes on right behind it. In "{a}
            // {b|c}" the first brace closes before the bar, so it stays as text and the second one
            // is still found as a choice.
            agreed += '{';
            from = open + 1;
            continue;
        }
        if (count == 1)
            agreed.append(text, open + 1, bar - open - 1);
        else
            agreed.append(text, bar + 1, close - bar - 1);
        from = close + 1;
    }
    // What follows the last complete choice is copied as it is, an unfinished "{one|many"
    // included.
    return agreed + text.substr(from);
}

// The caller hands the same used to each caption of a form, in the order the captions should get
// their pick. With used at "O", the caption "Open" becomes "O&pen" and used becomes "OP".
std::string AddAutoAccelerator(const std::string& caption, std::string& used)
{
    if (!AutoShortcuts)
        return caption;
    // A caption that marks its accelerator itself keeps it: another mark would turn its own into a
    // shown "&". Its letter is taken all the same.
    if (const TStrippedText own = StripAccelerators(caption); own.acceleratorLength > 0) {
        used += AcceleratorKey(own.text.substr(own.accelerator, own.acceleratorLength));
        return caption;
    }
    for (std::size_t at = 0; at < caption.size();) {
        // "&&" stands for a shown "&", which is no letter to mark.
        if (caption[at] == '&') {
            at += 2;
            continue;
        }
        // Gathers the whole UTF-8 character, so that the "&" goes in front of its first byte and
        // used receives complete characters.
        std::size_t length = 1;
        while (at + length < caption.size() && IsContinuationByte(caption[at + length]))
            ++length;
        const std::string character = AcceleratorKey(caption.substr(at, length));
        if (used.find(character) == std::string::npos && !IsExcludedFromAccelerators(character)) {
            used += character;
            return caption.substr(0, at) + "&" + caption.substr(at);
        }
        at += length;
    }
    // Every character is taken or excluded: the caption stays without an accelerator and used is
    // not changed.
    return caption;
}

// Each window or tool is tested first, because it may not exist when the language changes.
void RefreshAfterLanguageChange()
{
    if (CurrentScore)
        CurrentScore->UpdateTitle();
    if (Affichage)
        Affichage->UpdateStatus();
    if (FretBoard)
        FretBoard->PrepareView();
    if (KeyBoard)
        KeyBoard->PrepareView();
    // The scales tool reads its captions and the language's own scale names again.
    if (Scales) {
        Scales->ApplyLanguage();
        Scales->LoadScales();
    }
}

bool SwitchLanguage(const std::string& language)
{
    Screen->SetCursor(crHourGlass);
    const std::string path = PatchPath(language);
    // Loading into a local list leaves PatchLines untouched until the patch has been read and its
    // header found, so a failure has nothing to undo.
    TStringList patch;
    const bool read = patch.LoadFromFile(path);
    if (!read || patch.IndexOf(PatchHeader) < 0) {
        // The normal cursor comes back before the message, which would otherwise be shown under
        // the hourglass. The message is still in the previous language, since the dictionary has
        // not been rebuilt.
        Screen->SetCursor(crDefault);
        // A patch that is there but cannot be read (no permission, too large) is no missing one.
        if (read)
            ShowErrorMessage(TranslateAboutFile("Fichier-Incorrect", path));
        else if (FileExists(path))
            ShowErrorMessage(TranslateAboutFile("Fichier-AccesImpossible", path));
        else
            ShowErrorMessage(FillPlaceholder(Translate("Fichier-Introuvable"), path));
        return false;
    }
    CurrentLanguage = language;
    PatchLines = std::move(patch);
    // The dictionary comes before the main window: building it clears every entry, which would
    // drop those that TranslateMainWindow adds. The refresh follows both, as it shows texts taken
    // from them.
    BuildLanguageDictionary();
    TranslateMainWindow();
    RefreshAfterLanguageChange();
    // The help follows the program's language when the help exists in it.
    static constexpr std::pair<const char*, int> helpLanguages[] = {
        {"Francais", HelpFrench}, {"English", HelpEnglish}, {"Deutsch", HelpGerman}};
    // A language with another name, or one whose help is not installed, leaves HelpLanguage as it
    // was.
    for (const auto& [name, help] : helpLanguages)
        if (language == name && HelpFileExists(help))
            HelpLanguage = help;
    // SelectHelpFile may itself change HelpLanguage to a help that exists, so the checks are
    // updated only after it.
    SelectHelpFile();
    UpdateHelpLanguageChecks();
    Screen->SetCursor(crDefault);
    return true;
}
