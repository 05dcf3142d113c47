#include "audio/MMHook.h"

#include "audio/MMDesign.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr UINT WM_PROBE = WM_USER + 7;

// Notes its name for every message it sees, then passes it on.
class TNotingHook : public TMMWndProcComponent
{
public:
    TNotingHook(TForm* form, std::string name, std::vector<std::string>& heard)
        : TMMWndProcComponent(form), name(std::move(name)), heard(heard)
    {
    }
    LRESULT PassOn() { return DefaultProc(WM_PROBE, 0, 0); }

protected:
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_PROBE)
            heard.push_back(name);
        TMMWndProcComponent::WndProc(Message);
    }

private:
    std::string name;
    std::vector<std::string>& heard;
};

// A form that answers the probe with 42 and notes it.
struct THookedForm
{
    THookedForm()
    {
        form.SetMessageHandler(WM_PROBE, [this](TMessage& Message) {
            heard.push_back("form");
            Message.Result = 42;
        });
    }
    std::vector<std::string> Probe()
    {
        heard.clear();
        EXPECT_EQ(form.Perform(WM_PROBE), 42);
        return heard;
    }

    TForm form{nullptr};
    std::vector<std::string> heard;
};

using TNames = std::vector<std::string>;

TEST(MMWndProcComponent, HooksUnhookedInEitherOrderLeaveTheChainWhole)
{
    struct TCase
    {
        bool firstA;
        TNames afterFirst;
    };
    const TCase cases[] = {{true, {"B", "form"}}, {false, {"A", "form"}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.firstA);
        THookedForm f;
        auto* a = new TNotingHook(&f.form, "A", f.heard);
        auto* b = new TNotingHook(&f.form, "B", f.heard);
        a->Hook();
        b->Hook();
        EXPECT_EQ(f.Probe(), (TNames{"B", "A", "form"}));
        (c.firstA ? a : b)->Unhook();
        EXPECT_EQ(f.Probe(), c.afterFirst);
        (c.firstA ? b : a)->Unhook();
        EXPECT_EQ(f.Probe(), TNames{"form"});
        // Unhooked, a hook passes nothing on.
        EXPECT_EQ(a->PassOn(), 0);
        EXPECT_EQ(b->PassOn(), 0);
        EXPECT_EQ(f.heard, TNames{"form"});
    }
}

TEST(MMWndProcComponent, FreedHooksLeaveTheOthersInPlace)
{
    THookedForm f;
    auto* a = new TNotingHook(&f.form, "A", f.heard);
    auto* b = new TNotingHook(&f.form, "B", f.heard);
    a->Hook();
    b->Hook();
    delete a;
    EXPECT_EQ(f.Probe(), (TNames{"B", "form"}));
    EXPECT_TRUE(b->Hooked());

    // A form freed with its hooks in place takes them along.
    std::vector<std::string> heard;
    auto* form = new TForm(nullptr);
    (new TNotingHook(form, "C", heard))->Hook();
    (new TNotingHook(form, "D", heard))->Hook();
    delete form;
}

TEST(MMWndProcComponent, OnlyAFormCanOwnIt)
{
    TComponent owner(nullptr);
    try {
        TMMWndProcComponent hook(&owner);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Owner must be a Form");
    }
    EXPECT_THROW(TMMWndProcComponent(nullptr), std::runtime_error);
}

TEST(MMDesigner, OnlyAPositiveRuntimeHeightSetsTheFormsClientHeight)
{
    for (const auto& [runtimeHeight, clientHeight] :
         {std::pair{-1, 200}, std::pair{0, 200}, std::pair{120, 120}}) {
        SCOPED_TRACE(runtimeHeight);
        TForm form(nullptr);
        form.SetBounds(0, 0, 300, 200);
        auto* designer = new TMMDesigner(&form);
        designer->BeginLoading();
        designer->SetRuntimeHeight(runtimeHeight);
        designer->Loaded();
        EXPECT_FALSE(designer->Loading());
        EXPECT_EQ(form.ClientHeight(), clientHeight);
        EXPECT_EQ(form.Width(), 300);
        EXPECT_FALSE(designer->Hooked());
    }
}

TEST(MMDesigner, UpdateIsARequestThatReadsFalse)
{
    TForm form(nullptr);
    TMMDesigner designer(&form);
    EXPECT_TRUE(designer.Active());
    EXPECT_EQ(designer.RuntimeHeight(), -1);
    designer.SetUpdate(true);
    EXPECT_FALSE(designer.Update());
    EXPECT_TRUE(designer.Active());
    EXPECT_FALSE(designer.Hooked());
}

// In the design state the designer hooks its form and draws at once, then again on every tick of
// its one-second timer while AutoUpdate is set and on every change of how it draws while Active is
// set; out of it the timer and the hook are gone and nothing is drawn.
TEST(MMDesigner, DrawsOnlyInTheDesignState)
{
    TForm form(nullptr);
    // Room for the designer's icon: a designer draws only while its icon shows.
    form.SetBounds(0, 0, 100, 100);
    TMMDesigner designer(&form);
    designer.SetColor(clBlue);
    designer.SetUpdate(true);
    EXPECT_EQ(designer.Drawings(), 0);
    EXPECT_EQ(designer.DesignTimer(), nullptr);

    designer.SetDesigning(true);
    EXPECT_TRUE(designer.Hooked());
    ASSERT_NE(designer.DesignTimer(), nullptr);
    TTimer& timer = *designer.DesignTimer();
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_TRUE(timer.Enabled());
    const struct
    {
        const char* step;
        std::function<void()> act;
        int drawings;
    } steps[] = {
        {"entering the state", [] {}, 1},
        {"a tick", [&] { timer.OnTimer(&timer); }, 2},
        {"a tick without AutoUpdate",
         [&] {
             designer.SetAutoUpdate(false);
             timer.OnTimer(&timer);
         },
         2},
        {"a new line width", [&] { designer.SetLineWidth(3); }, 3},
        {"the same line width", [&] { designer.SetLineWidth(3); }, 3},
        {"a new margin", [&] { designer.SetMargin(8); }, 4},
        {"inactive", [&] { designer.SetActive(false); }, 4},
        {"a new colour while inactive", [&] { designer.SetColor(clGreen); }, 4},
        {"an update", [&] { designer.SetUpdate(true); }, 5},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(designer.Drawings(), s.drawings);
    }
    EXPECT_TRUE(designer.Active());

    designer.SetDesigning(false);
    EXPECT_EQ(designer.DesignTimer(), nullptr);
    EXPECT_FALSE(designer.Hooked());
    designer.SetMargin(2);
    EXPECT_EQ(designer.Drawings(), 5);

    // A designer freed in the design state lets go of its form.
    auto* designed = new TMMDesigner(&form);
    designed->SetDesigning(true);
    EXPECT_TRUE(designed->Hooked());
    delete designed;
}

} // namespace
