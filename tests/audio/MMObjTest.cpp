#include "audio/MMObj.h"

#include "audio/MMObsrv.h"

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
    EXPECT_EQ(b.heard, std::vector<std::string>{"changing"});
    b.bevel.SetColor(TMMBevel::ciBorder, clRed);
    b.bevel.EndUpdate();
    EXPECT_EQ(b.heard, (std::vector<std::string>{"changing", "change"}));
}

TEST(MMBevel, EachChangeOutsideAnUpdateIsToldAndAnUnchangedValueIsNot)
{
    TListenedBevel b;
    b.bevel.SetBorderWidth(3);
    b.bevel.SetBevelOuterWidth(2);
    b.bevel.SetColor(TMMBevel::ciOuterLight, clRed);
    EXPECT_EQ(b.heard, (std::vector<std::string>{"change", "change", "change"}));
    b.heard.clear();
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
    EXPECT_EQ(bevel.TotalWidth(), 7);
}

TEST(MMDeviceId, TheTwoSpecialNumbersAreStoredByName)
{
    EXPECT_EQ(DeviceIdToString(-1), "MapperId");
    EXPECT_EQ(DeviceIdToString(-2), "InvalidId");
    EXPECT_EQ(DeviceIdToString(5), "5");
    EXPECT_EQ(DeviceIdToString(-3), "-3");

    const struct
    {
        const char* text;
        std::optional<TMMDeviceId> id;
    } cases[] = {{"mapperid", -1}, {"MAPPERID", -1},   {"InvalidID", -2},    {"5", 5},
                 {"-7", -7},       {"", std::nullopt}, {"5x", std::nullopt}, {"Mapper", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(DeviceIdFromString(c.text), c.id) << c.text;
}

// An observer that notes its name in a shared log, and may run something from inside its update.
struct TNotedObserver : TMMObserver
{
    TNotedObserver(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log)
    {
        OnNotify = [this](TObject*, void*) {
            this->log.push_back(this->name);
            if (during)
                during();
        };
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> during;
};

TEST(MMObserver, HandsOnTheDataAndIsSilentWhileLocked)
{
    std::vector<std::string> log;
    TMMObservable observable;
    TNotedObserver a("a", log), b("b", log);
    observable.AddObserver(&a);
    observable.AddObserver(&b);
    int data = 0;
    void* told = nullptr;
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
    EXPECT_TRUE(log.empty());
    second.NotifyObservers(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_EQ(a.Observable(), &second);

    first.RemoveObserver(&a); // attached elsewhere: ignored
    EXPECT_EQ(a.Observable(), &second);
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
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));

    // c removes a, not yet told: the walk passes over the shortened list's end.
    log.clear();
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
    EXPECT_EQ(kept.Observable(), nullptr);

    TMMObservable observable;
    {
        TNotedObserver gone("gone", log);
        observable.AddObserver(&gone);
    }
    observable.NotifyObservers(nullptr);
    EXPECT_TRUE(log.empty());
}

} // namespace
