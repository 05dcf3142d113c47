#include "dialogs/DlgEffetBend.h"
#include "dialogs/DlgEffetTremoloBar.h"
#include "score/Variables.h"
#include "tests/midi/EventsFixture.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// The curve editors' Play button on a quarter note at fret 3 of string 2 (pitch 62), the cursor's
// note, at a quarter per millisecond so that the preview is played out at once. The track plays on
// channel 1, its effects on channel 2.
class CurvePreviewTest : public EventsFixture
{
protected:
    void SetUp() override
    {
        EventsFixture::SetUp();
        CurrentScore->Tempo = 60000;
        beat = AddBeat(0);
        note = Play(*beat, 2, 3);
        CurrentScore->ResetCursor();
        CurrentScore->CursorNote = note;
        SetModalResponder([this](TForm&) {
            ++boxes;
            return mrOk;
        });
        // The set-up that comes before every preview: what a preview of the plain note sends
        // before its note-on and note-off.
        Midi->PlayCurve(CurrentScore, nullptr, false);
        setUpCount = SentMessages().size() - 2;
        capture.Clear();
    }
    void TearDown() override
    {
        SetModalResponder({});
        EventsFixture::TearDown();
    }

    // A curve of the type and amplitude on the editor: the points as (position, value, vibrato).
    static void SetCurve(TFEffetCourbe& editor, uint8_t type, const std::vector<std::array<int, 3>>& points)
    {
        editor.ClearPoints();
        editor.CurveType = type;
        for (const auto& [position, value, vibrato] : points) {
            editor.CurveValues[std::size_t(position)] = value;
            editor.CurveVibrato[std::size_t(position)] = vibrato;
        }
    }

    // What the preview sent to the port on the effect channel after the set-up: pitch wheel as {tick,
    // 0xE1, 0, high byte}, the data entry as {tick, 0xB1, 6, value} and the notes. The capture starts
    // afresh for the next one.
    TEvents Sent()
    {
        const std::vector<MidiMessage> all = SentMessages();
        capture.Clear();
        TEvents events;
        for (std::size_t k = setUpCount; k < all.size(); ++k) {
            const MidiMessage& m = all[k];
            if (m.Status == 0xE1 || (m.Status == 0xB1 && m.Data1 == 6) || m.Status == 0x91 ||
                m.Status == 0x81)
                events.push_back({double(m.Tick), m.Status, m.Data1, m.Data2});
        }
        return events;
    }
    static TEvents Wheel(const TEvents& events)
    {
        TEvents wheel;
        for (const TEvent& e : events)
            if (e.Status == 0xE1)
                wheel.push_back(e);
        return wheel;
    }

    cAccord* beat = nullptr;
    cNote* note = nullptr;
    int boxes = 0;
    std::size_t setUpCount = 0;
};

TEST_F(CurvePreviewTest, VibratoSwingsAroundTheCurveAtTheStepOfItsLevel)
{
    struct Case
    {
        std::string Name;
        bool Limit;
        int Value;
        int Level;
        std::vector<int> Wheel; // the first four high bytes, a step apart
    };
    // Without the limit a wheel unit is 600/64 hundredths of a tone, with it 100/64.
    const std::vector<Case> cases{
        // 60, 50, 40, 50: 6.4, 5.33, 4.27, 5.33 units
        {"HalfToneLevel1", false, 50, 1, {70, 69, 68, 69}},
        // 20, 10, 0, 10 stay above the plain pitch: 2.13, 1.07, 0, 1.07 units
        {"PlainPitchLevel2", false, 0, 2, {66, 65, 64, 65}},
        // 100, 90, 80, 90 stay within the tone: 64 (clamped to 127), 57.6, 51.2, 57.6 units
        {"FullToneWithTheLimitLevel3", true, 100, 3, {127, 122, 115, 122}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Midi->LimitBend[1] = c.Limit;
        TFEffetBend editor(nullptr);
        SetCurve(editor, cvBend, {{0, c.Value, c.Level}, {60, c.Value, 0}});
        editor.BT_PlayClick();
        const TEvents sent = Sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), TEvent{0, 0xB1, 6, c.Limit ? 2 : 12}), 1);
        const TEvents wheel = Wheel(sent);
        const int step = 16 * (c.Level + 1);
        ASSERT_GE(wheel.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(wheel[k], (TEvent{double(k) * step, 0xE1, 0, c.Wheel[k]}));
        // One event a step up to the end of the quarter, then the centre at its end.
        EXPECT_EQ(wheel.size(), std::size_t(480 / step + 1 + 1));
        EXPECT_EQ(wheel.back(), (TEvent{480, 0xE1, 0, 64}));
        EXPECT_EQ(boxes, 0);
    }
}

TEST_F(CurvePreviewTest, AfterClearOnlyTheCentreIsSentWithTheNote)
{
    TFEffetBend editor(nullptr);
    editor.BT_clearClick();
    editor.BT_PlayClick();
    EXPECT_EQ(
        Sent(),
        (TEvents{
            {0, 0x91, 62, 95}, {0, 0xB1, 6, 12}, {0, 0xE1, 0, 64}, {480, 0x81, 62, 80}, {480, 0xE1, 0, 64}}));
}

TEST_F(CurvePreviewTest, WithTheLimitABendBeyondOneToneWarnsAndSoundsThePlainNote)
{
    Midi->LimitBend[1] = 1;
    TFEffetBend editor(nullptr);
    SetCurve(editor, cvBend, {{0, 0, 0}, {30, 150, 0}, {60, 150, 0}});
    editor.BT_PlayClick();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Sent(), (TEvents{{0, 0x91, 62, 95}, {480, 0x81, 62, 80}}));
}

TEST_F(CurvePreviewTest, ABendOnADeadNoteSendsOnlyThePitchWheel)
{
    note->Kind = nkDead;
    TFEffetBend editor(nullptr);
    SetCurve(editor, cvPreBend, {{0, 100, 0}, {60, 100, 0}});
    editor.BT_PlayClick();
    // A full tone is 10.67 units of the 12-semitone range; the walk stays there until the centre.
    EXPECT_EQ(Sent(), (TEvents{{0, 0xB1, 6, 12}, {0, 0xE1, 0, 75}, {480, 0xE1, 0, 64}}));
}

TEST_F(CurvePreviewTest, TheTremoloBarWalksTheLongestNoteWhateverTheLastString)
{
    // String 1 rings for a half note, string 2 a quarter; the last string, 6, is empty.
    cAccord* second = AddBeat(0);
    Play(*beat, 1, 0);
    Play(*second, 1, 0, nkTied);
    TFEffetTremoloBar editor(nullptr);
    SetCurve(editor, cvDip, {{0, 0, 0}, {30, -100, 0}, {60, 0, 0}});
    editor.BT_PlayClick();
    const TEvents sent = Sent();
    // Both notes sound on the effect channel: string 1 (64) for the half note.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), TEvent{0, 0x91, 64, 95}), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), TEvent{960, 0x81, 64, 80}), 1);
    const TEvents wheel = Wheel(sent);
    // The dip's bottom, a tone down (-10.67 units), falls half way through the half note.
    EXPECT_NE(std::find(wheel.begin(), wheel.end(), TEvent{480, 0xE1, 0, 53}), wheel.end());
    EXPECT_EQ(wheel.back(), (TEvent{960, 0xE1, 0, 64}));
}

TEST_F(CurvePreviewTest, ANoteOfNoLengthOnlyCentresTheWheel)
{
    // A damaged file's note: the curve, a tone down from its start, has no length to be walked over.
    note->Ticks = 0;
    TFEffetTremoloBar editor(nullptr);
    SetCurve(editor, cvReleaseUp, {{0, -100, 0}, {45, -100, 0}, {60, 0, 0}});
    editor.BT_PlayClick();
    EXPECT_EQ(Wheel(Sent()), (TEvents{{0, 0xE1, 0, 64}, {0, 0xE1, 0, 64}}));
}

} // namespace
