#include "platform/vcl/IniFiles.h"

#include "platform/os/Codec1252.h"
#include "platform/os/FileBytes.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t\v\f";
constexpr std::size_t kNone = std::string::npos;

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Names compare on their stored bytes, folded through the code page's cases.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AnsiUpperByte(static_cast<unsigned char>(a[i])) !=
            AnsiUpperByte(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A name in the form that SameName compares, for sets and maps of names.
std::string FoldedName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = char(AnsiUpperByte(static_cast<unsigned char>(c)));
    return folded;
}

// What one line of the file is. Names and values are views into the line, in stored bytes.
struct IniLine
{
    enum class Kind
    {
        Section,
        Key,
        Other
    };
    Kind kind = Kind::Other;
    std::string_view name;
    std::string_view value;
};

IniLine ClassifyLine(std::string_view line)
{
    const std::string_view text = Trim(line);
    if (text.starts_with('[')) {
        const std::string_view inside = text.substr(1);
        return {IniLine::Kind::Section, Trim(inside.substr(0, inside.find(']'))), {}};
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || text.starts_with(';'))
        return {};
    const std::string_view name = Trim(text.substr(0, equals));
    if (name.empty())
        return {};
    std::string_view value = Trim(text.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return {IniLine::Kind::Key, name, value};
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The file as lines of stored bytes, with the lookups every operation shares.
class IniDocument
{
public:
    // Missing files read as empty; false when the file exists but cannot be read.
    bool Load(const std::string& fileName)
    {
        std::string bytes;
        const ReadOutcome outcome = ReadFileBytes(fileName, bytes, TIniFile::MaxFileBytes);
        TStringList lines;
        lines.SetText(bytes);
        for (int i = 0; i < lines.Count(); ++i)
            lines_.push_back(std::move(lines[i]));
        return outcome != ReadOutcome::Failed;
    }

    bool Save(const std::string& fileName) const
    {
        std::string bytes;
        for (const std::string& line : lines_)
            bytes += line + "\r\n";
        return WriteFileBytes(fileName, bytes);
    }

    std::size_t LineCount() const { return lines_.size(); }
    IniLine Line(std::size_t index) const { return ClassifyLine(lines_[index]); }

    // Index of the first header of that section, kNone when absent.
    std::size_t FindSection(std::string_view section) const
    {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const IniLine line = Line(i);
            if (line.kind == IniLine::Kind::Section && SameName(line.name, section))
                return i;
        }
        return kNone;
    }

    // One past the section's last line: the next header or the end of the file.
    std::size_t SectionEnd(std::size_t header) const
    {
        std::size_t i = header + 1;
        while (i < lines_.size() && Line(i).kind != IniLine::Kind::Section)
            ++i;
        return i;
    }

    // Index of the key's first line in the section that starts at header, kNone when absent.
    std::size_t FindKey(std::size_t header, std::string_view key) const
    {
        const std::size_t end = SectionEnd(header);
        for (std::size_t i = header + 1; i < end; ++i) {
            const IniLine line = Line(i);
            if (line.kind == IniLine::Kind::Key && SameName(line.name, key))
                return i;
        }
        return kNone;
    }

    // Index of the key in the section, kNone when either is absent.
    std::size_t FindValue(std::string_view section, std::string_view key) const
    {
        const std::size_t header = FindSection(section);
        return header == kNone ? kNone : FindKey(header, key);
    }

    // Sets the key, keeping its first line's place and spelling, or adds it after the section's last
    // non-blank line (blank lines that separate it from the next section stay in between).
    void SetValue(std::string_view section, std::string_view key, std::string_view value)
    {
        std::size_t header = FindSection(section);
        if (header == kNone) {
            lines_.push_back(std::string("[").append(section).append("]"));
            header = lines_.size() - 1;
        }
        const std::size_t existing = FindKey(header, key);
        if (existing != kNone) {
            lines_[existing] = std::string(Line(existing).name) + "=" + std::string(value);
            return;
        }
        std::size_t insertAt = SectionEnd(header);
        while (insertAt > header + 1 && Trim(lines_[insertAt - 1]).empty())
            --insertAt;
        lines_.insert(lines_.begin() + std::ptrdiff_t(insertAt), std::string(key) + "=" + std::string(value));
    }

    void EraseLines(std::size_t first, std::size_t end)
    {
        lines_.erase(lines_.begin() + std::ptrdiff_t(first), lines_.begin() + std::ptrdiff_t(end));
    }

    // Removes every line of the key in the section that starts at header; false when there was none.
    bool EraseKey(std::size_t header, std::string_view key)
    {
        const auto first = lines_.begin() + std::ptrdiff_t(header + 1);
        const auto end = lines_.begin() + std::ptrdiff_t(SectionEnd(header));
        const auto kept = std::remove_if(first, end, [&](const std::string& text) {
            const IniLine line = ClassifyLine(text);
            return line.kind == IniLine::Kind::Key && SameName(line.name, key);
        });
        if (kept == end)
            return false;
        lines_.erase(kept, end);
        return true;
    }

private:
    std::vector<std::string> lines_;
};

IniDocument LoadForReading(const std::string& fileName)
{
    IniDocument document;
    document.Load(fileName);
    return document;
}

// Calls each(line) for the keys of the section's first occurrence, in file order.
template <typename Each> void ForEachKey(const IniDocument& document, std::string_view section, Each each)
{
    const std::size_t header = document.FindSection(Utf8ToAnsi(Trim(section)));
    if (header == kNone)
        return;
    const std::size_t end = document.SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const IniLine line = document.Line(i);
        if (line.kind == IniLine::Kind::Key)
            each(line);
    }
}

} // namespace

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const
{
    const IniDocument document = LoadForReading(fileName_);
    const std::size_t index = document.FindValue(Utf8ToAnsi(Trim(section)), Utf8ToAnsi(Trim(key)));
    return index == kNone ? std::string(defaultValue) : AnsiToUtf8(document.Line(index).value);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const IniDocument document = LoadForReading(fileName_);
    const std::size_t index = document.FindValue(Utf8ToAnsi(Trim(section)), Utf8ToAnsi(Trim(key)));
    if (index == kNone)
        return defaultValue;
    std::string_view text = document.Line(index).value;
    // from_chars takes a minus sign but no plus sign.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : defaultValue;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string sectionName = Utf8ToAnsi(Trim(section));
    const std::string keyName = Utf8ToAnsi(Trim(key));
    const bool storable = !HasLineBreak(sectionName) && sectionName.find(']') == std::string::npos &&
                          !keyName.empty() && !HasLineBreak(keyName) &&
                          keyName.find('=') == std::string::npos && !keyName.starts_with('[') &&
                          !keyName.starts_with(';') && !HasLineBreak(value);
    IniDocument document;
    if (!storable || !document.Load(fileName_))
        return false;
    document.SetValue(sectionName, keyName, Utf8ToAnsi(value));
    return document.Save(fileName_);
}

bool TIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::EraseSection(std::string_view section)
{
    IniDocument document;
    if (!document.Load(fileName_))
        return false;
    const std::size_t header = document.FindSection(Utf8ToAnsi(Trim(section)));
    if (header == kNone)
        return true;
    document.EraseLines(header, document.SectionEnd(header));
    return document.Save(fileName_);
}

bool TIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    IniDocument document;
    if (!document.Load(fileName_))
        return false;
    const std::size_t header = document.FindSection(Utf8ToAnsi(Trim(section)));
    if (header == kNone)
        return true;
    return !document.EraseKey(header, Utf8ToAnsi(Trim(key))) || document.Save(fileName_);
}

bool TIniFile::SectionExists(std::string_view section) const
{
    return LoadForReading(fileName_).FindSection(Utf8ToAnsi(Trim(section))) != kNone;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return LoadForReading(fileName_).FindValue(Utf8ToAnsi(Trim(section)), Utf8ToAnsi(Trim(key))) != kNone;
}

void TIniFile::ReadSection(std::string_view section, TStringList& keys) const
{
    keys.Clear();
    ForEachKey(LoadForReading(fileName_), section,
               [&](const IniLine& line) { keys.Add(AnsiToUtf8(line.name)); });
}

void TIniFile::ReadSections(TStringList& sections) const
{
    sections.Clear();
    std::set<std::string> seen;
    const IniDocument document = LoadForReading(fileName_);
    for (std::size_t i = 0; i < document.LineCount(); ++i) {
        const IniLine line = document.Line(i);
        if (line.kind == IniLine::Kind::Section && seen.insert(FoldedName(line.name)).second)
            sections.Add(AnsiToUtf8(line.name));
    }
}

void TIniFile::ReadSectionValues(std::string_view section, TStringList& values) const
{
    values.Clear();
    // A repeated key shows the value of its first line, as a read of that key would.
    std::map<std::string, std::string_view> firstValues;
    const IniDocument document = LoadForReading(fileName_);
    ForEachKey(document, section, [&](const IniLine& line) {
        const std::string_view value =
            firstValues.try_emplace(FoldedName(line.name), line.value).first->second;
        values.Add(AnsiToUtf8(line.name) + "=" + AnsiToUtf8(value));
    });
}
