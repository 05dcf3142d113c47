#pragma once

// Gives tests the texts they need without a language patch: the app's dictionary is a list of
// "key=value" lines whose first line of a key wins, so a key set here replaces that line.

#include "shell/uTraduction.h"

#include <string>
#include <utility>
#include <vector>

inline void SetTranslation(const std::string& key, const std::string& value)
{
    const int index = LanguageDictionary.IndexOfName(key);
    if (index < 0)
        LanguageDictionary.Add(key + "=" + value);
    else
        LanguageDictionary[index] = key + "=" + value;
}

// The language then lacks key, as a patch without its line does.
inline void RemoveTranslation(const std::string& key)
{
    for (int index = LanguageDictionary.IndexOfName(key); index >= 0;
         index = LanguageDictionary.IndexOfName(key))
        LanguageDictionary.Delete(index);
}

// A patch section with the given texts on the numbered lines and empty ones elsewhere.
inline std::vector<std::string> Section(const char* name,
                                        const std::vector<std::pair<int, const char*>>& items)
{
    std::vector<std::string> lines{name};
    for (const auto& [number, text] : items) {
        lines.resize(std::size_t(number) + 1, "\"\"");
        lines[std::size_t(number)] = std::string("\"") + text + "\"";
    }
    return lines;
}

// Makes the loaded patch the sections given, each a marker line and its items in order.
inline void UsePatch(const std::vector<std::vector<std::string>>& sections)
{
    PatchLines.Clear();
    for (const auto& section : sections)
        for (const std::string& line : section)
            PatchLines.Add(line);
}

// Puts the loaded patch and the automatic-shortcuts switch back as they were when it was made.
class SavedPatch
{
public:
    SavedPatch() : lines(PatchLines), shortcuts(AutoShortcuts) {}
    ~SavedPatch()
    {
        PatchLines = lines;
        AutoShortcuts = shortcuts;
    }
    SavedPatch(const SavedPatch&) = delete;
    SavedPatch& operator=(const SavedPatch&) = delete;

private:
    TStringList lines;
    bool shortcuts;
};
