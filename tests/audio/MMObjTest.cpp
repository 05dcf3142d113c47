/*
 * Checks the groundwork the audio controls stand on: a bevel that gathers its changes and paints
 * its frames, device numbers kept as text, controls and panels that arrange themselves inside the
 * bevel, the design state handed to owned components, and the link between observers and what they
 * observe. Events are noted as strings in a list, so the tests compare their order as well as
 * their number. Painting is checked by reading single pixels back from a small bitmap.
 */
#include "audio/MMObj.h"

#include "audio/MMObsrv.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/FilledBitmap.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A bevel whose two events note themselves in order.
struct TListenedBevel
{
    TListenedBevel()
    {
        bevel.OnChanging = [this](TObject*) { heard.push_back("changing"); };
        bevel.OnChange = [this](TObject*) { heard.push_back("change"); };
    }
    TMMBevel bevel;
    std::vector<std::string> heard;
};

TEST(MMBevel, ChangesInsideNestedUpdatesAreToldOnceAtTheOuterEnds)
{
    TListenedBevel b;
    b.bevel.BeginUpdate();
    b.bevel.BeginUpdate();
    b.bevel.SetBorderWidth(3);
    b.bevel.SetBevelInner(bvRaised);
    b.bevel.EndUpdate();
    // One of the two updates is still open, so "change" must not have been told yet, although two
    // properties already differ.
    EXPECT_EQ(b.heard, std::vector<std::string>{"changing"});
    // Set after the inner end but before the outer one, this still belongs to the same batch and
    // adds no event of its own.
    b.bevel.SetColor(TMMBevel::ciBorder, clRed);
    b.bevel.EndUpdate();
    EXPECT_EQ(b.heard, (std::vector<std::string>{"changing", "change"}));
}

TEST(MMBevel, EachChangeOutsideAnUpdateIsToldAndAnUnchangedValueIsNot)
{
    TListenedBevel b;
    // Outside an update only "change" is told; "changing" belongs to the batches.
    b.bevel.SetBorderWidth(3);
    b.bevel.SetBevelOuterWidth(2);
    b.bevel.SetColor(TMMBevel::ciOuterLight, clRed);
    EXPECT_EQ(b.heard, (std::vector<std::string>{"change", "change", "change"}));
    b.heard.clear();
    // The 3 repeats the width set above. The other three calls name what a new bevel already has,
    // so this part also holds those defaults in place.
    b.bevel.SetBorderWidth(3);
    b.bevel.SetBevelOuter(bvLowered);
    b.bevel.SetBorderStyle(bsNone);
    b.bevel.SetColor(TMMBevel::ciBorderSpace, clBlack);
    EXPECT_TRUE(b.heard.empty());
}

TEST(MMBevel, AssignCopiesEverythingAsOneChange)
{
    TMMBevel source;
    source.SetBevelInner(bvRaised);
    source.SetBorderWidth(4);
    source.SetColor(TMMBevel::ciInnerShadow, clGreen);
    TListenedBevel b;
    b.bevel.Assign(source);
    // Three properties differ from the defaults, yet the copy is told as a single batch.
    EXPECT_EQ(b.heard, (std::vector<std::string>{"changing", "change"}));
    EXPECT_EQ(b.bevel.BevelInner(), bvRaised);
    EXPECT_EQ(b.bevel.BorderWidth(), 4);
    EXPECT_EQ(b.bevel.Color(TMMBevel::ciInnerShadow), clGreen);
}

TEST(MMBevel, TotalWidthCountsOnlyTheFramesThatAreDrawn)
{
    TMMBevel bevel;
    EXPECT_EQ(bevel.TotalWidth(), 1); // the outer lowered bevel alone
    bevel.SetBorderStyle(bsSingle);
    bevel.SetBorderWidth(2);
    bevel.SetBorderSpace(1);
    EXPECT_EQ(bevel.TotalWidth(), 5);
    bevel.SetBevelInnerWidth(3); // the inner bevel is bvNone: its width takes no room
    EXPECT_EQ(bevel.TotalWidth(), 5);
    bevel.SetBevelInner(bvLowered);
    bevel.SetBevelOuter(bvNone);
    // The inner bevel now adds its 3 and the outer one loses its 1: 5 + 3 - 1 = 7.
    EXPECT_EQ(bevel.TotalWidth(), 7);
}

TEST(MMDeviceId, TheTwoSpecialNumbersAreStoredByName)
{
    EXPECT_EQ(DeviceIdToString(-1), "MapperId");
    EXPECT_EQ(DeviceIdToString(-2), "InvalidId");
    EXPECT_EQ(DeviceIdToString(5), "5");
    // Only -1 and -2 have names; another negative number is written as a plain number.
    EXPECT_EQ(DeviceIdToString(-3), "-3");

    // Names are matched whatever their case, and a number must fill the whole text: "5x", the
    // shortened "Mapper" and the empty text give no id, while "-7" is read as a number.
    const struct
    {
        const char* text;
        std::optional<TMMDeviceId> id;
    } cases[] = {{"mapperid", -1}, {"MAPPERID", -1},   {"InvalidID", -2},    {"5", 5},
                 {"-7", -7},       {"", std::nullopt}, {"5x", std::nullopt}, {"Mapper", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(DeviceIdFromString(c.text), c.id) << c.text;
}

// A bevel with colours of its own, painted on a white 10 x 8 picture.
struct TPaintedBevel
{
    TPaintedBevel()
    {
        // The six colours differ from each other and from the white ground, so a pixel tells which
        // layer drew it, and white means that none did.
        bevel.SetColor(TMMBevel::ciOuterLight, clLime);
        bevel.SetColor(TMMBevel::ciOuterShadow, clRed);
        bevel.SetColor(TMMBevel::ciInnerLight, clYellow);
        bevel.SetColor(TMMBevel::ciInnerShadow, clNavy);
        bevel.SetColor(TMMBevel::ciBorder, clBlue);
        bevel.SetColor(TMMBevel::ciBorderSpace, clPurple);
        FillBitmap(picture, 10, 8, clWhite);
    }
    // Hands back the rectangle that is left inside the frames, which the tests compare with the
    // widths set.
    TRect Paint(bool drawBorder) { return bevel.Paint(picture.Canvas(), Rect(0, 0, 10, 8), drawBorder); }
    TColor At(int x, int y) const { return picture.Canvas().Pixels(x, y); }
    TMMBevel bevel;
    TBitmap picture;
};

TEST(MMBevel, ALoweredBevelIsShadowedTopLeftAndLitBottomRight)
{
    TPaintedBevel b;
    // A frame of 1 on every side takes 10 x 8 down to columns 1 to 8 and rows 1 to 6; the right
    // and bottom edges of a rectangle lie just outside it.
    EXPECT_EQ(b.Paint(true), Rect(1, 1, 9, 7));
    EXPECT_EQ(b.At(0, 0), clRed);
    // The last pixel of the top edge before the corner, so the shadow reaches right up to it.
    EXPECT_EQ(b.At(8, 0), clRed);
    EXPECT_EQ(b.At(0, 6), clRed);
    EXPECT_EQ(b.At(9, 0), clLime); // the far corners belong to the lit side
    EXPECT_EQ(b.At(0, 7), clLime);
    EXPECT_EQ(b.At(9, 7), clLime);
    // The bevel paints only its frames; the inside keeps the ground it had.
    EXPECT_EQ(b.At(1, 1), clWhite);
}

TEST(MMBevel, LayersArePaintedFromTheOutsideIn)
{
    TPaintedBevel b;
    b.bevel.SetBevelOuter(bvRaised);
    b.bevel.SetBorderWidth(1);
    b.bevel.SetBevelInner(bvLowered);
    b.bevel.SetBorderSpace(1);
    // Four layers of 1 take 4 from each side. The height of 8 is used up, so top and bottom meet
    // at 4 and the rectangle left over is empty.
    EXPECT_EQ(b.Paint(true), Rect(4, 4, 6, 4));
    EXPECT_EQ(b.At(0, 0), clLime); // raised: lit at the top left
    EXPECT_EQ(b.At(9, 7), clRed);
    EXPECT_EQ(b.At(1, 1), clBlue);
    EXPECT_EQ(b.At(2, 2), clNavy);
    // The inner bevel covers the ring from (2, 2) to (7, 5), so this is its bottom right corner,
    // which is the lit one on a lowered bevel.
    EXPECT_EQ(b.At(7, 5), clYellow);
    EXPECT_EQ(b.At(3, 3), clPurple);

    // Without the border its ring is left as it was, and the rest moves in all the same.
    TPaintedBevel plain;
    plain.bevel.SetBorderWidth(1);
    // The outer bevel and the unpainted border each take 1, so the rest starts at 2.
    EXPECT_EQ(plain.Paint(false), Rect(2, 2, 8, 6));
    EXPECT_EQ(plain.At(1, 1), clWhite);
}

// The defaults are the system's colours, painted as the colours they stand for now.
TEST(MMBevel, SystemColoursArePaintedAsTheColoursTheyStandFor)
{
    TBitmap picture;
    FillBitmap(picture, 10, 8, clWhite);
    TMMBevel bevel;
    bevel.SetBorderWidth(1);
    bevel.SetBorderStyle(bsSingle);
    bevel.Paint(picture.Canvas(), Rect(0, 0, 10, 8), true);
    // The single border line takes the outermost ring, the lowered bevel the next and the border
    // the third; (8, 6) is the bevel's bottom right corner. A system colour is an index, not a
    // colour value, so it has to be converted before it can equal a pixel.
    EXPECT_EQ(picture.Canvas().Pixels(0, 0), ColorToRGB(clWindowFrame));
    EXPECT_EQ(picture.Canvas().Pixels(1, 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(picture.Canvas().Pixels(8, 6), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(picture.Canvas().Pixels(2, 2), ColorToRGB(clBtnFace));
}

// A control whose painting the test runs itself.
class TPaintedControl : public TMMCustomControl
{
public:
    TPaintedControl() : TMMCustomControl(nullptr) {}
    using TMMCustomControl::Paint;
};

TEST(MMCustomControl, PaintsItsBevelAndFillsTheInsideWithItsColour)
{
    TPaintedControl control;
    control.SetBounds(0, 0, 12, 10);
    control.SetColor(clAqua);
    control.Bevel().SetBevelOuterWidth(2);
    EXPECT_EQ(control.InnerRect(), Rect(2, 2, 10, 8));
    control.Paint();
    TBitmap shown;
    control.PaintTo(shown);
    // The inner rectangle runs from 2 up to but not including 10 and 8, so (2, 2) and (9, 7) are
    // its opposite corners, and (1, 1) still lies on the bevel.
    EXPECT_EQ(shown.Canvas().Pixels(2, 2), clAqua);
    EXPECT_EQ(shown.Canvas().Pixels(9, 7), clAqua);
    EXPECT_NE(shown.Canvas().Pixels(1, 1), clAqua);
}

// Its default colour is the system's button face, filled as the colour it stands for.
TEST(MMCustomControl, FillsItsDefaultColourAsTheSystemShowsIt)
{
    TPaintedControl control;
    control.SetBounds(0, 0, 12, 10);
    control.Paint();
    TBitmap shown;
    control.PaintTo(shown);
    EXPECT_EQ(shown.Canvas().Pixels(5, 5), ColorToRGB(clBtnFace));
}

// A control that counts its paints.
class TCountedControl : public TMMCustomControl
{
public:
    using TMMCustomControl::TMMCustomControl;
    int paints = 0;

protected:
    void Paint() override
    {
        ++paints;
        TMMCustomControl::Paint();
    }
};

TEST(MMCustomControl, RepaintsWhenItsBevelChanges)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    auto* control = PlaceControl<TCountedControl>(form, 10, 10, 40, 30);
    form.Show();
    ASSERT_TRUE(PumpMessagesUntil([&] { return control->paints >= 1; }));
    // The paint caused by showing the form has to come and be cleared first, or it could pass for
    // the one the bevel asks for.
    control->paints = 0;
    control->Bevel().SetBevelOuterWidth(3);
    ASSERT_TRUE(PumpMessagesUntil([&] { return control->paints >= 1; }));
}

TEST(MMCustomPanel, LaysItsChildrenOutInsideTheBevel)
{
    TMMCustomPanel panel(nullptr);
    panel.SetBounds(0, 0, 100, 60);
    TPanel child(nullptr);
    child.SetParent(&panel);
    child.SetAlign(alClient);
    // A new bevel has a total width of 1, which is taken from each side of 100 x 60.
    EXPECT_EQ(child.BoundsRect(), Rect(1, 1, 99, 59));
    TMMBevel wide;
    wide.SetBorderWidth(4);
    // Neither the panel nor the child is resized here, so the new place of the child must come
    // from the bevel change itself: 1 + 4 = 5 on each side.
    panel.SetBevel(wide);
    EXPECT_EQ(child.BoundsRect(), Rect(5, 5, 95, 55));
    child.SetParent(nullptr);
}

// An observer that notes its name in a shared log, and may run something from inside its update.
struct TNotedObserver : TMMObserver
{
    TNotedObserver(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log)
    {
        OnNotify = [this](TObject*, void*) {
            // Inside the constructor the parameters hide the members of the same names, and the
            // name parameter has already been moved from, hence the this->.
            this->log.push_back(this->name);
            // Calling an empty std::function throws, so an observer without an action skips it.
            if (during)
                during();
        };
    }
    std::string name;
    // Held by reference: the log has to outlive the observer, so the tests declare it first.
    std::vector<std::string>& log;
    std::function<void()> during;
};

// Notes every change of its design state.
class TNotedDesign : public TMMNonVisualComponent
{
public:
    TNotedDesign(TComponent* AOwner, std::vector<std::string>& heard, std::string name)
        : TMMNonVisualComponent(AOwner), heard(heard), name(std::move(name))
    {
    }

protected:
    void DesigningChanged(bool Value) override
    {
        TMMNonVisualComponent::DesigningChanged(Value);
        heard.push_back(name + (Value ? " designed" : " run"));
    }

private:
    std::vector<std::string>& heard;
    std::string name;
};

// The design state changes only when it differs, and takes along the audio components owned, the
// visual ones too, and those they own in turn.
TEST(MMComponent, TheDesignStateReachesEveryAudioComponentOwned)
{
    std::vector<std::string> heard;
    TNotedDesign top(nullptr, heard, "top");
    // This one notes nothing itself; it stands between the two that do, so the state has to pass
    // through it to reach inner.
    auto* control = new TMMCustomControl(&top);
    auto* inner = new TNotedDesign(control, heard, "inner");
    // A plain component among the owned ones, which the walk has to pass over.
    new TComponent(&top);
    EXPECT_FALSE(top.Designing());

    top.SetDesigning(true);
    EXPECT_TRUE(control->Designing());
    EXPECT_TRUE(inner->Designing());
    // The owned component is heard before its owner, both when turning on and when turning off.
    EXPECT_EQ(heard, (std::vector<std::string>{"inner designed", "top designed"}));
    top.SetDesigning(true);
    EXPECT_EQ(heard.size(), 2u);
    top.SetDesigning(false);
    EXPECT_FALSE(control->Designing());
    EXPECT_EQ(heard, (std::vector<std::string>{"inner designed", "top designed", "inner run", "top run"}));
}

TEST(MMObserver, HandsOnTheDataAndIsSilentWhileLocked)
{
    std::vector<std::string> log;
    TMMObservable observable;
    TNotedObserver a("a", log), b("b", log);
    observable.AddObserver(&a);
    observable.AddObserver(&b);
    int data = 0;
    void* told = nullptr;
    // Replaces the handler that writes to the log, so an entry there could only come from b, which
    // is locked.
    a.OnNotify = [&](TObject*, void* d) { told = d; };
    b.Lock();
    observable.NotifyObservers(&data);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(told, &data);
    b.Unlock();
    EXPECT_FALSE(b.IsLocked());
}

TEST(MMObserver, AttachingElsewhereDetachesFromTheFirst)
{
    std::vector<std::string> log;
    TMMObservable first, second;
    TNotedObserver a("a", log);
    first.AddObserver(&a);
    second.AddObserver(&a);
    first.NotifyObservers(nullptr);
    // An observer has one link at a time: adding it to second took it out of the list of first.
    EXPECT_TRUE(log.empty());
    second.NotifyObservers(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_EQ(a.Observable(), &second);

    first.RemoveObserver(&a); // attached elsewhere: ignored
    EXPECT_EQ(a.Observable(), &second);
    // There is nothing to check afterwards; the call only has to accept null and return.
    first.AddObserver(nullptr);
}

TEST(MMObserver, DetachingDuringTheNotificationSparesTheOthers)
{
    std::vector<std::string> log;
    TMMObservable observable;
    TNotedObserver a("a", log), b("b", log), c("c", log);
    observable.AddObserver(&a);
    observable.AddObserver(&b);
    observable.AddObserver(&c);
    b.during = [&] { observable.RemoveObserver(&b); };
    observable.NotifyObservers(nullptr);
    // Observers are told from the last added to the first, and b taking itself out does not keep a
    // from its turn.
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));

    // c removes a, not yet told: the walk passes over the shortened list's end.
    log.clear();
    // b left in the first round, so the list is now a, c. c is told first and empties it, and the
    // walk must not go on to the place where a was.
    c.during = [&] {
        observable.RemoveObserver(&a);
        observable.RemoveObserver(&c);
    };
    observable.NotifyObservers(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"c"});
}

TEST(MMObserver, EitherSideGoingFirstLeavesNoDanglingLink)
{
    std::vector<std::string> log;
    TNotedObserver kept("kept", log);
    {
        TMMObservable observable;
        observable.AddObserver(&kept);
    }
    // The observable went first and cleared the link, so kept does not point to a destroyed
    // object.
    EXPECT_EQ(kept.Observable(), nullptr);

    TMMObservable observable;
    {
        TNotedObserver gone("gone", log);
        observable.AddObserver(&gone);
    }
    // The observer went first. Had it stayed in the list, this call would reach a destroyed
    // object.
    observable.NotifyObservers(nullptr);
    EXPECT_TRUE(log.empty());
}

} // namespace
