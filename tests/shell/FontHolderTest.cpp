/*
 * Makes the main window from chosen settings and follows the fonts both ways: from the settings
 * structures into the window's labels as it is made, and from the labels into the settings file as
 * it is deleted. Settings have to be loaded, and changed where a case wants other fonts, before
 * the window exists. The file is read after the window is gone, because its deletion is what
 * writes it.
 */
#include "platform/ui/IniFiles.h"
#include "render/uImpression.h"
#include "score/Variables.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "tests/shell/SettingsFixture.h"

#include <set>

namespace {

class FontHolderTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        InstallPatch("English");
        ASSERT_TRUE(LoadSettings());
    }
    void TearDown() override
    {
        // Where a case has deleted the window itself the pointer is null, and delete does nothing.
        delete MainForm; // writes the settings
        MainForm = nullptr;
        SettingsFixture::TearDown();
    }
};

TEST_F(FontHolderTest, TheMainWindowHoldsEveryFontOnce)
{
    const std::vector<std::string> names = FontHolderNames();
    EXPECT_EQ(names.size(), 99u);
    // A set drops duplicates, so an equal count shows that no name comes twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 99u);
    for (const char* name : {"FontNotes", "FontLyrics_US3", "FontSign_Mem", "FontTitle_Prt_US1",
                             "FontLyrics_Prt_Mem", "FontEff", "FontNumM_Prt"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    MainForm = new TMainForm(nullptr);
    EXPECT_EQ(MainForm->FontHolderLabels.size(), 99u);
    // The fonts no setting touches keep the labels' own font.
    const TFont& fixed = MainForm->FontHolderLabels.at("FontValEff_Prt")->Font();
    EXPECT_EQ(fixed.Name(), "Small Fonts");
    EXPECT_EQ(fixed.Height(), -9);
    EXPECT_EQ(fixed.Style(), 0u);
    EXPECT_EQ(fixed.Color(), clBlack);
}

TEST_F(FontHolderTest, SettingsReachTheHoldersAndComeBackFromThem)
{
    // The two flags are bold, then italic, as the styles checked below show.
    ParamEcran_US2.FontRenv = TMyFont{"Liberation Mono", 11, false, true, 0x00FF00};
    ParamImp.FontNumPage_Prt = TMyFont{"Arial", 14, true, false, 0x0000FF};
    MainForm = new TMainForm(nullptr);

    const TFont& renv = MainForm->FontHolderLabels.at("FontRenv_US2")->Font();
    EXPECT_EQ(renv.Name(), "Liberation Mono");
    EXPECT_EQ(renv.Size(), 11);
    EXPECT_EQ(renv.Style(), TFontStyles(fsItalic));
    EXPECT_EQ(renv.Color(), 0x00FF00);
    const TFont& page = MainForm->FontHolderLabels.at("FontNumPage_Prt")->Font();
    EXPECT_EQ(page.Size(), 14);
    EXPECT_EQ(page.Style(), TFontStyles(fsBold));

    // The preferences change the holders; the settings file keeps what they hold at the end.
    TFont& title = MainForm->FontHolderLabels.at("FontTitle_Prt_US3")->Font();
    title.SetName("DejaVu Serif");
    title.SetSize(26);
    title.SetStyle(fsBold | fsItalic);
    title.SetColor(0x123456);
    // The pointer is cleared after the deletion so that TearDown does not delete the window again.
    delete MainForm;
    MainForm = nullptr;
    EXPECT_EQ(Config, nullptr);

    const TMemIniFile ini(Folder.File("data/Frsc400.ini"));
    // The label's _US3 goes into the section's name and not the key's: FontTitle_Prt_US3 is kept
    // in ParamImp_US3 as FontTitle_Prt_Name, _Size and so on.
    EXPECT_EQ(ini.ReadString("ParamImp_US3", "FontTitle_Prt_Name", ""), "DejaVu Serif");
    EXPECT_EQ(ini.ReadInteger("ParamImp_US3", "FontTitle_Prt_Size", 0), 26);
    EXPECT_TRUE(ini.ReadBool("ParamImp_US3", "FontTitle_Prt_Bold", false));
    EXPECT_TRUE(ini.ReadBool("ParamImp_US3", "FontTitle_Prt_Italic", false));
    EXPECT_EQ(ini.ReadInteger("ParamImp_US3", "FontTitle_Prt_Col", 0), 0x123456);
    EXPECT_EQ(ini.ReadString("ParamEcran_US2", "FontRenv_Name", ""), "Liberation Mono");
}

} // namespace
