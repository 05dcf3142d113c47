#pragma once

#include <cstdint>
#include <string_view>

// The user's language as the program compares it: a language identifier with the primary language
// in the low 10 bits (0x09 English, 0x07 German, 0x0C French, 0x0A Spanish...) and the country
// variant above them (0x0409 English of the United States, 0x080C French of Belgium...).
using LANGID = uint16_t;

// Nothing known about the language.
inline constexpr LANGID LangNeutral = 0;

// The identifier of a POSIX locale name such as "fr_FR.UTF-8", "de_AT@euro" or "en": the language
// and territory before any '.' or '@'. A known language in a territory our table lacks gets the
// language's main variant; "C", "POSIX", an empty name or an unknown language give LangNeutral.
LANGID LangIdFromLocaleName(std::string_view localeName);

// The identifier of the locale that governs the user's messages: LC_ALL, else LC_MESSAGES, else
// LANG, the first of them that is set and not empty.
LANGID GetUserDefaultLangID();
