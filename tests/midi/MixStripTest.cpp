/*
 * Tests one strip of the mixer, the row of labels, toggles and gauges belonging to a track. Values
 * go in through SetValues or simulated mouse events on the strip, and come out through Values, the
 * captions of the column controls and the OnActionIntercepted callback. The fixture collects the
 * callback's reports in a list, so a test can compare their order and number as well as their
 * content. Layout is checked by the left edges of the columns and of the separator lines between
 * them.
 */
#include "midi/FS_Jauge.h"
#include "midi/FS_Mix1Piste.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StringList.h"
#include "tests/support/PlaceControl.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One report from the strip: the column, the kind of action and a value. The value is the new
// setting for maNouvelleValeur and 0 for the clicks and selections tested here. The defaulted
// comparison lets whole lists be compared.
struct TStripAction
{
    TMixList Qui;
    TMixActionQuoi Quoi;
    int32_t Valeur;
    bool operator==(const TStripAction&) const = default;
};

// A strip on a form, with every column shown and every gauge a slider, recording what it reports.
class MixStripTest : public testing::Test
{
protected:
    MixStripTest()
    {
        form.SetBounds(0, 0, 900, 100);
        strip = PlaceControl<TFS_Mix1Piste>(form, 0, 0, 900, 20);
        // The view column is added to whatever the strip already shows, so the layout figures
        // below count it.
        strip->SetVisibleMix(strip->VisibleMix() | MixBit(mView));
        strip->OnActionIntercepted = [this](TObject*, TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur) {
            actions.push_back({Qui, Quoi, Valeur});
        };
    }
    ~MixStripTest() override
    {
        // These texts are shared by the whole program rather than held by a strip, so they are
        // emptied for the sake of the tests that run next.
        MixTextPrefix.clear();
        MixTextSecondChannel.clear();
        MixTextDrums.clear();
    }

    void Set(TMixList column, int value)
    {
        // A fresh set of values with one number filled in. The column passed along tells the strip
        // which of them is meant.
        TFS_MixTable_Values_UnePiste values;
        *values.Number(column) = value;
        strip->SetValues(values, column);
    }
    const std::string& Text(TMixList column) { return strip->ColumnControl(column)->Caption(); }

    // The left edges of the separators shown.
    std::vector<int> SeparatorLefts()
    {
        std::vector<int> lefts;
        for (int i = 0; i < strip->ControlCount(); ++i)
            if (auto* bevel = dynamic_cast<TBevel*>(strip->Controls(i)); bevel && bevel->Visible())
                lefts.push_back(bevel->Left());
        // The strip's control order need not run from left to right, so the edges are sorted
        // before they are compared.
        std::sort(lefts.begin(), lefts.end());
        return lefts;
    }

    // Null when no button is being held on the instrument, as the strip owns this timer just for
    // the length of a hold.
    TTimer* RepeatTimer()
    {
        for (int i = 0; i < strip->ComponentCount(); ++i)
            if (auto* timer = dynamic_cast<TTimer*>(strip->Components(i)))
                return timer;
        return nullptr;
    }

    TForm form{nullptr};
    TFS_Mix1Piste* strip = nullptr;
    std::vector<TStripAction> actions;
};

// Values outside a column's range are moved to its nearest end: ports run from 1 to 4, channels
// from 1 to 16 and instruments from 0 to 127, while volume stops at 48 and pan at 0.
TEST_F(MixStripTest, PortChannelsAndInstrumentStayInTheirRanges)
{
    strip->SetExtendedViewJauges(0); // the instrument as its bare number
    struct Case
    {
        TMixList Column;
        int Given, Kept;
    };
    const Case cases[] = {
        {mPort, 0, 1},        {mPort, 9, 4},       {mChannel, 17, 16},
        {mChannel, 0, 1},     {mChannelE, 17, 16}, {mInstrument, 200, 127},
        {mInstrument, -3, 0}, {mVolume, 60, 48},   {mPan, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Column) + " " + std::to_string(c.Given));
        Set(c.Column, c.Given);
        TFS_MixTable_Values_UnePiste shown = strip->Values();
        EXPECT_EQ(*shown.Number(c.Column), c.Kept);
        // Columns ahead of mVolume show their number as text; volume and pan are gauges and are
        // checked by value alone.
        if (c.Column < mVolume) {
            EXPECT_EQ(Text(c.Column), std::to_string(c.Kept));
        }
    }
}

// The text depends on the port's list of names. Instrument 30 is found in the list of 128, lies
// past the end of the list of 20, and has no list at all on port 3. A drum track uses the drum
// text even on port 1, which does have a name for 30, and the narrow view shows the bare number
// whatever the port offers.
TEST_F(MixStripTest, TheInstrumentTextTakesThePortsNamesOrTheSharedTexts)
{
    MixTextPrefix = "(no name)";
    MixTextSecondChannel = "(2nd channel)";
    MixTextDrums = "Kit";
    TStringList full, short20;
    for (int n = 0; n < 128; ++n)
        full.Add("name " + std::to_string(n));
    for (int n = 0; n < 20; ++n)
        short20.Add("short " + std::to_string(n));
    strip->SetPatchList(1, &full);
    strip->SetPatchList(2, &short20);
    Set(mInstrument, 30);

    struct Case
    {
        const char* Name;
        int Port;
        bool Drum, Wide;
        const char* Text;
    };
    const Case cases[] = {
        {"128 names", 1, false, true, " name 30"},
        {"20 names", 2, false, true, " 30 - (no name)"},
        {"no list", 3, false, true, " 30 - (2nd channel)"},
        {"drum track", 1, true, true, " 30 - Kit 30"},
        {"narrow", 1, false, false, "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFS_MixTable_Values_UnePiste values = strip->Values();
        values.Port = c.Port;
        values.Drum = c.Drum;
        // Port and Drum change together, so the row as a whole is passed instead of a single
        // column.
        strip->SetValues(values, mMixLine);
        strip->SetExtendedViewJauges(c.Wide ? JaugeBit(jInstrument) : 0);
        EXPECT_EQ(Text(mInstrument), c.Text);
        EXPECT_EQ(strip->ColumnControl(mInstrument)->Width(), c.Wide ? 140 : 27);
    }
}

// A column takes its width plus 2 for its line, so the port frees 21 + 2 = 23 and a slider 67 + 2
// = 69. Hiding the port, both channels and tremolo gives 756 - 3 * 23 - 69 = 618. The three
// toggles share one line at 77, which stays as long as one of them is shown: with the view toggle
// alone it moves to 50.
TEST_F(MixStripTest, HiddenColumnsTakeTheirSeparatorsWithThem)
{
    // Every column shown: number 1..30, toggles at 35, 50 and 62, then the name from 79 (50 wide), the
    // port, the channels (21 each), the instrument (140) and six sliders (67), each with its line.
    const std::vector<int> allLines = {30, 77, 129, 152, 175, 198, 340, 409, 478, 547, 616, 685, 754};
    struct Case
    {
        const char* Name;
        TVisibleMix Hidden;
        int NameLeft;
        std::vector<int> Lines;
        int ContentWidth;
    };
    const Case cases[] = {
        {"all shown", 0, 79, allLines, 756},
        {"no view, solo or mute",
         MixBit(mView) | MixBit(mSoloMute),
         32,
         {30, 82, 105, 128, 151, 293, 362, 431, 500, 569, 638, 707},
         709},
        {"view only",
         MixBit(mSoloMute),
         52,
         {30, 50, 102, 125, 148, 171, 313, 382, 451, 520, 589, 658, 727},
         729},
        {"no port, channels or tremolo",
         MixBit(mPort) | MixBit(mChannel) | MixBit(mChannelE) | MixBit(mTremolo),
         79,
         {30, 77, 129, 271, 340, 409, 478, 547, 616},
         618},
    };
    // Taken once before the loop, so that each case hides columns from the full set and not from
    // what the case before it left.
    const TVisibleMix all = strip->VisibleMix();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        strip->SetVisibleMix(all & ~c.Hidden);
        EXPECT_EQ(strip->ColumnControl(mNomPiste)->Left(), c.NameLeft);
        EXPECT_EQ(SeparatorLefts(), c.Lines);
        EXPECT_EQ(strip->ContentWidth(), c.ContentWidth);
        // Solo and mute share one visibility bit, so they come and go together.
        EXPECT_EQ(strip->ColumnControl(mSolo)->Visible(), (c.Hidden & MixBit(mSoloMute)) == 0);
        EXPECT_EQ(strip->ColumnControl(mMute)->Visible(), (c.Hidden & MixBit(mSoloMute)) == 0);
    }
}

TEST_F(MixStripTest, ARightButtonHoldStepsTheInstrumentAtOnceThenFaster)
{
    Set(mInstrument, 40);
    // Drops anything recorded while the starting value was set, so the list holds the hold's own
    // reports.
    actions.clear();
    const int x = strip->ColumnControl(mInstrument)->Left() + 10;
    // The label starts at y 1: strip y 13 is the label's lower half.
    SimulateMouse(*strip, maDown, mbRight, 0, Point(x, 13));
    TTimer* timer = RepeatTimer();
    ASSERT_NE(timer, nullptr);
    std::vector<int> waits{timer->Interval()};
    // The waits shrink as they do for the gauge's number box, but here a step is 1: the press
    // gives 39 and the six ticks 38 down to 33.
    for (int tick = 0; tick < 6; ++tick) {
        timer->OnTimer(timer);
        waits.push_back(timer->Interval());
    }
    EXPECT_EQ(waits, (std::vector<int>{200, 170, 140, 110, 80, 50, 50}));
    // Into the upper half: the steps go up.
    SimulateMouse(*strip, maMove, mbRight, ssRight, Point(x, 4));
    timer->OnTimer(timer);
    SimulateMouse(*strip, maUp, mbRight, ssRight, Point(x, 4));
    EXPECT_EQ(RepeatTimer(), nullptr);

    const std::vector<TStripAction> expected = {
        {mInstrument, maNouvelleValeur, 39}, {mInstrument, maNouvelleValeur, 38},
        {mInstrument, maNouvelleValeur, 37}, {mInstrument, maNouvelleValeur, 36},
        {mInstrument, maNouvelleValeur, 35}, {mInstrument, maNouvelleValeur, 34},
        {mInstrument, maNouvelleValeur, 33}, {mInstrument, maNouvelleValeur, 34},
    };
    EXPECT_EQ(actions, expected);
    EXPECT_EQ(strip->Values().Instrument, 34);
}

TEST_F(MixStripTest, ClicksOnTheLabelsAndRightOfTheColumnsReportTheirColumn)
{
    // Press and release 5 pixels inside the column, sent to the strip rather than to the label.
    // Each such pair is expected to give one report.
    const auto click = [this](TMixList column, TMouseButton button) {
        const TControl& control = *strip->ColumnControl(column);
        SimulateMouse(*strip, maDown, button, 0, Point(control.Left() + 5, 10));
        SimulateMouse(*strip, maUp, button, 0, Point(control.Left() + 5, 10));
    };
    click(mNumPiste, mbLeft);
    click(mNomPiste, mbLeft);
    click(mChannel, mbRight);
    click(mPort, mbLeft);
    click(mInstrument, mbLeft);
    const TPoint onName = Point(strip->ColumnControl(mNomPiste)->Left() + 5, 10);
    SimulateMouse(*strip, maDblClick, mbLeft, 0, onName);
    SimulateMouse(*strip, maUp, mbLeft, 0, onName);
    // Right of the last column the row stands for its track.
    SimulateMouse(*strip, maDown, mbLeft, 0, Point(strip->ContentWidth() + 10, 10));
    // What a left click means depends on the column: the number and the name select the track, the
    // port and the instrument report a plain click. The double click gives two reports, maDblClic
    // first and then the selection. A press past the last column selects too, but under mMixLine.
    const std::vector<TStripAction> expected = {
        {mNumPiste, maSelectionPiste, 0}, {mNomPiste, maSelectionPiste, 0}, {mChannel, maClicDroit, 0},
        {mPort, maClicGauche, 0},         {mInstrument, maClicGauche, 0},   {mNomPiste, maDblClic, 0},
        {mNomPiste, maSelectionPiste, 0}, {mMixLine, maSelectionPiste, 0},
    };
    EXPECT_EQ(actions, expected);
}

TEST_F(MixStripTest, TogglesAndGaugesReportTheirNewValue)
{
    // The press alone turns the toggle over; no release is sent.
    SimulateMouse(*strip, maDown, mbLeft, 0, Point(strip->ColumnControl(mSolo)->Left() + 5, 8));
    // The pan column's control is a gauge, and setting its position stands in for dragging it. The
    // strip has to pass that change on as its own report and keep it in its values.
    static_cast<TFS_Jauge*>(strip->ColumnControl(mPan))->SetPosition(30);
    const std::vector<TStripAction> expected = {{mSolo, maNouvelleValeur, 1}, {mPan, maNouvelleValeur, 30}};
    EXPECT_EQ(actions, expected);
    EXPECT_EQ(strip->Values().Solo, 1);
    EXPECT_EQ(strip->Values().Pan, 30);
}

} // namespace
