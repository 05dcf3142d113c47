#pragma once

// A test of dialog texts: it replaces the loaded patch, with automatic accelerators asked for, and
// gives back the patch and the switch it found.

#include "shell/uTraduction.h"
#include "tests/support/Translations.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The shared dialog texts of a patch: OK, Cancel, Yes, No, the help hint, Clear and Close.
inline const std::vector<std::string> SharedSection{"DLG_000", "\"OK\"",   "\"Cancel\"", "\"Yes\"",
                                                    "\"No\"",  "\"Help\"", "\"Clear\"",  "\"Close\""};

class DialogTextsFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        SavedLines = PatchLines;
        SavedShortcuts = AutoShortcuts;
        AutoShortcuts = true;
    }
    void TearDown() override
    {
        PatchLines = SavedLines;
        AutoShortcuts = SavedShortcuts;
    }

    TStringList SavedLines;
    bool SavedShortcuts = false;
};
