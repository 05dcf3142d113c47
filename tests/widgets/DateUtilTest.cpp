/*
 * Checks that HasFullYear accepts four y letters in lower, upper or mixed case, and refuses two,
 * three or an empty format.
 */
#include "widgets/DateUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(DateUtil, FullYearIsFourYsInAnyCase)
{
    struct Case
    {
        const char* format;
        bool full;
    };
    for (const Case c : {Case{"dd/MM/yyyy", true}, Case{"YYYY-MM-DD", true}, Case{"d.M.yYyY", true},
                         Case{"M/d/yy", false}, Case{"yyy-M-d", false}, Case{"", false}})
        EXPECT_EQ(c.full, HasFullYear(c.format)) << c.format;
}

} // namespace
