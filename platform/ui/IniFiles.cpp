#include "platform/ui/IniFiles.h"

#include "platform/os/Codec1252.h"
#include "platform/os/FileBytes.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t\v\f";

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A name in the form in which names compare: its stored bytes folded through the code page's cases.
std::string FoldedName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = char(AnsiUpperByte(static_cast<unsigned char>(c)));
    return folded;
}

enum class LineKind
{
    Section,
    // A section header with a NUL byte in it: its keys belong to no section that can be read.
    UnreadableSection,
    Key,
    Other
};

// One line of the file with what it is, worked out once when it is read or changed: a line may be
// megabytes long, and the settings look up more than a thousand keys. Name and value are in stored
// bytes; folded is the name as it compares.
struct IniLine
{
    std::string text;
    LineKind kind = LineKind::Other;
    std::string name;
    std::string folded;
    std::string value;
};

// A NUL byte is in no text: a line that holds one is neither a section nor a key, and stays in the
// file as it stands, as other odd lines do.
constexpr char Nul = '\0';

IniLine ClassifyLine(std::string text)
{
    IniLine line;
    const std::string_view trimmed = Trim(text);
    std::string_view name;
    if (trimmed.find(Nul) != std::string_view::npos) {
        // No name and no value: reads pass it by, and a write of its key adds a line of its own.
        if (trimmed.starts_with('['))
            line.kind = LineKind::UnreadableSection;
    } else if (trimmed.starts_with('[')) {
        const std::string_view inside = trimmed.substr(1);
        line.kind = LineKind::Section;
        name = Trim(inside.substr(0, inside.find(']')));
    } else if (const std::size_t equals = trimmed.find('='); equals != std::string_view::npos &&
                                                             !trimmed.starts_with(';') &&
                                                             !Trim(trimmed.substr(0, equals)).empty()) {
        line.kind = LineKind::Key;
        name = Trim(trimmed.substr(0, equals));
        std::string_view value = Trim(trimmed.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        line.value = value;
    }
    line.name = name;
    line.folded = FoldedName(name);
    line.text = std::move(text);
    return line;
}

// What a stored line cannot hold: a line break would end it, and a NUL byte would make the line
// one that no read sees.
bool HasUnstorableCharacter(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A section header with the lines up to the next one, and where each of its keys first stands.
struct IniSection
{
    std::vector<IniLine> lines; // the header first, except in the part before any header
    std::unordered_map<std::string, std::size_t> firstKey;

    void IndexKeys()
    {
        firstKey.clear();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == LineKind::Key)
                firstKey.try_emplace(lines[i].folded, i);
    }

    const IniLine* FindKey(std::string_view key) const
    {
        const auto found = firstKey.find(FoldedName(key));
        return found == firstKey.end() ? nullptr : &lines[found->second];
    }
};

} // namespace

// The file as sections of stored lines, with the first section of each name and the first line of
// each key looked up by name rather than searched for.
class TMemIniFile::Contents
{
public:
    // Missing files read as empty; false when the file exists but cannot be read or holds no text,
    // which reads as empty too.
    bool Load(const std::string& fileName)
    {
        std::string bytes;
        const bool read = ReadFileBytes(fileName, bytes, MaxFileBytes) != ReadOutcome::Failed;
        TStringList lines;
        lines.SetText(bytes);
        sections_.assign(1, IniSection());
        std::size_t entries = 0;
        std::size_t nulLines = 0;
        for (int i = 0; i < lines.Count(); ++i) {
            IniLine line = ClassifyLine(std::move(lines[i]));
            entries += line.kind == LineKind::Section || line.kind == LineKind::Key ? 1 : 0;
            nulLines += line.text.find(Nul) != std::string::npos ? 1 : 0;
            if (line.kind == LineKind::Section || line.kind == LineKind::UnreadableSection)
                sections_.emplace_back();
            sections_.back().lines.push_back(std::move(line));
        }
        // A stray NUL spoils its own line only. A file in which such lines are as many as the
        // sections and keys is no INI text at all (UTF-16, a picture under the name): none of it is
        // taken, and its bytes are not ours to rewrite.
        const bool text = nulLines == 0 || entries > nulLines;
        if (!text)
            sections_.assign(1, IniSection());
        for (IniSection& section : sections_)
            section.IndexKeys();
        IndexSections();
        return read && text;
    }

    bool Save(const std::string& fileName) const
    {
        std::string bytes;
        for (const IniSection& section : sections_)
            for (const IniLine& line : section.lines)
                bytes.append(line.text).append("\r\n");
        return WriteFileBytes(fileName, bytes);
    }

    // The first section of that name, nullptr when absent.
    const IniSection* FindSection(std::string_view section) const
    {
        const auto found = firstSection_.find(FoldedName(section));
        return found == firstSection_.end() ? nullptr : &sections_[found->second];
    }

    const IniLine* FindValue(std::string_view section, std::string_view key) const
    {
        const IniSection* found = FindSection(section);
        return found ? found->FindKey(key) : nullptr;
    }

    // The first header of each name, in file order.
    template <typename Each> void ForEachSection(Each each) const
    {
        for (std::size_t i = 1; i < sections_.size(); ++i) {
            const IniLine& header = sections_[i].lines.front();
            if (header.kind == LineKind::Section && firstSection_.at(header.folded) == i)
                each(header);
        }
    }

    // Calls each(line) for the keys of the first section of that name, in file order.
    template <typename Each> void ForEachKey(std::string_view section, Each each) const
    {
        if (const IniSection* found = FindSection(section))
            for (const IniLine& line : found->lines)
                if (line.kind == LineKind::Key)
                    each(line);
    }

    // Sets the key, keeping its first line's place and spelling, or adds it after the section's last
    // non-blank line (blank lines that separate it from the next section stay in between).
    void SetValue(std::string_view sectionName, std::string_view key, std::string_view value)
    {
        auto found = firstSection_.find(FoldedName(sectionName));
        if (found == firstSection_.end()) {
            sections_.emplace_back().lines.push_back(
                ClassifyLine(std::string("[").append(sectionName).append("]")));
            found =
                firstSection_.try_emplace(sections_.back().lines.front().folded, sections_.size() - 1).first;
        }
        IniSection& section = sections_[found->second];
        if (const auto existing = section.firstKey.find(FoldedName(key));
            existing != section.firstKey.end()) {
            IniLine& line = section.lines[existing->second];
            std::string text = line.name + "=" + std::string(value);
            // The settings are written whole at every close, mostly as the file already holds them.
            if (text != line.text)
                line = ClassifyLine(std::move(text));
            return;
        }
        // Only blank lines follow the place, so no key's index moves.
        std::size_t insertAt = section.lines.size();
        while (insertAt > 1 && Trim(section.lines[insertAt - 1].text).empty())
            --insertAt;
        section.lines.insert(section.lines.begin() + std::ptrdiff_t(insertAt),
                             ClassifyLine(std::string(key) + "=" + std::string(value)));
        section.firstKey.try_emplace(section.lines[insertAt].folded, insertAt);
    }

    // Removes the first section of that name, if any.
    void EraseSection(std::string_view section)
    {
        const auto found = firstSection_.find(FoldedName(section));
        if (found == firstSection_.end())
            return;
        sections_.erase(sections_.begin() + std::ptrdiff_t(found->second));
        IndexSections();
    }

    // Removes every line of the key in the first section of that name, if any.
    void EraseKey(std::string_view sectionName, std::string_view key)
    {
        const auto found = firstSection_.find(FoldedName(sectionName));
        if (found == firstSection_.end())
            return;
        IniSection& section = sections_[found->second];
        const std::string folded = FoldedName(key);
        const auto kept =
            std::remove_if(section.lines.begin() + 1, section.lines.end(), [&](const IniLine& line) {
                return line.kind == LineKind::Key && line.folded == folded;
            });
        if (kept == section.lines.end())
            return;
        section.lines.erase(kept, section.lines.end());
        section.IndexKeys();
    }

private:
    void IndexSections()
    {
        firstSection_.clear();
        for (std::size_t i = 1; i < sections_.size(); ++i)
            if (sections_[i].lines.front().kind == LineKind::Section)
                firstSection_.try_emplace(sections_[i].lines.front().folded, i);
    }

    std::vector<IniSection> sections_{1}; // the first holds the lines before any header
    std::unordered_map<std::string, std::size_t> firstSection_;
};

namespace {

std::string StoredName(std::string_view name)
{
    return Utf8ToAnsi(Trim(name));
}

constexpr std::string_view kFileUrlStart = "file://";

bool KeptInFileUrl(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~/").find(c) != std::string_view::npos;
}

std::string FileUrlOf(std::string_view path)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string url(kFileUrlStart);
    for (const char c : path) {
        if (KeptInFileUrl(c)) {
            url += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            url += {'%', digits[byte >> 4], digits[byte & 15]};
        }
    }
    return url;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes of a path stored by FileUrlOf. A '%' without two hexadecimal digits after it, which
// FileUrlOf never writes, stands for itself.
std::string PathOfFileUrl(std::string_view url)
{
    url.remove_prefix(kFileUrlStart.size());
    std::string path;
    for (std::size_t i = 0; i < url.size(); ++i) {
        const bool escape = url[i] == '%' && i + 2 < url.size();
        const int high = escape ? HexDigitValue(url[i + 1]) : -1;
        const int low = escape ? HexDigitValue(url[i + 2]) : -1;
        if (high >= 0 && low >= 0) {
            path += char(high * 16 + low);
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

} // namespace

TMemIniFile::TMemIniFile(std::string fileName)
    : fileName_(std::move(fileName)), contents_(std::make_unique<Contents>())
{
    readable_ = contents_->Load(fileName_);
}

TMemIniFile::TMemIniFile(const TMemIniFile& other)
    : fileName_(other.fileName_), contents_(std::make_unique<Contents>(*other.contents_)),
      readable_(other.readable_)
{
}

TMemIniFile::TMemIniFile(TMemIniFile&& other) noexcept = default;

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const
{
    std::optional<std::string> value = ReadValue(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

std::optional<std::string> TMemIniFile::ReadValue(std::string_view section, std::string_view key) const
{
    const IniLine* line = contents_->FindValue(StoredName(section), StoredName(key));
    return line ? std::optional(AnsiToUtf8(line->value)) : std::nullopt;
}

int TMemIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const IniLine* line = contents_->FindValue(StoredName(section), StoredName(key));
    if (!line)
        return defaultValue;
    std::string_view text = line->value;
    // from_chars takes a minus sign but no plus sign.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    return error == std::errc() && end == text.data() + text.size() ? parsed : defaultValue;
}

bool TMemIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TMemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string sectionName = StoredName(section);
    const std::string keyName = StoredName(key);
    const bool storable =
        !HasUnstorableCharacter(sectionName) && sectionName.find(']') == std::string::npos &&
        !keyName.empty() && !HasUnstorableCharacter(keyName) && keyName.find('=') == std::string::npos &&
        !keyName.starts_with('[') && !keyName.starts_with(';') && !HasUnstorableCharacter(value);
    if (storable)
        contents_->SetValue(sectionName, keyName, Utf8ToAnsi(value));
    return storable;
}

std::string TMemIniFile::ReadPath(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const
{
    const std::optional<std::string> value = ReadValue(section, key);
    if (!value)
        return std::string(defaultValue);
    return value->starts_with(kFileUrlStart) ? PathOfFileUrl(*value) : *value;
}

bool TMemIniFile::WritePath(std::string_view section, std::string_view key, std::string_view path)
{
    // Written as text and read back: whatever the code page, the trimming or the quotes change
    // shows there, with no second set of rules to keep in step with the reader.
    if (!path.starts_with(kFileUrlStart) && WriteString(section, key, path) &&
        ReadString(section, key, "") == path)
        return true;
    return WriteString(section, key, FileUrlOf(path));
}

bool TMemIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool TMemIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    return WriteString(section, key, value ? "1" : "0");
}

void TMemIniFile::EraseSection(std::string_view section)
{
    contents_->EraseSection(StoredName(section));
}

void TMemIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    contents_->EraseKey(StoredName(section), StoredName(key));
}

bool TMemIniFile::SectionExists(std::string_view section) const
{
    return contents_->FindSection(StoredName(section)) != nullptr;
}

bool TMemIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return contents_->FindValue(StoredName(section), StoredName(key)) != nullptr;
}

void TMemIniFile::ReadSection(std::string_view section, TStringList& keys) const
{
    keys.Clear();
    contents_->ForEachKey(StoredName(section), [&](const IniLine& line) { keys.Add(AnsiToUtf8(line.name)); });
}

void TMemIniFile::ReadSections(TStringList& sections) const
{
    sections.Clear();
    contents_->ForEachSection([&](const IniLine& header) { sections.Add(AnsiToUtf8(header.name)); });
}

void TMemIniFile::ReadSectionValues(std::string_view section, TStringList& values) const
{
    values.Clear();
    const std::string sectionName = StoredName(section);
    contents_->ForEachKey(sectionName, [&](const IniLine& line) {
        // A repeated key shows the value of its first line, as a read of that key would.
        const IniLine* first = contents_->FindValue(sectionName, line.name);
        values.Add(AnsiToUtf8(line.name) + "=" + AnsiToUtf8(first->value));
    });
}

bool TMemIniFile::UpdateFile() const
{
    return readable_ && contents_->Save(fileName_);
}
