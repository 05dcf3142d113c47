#include "shell/uTraduction.h"

std::map<std::string, std::string> LanguageDictionary;

std::string Translate(const std::string& key)
{
    const auto found = LanguageDictionary.find(key);
    return found != LanguageDictionary.end() ? found->second : "[Internal error : Translation not found]";
}
