#pragma once

#include "platform/ui/StringList.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// INI files read and written the way the Windows profile functions do it:
// - section and key names compare without regard to letter case, after blanks around them are
//   trimmed; values are trimmed too, and one pair of matching quotes around a value is dropped;
// - lines before the first section, lines without '=' and lines starting with ';' are no keys:
//   reads never see them and writes keep them as they stand;
// - when a section or key appears twice, the first one counts (reads, writes and ReadSection see
//   the first section of a name only);
// - a missing file reads as empty and is created by the first UpdateFile;
// - a line holding a NUL byte is no key either, and is kept as it stands; when it opens a section,
//   the keys under it belong to no section that reads see;
// - a file that cannot be read, or holds no text (as many lines with a NUL byte as sections and
//   keys), reads as empty and is never overwritten (Readable says which).
//
// The file is read once, when the object is made; reads and writes then act on that copy in memory,
// and UpdateFile writes it back in one go, so the cost is one pass over the file whatever the number
// of keys. Sections and keys not touched keep their order and text; a new key goes at the end of its
// section, a new section at the end of the file. On disk the file holds Windows-1252 bytes with
// CR LF line ends; the interface is UTF-8. Files are replaced through a temporary file, so a crash
// never leaves half a file.
//
// The writes return false, and change nothing, when a name or value cannot be stored in this
// format: a line break or a NUL byte anywhere, an empty key, a key with '=' or starting with '[' or ';', a
// section name with ']'.
class TMemIniFile
{
public:
    explicit TMemIniFile(std::string fileName);
    // A copy of the contents in memory, for the same file: changing one leaves the other as it is.
    TMemIniFile(const TMemIniFile& other);
    // Takes the contents over; what is left may only be destroyed.
    TMemIniFile(TMemIniFile&& other) noexcept;
    ~TMemIniFile();
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const std::string& FileName() const { return fileName_; }
    // False when the file existed but could not be read when the object was made: not a regular
    // file, not permitted, larger than MaxFileBytes, or no text (see above).
    bool Readable() const { return readable_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // The key's value, or nothing when the file does not hold the key: one look-up where
    // ValueExists and ReadString would take two.
    std::optional<std::string> ReadValue(std::string_view section, std::string_view key) const;
    // A decimal integer with an optional sign; an absent, empty, malformed or out-of-range value
    // gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // Any integer other than 0 is true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    // A file or folder path: the file system's bytes, which need not be UTF-8 nor fit the code page.
    // A path that reads back as written is stored as text; any other (a character the code page
    // lacks, a byte that is no UTF-8, a line break, blanks or quotes at its ends, or a path that
    // itself starts with "file://") as "file://" followed by its bytes, each byte other than ASCII
    // letters, digits, '-', '.', '_', '~' and '/' written as '%' and two hexadecimal digits.
    // ReadPath reads both forms.
    std::string ReadPath(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    bool WritePath(std::string_view section, std::string_view key, std::string_view path);
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    // Written as 1 or 0.
    bool WriteBool(std::string_view section, std::string_view key, bool value);

    // Remove a whole section (its header, keys and other lines) or one key (every line of that
    // name in the section). Removing what does not exist changes nothing.
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Fill the list (emptied first) with the section's key names, with the section names of the
    // file, or with the section's "key=value" lines, all in file order.
    void ReadSection(std::string_view section, TStringList& keys) const;
    void ReadSections(TStringList& sections) const;
    void ReadSectionValues(std::string_view section, TStringList& values) const;

    // Replaces the file with the contents in memory. False, leaving the file as it was, when it
    // cannot be written, or when it existed but could not be read when the object was made: what
    // could not be read may be no INI file at all, and its bytes are not ours to drop.
    bool UpdateFile() const;

    // A larger file reads as empty and is never overwritten.
    static constexpr std::size_t MaxFileBytes = std::size_t(16) << 20;

private:
    // The file's lines with their lookups; defined where the operations are.
    class Contents;

    std::string fileName_;
    std::unique_ptr<Contents> contents_;
    bool readable_;
};
