/*
 * Keeps the lines in one vector and builds lookup, name=value access and text conversion on it.
 * Loading decodes a file's bytes to UTF-8 and hands them to SetText; saving encodes what Text
 * joins. Values finds its line through IndexOfName, so both agree on which line answers for a
 * name.
 */
#include "platform/ui/StringList.h"

#include "platform/os/Codec1252.h"
#include "platform/os/FileBytes.h"

int TStringList::Add(std::string s)
{
    lines_.push_back(std::move(s));
    return Count() - 1;
}

void TStringList::Insert(int index, std::string s)
{
    // An index equal to Count() passes and appends.
    if (index < 0 || index > Count())
        return;
    lines_.insert(lines_.begin() + index, std::move(s));
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    lines_.erase(lines_.begin() + index);
}

int TStringList::IndexOf(std::string_view s) const
{
    for (int i = 0; i < Count(); ++i) {
        if (AnsiSameText(lines_[std::size_t(i)], s))
            return i;
    }
    return -1;
}

int TStringList::IndexOfName(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = lines_[std::size_t(i)];
        const std::size_t equals = line.find('=');
        // A line without an equals sign is passed over, even when the whole line equals name.
        if (equals != std::string::npos && AnsiSameText(std::string_view(line).substr(0, equals), name))
            return i;
    }
    return -1;
}

std::string TStringList::Values(std::string_view name) const
{
    const int index = IndexOfName(name);
    if (index < 0)
        return {};
    const std::string& line = lines_[std::size_t(index)];
    // IndexOfName returns only lines that hold an equals sign, so find succeeds here; "a=b=c"
    // gives "b=c".
    return line.substr(line.find('=') + 1);
}

std::string TStringList::Text() const
{
    std::string text;
    for (const std::string& line : lines_)
        text += line + "\r\n";
    return text;
}

void TStringList::SetText(std::string_view text)
{
    // text must not view a line of this list, since the lines go before it is read.
    lines_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines_.emplace_back(text.substr(start));
            return;
        }
        // "a\r\n\r\nb" has ends at 1 and 3, giving "a", an empty line and "b".
        lines_.emplace_back(text.substr(start, end - start));
        // CR LF is one line end; a lone CR or LF is one too.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

bool TStringList::LoadFromFile(std::string_view fileName)
{
    std::string bytes;
    const bool read = ReadFileBytes(fileName, bytes, MaxFileBytes) == ReadOutcome::Read;
    // Runs after a failed read too, so the old lines do not outlive the call.
    SetText(AnsiToUtf8(bytes));
    return read;
}

bool TStringList::SaveToFile(std::string_view fileName) const
{
    return WriteFileBytes(fileName, Utf8ToAnsi(Text()));
}
