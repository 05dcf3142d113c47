#pragma once

#include <map>
#include <string>

// The texts of the loaded language patch by key.
extern std::map<std::string, std::string> LanguageDictionary;

// The text of a language key in the loaded language.
std::string Translate(const std::string& key);
