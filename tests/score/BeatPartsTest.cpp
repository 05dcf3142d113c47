// A beat keeps the parts few beats have (diagram, text, effects, mix change, lyrics and the painters'
// values) in one block, and a note slot per string. Each part must read back alone what was set in it,
// and each string its own note.
#include "score/uAccord.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct PartCase
{
    const char* Name;
    std::function<void(cAccord&)> Set;
    std::function<void(cAccord&)> Clear;
    std::function<const void*(const cAccord&)> Read;
    std::function<const void*(cAccord&)> ReadForWriting;
};

// The part is named by a lambda that reads it from a beat, const or not.
template <class T> PartCase Part(const char* name, auto part)
{
    return {name, [part](cAccord& b) { part(b) = std::make_unique<T>(); },
            [part](cAccord& b) { part(b).reset(); },
            [part](const cAccord& b) -> const void* { return part(b).get(); },
            [part](cAccord& b) -> const void* { return part(b).get(); }};
}

std::vector<PartCase> EveryPart()
{
    return {Part<cDiagramme>("Diagram", [](auto& b) { return b.Diagram(); }),
            Part<cTexte>("Text", [](auto& b) { return b.Text(); }),
            Part<cEffets_Accord>("Effects", [](auto& b) { return b.Effects(); }),
            Part<cTableMixEvent>("MixEvent", [](auto& b) { return b.MixEvent(); }),
            Part<cAccord::TLyricLines>("Lyrics", [](auto& b) { return b.Lyrics(); }),
            Part<TNotationEntries>("Notation", [](auto& b) { return b.Notation(); }),
            Part<TPrintValues>("Print", [](auto& b) { return b.Print(); }),
            Part<TPlacementArea>("Placement", [](auto& b) { return b.Placement(); })};
}

// Both ways of reading a part, through a beat that may be written and through a const one, see it.
void ExpectHeld(cAccord& beat, const std::vector<PartCase>& parts, const std::function<bool(int)>& held,
                const char* when)
{
    for (std::size_t j = 0; j < parts.size(); ++j) {
        const bool expected = held(int(j));
        EXPECT_EQ(parts[j].Read(std::as_const(beat)) != nullptr, expected) << when << ": " << parts[j].Name;
        EXPECT_EQ(parts[j].ReadForWriting(beat), parts[j].Read(std::as_const(beat)))
            << when << ": " << parts[j].Name;
    }
}

TEST(BeatParts, EachPartIsSetAndClearedAlone)
{
    const std::vector<PartCase> parts = EveryPart();
    for (std::size_t k = 0; k < parts.size(); ++k) {
        SCOPED_TRACE(parts[k].Name);
        const int set = int(k);
        {
            cAccord beat;
            ExpectHeld(
                beat, parts, [](int) { return false; }, "none set");
            parts[k].Clear(beat); // clearing a part of a beat that has none is allowed
            parts[k].Set(beat);
            ExpectHeld(
                beat, parts, [set](int j) { return j == set; }, "only it set");
            parts[k].Clear(beat);
            ExpectHeld(
                beat, parts, [](int) { return false; }, "it cleared");
        }
        cAccord beat;
        for (const PartCase& part : parts) {
            part.Set(beat);
        }
        parts[k].Clear(beat);
        ExpectHeld(
            beat, parts, [set](int j) { return j != set; }, "all set, then it cleared");
    }
}

// Notes are made on strings 7, 1 and 4 in that order: each string's slot holds its own note, the list
// keeps string order, and fewer slots drop the notes past them.
TEST(BeatParts, EachStringHoldsItsOwnNote)
{
    cAccord beat;
    beat.FitNoteSlots(MaxStrings);
    cNote* seventh = &beat.NoteAt(7);
    cNote* first = &beat.NoteAt(1);
    cNote* fourth = &beat.NoteAt(4);
    const cNote* const expected[] = {nullptr, first, nullptr, nullptr, fourth, nullptr, nullptr, seventh};
    for (int s = 1; s <= MaxStrings; ++s) {
        EXPECT_EQ(beat.Strings[s], expected[s]) << "string " << s;
    }
    ASSERT_EQ(beat.FirstNote, first);
    ASSERT_EQ(first->Next, fourth);
    ASSERT_EQ(fourth->Next, seventh);
    EXPECT_EQ(seventh->Next, nullptr);
    EXPECT_EQ(seventh->String, 7);

    beat.FitNoteSlots(3);
    for (int s = 1; s <= MaxStrings; ++s) {
        EXPECT_EQ(beat.Strings[s], s == 1 ? first : nullptr) << "string " << s;
    }
    EXPECT_EQ(beat.FirstNote, first);
    EXPECT_EQ(first->Next, nullptr);
}

} // namespace
