#include "widgets/RzLabel.h"

#include "platform/os/Process.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The desktop replaced by a record of the addresses handed to it and an answer the test chooses.
class URLLabelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetUrlOpenerHook([this](const std::string& url) {
            Opened.push_back(url);
            return DesktopTakes;
        });
    }
    void TearDown() override { SetUrlOpenerHook(nullptr); }

    std::vector<std::string> Opened;
    bool DesktopTakes = true;
};

TEST_F(URLLabelTest, LooksLikeAnUnvisitedLink)
{
    TRzURLLabel label(nullptr);
    EXPECT_FALSE(label.Visited());
    EXPECT_EQ(label.Font().Color(), clHighlight);
    EXPECT_TRUE(label.Font().Style() & fsUnderline);
    EXPECT_EQ(label.Cursor(), crHandPoint);
}

TEST_F(URLLabelTest, AClickOpensTheAddressOrElseTheCaptionAndMarksTheLinkVisited)
{
    struct Case
    {
        const char* url;
        const char* caption;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"http://site.test/a", "http://caption.test/", {"http://site.test/a"}},
        {"", "http://caption.test/", {"http://caption.test/"}},
        {"  ", "mailto:me@site.test", {"mailto:me@site.test"}},
        {" \t", " ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " / " + c.caption);
        Opened.clear();
        TRzURLLabel label(nullptr);
        label.SetURL(c.url);
        label.SetCaption(c.caption);
        bool clickedFirst = false;
        label.OnClick = [&](TObject*) { clickedFirst = Opened.empty(); };
        label.Click();
        EXPECT_TRUE(clickedFirst);
        EXPECT_EQ(Opened, c.opened);
        EXPECT_EQ(label.Visited(), !c.opened.empty());
        EXPECT_EQ(label.Font().Color(), c.opened.empty() ? clHighlight : clPurple);
    }
}

TEST_F(URLLabelTest, StaysUnvisitedWhenTheAddressIsNotOpened)
{
    struct Case
    {
        const char* url;
        bool desktopTakes;
    };
    // The desktop has no browser; or it would take anything, but a file is no web address.
    const Case cases[] = {{"http://site.test/", false}, {"file:///etc/passwd", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        DesktopTakes = c.desktopTakes;
        TRzURLLabel label(nullptr);
        label.SetURL(c.url);
        label.Click();
        EXPECT_FALSE(label.Visited());
    }
}

} // namespace
