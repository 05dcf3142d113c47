#pragma once

#include "platform/vcl/StringList.h"

#include <cstddef>
#include <string>
#include <string_view>

// An INI file read and written the way the Windows profile functions do it:
// - section and key names compare without regard to letter case, after blanks around them are
//   trimmed; values are trimmed too, and one pair of matching quotes around a value is dropped;
// - lines before the first section, lines without '=' and lines starting with ';' are no keys:
//   reads never see them and writes keep them as they stand;
// - when a section or key appears twice, the first one counts (reads, writes and ReadSection see
//   the first section of a name only);
// - a missing file reads as empty and is created by the first write.
//
// Nothing is cached: every read looks at the file and every write reads it, changes one thing and
// puts it back at once through a temporary file. So another writer's sections written between two
// of our writes survive, and a crash never leaves half a file. Sections and keys not touched keep
// their order and text; a new key goes at the end of its section, a new section at the end of the
// file. On disk the file holds Windows-1252 bytes with CR LF line ends; the interface is UTF-8.
//
// The writes return false, and leave the file as it was, when the file cannot be written, when an
// existing file cannot be read (or is larger than MaxFileBytes, which reads as empty), or when a
// name or value cannot be stored in this format: a line break anywhere, an empty key, a key with
// '=' or starting with '[' or ';', a section name with ']'.
class TIniFile
{
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // A decimal integer with an optional sign; an absent, empty, malformed or out-of-range value
    // gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // Any integer other than 0 is true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    // Written as 1 or 0.
    bool WriteBool(std::string_view section, std::string_view key, bool value);

    // Remove a whole section (its header, keys and other lines) or one key (every line of that
    // name in the section). Removing what does not exist succeeds without touching the file.
    bool EraseSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view key);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Fill the list (emptied first) with the section's key names, with the section names of the
    // file, or with the section's "key=value" lines, all in file order.
    void ReadSection(std::string_view section, TStringList& keys) const;
    void ReadSections(TStringList& sections) const;
    void ReadSectionValues(std::string_view section, TStringList& values) const;

    static constexpr std::size_t MaxFileBytes = std::size_t(16) << 20;

private:
    std::string fileName_;
};
