/*
 * Builds the message for a failed write: the translated text about the file, then the reason that
 * a small table pairs with the fault.
 */
#include "shell/WriteFailure.h"

#include "shell/uTraduction.h"

#include <utility>

std::string TranslateWriteFailure(std::string_view key, std::string_view path, WriteFault fault)
{
    // A fault missing from this table adds no line.
    static constexpr std::pair<WriteFault, const char*> reasons[] = {
        {WriteFault::NameTooLong, "Fichier-NomTropLong"},
        {WriteFault::DiskFull, "Fichier-DisquePlein"},
        {WriteFault::NotPermitted, "Fichier-EcritureInterdite"},
        {WriteFault::NoFolder, "Fichier-DossierIntrouvable"},
    };
    std::string text = TranslateAboutFile(key, path);
    for (const auto& [known, reason] : reasons)
        if (known == fault) {
            text += '\n';
            text += Translate(reason);
        }
    return text;
}
