// Feeds arbitrary bytes, as a language patch, to the translation service: the dictionary built from
// it, every message filled in as the program fills it, and the texts of its sections given their
// accelerators. Every key of the dictionary must translate to the value the patch gives it, cut to
// the length a text may reach. Any value is the patch's to give, the not-found text itself among
// them: the program shows it as it stands.
#include "fuzz/support/FuzzScores.h"
#include "platform/os/Codec1252.h"
#include "shell/uTraduction.h"

#include <cstdint>
#include <string>

namespace {

// A window's captions come from the items just below a section's marker. Every line of a patch may
// be taken as a marker; the first ones stand for the rest, which would make each run slow.
constexpr int ItemsReadPerSection = 30;
constexpr int SectionsRead = 64;
constexpr std::size_t MaxValueCharacters = 500;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // What loading the patch file does: its bytes are the one-byte code page.
    PatchLines.SetText(AnsiToUtf8(FuzzBytes(data, size)));
    LanguageDictionary.Clear();
    BuildLanguageDictionary();
    for (int i = 0; i < LanguageDictionary.Count(); ++i) {
        const std::string_view line = LanguageDictionary[i];
        const std::size_t equals = line.find('=');
        const std::string text = Translate(line.substr(0, equals));
        FuzzCheck(line.substr(equals + 1).starts_with(text) &&
                  Utf8Characters(text).size() <= MaxValueCharacters);
        FillTwoPlaceholders(text, "first", "second");
    }
    std::string used;
    for (int i = 0, sections = 0; i < PatchLines.Count() && sections < SectionsRead; ++i) {
        // A marker holds no quoted text.
        if (PatchLines[i].empty() || PatchLines[i].find('"') != std::string::npos)
            continue;
        ++sections;
        const PatchSection section(PatchLines[i]);
        FuzzCheck(section.Found());
        for (int item = 1; item <= ItemsReadPerSection; ++item)
            AddAutoAccelerator(section.Item(item), used);
    }
    return 0;
}
