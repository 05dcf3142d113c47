#include "dialogs/DlgListMarkers.h"
#include "dialogs/DlgMesureKeySignature.h"
#include "dialogs/DlgMesureSignature.h"
#include "dialogs/DlgPartitionProprietes.h"
#include "dialogs/DlgPisteProprietes.h"
#include "midi/FS_Mix1Piste.h"
#include "midi/FS_MixTable.h"
#include "midi/uMidi.h"
#include "midi/uTableMixage.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/VirtualKeys.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uMesure.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "shell/uCursors.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/shell/SettingsFixture.h"
#include "tests/support/Translations.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2MRU.h"
#include "toolbars/TB2Toolbar.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"
#include "widgets/RzButton.h"
#include "widgets/RzLabel.h"
#include "widgets/RzPanel.h"
#include "widgets/RzSplit.h"
#include "widgets/RzSpnEdt.h"
#include "widgets/RzStatus.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The program's cursor in the slot as a panel shows it: a 32 x 32 picture (checked here) with the
// ground around the hand left out.
TShownCursor ShownHand(TCursor slot)
{
    TPanel panel(nullptr);
    panel.SetCursor(slot);
    const TShownCursor cursor = ShownCursor(panel);
    const bool square =
        cursor.Picture.size() == 32U &&
        std::ranges::all_of(cursor.Picture, [](const std::string& row) { return row.size() == 32U; });
    EXPECT_TRUE(square) << "cursor " << slot;
    if (square) {
        for (TPoint corner : {Point(0, 0), Point(31, 0), Point(0, 31), Point(31, 31)})
            EXPECT_EQ(cursor.Picture[corner.Y][corner.X], '.') << "cursor " << slot;
    }
    return cursor;
}

TEST_F(MainWindowTest, RegistersAPointingHandAsCursorOne)
{
    const TShownCursor cursor = ShownHand(crMainClick);
    ASSERT_EQ(cursor.Picture.size(), 32U);
    // It points with its topmost pixel.
    EXPECT_EQ(cursor.Picture[cursor.HotSpot.Y][cursor.HotSpot.X], '#');
    for (int y = 0; y < cursor.HotSpot.Y; ++y)
        EXPECT_EQ(cursor.Picture[y].find('#'), std::string::npos) << "row " << y;
}

TEST_F(MainWindowTest, RegistersAnOpenAndAClosedHandAsCursorsTwoAndThree)
{
    std::vector<std::vector<std::string>> pictures;
    for (const TCursor slot : {crMainClick, crHandFlat, crHandGrab}) {
        const TShownCursor cursor = ShownHand(slot);
        ASSERT_EQ(cursor.Picture.size(), 32U);
        // The hands act where they are shown: the hot spot lies on the hand.
        EXPECT_EQ(cursor.Picture[cursor.HotSpot.Y][cursor.HotSpot.X], '#') << "cursor " << slot;
        pictures.push_back(cursor.Picture);
    }
    // Three different hands; the open one reaches higher than the closed one.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);
    const auto topRow = [](const std::vector<std::string>& picture) {
        return std::ranges::find_if(
                   picture, [](const std::string& row) { return row.find('#') != std::string::npos; }) -
               picture.begin();
    };
    EXPECT_LT(topRow(pictures[1]), topRow(pictures[2]));
}

struct PlacementCase
{
    const char* where;
    TRect window; // the main window's bounds
    int left;     // where the tool of 240 x 300 opens, or -1 to take the score's bottom right
    int top;      // -1: by the top of the score, 8 below it
};

// A tool window opens beside the main window, right or else left, or else below it, where the screen
// of 800 x 800 has room, and so hides none of the score; in a window that leaves it no room it keeps
// to the score's bottom right corner, 8 pixels inside and its title bar's 32 higher (a frame
// stands at its bounds and reaches the title bar's height below them), clear of the bars at the
// top of the page.
TEST_F(MainWindowTest, AToolWindowOpensWhereItHidesNoBarOfTheScore)
{
    ASSERT_EQ(Screen->Width(), 800);
    ASSERT_EQ(Screen->Height(), 800);
    const PlacementCase cases[] = {
        // 800 - 500 = 300 beside it on the right: 240 and a margin of 8 each way fit.
        {"right", {0, 0, 500, 800}, 508, -1},
        // 256 on the right are exactly enough.
        {"right, just", {0, 0, 544, 800}, 552, -1},
        // 255 on the right are not, nor 1 on the left.
        {"neither side", {1, 0, 546, 800}, -1, -2},
        // None on the right; 300 on the left are: 300 - 8 - 240.
        {"left", {300, 0, 800, 800}, 52, -1},
        // 100 beside it each way, 800 - 400 = 400 below: 300, the title bar's 32 and 8 each way fit,
        // 8 under it.
        {"below", {100, 0, 700, 400}, -1, 408},
        // 800 - 461 = 339 below are not enough (348); the score, lower than the tool, keeps its top.
        {"no room", {100, 0, 700, 461}, -1, -1},
        {"the whole screen", {0, 0, 800, 800}, -1, -2},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.where);
        MainForm->SetBounds(c.window.Left, c.window.Top, c.window.Width(), c.window.Height());
        TForm tool(nullptr);
        tool.SetBounds(0, 0, 240, 300);
        MainForm->PlaceToolWindow(tool);
        const TPoint score = MainForm->PaintBox_Partition->ClientToScreen(Point(0, 0));
        const int scoreRight = score.X + MainForm->PaintBox_Partition->Width();
        const int scoreBottom = score.Y + MainForm->PaintBox_Partition->Height();
        EXPECT_EQ(tool.Left(), c.left >= 0 ? c.left : scoreRight - 8 - 240);
        EXPECT_EQ(tool.Top(), c.top >= 0 ? c.top : c.top == -1 ? score.Y + 8 : scoreBottom - 8 - 32 - 300);
        EXPECT_EQ(tool.Width(), 240);
        EXPECT_EQ(tool.Height(), 300);
    }
}

TEST_F(MainWindowTest, MakesTheSingletonsAndLinksTheScoreView)
{
    ASSERT_NE(Affichage, nullptr);
    ASSERT_NE(UndoRedo, nullptr);
    ASSERT_NE(CurrentScore, nullptr);
    ASSERT_NE(ClipboardScore, nullptr);
    ASSERT_NE(Midi, nullptr);
    EXPECT_NE(CurrentScore, ClipboardScore);
    EXPECT_EQ(Score().TrackCount, 1);
    EXPECT_EQ(Score().BarCount, 1);
    EXPECT_EQ(Affichage->PaintBox_Partition, MainForm->PaintBox_Partition);
    EXPECT_EQ(Affichage->ScrollBar_TablatureV, MainForm->ScrollBar_TablatureV);
    EXPECT_EQ(Affichage->ScrollBar_TablatureH, MainForm->ScrollBar_TablatureH);
    // The view is laid out for its size and painted into the paint box.
    EXPECT_GT(MainForm->PaintBox_Partition->Width(), 0);
    Affichage->RedrawAll = 1;
    Affichage->DrawPage();
    // Halfway along the score's one bar, where its first string line runs.
    const cMesure& bar = *Score().FirstBar;
    const int x = ParamEcran.MargeGaucheLignes + static_cast<int>(bar.LayoutX + bar.DrawnWidth() / 2);
    const TColor line = MainForm->PaintBox_Partition->Canvas().Pixels(x, ParamEcran.FirstStringY);
    EXPECT_EQ(line, ParamEcran.ColLines);

    delete MainForm;
    MainForm = nullptr;
    EXPECT_EQ(Affichage, nullptr);
    EXPECT_EQ(UndoRedo, nullptr);
    EXPECT_EQ(CurrentScore, nullptr);
    EXPECT_EQ(ClipboardScore, nullptr);
    EXPECT_EQ(Midi, nullptr);
}

TEST_F(MainWindowTest, HoldsTheWidgetKitsButtonPicturesUntilItGoes)
{
    constexpr TRzSpinPicture spinPictures[] = {spUpArrow,    spDownArrow, spLeftArrow,
                                               spRightArrow, spMinus,     spPlus};
    for (const TRzSpinPicture picture : spinPictures)
        EXPECT_NE(SpinEditPicture(picture), nullptr) << picture;
    ASSERT_NE(ButtonKindGlyph(bkOK), nullptr);

    delete MainForm;
    MainForm = nullptr;
    for (const TRzSpinPicture picture : spinPictures)
        EXPECT_EQ(SpinEditPicture(picture), nullptr) << picture;
    EXPECT_EQ(CachedButtonKindGlyphs(), 0);
}

TEST_F(MainWindowTest, TheMixerShowsTheFirstScoresTrack)
{
    const cPiste& track = *Score().FirstTrack;
    ASSERT_EQ(MainForm->TableMixage->NbPistes(), 1);
    const TFS_MixTable_Values_UnePiste& row = MainForm->TableMixage->RowValues(1);
    EXPECT_EQ(row.NomPiste, track.Name);
    EXPECT_EQ(row.Channel, track.Channel);
    EXPECT_EQ(row.ChannelE, track.EffectChannel);
    EXPECT_NE(row.Channel, row.ChannelE) << "a new track's effect channel is one of its own";
}

TEST_F(MainWindowTest, TheFirstActivationRunsOnce)
{
    FirstActivation = true;
    MainForm->OnActivate(MainForm);
    EXPECT_FALSE(FirstActivation);
}

TEST_F(MainWindowTest, TheStatusBarFollowsTheCursor)
{
    AddTracks(2);
    Score().Tracks[2]->Name = "Bass";
    Score().GoToTrack(2);
    Affichage->UpdateStatus();
    EXPECT_EQ(MainForm->Status_Pos->Caption(), "001 : 001");
    EXPECT_EQ(MainForm->Status_Track->Caption(), "Bass");
    EXPECT_EQ(MainForm->Status_Time->Caption(), "1.000 : 4.000");
    EXPECT_EQ(MainForm->Status_BarIs->Caption(), "Incomplete");
    // The panes fit their texts: the text, 2 x 1 border, 5 caption offset and 6; the bar-state pane
    // also its 5 glyph offset and the 16-pixel picture.
    const auto textWidth = [](const TControl& pane, const std::string& text) {
        TCanvas screen;
        screen.Font() = pane.Font();
        return screen.TextWidth(text);
    };
    EXPECT_EQ(MainForm->Status_Track->Width(), textWidth(*MainForm->Status_Track, "Bass") + 13);
    EXPECT_EQ(MainForm->Status_BarIs->Width(), textWidth(*MainForm->Status_BarIs, "Incomplete") + 13 + 21);

    auto action = [](const std::string& name) {
        return dynamic_cast<TAction*>(MainForm->FindComponent(name));
    };
    EXPECT_TRUE(action("Track_GoToN")->Enabled());
    EXPECT_TRUE(action("Track_GoToP")->Enabled());
    for (int k = 1; k <= 8; ++k) {
        const TAction& quickSelect = *action("Track_GoTo" + std::to_string(k));
        EXPECT_EQ(quickSelect.Visible(), k <= 3) << k;
        EXPECT_EQ(quickSelect.Checked(), k == 2) << k;
    }
    EXPECT_EQ(action("Track_GoTo2")->Hint(), "Bass");
    Score().GoToTrack(3);
    Affichage->UpdateStatus();
    EXPECT_FALSE(action("Track_GoToN")->Enabled());

    action("Track_GoTo1")->Execute();
    EXPECT_EQ(Score().CursorTrackNumber, 1);
}

struct BarStateCase
{
    const char* Name;
    int Quarters; // of a 4/4 bar
    const char* Text;
};

class BarStateTest : public MainWindowTest, public testing::WithParamInterface<BarStateCase>
{
};

TEST_P(BarStateTest, NamesTheFillOfTheCursorBar)
{
    cMesurePiste* cell = Score().CursorCell;
    cell->DeleteAllBeats();
    for (int i = 0; i < GetParam().Quarters; ++i) {
        cAccord* beat = cell->InsertBeatAfter(cell->LastBeat());
        cell->ResetBeat(beat, 6);
        beat->Tuplet = 1;
        beat->ComputeTicks();
    }
    cell->UpdateCompleteness();
    Score().SetCursorBeat(1);
    Score().SetCursorString(1);
    Affichage->UpdateStatus();
    EXPECT_EQ(MainForm->Status_BarIs->Caption(), GetParam().Text);
    // The pane shows the state's picture.
    const TImage* picture = std::string(GetParam().Text) == "Complete"   ? MainForm->Img_Mesure_Complete
                            : std::string(GetParam().Text) == "Too long" ? MainForm->Img_Mesure_Depassee
                                                                         : MainForm->Img_Mesure_Incomplete;
    EXPECT_EQ(MainForm->Status_BarIs->Glyph().Canvas().Pixels(8, 8),
              picture->Picture().Canvas().Pixels(8, 8));
}

INSTANTIATE_TEST_SUITE_P(Table, BarStateTest,
                         testing::Values(BarStateCase{"Incomplete", 3, "Incomplete"},
                                         BarStateCase{"Complete", 4, "Complete"},
                                         BarStateCase{"TooLong", 5, "Too long"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MainWindowTest, TheTrackPanelGrowsWithTheTracksUpToTwelveRows)
{
    AddTracks(19);
    Affichage->SetTrackPanelHeight(false);
    EXPECT_EQ(MainForm->RzSizePanel_H->Height(), 12 * 20 + 54);
    Affichage->SetTrackPanelHeight(true);
    EXPECT_EQ(MainForm->RzSizePanel_H->Height(), 20 * 20 + 54);
}

TEST_F(MainWindowTest, ACollapsedTrackPanelStaysCollapsedAndOpensAtTheFittedHeight)
{
    AddTracks(4 - Score().TrackCount);
    TRzSizePanel& panel = *MainForm->RzSizePanel_H;
    panel.CloseHotSpot();
    Affichage->SetTrackPanelHeight(false);
    // The 8-pixel bar and the pixel beside it; 4 x 20 + 54 to restore.
    EXPECT_TRUE(panel.HotSpotClosed());
    EXPECT_EQ(panel.Height(), 9);
    panel.RestoreHotSpot();
    EXPECT_EQ(panel.Height(), 134);
}

// Where every control of the window lies, one line each: the window as the user sees it.
void DescribeLayout(const TControl& control, const std::string& path, std::vector<std::string>& lines)
{
    const TRect r = control.BoundsRect();
    lines.push_back(path + (control.Visible() ? " " : " hidden ") + std::to_string(r.Left) + "," +
                    std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
                    std::to_string(r.Height()));
    if (const auto* parent = dynamic_cast<const TWinControl*>(&control))
        for (int i = 0; i < parent->ControlCount(); ++i)
            DescribeLayout(*parent->Controls(i), path + "/" + std::to_string(i) + parent->Controls(i)->Name(),
                           lines);
}

// The mixer's titles that show whole.
std::vector<std::string> WholeMixerTitles()
{
    const TFS_MixTable& mixer = *MainForm->TableMixage;
    std::vector<std::string> titles;
    for (int tag = 1; tag <= 14; ++tag) {
        const TControl& title = *mixer.Title(tag);
        if (title.Visible() && title.Left() + title.Width() <= mixer.ClientWidth())
            titles.push_back(mixer.Title(tag)->Caption());
    }
    return titles;
}

// The lines of the second layout that differ from the first's.
std::vector<std::string> Moved(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::vector<std::string> moved;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const std::string was = i < before.size() ? before[i] : "nothing";
        const std::string is = i < after.size() ? after[i] : "nothing";
        if (was != is)
            moved.push_back(was + " -> " + is);
    }
    return moved;
}

// The mixer opens showing every column whole, titles and numbers: nothing to scroll.
TEST_F(MainWindowTest, TheMixerOpensWithEveryColumnInView)
{
    TMainForm& window = *MainForm;
    EXPECT_GE(window.RzSizePanel_V->Width(), 574);
    EXPECT_LE(window.TableMixage->Strip(1)->ContentWidth(), window.TableMixage->Width());
    EXPECT_EQ(window.ScrollBarH_Orchestre_Gauche->Max(), 0);
    EXPECT_EQ(WholeMixerTitles(),
              (std::vector<std::string>{"S", "M", "Name", "Port", "Ch", "Ch2", "Instrument", "Volume", "Pan",
                                        "Cho", "Rev", "Pha", "Tre"}));
}

// A window made small and then large again lays every panel out as it was: the mixer takes back its
// own width (the one it opened at, or the width the user dragged it to) and shows the same titles and
// columns; the track panel, the overview, the status bar and the docks stand where they stood.
TEST_F(MainWindowTest, AWindowMadeSmallAndLargeAgainShowsItsPanelsAsBefore)
{
    TMainForm& window = *MainForm;
    const struct
    {
        const char* name;
        int drag;
        int width;
    } cases[] = {
        {"the width it opened at", 0, window.RzSizePanel_V->Width()},
        {"a width the user dragged it to", 400, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.drag > 0)
            window.RzSizePanel_V->SetWidth(c.drag);
        ASSERT_EQ(window.RzSizePanel_V->Width(), c.width);
        const std::vector<std::string> shown = WholeMixerTitles();
        std::vector<std::string> before;
        DescribeLayout(window, "window", before);
        for (const TPoint small : {Point(300, 200), Point(120, 800), Point(1000, 90)}) {
            SCOPED_TRACE(std::to_string(small.X) + "x" + std::to_string(small.Y));
            window.SetBounds(0, 0, small.X, small.Y);
            window.SetBounds(0, 0, 1000, 800);
            EXPECT_EQ(window.RzSizePanel_V->Width(), c.width);
            EXPECT_EQ(WholeMixerTitles(), shown);
            std::vector<std::string> after;
            DescribeLayout(window, "window", after);
            EXPECT_EQ(Moved(before, after), std::vector<std::string>{});
        }
    }
}

// The mixer's horizontal bar hides the columns from the port on only as far as the last one needs to
// come into view: at its end the tremolo column ends inside the mixer, one step before it does not.
TEST_F(MainWindowTest, TheMixerScrollsOnlyUntilItsLastColumnIsInView)
{
    TMainForm& window = *MainForm;
    TScrollBar& bar = *window.ScrollBarH_Orchestre_Gauche;
    // The strip of the first track, as the mixer shows it now.
    const auto strip = [&window]() -> const TFS_Mix1Piste& { return *window.TableMixage->Strip(1); };
    for (const int width : {574, 400, 250}) {
        SCOPED_TRACE(width);
        window.RzSizePanel_V->SetWidth(width);
        ASSERT_GT(bar.Max(), 0) << "the columns do not all fit";
        ASSERT_LT(bar.Max(), 10) << "the tremolo column stays";
        bar.SetPosition(bar.Max());
        EXPECT_LE(strip().ContentWidth(), window.TableMixage->Width());
        EXPECT_TRUE(strip().ColumnControl(mTremolo)->Visible());
        bar.SetPosition(bar.Max() - 1);
        EXPECT_GT(strip().ContentWidth(), window.TableMixage->Width());
    }
    // A mixer wide enough for every column has nothing to scroll; made narrow again, it scrolls.
    bar.SetPosition(bar.Max());
    window.SetBounds(0, 0, 1600, 800);
    window.RzSizePanel_V->SetWidth(1200);
    EXPECT_EQ(bar.Max(), 0);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_FALSE(bar.Enabled());
    EXPECT_TRUE(strip().ColumnControl(mPort)->Visible());
    window.RzSizePanel_V->SetWidth(400);
    EXPECT_GT(bar.Max(), 0);
    EXPECT_TRUE(bar.Enabled());
}

// The click intents: what a double-click after the click will open.
class ClickIntentTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Affichage->RelayoutTrack(Score().FirstTrack);
        Affichage->RedrawAll = 1;
        Affichage->DrawPage();
    }
    void Click(int x, int y) { MainForm->PaintBox_Partition->OnMouseDown(nullptr, mbLeft, 0, x, y); }
    int BeatX() const { return Score().CursorCell->FirstBeat->ScreenX; }
};

TEST_F(ClickIntentTest, AClickHighAboveAChordOpensTheChordDialog)
{
    Score().CursorCell->FirstBeat->Diagram() = std::make_unique<cDiagramme>();
    Click(BeatX(), 5);
    EXPECT_EQ(MainForm->ChordClickIntent, 1);
    Click(BeatX(), ParamEcran.FirstStringY);
    EXPECT_EQ(MainForm->ChordClickIntent, 0);
}

TEST_F(ClickIntentTest, TheSignatureAreaOfTheFirstBarOpensTheSignatureDialogs)
{
    Click(BeatX() - 12, ParamEcran.FirstStringY + 10);
    EXPECT_EQ(MainForm->TimeSignatureClickIntent, 1);
    EXPECT_EQ(MainForm->KeySignatureClickIntent, 0);
    Click(BeatX() - 12, ParamEcran.NotationTopY + 14);
    EXPECT_EQ(MainForm->TimeSignatureClickIntent, 0);
    EXPECT_EQ(MainForm->KeySignatureClickIntent, 1);
    Click(BeatX(), ParamEcran.FirstStringY + 10);
    EXPECT_EQ(MainForm->TimeSignatureClickIntent + MainForm->KeySignatureClickIntent, 0);
}

TEST_F(MainWindowTest, TheKeysMoveTheCursorAndEnterFrets)
{
    Key(VK_DOWN);
    EXPECT_EQ(Score().CursorStringNumber, 2);
    Key('1');
    Key('2');
    EXPECT_EQ(Score().CursorNote->Fret, 12);
    EXPECT_EQ(Score().CursorNote->Kind, 1);
    Key(VK_RIGHT);
    EXPECT_EQ(Score().CursorBeatNumber, 2);
    Key(VK_UP);
    EXPECT_EQ(Score().CursorStringNumber, 1);
    Key(VK_LEFT);
    EXPECT_EQ(Score().CursorBeatNumber, 1);
    // The two digits made one fret of the note the cursor left.
    EXPECT_EQ(Score().Bars[1]->FirstCell->FirstBeat->NoteAt(2).Fret, 12);
}

TEST_F(MainWindowTest, MarkerMenusAndTheMarkerListReachTheScore)
{
    for (int b = 2; b <= 3; ++b) {
        Score().InitBarHeader(Score().InsertBarAfter(Score().LastBar()));
    }
    for (int b : {1, 3}) {
        auto* marker = new cMarker;
        marker->Bar = Score().Bars[b];
        marker->Name = "M" + std::to_string(b);
        Score().AddMarker(marker);
    }

    // The list is shown and the menus are rebuilt after it, whatever it did.
    bool listShown = false;
    SetModalResponder([&](TForm& form) {
        listShown = dynamic_cast<TFListMarkers*>(&form) != nullptr;
        return mrOk;
    });
    dynamic_cast<TAction*>(MainForm->FindComponent("Marker_Liste"))->Execute();
    EXPECT_TRUE(listShown);
    const auto* menu = dynamic_cast<TTBCustomItem*>(MainForm->FindComponent("TBSI_GoToMarker"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Count(), 2);

    // The second go-to line takes the cursor to the second marker's bar.
    menu->GetItem(1)->Click();
    EXPECT_EQ(Score().CursorBarNumber, 3);
}

// The view commands, the wheel and the score view's own controls.
class ViewCommandTest : public MainWindowTest
{
protected:
    static TAction& Action(const char* name)
    {
        return *dynamic_cast<TAction*>(MainForm->FindComponent(name));
    }
    static void AddBars(int count)
    {
        for (int i = 0; i < count; ++i) {
            Score().InitBarHeader(Score().InsertBarAfter(Score().LastBar()));
        }
    }
    // Turns the wheel one notch towards the user over a point of the window.
    static void WheelDown(int x, int y) { SimulateWheel(*MainForm, -120, Point(x, y)); }
};

TEST_F(ViewCommandTest, PageAndLinearViewsSwitchTheLayoutAndTheHorizontalBar)
{
    AddBars(40);
    Affichage->RelayoutTrack(Score().FirstTrack);
    Action("Affichage_Scrolling_Horizontal").Execute();
    EXPECT_EQ(Affichage->PageView, 0);
    EXPECT_TRUE(Action("Affichage_Scrolling_Horizontal").Checked());
    EXPECT_FALSE(Action("Affichage_Scrolling_Vertical").Checked());
    // Forty bars on one line are wider than the view.
    EXPECT_GT(MainForm->ScrollBar_TablatureH->Max(), 0);
    EXPECT_TRUE(MainForm->ScrollBar_TablatureH->Enabled());

    Action("Affichage_Scrolling_Vertical").Execute();
    EXPECT_EQ(Affichage->PageView, 1);
    EXPECT_TRUE(Action("Affichage_Scrolling_Vertical").Checked());
    EXPECT_FALSE(Action("Affichage_Scrolling_Horizontal").Checked());
    EXPECT_FALSE(MainForm->ScrollBar_TablatureH->Enabled());
    EXPECT_EQ(MainForm->ScrollBar_TablatureH->Max(), 0);
    EXPECT_EQ(MainForm->ScrollBar_TablatureH->Position(), 0);
}

// Lines break at the view's width: a narrower window breaks the score into more lines, while a change of
// height alone (the track panel sized to a loaded score's tracks) does not lay the score out again.
TEST_F(ViewCommandTest, OnlyAChangeOfWidthLaysTheScoreOutAgain)
{
    AddBars(40);
    Affichage->RelayoutTrack(Score().FirstTrack);
    cMesure& last = *Score().LastBar();
    const int lines = last.LineNumber;
    ASSERT_GT(lines, 1);
    // A line number no layout gives: it stays while nothing lays the bars out.
    last.LineNumber = 0;
    MainForm->SetBounds(0, 0, 1000, 600);
    EXPECT_EQ(last.LineNumber, 0);
    MainForm->SetBounds(0, 0, 600, 600);
    EXPECT_GT(last.LineNumber, lines);
}

TEST_F(ViewCommandTest, TheMultitrackViewShowsTheCursorTrackAndTheMixerViewColumn)
{
    AddTracks(2);
    Score().FirstTrack->ShownInMultitrack = 0;
    Action("Affichage_Vue_Multipiste").Execute();
    EXPECT_EQ(Affichage->MultitrackView, 1);
    EXPECT_EQ(Score().FirstTrack->ShownInMultitrack, 1);
    EXPECT_EQ(Affichage->VisibleTrackCount, 3);
    EXPECT_NE(MainForm->TableMixage->VisibleMix() & MixBit(mView), 0u);

    Action("Affichage_Vue_Multipiste").Execute();
    EXPECT_EQ(Affichage->MultitrackView, 0);
    EXPECT_EQ(MainForm->TableMixage->VisibleMix() & MixBit(mView), 0u);
}

// The mixer goes on showing every column whole as they widen: the multitrack view adds its view column
// and a track named "Percussion" widens the names. The tremolo's title was cut to "Tr", and beside that
// name to "-".
TEST_F(ViewCommandTest, TheMixerKeepsEveryColumnInViewAsItsColumnsWiden)
{
    const std::vector<std::string> titles{"S",      "M",   "Name", "Port", "Ch",  "Ch2", "Instrument",
                                          "Volume", "Pan", "Cho",  "Rev",  "Pha", "Tre"};
    ASSERT_EQ(WholeMixerTitles(), titles);
    Action("Affichage_Vue_Multipiste").Execute();
    std::vector<std::string> withView{"V"};
    withView.insert(withView.end(), titles.begin(), titles.end());
    EXPECT_EQ(WholeMixerTitles(), withView);
    Score().FirstTrack->Name = "Percussion";
    RefreshMixerTable();
    EXPECT_EQ(WholeMixerTitles(), withView);
    EXPECT_LE(MainForm->TableMixage->Strip(1)->ContentWidth(), MainForm->TableMixage->Width());
}

TEST_F(ViewCommandTest, HidingTheStaffPutsTheCursorOnTheStringOfItsNote)
{
    cAccord& beat = *Score().CursorBeat;
    beat.NoteAt(3).Fret = 5;
    Score().CursorNote = &beat.NoteAt(3);
    Score().CursorStringNumber = -33;
    Action("Affichage_StandardNotation").Execute();
    EXPECT_EQ(Affichage->ShowNotation, 0);
    EXPECT_FALSE(Config->StandardNotation);
    EXPECT_EQ(Score().CursorStringNumber, 3);

    // On a staff step without a note the cursor goes to the first string.
    Action("Affichage_StandardNotation").Execute();
    EXPECT_EQ(Affichage->ShowNotation, 1);
    Score().CursorNote = Score().ScratchNote.get();
    Score().CursorStringNumber = -35;
    Action("Affichage_StandardNotation").Execute();
    EXPECT_EQ(Score().CursorStringNumber, 1);
    EXPECT_EQ(Score().CursorNote, &beat.NoteAt(1));
}

TEST_F(ViewCommandTest, LetRingAndDynamicsDisplayAreSettings)
{
    const bool letRing = Config->ShowLetRingNotes;
    Action("Affichage_MontrerLetRing").Execute();
    EXPECT_EQ(Config->ShowLetRingNotes, !letRing);
    const bool dynamics = Config->ShowDynamic;
    Action("Affichage_MontrerDynamique").Execute();
    EXPECT_EQ(Config->ShowDynamic, !dynamics);
    Action("Affichage_Esp_Regulier").Execute();
    EXPECT_EQ(Affichage->RegularSpacing, 1);
    Action("Affichage_Proportions_Strictes").Execute();
    EXPECT_EQ(Affichage->StrictProportions, 1);
}

TEST_F(ViewCommandTest, TheWheelScrollsThePanelUnderThePointerWhereverThePanelStands)
{
    AddTracks(20);
    AddBars(60);
    Affichage->SetTrackPanelHeight(false);
    Affichage->RelayoutTrack(Score().FirstTrack);
    Affichage->DrawPage();
    TScrollBar& overview = *MainForm->ScrollBarV_Orchestre_Droite;
    TScrollBar& score = *MainForm->ScrollBar_TablatureV;
    overview.SetEnabled(true);
    overview.SetParams(0, 0, 20);
    score.SetParams(0, 0, 20);
    const int panelTop = MainForm->RzPanel_Fenetre->Top() + MainForm->RzSizePanel_H->Top();
    const int panelHeight = MainForm->RzSizePanel_H->Height();
    ASSERT_GT(panelTop, 100);

    WheelDown(300, panelTop + panelHeight / 2);
    EXPECT_EQ(overview.Position(), 1);
    WheelDown(300, 50);
    EXPECT_EQ(score.Position(), 1);

    Action("Affichage_PermuterVue").Execute();
    ASSERT_EQ(MainForm->RzSizePanel_H->Align(), alTop);
    ASSERT_EQ(MainForm->RzSizePanel_H->Top(), 0);
    const int top = MainForm->RzPanel_Fenetre->Top();
    WheelDown(300, top + panelHeight / 2);
    EXPECT_EQ(overview.Position(), 2);
    WheelDown(300, top + panelHeight + 50);
    EXPECT_EQ(score.Position(), 2);
}

TEST_F(ViewCommandTest, ThePanelsKeepTheirBordersClearOfTheirContent)
{
    // The mixer, the overview and the score sit one pixel inside their sunken borders; the status
    // bar is 19 pixels high with its first pane reaching past its left end.
    EXPECT_EQ(MainForm->TableMixage->Left(), 1);
    EXPECT_EQ(MainForm->TableMixage->Top(), 1);
    EXPECT_EQ(MainForm->PaintBox_Orchestre_Droite_Entete->Left(), 1);
    EXPECT_EQ(MainForm->PaintBox_Orchestre_Droite_Entete->Top(), 1);
    EXPECT_EQ(MainForm->PaintBox_Partition->Left(), 1);
    EXPECT_EQ(MainForm->RzPanel_Partition->Color(), clWhite);
    EXPECT_EQ(MainForm->RzStatusBar1->Height(), 19);
    EXPECT_EQ(MainForm->Status_Pos->BoundsRect().Left, -1);
    EXPECT_EQ(MainForm->RzStatusBar1->Top() + 19, MainForm->ClientHeight());
}

TEST_F(ViewCommandTest, DraggingTheLinearViewRepaintsByTheTimer)
{
    TScrollBar& bar = *MainForm->ScrollBar_TablatureH;
    int position = 200;
    bar.OnScroll(&bar, scTrack, position);
    EXPECT_TRUE(MainForm->Timer_RefreshAffScrollingH->Enabled());
    EXPECT_EQ(Affichage->LastHScroll, 0);
    bar.OnScroll(&bar, scEndScroll, position);
    EXPECT_FALSE(MainForm->Timer_RefreshAffScrollingH->Enabled());
    EXPECT_EQ(Affichage->LastHScroll, 200);
}

TEST_F(ViewCommandTest, TheKeepInViewButtonDrivesTheDisplay)
{
    EXPECT_TRUE(Affichage->KeepCurrentBarVisible);
    SimulateClick(*MainForm->SpeedButton_GarderLaMesureEnCoursVisiblePA, Point(4, 4));
    EXPECT_FALSE(MainForm->SpeedButton_GarderLaMesureEnCoursVisiblePA->Down());
    EXPECT_FALSE(Affichage->KeepCurrentBarVisible);
    SimulateClick(*MainForm->SpeedButton_GarderLaMesureEnCoursVisibleVG, Point(4, 4));
    EXPECT_FALSE(Affichage->KeepOverviewBarVisible);
}

TEST_F(ViewCommandTest, DoubleClicksAndStatusClicksOpenTheirDialogs)
{
    std::vector<std::string> shown;
    SetModalResponder([&](TForm& form) {
        shown.push_back(dynamic_cast<TFMesureSignature*>(&form)       ? "time signature"
                        : dynamic_cast<TFMesureKeySignature*>(&form)  ? "key signature"
                        : dynamic_cast<TFPisteProprietes*>(&form)     ? "track"
                        : dynamic_cast<TFPartitionProprietes*>(&form) ? "score"
                                                                      : "other");
        return mrCancel;
    });
    MainForm->TimeSignatureClickIntent = 1;
    MainForm->PaintBox_Partition->DblClick();
    MainForm->TimeSignatureClickIntent = 0;
    MainForm->KeySignatureClickIntent = 1;
    MainForm->PaintBox_Partition->DblClick();
    MainForm->Status_Track->Click();
    MainForm->Status_Title->Click();
    EXPECT_EQ(shown, (std::vector<std::string>{"time signature", "key signature", "track", "score"}));
}

} // namespace

namespace {

TEST_F(ViewCommandTest, TheFretboardAndKeyboardShowInTheirToolbars)
{
    TTBToolbar& fretboardBar = *MainForm->Toolbar(TMainToolbar::TBToolbar_Fretboard);
    TTBToolbar& keyboardBar = *MainForm->Toolbar(TMainToolbar::TBToolbar_Keyboard);
    ASSERT_FALSE(fretboardBar.Visible());
    EXPECT_FALSE(FretBoard->IsShown());

    Action("Affichage_ToolBar_FretBoard").Execute();
    EXPECT_TRUE(fretboardBar.Visible());
    EXPECT_TRUE(Action("Affichage_ToolBar_FretBoard").Checked());
    EXPECT_TRUE(FretBoard->IsShown());
    // The six-string neck of the new score's guitar, 624 wide, below the view's buttons.
    EXPECT_EQ(FretBoard->ClientWidth(), 624);
    // Its docked frame: 2 pixels all round and a grip of 14 with the close button.
    EXPECT_EQ(fretboardBar.Width(), 624 + 2 + 14 + 2);
    EXPECT_EQ(fretboardBar.Height(), FretBoard->Height() + 2 + 2);

    Action("Affichage_ToolBar_KeyBoard").Execute();
    EXPECT_TRUE(KeyBoard->IsShown());
    EXPECT_EQ(KeyBoard->ClientWidth(), 589 + 2);
    EXPECT_EQ(keyboardBar.Width(), KeyBoard->Width() + 2 + 14 + 2);

    Action("Affichage_ToolBar_FretBoard").Execute();
    EXPECT_FALSE(fretboardBar.Visible());
    EXPECT_FALSE(FretBoard->IsShown());
}

TEST_F(MainWindowTest, TheSettingsSaveWritesTheTenNewestRecentFilesUnderConfig)
{
    for (int n = 1; n <= 11; ++n)
        MainForm->TBMRUList1->Add("/tabs/song" + std::to_string(n) + ".fs4");
    SaveSettings();
    const TMemIniFile ini(Folder.File("data/Frsc400.ini"));
    EXPECT_EQ(ini.ReadString("Config", "MRUFiles1", ""), "/tabs/song11.fs4");
    EXPECT_EQ(ini.ReadString("Config", "MRUFiles10", ""), "/tabs/song2.fs4");
    EXPECT_FALSE(ini.ValueExists("Config", "MRUFiles11"));
    // The window is freed with the settings still there.
    ASSERT_TRUE(LoadSettings());
}

} // namespace
