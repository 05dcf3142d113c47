#include "dialogs/uAsciiTabWriter.h"

#include "platform/os/Codec1252.h"
#include "score/uPartition.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr char NoteNames[12][3] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// The columns a beat's notes are followed by, so that longer values take more room: dots add half
// except on a whole note; every value shorter than a sixteenth takes the sixteenth's single column.
int DurationSpacing(const cAccord& beat)
{
    switch (beat.Duration) {
    case dcWhole:
        return 16;
    case dcHalf:
        return beat.Dotted ? 12 : 8;
    case dcQuarter:
        return beat.Dotted ? 6 : 4;
    case dcEighth:
        return beat.Dotted ? 3 : 2;
    default:
        return 1;
    }
}

// The strings that carry the repeat stars: the middle ones of 4, 5 and 6 strings, none otherwise.
std::array<int, 2> StarStrings(int stringCount)
{
    switch (stringCount) {
    case 4:
        return {2, 3};
    case 5:
        return {2, 4};
    case 6:
        return {3, 4};
    default:
        return {0, 0};
    }
}

// A played note's text: its fret, or "x" for a dead note; other kinds show nothing.
std::string NoteText(const cNote* note)
{
    if (!note) {
        return {};
    }
    if (note->Kind == nkNormal) {
        return std::to_string(note->Fret);
    }
    return note->Kind == nkDead ? "x" : "";
}

// The one effect letter a note shows after its fret. Several effects compete for that column: the
// later in this order wins, so the most audible effect (vibrato, then a bend) is the one written.
char EffectLetter(cMesurePiste* cell, cAccord* beat, int string, cNote* note)
{
    char letter = 0;
    if (beat->Effects()) {
        if (beat->Effects()->TapSlapPop == tsTapping) {
            letter = 't';
        } else if (beat->Effects()->TapSlapPop == tsSlap) {
            letter = 's';
        }
    }
    const cEffets_Note* effects = note->Effects.get();
    if (!effects) {
        return letter;
    }
    if (effects->HammerOn) {
        // A pull-off is a hammer-on flag towards a lower note, wherever that next note is.
        TScorePosition here = cPartition::MakePosition(cell, beat, note);
        here.StringNumber = string;
        const TScorePosition next = cPartition::FindNextPlayedNote(here);
        letter = next.Note && next.Note->Fret < note->Fret ? 'p' : 'h';
    }
    if (effects->Slide > skNone) {
        const cNote* following = beat->Next ? beat->Next->Strings[string] : nullptr;
        letter = following && following->Kind != nkNone && following->Fret < note->Fret ? '\\' : '/';
    }
    if (effects->Bend) {
        const uint8_t type = effects->Bend->Type;
        letter = type == cvBendRelease || type == cvPreBendRelease ? 'r' : 'b';
    }
    if (effects->Vibrato) {
        letter = '~';
    }
    return letter;
}

// Lays the track out system by system. Lines are kept as Windows-1252 bytes, one byte a column, and
// turned into UTF-8 as they are handed out. Line 0 of a system or bar is the annotation line (chord
// names, repeat counts), lines 1..string count the strings.
class TAsciiTabWriter
{
public:
    TAsciiTabWriter(const cPartition& score, int trackNumber, int stringCount, int width)
        : score(score), trackNumber(trackNumber), stringCount(std::clamp(stringCount, 1, MaxStrings)),
          width(ClampAsciiColumns(width))
    {
    }

    std::vector<std::string> Render()
    {
        RenderHeader();
        fill = 0;
        NewSystem();
        for (int n = 1; n <= score.BarCount; ++n) {
            const int barWidth = RenderBar(n);
            // A bar wider than a whole system starts one of its own, but an empty system is never
            // written for it.
            if (fill > 0 && fill + barWidth > width) {
                FlushSystem();
                NewSystem();
                fill = 0;
            }
            AppendBar(barWidth);
            fill += barWidth;
        }
        FlushSystem();
        return std::move(output);
    }

private:
    using TLines = std::array<std::string, MaxStrings + 1>;

    void Add(const std::string& ansi) { output.push_back(AnsiToUtf8(ansi)); }
    void AddEmpty(int count) { output.insert(output.end(), count, std::string()); }

    // Writes a header text from column first on; what falls outside 1..width is dropped.
    void PlaceInHeader(std::string& line, int first, const std::string& text) const
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int column = first + static_cast<int>(i);
            if (column >= 1 && column <= width) {
                line[column - 1] = text[i];
            }
        }
    }
    // Writes into a bar from column first on. A bar is never cut: its lines grow past the width
    // when its notes need it, the annotation line with blanks and the strings with dashes.
    static void Place(TLines& lines, int s, int first, const std::string& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            Put(lines, s, first + static_cast<int>(i), text[i]);
        }
    }
    static void Put(TLines& lines, int s, int column, char c)
    {
        std::string& line = lines[s];
        if (column > static_cast<int>(line.size())) {
            line.resize(static_cast<std::size_t>(column), s == 0 ? ' ' : '-');
        }
        line[column - 1] = c;
    }
    // The character at a column of a line; blank outside it.
    static char At(const std::string& line, int column)
    {
        return column >= 1 && column <= static_cast<int>(line.size()) ? line[column - 1] : ' ';
    }
    void PutColumn(TLines& lines, int column, char c) const
    {
        for (int s = 1; s <= stringCount; ++s) {
            Put(lines, s, column, c);
        }
    }

    void RenderHeader()
    {
        const cInformations& info = *score.Informations;
        const std::string title = Utf8ToAnsi(info.Title);
        if (!title.empty()) {
            std::string line(width, ' ');
            const int size = static_cast<int>(title.size());
            // Centred one column to the left, ties to the even column.
            PlaceInHeader(line, static_cast<int>(std::nearbyint((width - size) / 2.0 - 1)) + 1, title);
            Add(line);
            AddEmpty(2);
        }
        const std::string author = Utf8ToAnsi(info.Author);
        if (!author.empty()) {
            std::string line(width, ' ');
            PlaceInHeader(line, width - static_cast<int>(author.size()) + 1, author);
            Add(line);
        }
        const cPiste& track = *score.Tracks[trackNumber];
        std::string name = Utf8ToAnsi(track.Name);
        if (track.Capo > 0) {
            name += " (Capo " + std::to_string(track.Capo) + ")";
        }
        if (!name.empty()) {
            Add(name);
        }
        const std::string instructions = Utf8ToAnsi(info.Instructions);
        if (!instructions.empty()) {
            Add(instructions);
        }
        if (!author.empty() || !instructions.empty()) {
            AddEmpty(3);
        }
    }

    void Reset(TLines& lines) const
    {
        lines[0].assign(width, ' ');
        for (int s = 1; s <= stringCount; ++s) {
            lines[s].assign(width, '-');
        }
    }
    void NewSystem() { Reset(system); }
    void NewBarBuffer() { Reset(bar); }

    void FlushSystem()
    {
        for (int s = 0; s <= stringCount; ++s) {
            Add(system[s].substr(0, static_cast<std::size_t>(fill)));
        }
        AddEmpty(2);
    }

    // The whole bar goes into the system, which grows past the width when the bar alone is wider.
    void AppendBar(int barWidth)
    {
        for (int s = 0; s <= stringCount; ++s) {
            for (int k = 1; k <= barWidth; ++k) {
                Put(system, s, fill + k, At(bar[s], k));
            }
        }
    }

    void PutStars(int column)
    {
        const auto [upper, lower] = StarStrings(stringCount);
        if (upper == 0) {
            return;
        }
        Put(bar, upper, column, '*');
        Put(bar, lower, column, '*');
    }

    // The open strings' names; all two columns wide when one of them has a sharp.
    void PutStringNames(int& c)
    {
        const cPiste& track = *score.Tracks[trackNumber];
        const auto name = [&](int s) { return std::string(NoteNames[(track.Tuning[s] % 12 + 12) % 12]); };
        std::size_t nameWidth = 1;
        for (int s = 1; s <= stringCount; ++s) {
            nameWidth = std::max(nameWidth, name(s).size());
        }
        for (int s = 1; s <= stringCount; ++s) {
            std::string padded = name(s);
            padded.resize(nameWidth, ' ');
            Place(bar, s, c, padded);
        }
        c += static_cast<int>(nameWidth);
    }

    // The double bar line that opens the score or a repeat; it shares the bar lines that the system
    // already ends with, so a repeat opening right after a bar line does not draw three.
    void PutOpeningBarLine(int& c, bool repeatStart)
    {
        int count = 2;
        if (At(system[1], fill) == '|') {
            count = At(system[1], fill - 1) == '|' ? 0 : 1;
        }
        for (int k = 0; k < count; ++k) {
            PutColumn(bar, c++, '|');
        }
        if (repeatStart && StarStrings(stringCount)[0] != 0) {
            PutStars(c++);
        }
    }

    void PutBeat(cMesurePiste* cell, cAccord* beat, int& c)
    {
        // A chord name keeps its beat wide enough for the name and a blank, so that the next name or
        // a repeat count does not write over it.
        int nameColumns = 0;
        if (beat->Diagram()) {
            const std::string name = Utf8ToAnsi(beat->Diagram()->Chord.Name);
            Place(bar, 0, c, name);
            nameColumns = name.empty() ? 0 : static_cast<int>(name.size()) + 1;
        }
        int longest = 0;
        if (beat->Status == btNotes) {
            for (int s = 1; s <= stringCount; ++s) {
                cNote* note = beat->Strings[s];
                const std::string text = NoteText(note);
                if (text.empty()) {
                    continue;
                }
                Place(bar, s, c, text);
                const int size = static_cast<int>(text.size());
                longest = std::max(longest, size);
                if (const char letter = EffectLetter(cell, beat, s, note)) {
                    Put(bar, s, c + size, letter);
                }
            }
        }
        c += std::max(nameColumns, BeatColumns(longest, DurationSpacing(*beat)));
    }

    // The reader takes a beat's duration from the columns between its first one and the next beat,
    // whatever the width of its fret: so the spacing counts from the beat's first column, and only
    // a fret too wide for it (two digits in a short beat) pushes the next beat on, keeping one column
    // after the fret for its effect letter or a dash. A beat without notes shows nothing and takes
    // only its spacing.
    static int BeatColumns(int longestText, int spacing)
    {
        return longestText == 0 ? spacing : std::max(1 + spacing, longestText + 1);
    }

    // The repeat close: the count ("3x") above the stars when it is more than one, then the stars and
    // a bar line of their own before the bar's closing one.
    void PutRepeatClose(int count, int& c)
    {
        if (count > 1) {
            const std::string digits = std::to_string(count);
            Place(bar, 0, c + 2 - static_cast<int>(digits.size()), digits);
            Put(bar, 0, c + 2, 'x');
        }
        PutStars(c);
        c += 1;
        PutColumn(bar, c++, '|');
    }

    int RenderBar(int n)
    {
        NewBarBuffer();
        const cMesure& header = *score.Bars[n];
        int c = 1;
        if (n == 1) {
            PutStringNames(c);
        }
        if (n == 1 || header.RepeatStart) {
            PutOpeningBarLine(c, header.RepeatStart != 0);
        }
        c += 2;
        cMesurePiste* cell = score.CellAt(n, trackNumber);
        for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            PutBeat(cell, beat, c);
        }
        if (header.RepeatEnd > 0) {
            PutRepeatClose(header.RepeatEnd, c);
        }
        PutColumn(bar, c++, '|');
        if (n == score.BarCount && header.RepeatEnd <= 0) {
            PutColumn(bar, c++, '|');
        }
        return c - 1;
    }

    const cPartition& score;
    const int trackNumber;
    const int stringCount;
    const int width;
    TLines system;
    TLines bar;
    int fill = 0;
    std::vector<std::string> output;
};

} // namespace

int ClampAsciiColumns(int columns)
{
    return std::clamp(columns, MinAsciiColumns, MaxAsciiColumns);
}

std::vector<std::string> RenderAsciiTablature(const cPartition& score, int trackNumber, int stringCount,
                                              int width)
{
    return TAsciiTabWriter(score, trackNumber, stringCount, width).Render();
}
