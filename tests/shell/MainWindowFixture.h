#pragma once

#include "platform/ui/Messages.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "tests/shell/SettingsFixture.h"
#include "tests/support/Translations.h"

// The main window of a program folder with one language patch, made and freed by each case.
class MainWindowTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        InstallPatch("English");
        ASSERT_TRUE(LoadSettings());
        SetTranslation("Gene-MesureComplete", "Complete");
        SetTranslation("Gene-MesureIncomplete", "Incomplete");
        SetTranslation("Gene-MesureDepassee", "Too long");
        MainForm = new TMainForm(nullptr);
        MainForm->SetBounds(0, 0, 1000, 800);
    }
    void TearDown() override
    {
        delete MainForm;
        SettingsFixture::TearDown();
    }

    static cPartition& Score() { return *CurrentScore; }
    static void AddTracks(int count)
    {
        for (int i = 0; i < count; ++i) {
            Score().InitTrack(Score().InsertTrackAfter(Score().LastTrack()), false);
        }
    }
    // A key pressed in the window, with the modifiers held.
    static void Key(WORD key, TShiftState shift = 0) { MainForm->OnKeyDown(MainForm, key, shift); }
};
