/*
 * Checks how locale names turn into language ids, first by direct calls on a table of names, then
 * through the environment variables that the user's default language is read from. The fixture
 * saves those variables, lets a test set or clear them, and restores them afterwards, because the
 * environment belongs to the whole test process.
 */
#include "platform/os/Locale.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(LocaleTest, LocaleNamesGiveLanguageIds)
{
    struct Case
    {
        const char* Locale;
        LANGID Id;
    };
    // An id holds the language in its low ten bits and the country variant above them: 0x080C is
    // variant 2 of French, 0x0C. Here fr_SN and en_IN share the ids of fr_FR and en_US.
    const Case cases[] = {
        {"fr_FR.UTF-8", 0x040C},  {"fr_BE", 0x080C},       {"fr_CA.UTF-8", 0x0C0C}, {"fr_CH", 0x100C},
        {"fr_LU", 0x140C},        {"fr_MC", 0x180C},       {"fr_SN.UTF-8", 0x040C}, {"fr", 0x040C},
        {"de_DE@euro", 0x0407},   {"de_AT.UTF-8", 0x0C07}, {"de_CH", 0x0807},       {"de_LI", 0x1407},
        {"en_US.UTF-8", 0x0409},  {"en_GB", 0x0809},       {"en_IE", 0x1809},       {"en_PH", 0x3409},
        {"en_IN", 0x0409},        {"es_ES.UTF-8", 0x0C0A}, {"es_MX", 0x080A},       {"it_IT", 0x0410},
        {"C", LangNeutral},       {"POSIX", LangNeutral},  {"", LangNeutral},       {"xx_YY", LangNeutral},
        {"C.UTF-8", LangNeutral},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LangIdFromLocaleName(c.Locale), c.Id) << c.Locale;
}

// Sets the three locale variables for one case and puts them back afterwards.
class LocaleEnvironment : public testing::Test
{
protected:
    void SetUp() override
    {
        // An unset variable and an empty one both leave saved empty, so had is what tells TearDown
        // whether to set or unset.
        for (int i = 0; i < 3; ++i)
            if (const char* value = std::getenv(Names[i]))
                saved[i] = value, had[i] = true;
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
            had[i] ? setenv(Names[i], saved[i].c_str(), 1) : unsetenv(Names[i]);
    }
    void Set(const char* all, const char* messages, const char* lang)
    {
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(Names[i], values[i], 1) : unsetenv(Names[i]);
    }

    static constexpr const char* Names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    bool had[3] = {};
};

TEST_F(LocaleEnvironment, TheMessagesLocaleWins)
{
    Set("de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0407);
    // An empty LC_ALL counts as not set, so LC_MESSAGES decides.
    Set("", "fr_FR.UTF-8", "en_US.UTF-8");
    EXPECT_EQ(GetUserDefaultLangID(), 0x040C);
    Set(nullptr, nullptr, "en_GB.UTF-8");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0809);
    Set(nullptr, nullptr, nullptr);
    EXPECT_EQ(GetUserDefaultLangID(), LangNeutral);
}

} // namespace
