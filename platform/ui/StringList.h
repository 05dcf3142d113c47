#pragma once

#include <string>
#include <string_view>
#include <vector>

// A list of UTF-8 lines, shaped after the toolkit's string list. On disk the lines are
// Windows-1252 bytes; reading accepts CR LF, LF or CR line ends, writing uses CR LF.
class TStringList
{
public:
    // Appends s and returns its index.
    int Add(std::string s);
    // Inserts s before the line at index (0..Count); out-of-range indexes are ignored.
    void Insert(int index, std::string s);
    // Removes the line at index; out-of-range indexes are ignored.
    void Delete(int index);
    void Clear() { lines_.clear(); }
    int Count() const { return int(lines_.size()); }

    // The line at index; index must be in 0..Count-1.
    const std::string& Strings(int index) const { return lines_.at(std::size_t(index)); }
    std::string& Strings(int index) { return lines_.at(std::size_t(index)); }
    const std::string& operator[](int index) const { return Strings(index); }
    std::string& operator[](int index) { return Strings(index); }

    // Index of the first line equal to s without regard to letter case, -1 when none.
    int IndexOf(std::string_view s) const;
    // Index of the first "name=value" line whose name is name (caseless), -1 when none.
    int IndexOfName(std::string_view name) const;
    // The value of the first "name=value" line with that name, empty when none.
    std::string Values(std::string_view name) const;

    // Every line followed by CR LF.
    std::string Text() const;
    // Replaces the lines with those of text, split at CR LF, LF or CR; a final line end adds no
    // empty line.
    void SetText(std::string_view text);

    // False (and the list emptied) when the file cannot be read; a file larger than
    // MaxFileBytes counts as unreadable.
    bool LoadFromFile(std::string_view fileName);
    // Writes through a temporary file, so a failed save leaves the old file whole.
    bool SaveToFile(std::string_view fileName) const;

    static constexpr std::size_t MaxFileBytes = std::size_t(64) << 20;

    friend bool operator==(const TStringList&, const TStringList&) = default;

private:
    std::vector<std::string> lines_;
};
