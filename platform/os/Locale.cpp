/*
 * Turns a POSIX locale name into a numeric language identifier by two table lookups: the exact
 * language and territory first, then the language alone with its main variant. The environment
 * lookup only picks which name to hand on to that conversion. Both tables are constant and nothing
 * is remembered, so each call sees the environment as it is then.
 */
#include "platform/os/Locale.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// The primary language of each ISO 639-1 code; its main variant is the primary id with the
// variant 1 (bit 10) added.
struct TLanguageCode
{
    std::string_view Code;
    LANGID Primary;
};

constexpr TLanguageCode Languages[] = {
    {"ca", 0x03}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A},
    {"fi", 0x0B}, {"fr", 0x0C}, {"hu", 0x0E}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13},
    {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19},
    {"sv", 0x1D}, {"tr", 0x1F}, {"uk", 0x22}, {"zh", 0x04},
};

// Country variants whose identifier is not the main one: the ones the language choice compares,
// and the common variants of the other languages.
struct TLocaleId
{
    std::string_view Name; // language_TERRITORY
    LANGID Id;
};

// es_ES needs its entry: without it the name would fall back to the language and come out as 0x0A
// | 0x0400 = 0x040A.
constexpr TLocaleId Variants[] = {
    {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409}, {"en_IE", 0x1809},
    {"en_ZA", 0x1C09}, {"en_JM", 0x2009}, {"en_BZ", 0x2809}, {"en_TT", 0x2C09}, {"en_ZW", 0x3009},
    {"en_PH", 0x3409}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C},
    {"fr_MC", 0x180C}, {"de_CH", 0x0807}, {"de_AT", 0x0C07}, {"de_LU", 0x1007}, {"de_LI", 0x1407},
    {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"es_AR", 0x2C0A}, {"it_CH", 0x0810}, {"nl_BE", 0x0813},
    {"pt_PT", 0x0816}, {"sv_FI", 0x081D}, {"zh_TW", 0x0404}, {"zh_CN", 0x0804},
};

constexpr LANGID MainVariant = 0x0400;

} // namespace

LANGID LangIdFromLocaleName(std::string_view localeName)
{
    const std::size_t end = localeName.find_first_of(".@");
    const std::string_view base = localeName.substr(0, end);
    const std::string_view language = base.substr(0, base.find('_'));
    for (const TLocaleId& variant : Variants)
        if (variant.Name == base)
            return variant.Id;
    // Only the language is matched without regard to case. "fr_FR" has no entry above, so "fr"
    // gives 0x0C | 0x0400 = 0x040C.
    std::string lower(language);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const TLanguageCode& code : Languages)
        if (code.Code == lower)
            return LANGID(code.Primary | MainVariant);
    return LangNeutral;
}

LANGID GetUserDefaultLangID()
{
    // The first name found decides even when its language is unknown: with LC_ALL=C the answer is
    // LangNeutral, whatever LANG says.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return LangIdFromLocaleName(value);
    }
    return LangNeutral;
}
