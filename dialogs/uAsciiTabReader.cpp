#include "dialogs/uAsciiTabReader.h"

#include "platform/os/Codec1252.h"
#include "platform/ui/StringList.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uPiste.h"

#include <algorithm>

namespace {

// A cell of the track holds no more beats than this; the rest of a longer text bar goes on in the
// next bar.
constexpr int MaxImportedBeats = 32;

constexpr std::u32string_view NoteLetters = U"hp/\\br~";

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool IsBeatMark(char32_t c)
{
    return IsDigit(c) || c == U'x';
}

// A line of tablature: enough dashes to be a string, or a few dashes beside a bar line. Titles,
// chord names and lyrics have neither.
bool IsTabLine(std::u32string_view line)
{
    const auto dashes = std::count(line.begin(), line.end(), U'-');
    const auto bars = std::count(line.begin(), line.end(), U'|');
    return dashes >= 5 || (dashes >= 2 && bars >= 1);
}

// The lines of one block; columns are 0-based here, and a line that ends before a column has no
// character in it.
class TBlock
{
public:
    explicit TBlock(std::vector<std::u32string> lines) : lines_(std::move(lines))
    {
        for (const std::u32string& line : lines_)
            width_ = std::max(width_, line.size());
    }

    std::size_t Width() const { return width_; }
    std::size_t LineCount() const { return lines_.size(); }
    char32_t At(std::size_t line, std::size_t column) const
    {
        return column < lines_[line].size() ? lines_[line][column] : U'\0';
    }

    bool IsBarLine(std::size_t column) const
    {
        return std::all_of(lines_.begin(), lines_.end(), [column](const std::u32string& line) {
            return column < line.size() && line[column] == U'|';
        });
    }
    bool IsBeat(std::size_t column) const
    {
        return std::any_of(lines_.begin(), lines_.end(), [column](const std::u32string& line) {
            return column < line.size() && IsBeatMark(line[column]);
        });
    }
    // The stars of a repeat close ("*|"), which belong to the bar line rather than to the time
    // before it.
    bool IsRepeatSign(std::size_t column) const
    {
        return std::any_of(lines_.begin(), lines_.end(), [column](const std::u32string& line) {
            return column < line.size() && line[column] == U'*';
        });
    }

private:
    std::vector<std::u32string> lines_;
    std::size_t width_ = 0;
};

// Reads the blocks in order into bars; the bar being read carries over from one block to the next,
// so a system that does not end with a bar line goes on in the same bar.
class TTabParser
{
public:
    explicit TTabParser(std::vector<TAsciiBar>& bars) : bars_(bars) { bars_.clear(); }

    void ReadBlock(const TBlock& block)
    {
        // Gaps are measured within a block only: columns of two systems do not line up in time.
        bool beatInBlock = false;
        std::size_t previousColumn = 0;
        for (std::size_t column = 0; column < block.Width(); ++column) {
            if (block.IsBarLine(column)) {
                // An opening, double or repeat bar line follows no beat and opens no bar.
                if (!current_.Beats.empty()) {
                    if (beatInBlock) {
                        const bool sign = column - 1 > previousColumn && block.IsRepeatSign(column - 1) &&
                                          !block.IsBeat(column - 1);
                        current_.Beats.back().Gap = int(column - previousColumn - 1) - (sign ? 1 : 0);
                    }
                    bars_.push_back(std::move(current_));
                    current_ = TAsciiBar();
                }
                beatInBlock = false;
                continue;
            }
            if (!block.IsBeat(column))
                continue;
            if (beatInBlock)
                current_.Beats.back().Gap = int(column - previousColumn - 1);
            previousColumn = column;
            beatInBlock = true;
            column += ReadBeat(block, column);
        }
    }

    void Finish()
    {
        if (!current_.Beats.empty())
            bars_.push_back(std::move(current_));
    }

private:
    // Reads the beat of the column; returns how many more columns its two-digit frets take.
    std::size_t ReadBeat(const TBlock& block, std::size_t column)
    {
        TAsciiBeat& beat = current_.Beats.emplace_back();
        std::size_t extra = 0;
        for (std::size_t line = 0; line < block.LineCount(); ++line) {
            const char32_t mark = block.At(line, column);
            if (!IsBeatMark(mark))
                continue;
            TAsciiNote& note = beat.Notes.emplace_back();
            note.String = int(line) + 1;
            if (mark == U'x') {
                note.Dead = true;
                continue;
            }
            note.Fret = int(mark - U'0');
            std::size_t letterColumn = column + 1;
            if (IsDigit(block.At(line, letterColumn))) {
                note.Fret = note.Fret * 10 + int(block.At(line, letterColumn) - U'0');
                ++letterColumn;
                extra = 1;
            }
            const char32_t letter = block.At(line, letterColumn);
            if (NoteLetters.find(letter) != std::u32string_view::npos)
                note.Letter = char(letter);
            else if (letter == U't' || letter == U's')
                beat.TapSlapPop = letter == U't' ? 1 : 2;
        }
        return extra;
    }

    std::vector<TAsciiBar>& bars_;
    TAsciiBar current_;
};

// The cell after the given one in its track; at the end of the track a bar is appended, with the
// previous bar's time signature. Nil when the score holds as many bars as it can.
cMesurePiste* NextCell(cPartition& score, cMesurePiste* cell)
{
    cell->UpdateCompleteness();
    if (!cell->NextInTrack) {
        cMesure* bar = score.InsertBarAfter(cell->Bar);
        if (!bar)
            return nullptr;
        score.InitBarHeader(bar);
    }
    return cell->NextInTrack;
}

int GapDuration(int gap, int dashesPerQuarter)
{
    if (gap > dashesPerQuarter)
        return dcHalf;
    return gap == dashesPerQuarter ? dcQuarter : dcEighth;
}

void SetDuration(cAccord& beat, const TAsciiBeat& read, TAsciiDurationMode mode, int dashesPerQuarter)
{
    if (mode != admVariable) {
        beat.Duration = int8_t(dcQuarter + int(mode) - admQuarter);
        beat.Dotted = 0;
        beat.Tuplet = tuNone;
    } else if (read.Gap >= 0) {
        beat.Duration = int8_t(GapDuration(read.Gap, dashesPerQuarter));
        beat.Dotted = 0;
        beat.Tuplet = tuNone;
    }
    // Otherwise the beat keeps what its reset gave it: the duration of the beat before it.
    beat.ComputeTicks();
    beat.PropagateDuration();
}

void PutNote(cAccord& beat, const TAsciiNote& read)
{
    cNote& note = beat.NoteAt(read.String);
    beat.Status = btNotes;
    if (read.Dead) {
        note.Kind = nkDead;
        return;
    }
    note.Kind = nkNormal;
    note.Fret = int8_t(read.Fret);
    if (!read.Letter)
        return;
    cEffets_Note& effects = NoteEffects(note);
    switch (read.Letter) {
    case '~':
        effects.Vibrato = 1;
        break;
    case 'h':
    case 'p':
        effects.HammerOn = 1;
        break;
    case '/':
    case '\\':
        effects.Slide = skShift;
        break;
    default: {
        // 'b' a bend up held, 'r' a bend up and back down: a whole tone on the dialogs' 0..60 grid.
        effects.Bend = std::make_unique<cEffet_Bend>();
        cEffet_Bend& bend = *effects.Bend;
        bend.Value = 100;
        const bool release = read.Letter == 'r';
        bend.Type = release ? cvBendRelease : cvBend;
        cEffet_Forme* point = bend.AppendPoint(nullptr, 0, 0, 0);
        if (release) {
            point = bend.AppendPoint(point, 15, 100, 0);
            point = bend.AppendPoint(point, 30, 100, 0);
            point = bend.AppendPoint(point, 45, 0, 0);
            bend.AppendPoint(point, 60, 0, 0);
        } else {
            point = bend.AppendPoint(point, 30, 100, 0);
            bend.AppendPoint(point, 60, 100, 0);
        }
    }
    }
}

} // namespace

bool ReadAsciiTab(std::string_view text, int stringCount, std::vector<TAsciiBar>& bars, TAsciiTabFault& fault)
{
    TStringList list;
    list.SetText(text);
    const auto line = [&list](int i) { return Utf8Characters(list[i]); };
    fault = TAsciiTabFault();
    TTabParser parser(bars);
    bool anyBlock = false;
    for (int i = 0; i < list.Count();) {
        std::u32string characters = line(i);
        if (!IsTabLine(characters)) {
            ++i;
            continue;
        }
        const int first = i;
        std::vector<std::u32string> block;
        while (IsTabLine(characters)) {
            block.push_back(std::move(characters));
            if (++i == list.Count())
                break;
            characters = line(i);
        }
        if (int(block.size()) != stringCount) {
            fault = {TAsciiTabFault::WrongLineCount, first + 1, int(block.size())};
            bars.clear();
            return false;
        }
        anyBlock = true;
        parser.ReadBlock(TBlock(std::move(block)));
    }
    if (!anyBlock) {
        fault.Kind = TAsciiTabFault::NoTabLine;
        return false;
    }
    parser.Finish();
    return true;
}

bool FillTrackFromAsciiTab(cPartition& score, cPiste& track, const std::vector<TAsciiBar>& bars,
                           TAsciiDurationMode mode, int dashesPerQuarter)
{
    score.InitTrack(&track, true);
    score.SetCursorBar(1);
    score.SetCursorBeat(1);
    score.SetCursorString(1);
    score.EndPendingInput();

    cMesurePiste* cell = track.FirstCell;
    bool complete = true;
    for (std::size_t b = 0; b < bars.size() && complete; ++b) {
        if (b > 0 && !(cell = NextCell(score, cell))) {
            // NextCell has closed the last cell already.
            return false;
        }
        cAccord* beat = nullptr;
        for (const TAsciiBeat& read : bars[b].Beats) {
            if (beat && cell->BeatCount == MaxImportedBeats) {
                cMesurePiste* next = NextCell(score, cell);
                if (!next) {
                    complete = false;
                    break;
                }
                cell = next;
                beat = nullptr;
            }
            beat = beat ? cell->InsertBeatAfter(beat) : cell->FirstBeat;
            cell->ResetBeat(beat, track.StringCount);
            for (const TAsciiNote& note : read.Notes)
                PutNote(*beat, note);
            if (read.TapSlapPop)
                BeatEffects(*beat).TapSlapPop = uint8_t(read.TapSlapPop);
            SetDuration(*beat, read, mode, dashesPerQuarter);
        }
    }
    cell->UpdateCompleteness();
    return complete;
}
