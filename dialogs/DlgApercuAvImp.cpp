/*
 * Shows the score one printed page at a time, as a picture redrawn at each change of page or zoom.
 * Activation reads the printer's paper size, goes back to page 1 and draws it. ApplyZoom must run
 * before RenderPage whenever the zoom or paper changes, because the page is drawn into a bitmap of
 * the size ApplyZoom gave it. The page buttons go through ShowPage and the zoom buttons through
 * Rezoom, while dragging and held keys only move the scroll bars. The window's place is read at
 * the end of construction and written at closing.
 */
#include "dialogs/DlgApercuAvImp.h"

#include "dialogs/DlgPref.h"
#include "dialogs/uDialogueValide.h"
#include "platform/ui/DragCursor.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Printers.h"
#include "platform/ui/VirtualKeys.h"
#include "render/uDessinOutils.h"
#include "render/uImpression.h"
#include "render/uImpressionPage.h"
#include "score/Variables.h"
#include "score/uHourglass.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "shell/uCursors.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

namespace {

// Zooming in multiplies by ZoomStep and zooming out divides by it, cut off at these limits: from 1
// the steps up are 1.3, 1.69 and then 2, since 1.69 * 1.3 = 2.197 is over.
constexpr double MaxZoom = 2;
constexpr double MinZoom = 0.15;
constexpr double ZoomStep = 1.3;
// The page is drawn at the screen's 96 pixels per inch at zoom 1.
constexpr double ScreenPixelsPerMM = 96 / 25.4;
// Pixels the page moves at each step while a scrolling key is held, and how often it steps.
constexpr int KeyScrollPixels = 2;
// In milliseconds: 2 pixels every 10 ms move the page by at most 200 pixels a second.
constexpr int KeyScrollInterval = 10;
// The 14 that ApplyZoom adds to its scroll ranges is PlacePage's 10 pixel margin plus this
// thickness, so the two change together.
constexpr int ShadowThickness = 4;
constexpr int PreviewHelpContext = 42;
constexpr int PreviewHelpTopic = 1052;
constexpr const char* PositionSection = "Window Position";
constexpr const char* PositionKey = "PrintPreview";

TButton* ToolButton(TWinControl* bar, const char* caption, int left, int width)
{
    return AddControl<TButton>(bar, caption, left, 6, width, 25);
}

// The shape starts hidden and outside the box's left edge; PlacePage gives it its place beside the
// page and shows it.
TShape* Shadow(TComponent* owner, TWinControl* parent)
{
    auto* shape = new TShape(owner);
    shape->SetParent(parent);
    shape->Brush().SetColor(clGray);
    shape->Pen().SetColor(clGray);
    shape->SetBounds(-200, 0, ShadowThickness, ShadowThickness);
    shape->SetVisible(false);
    return shape;
}

// The preview's texts beyond the window title and the two buttons of the shared layout, by item
// of their section in the language patch.
constexpr const char* PreviewSection = "DLG400_PRW_000";
// The values are the item numbers in the section, so the order is fixed by the language patch: the
// hints are 1 to 6, the button captions 7 and 8, the menu commands 9 to 14. A new enumerator in
// the middle would shift every text after it.
enum TPreviewText
{
    NoText = 0,
    PreviousPageHint = 1,
    NextPageHint,
    ZoomInHint,
    ZoomOutHint,
    PageWidthHint,
    FullPageHint,
    PageWidthCaption,
    FullPageCaption,
    ZoomInCommand,
    ZoomOutCommand,
    PageWidthCommand,
    FullPageCommand,
    NextPageCommand,
    PreviousPageCommand
};

// The page's right-click menu: the zoom and page commands of the buttons; a separator has none.
struct TPopupCommand
{
    TPreviewText Caption;
    // Null marks the separator; ShowPopupMenu tests it when it builds the entries and again before
    // it runs a choice.
    void (TFApercuAvImp::*Run)();
};
// An entry's index here is its index in the menu, the separator included: 0 to 3 are the zoom
// commands, 4 the separator, 5 and 6 the page commands.
constexpr TPopupCommand PopupCommands[] = {
    {ZoomInCommand, &TFApercuAvImp::BT_ZoomInClick},
    {ZoomOutCommand, &TFApercuAvImp::BT_ZoomOutClick},
    {PageWidthCommand, &TFApercuAvImp::BT_PageWidthClick},
    {FullPageCommand, &TFApercuAvImp::BT_FullScreenClick},
    {NoText, nullptr},
    {NextPageCommand, &TFApercuAvImp::BT_Page_SuivClick},
    {PreviousPageCommand, &TFApercuAvImp::BT_PagePrecClick},
};

// Accepts the text only when the number takes up all of it: "12x" parses as 12 but stops before
// the x, so it is refused, as are an empty text, a leading space and a number too large for int.
// After a refusal value may already have been changed.
bool ReadNumber(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

TFApercuAvImp::TFApercuAvImp(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Print Preview");
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 800, 600);
    // A page needs room: until the user places the preview, it covers the main window, as large.
    if (MainForm) {
        SetPosition(poDesigned);
        SetBounds(MainForm->Left(), MainForm->Top(), MainForm->Width(), MainForm->Height());
        SetWindowState(MainForm->WindowState() == wsMaximized ? wsMaximized : wsNormal);
    }
    // The form sees the keys before the focused button does, so that scrolling and F1 work
    // wherever the focus is.
    SetKeyPreview(true);
    SetHelpContext(PreviewHelpContext);

    PanelBouton = new TPanel(this);
    PanelBouton->SetParent(this);
    PanelBouton->SetAlign(alTop);
    PanelBouton->SetHeight(37);
    BT_OK = ToolButton(PanelBouton, "&Close", 6, 75);
    BT_OK->SetCancel(true);
    BT_OK->SetModalResult(mrOk);
    BT_Setup = ToolButton(PanelBouton, "P&ref.", 86, 60);
    BT_PagePrec = ToolButton(PanelBouton, "<", 160, 25);
    Lib_Page = new TLabel(this);
    Lib_Page->SetParent(PanelBouton);
    Lib_Page->SetCaption("1");
    Lib_Page->SetAlignment(taCenter);
    Lib_Page->SetAutoSize(false);
    Lib_Page->SetBounds(188, 12, 32, 13);
    BT_Page_Suiv = ToolButton(PanelBouton, ">", 222, 25);
    Bevel1 = new TBevel(this);
    Bevel1->SetParent(PanelBouton);
    Bevel1->SetBounds(254, 6, 2, 25);
    BT_ZoomIn = ToolButton(PanelBouton, "+", 264, 25);
    BT_ZoomOut = ToolButton(PanelBouton, "-", 292, 25);
    const PatchSection own(PreviewSection);
    BT_PageWidth = ToolButton(PanelBouton, "", 320, 50);
    BT_PageWidth->SetCaption(own.Item(PageWidthCaption));
    BT_FullScreen = ToolButton(PanelBouton, "", 373, 50);
    BT_FullScreen->SetCaption(own.Item(FullPageCaption));
    BT_Aide = ToolButton(PanelBouton, "?", 432, 25);
    BT_PagePrec->SetHint(own.Item(PreviousPageHint));
    BT_Page_Suiv->SetHint(own.Item(NextPageHint));
    BT_ZoomIn->SetHint(own.Item(ZoomInHint));
    BT_ZoomOut->SetHint(own.Item(ZoomOutHint));
    BT_PageWidth->SetHint(own.Item(PageWidthHint));
    BT_FullScreen->SetHint(own.Item(FullPageHint));

    ScrollBox1 = new TScrollBox(this);
    ScrollBox1->SetParent(this);
    ScrollBox1->SetAlign(alClient);
    Image = new TImage(this);
    Image->SetParent(ScrollBox1);
    // The page is moved by dragging it: an open hand over it, closed while it holds the page.
    Image->SetCursor(crHandFlat);
    SetDragCursor(*Image, crHandGrab);
    BordD = Shadow(this, ScrollBox1);
    BordB = Shadow(this, ScrollBox1);
    KeyScrollTimer = new TTimer(this);
    KeyScrollTimer->SetEnabled(false);
    KeyScrollTimer->SetInterval(KeyScrollInterval);

    BT_PagePrec->OnClick = [this](TObject*) { BT_PagePrecClick(); };
    BT_Page_Suiv->OnClick = [this](TObject*) { BT_Page_SuivClick(); };
    BT_ZoomIn->OnClick = [this](TObject*) { BT_ZoomInClick(); };
    BT_ZoomOut->OnClick = [this](TObject*) { BT_ZoomOutClick(); };
    BT_PageWidth->OnClick = [this](TObject*) { BT_PageWidthClick(); };
    BT_FullScreen->OnClick = [this](TObject*) { BT_FullScreenClick(); };
    BT_Setup->OnClick = [this](TObject*) { BT_SetupClick(); };
    BT_Aide->OnClick = [this](TObject*) { BT_AideClick(); };
    OnActivate = [this](TObject*) { FormActivate(); };
    OnKeyDown = [this](TObject*, WORD& key, TShiftState) { FormKeyDown(key); };
    OnKeyUp = [this](TObject*, WORD&, TShiftState) { FormKeyUp(); };
    OnClose = [this](TObject*, TCloseAction&) { SaveWindowPosition(); };
    // A new box size only moves the page, to centre it again or keep its margin; the zoom stays as
    // it is.
    ScrollBox1->OnResize = [this](TObject*) { PlacePage(); };
    // The direction and the step are read at each tick, so pressing another scrolling key turns
    // the movement without restarting the timer.
    KeyScrollTimer->OnTimer = [this](TObject*) {
        TControlScrollBar& bar =
            KeyScrollVertical ? ScrollBox1->VertScrollBar() : ScrollBox1->HorzScrollBar();
        bar.SetPosition(bar.Position() + KeyScrollStep);
    };
    Image->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        if (button == mbRight) {
            ShowPopupMenu(Image->ClientToScreen(TPoint{x, y}));
            return;
        }
        // Any button but the right one takes hold of the page, at this point of the picture.
        DragStartX = x;
        DragStartY = y;
        Image->BeginDrag(true);
    };
    // The coordinates are the picture's own, and the picture moves with the scrolling, so the
    // start point stays valid for the whole drag. Held at x = 100 with the pointer now at 90, the
    // bar moves on by 10, which brings the held point back under the pointer.
    Image->OnDragOver = [this](TObject*, TObject* source, int x, int y, TDragState, bool& accept) {
        accept = source == Image;
        if (!accept)
            return;
        ScrollBox1->HorzScrollBar().SetPosition(ScrollBox1->HorzScrollBar().Position() + DragStartX - x);
        ScrollBox1->VertScrollBar().SetPosition(ScrollBox1->VertScrollBar().Position() + DragStartY - y);
    };

    // The page as it stood last, so that a fit at the first activation already sees the scroll box's
    // bars.
    ApplyZoom();
    Application->ProcessMessages();
    Config->PrintPreviewOpen = true;
    // Sizes are in pixels at 96 per inch, the resolution the whole program draws at.
    SetMinimumSize(500, 200);
    TranslateCaptions();
    // Comes after the default placement above, so that a stored place replaces it.
    LoadWindowPosition();
}

TFApercuAvImp::~TFApercuAvImp()
{
    Config->PrintPreviewOpen = false;
}

void TFApercuAvImp::ShowPopupMenu(TPoint at)
{
    const PatchSection own(PreviewSection);
    std::vector<TMenuEntry> entries;
    for (const TPopupCommand& command : PopupCommands) {
        TMenuEntry entry;
        entry.Caption = own.Item(command.Caption);
        entry.Separator = !command.Run;
        entries.push_back(entry);
    }
    // A path of one index is a choice from this flat menu; any other length runs nothing.
    const TMenuPath chosen = PopupMenuAt(entries, at);
    if (chosen.size() == 1 && PopupCommands[chosen[0]].Run)
        (this->*PopupCommands[chosen[0]].Run)();
}

void TFApercuAvImp::TranslateCaptions()
{
    const PatchSection dialog("DLG_000");
    if (!dialog.Found())
        return;
    BT_Aide->SetHint(dialog.Item(5));
    BT_OK->SetCaption(dialog.Item(7));
    const PatchSection preview("DLG_PRW_000");
    if (!preview.Found())
        return;
    SetCaption(preview.Item(1));
    BT_Setup->SetCaption(preview.Item(3));
    // Both calls get the same string, so that the second button's accelerator can take account of
    // the first's.
    std::string used;
    BT_OK->SetCaption(AddAutoAccelerator(BT_OK->Caption(), used));
    BT_Setup->SetCaption(AddAutoAccelerator(BT_Setup->Caption(), used));
}

void TFApercuAvImp::FormActivate()
{
    // A key held when the window lost the focus may be released elsewhere, and its release would
    // not arrive here: scrolling is stopped first.
    FormKeyUp();
    const TPrinter& printer = Printer();
    // Paper 210 mm wide gives 210 * 96 / 25.4 = 793.7, so 794 pixels. ApplyZoom divides by this
    // width, so it must not be 0.
    PageWidth = Rnd(printer.PaperWidthMM() * ScreenPixelsPerMM);
    PageHeight = Rnd(printer.PaperHeightMM() * ScreenPixelsPerMM);
    CurrentPage = 1;
    Lib_Page->SetCaption("1");
    // The number of pages is unknown again until a drawn page reports it; meanwhile the next-page
    // button is not held back.
    LastPage = 0;
    // Uses the paper width set just above, so it cannot come earlier. A box 821 pixels wide with a
    // page of 794 gives (821 - 27) / 794 = 1.
    if (ParamImp.FitWidthOnOpen)
        ParamImp.Zoom = (ScrollBox1->ClientWidth() - 27) / static_cast<double>(PageWidth);
    ApplyZoom();
    // The fit is made once; later activations keep the zoom the user has chosen since.
    ParamImp.FitWidthOnOpen = false;
    RenderPage();
}

// Leaves the resized bitmap without a drawn page, so callers follow it with RenderPage; the
// constructor leaves that to the first activation.
void TFApercuAvImp::ApplyZoom()
{
    const int width = Rnd(PageWidth * ParamImp.Zoom);
    // The height follows from the rounded width, which keeps the paper's proportions: 794 x 1123
    // at zoom 2 gives a width of 1588 and a height of 1588 * 1123 / 794 = 2246.
    const int height = Rnd(width * static_cast<double>(PageHeight) / PageWidth);
    Image->SetBounds(Image->Left(), Image->Top(), width, height);
    Image->Picture().SetSize(width, height);
    // The range covers the 10 pixels before the page and the 4 of the shadow after it, so the
    // shadow can be scrolled into view.
    ScrollBox1->HorzScrollBar().SetRange(width + 14);
    ScrollBox1->VertScrollBar().SetRange(height + 14);
    BordD->SetHeight(height);
    BordB->SetWidth(width);
    PlacePage();
}

void TFApercuAvImp::PlacePage()
{
    const int clientWidth = ScrollBox1->ClientWidth();
    const int clientHeight = ScrollBox1->ClientHeight();
    const int width = Image->Width();
    const int height = Image->Height();
    // Each direction is decided alone. In a box 800 wide, a page of 600 is centred at 100; a page
    // of 1000 with the bar at 50 stands at 10 - 50 = -40.
    const int left =
        width < clientWidth ? Rnd((clientWidth - width) / 2.0) : 10 - ScrollBox1->HorzScrollBar().Position();
    const int top = height < clientHeight ? Rnd((clientHeight - height) / 2.0)
                                          : 10 - ScrollBox1->VertScrollBar().Position();
    Image->SetBounds(left, top, width, height);
    BordD->SetBounds(left + width, top + 2, ShadowThickness, height);
    BordB->SetBounds(left + 2, top + height, width, ShadowThickness);
    BordD->Show();
    BordB->Show();
}

void TFApercuAvImp::ClearPage()
{
    TBitmap& picture = Image->Picture();
    TCanvas& canvas = picture.Canvas();
    // Pen and brush are set in full, because this canvas is also the one the page's contents are
    // drawn with.
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(clWhite);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Rectangle(0, 0, picture.Width() + 1, picture.Height() + 1);
}

void TFApercuAvImp::RenderPage()
{
    const THourglass busy;
    TBitmap& page = Image->Picture();
    const TPrinter& printer = Printer();
    // ClearPage is handed over as a callback, so the moment of clearing is the renderer's choice.
    // The bitmap's size sets the drawing scale, together with the paper's size in millimetres.
    const int last = RenderPrintPage(page.Canvas(), page.Width(), page.Height(),
                                     {printer.PaperWidthMM(), printer.PaperHeightMM()}, CurrentPage,
                                     [this] { ClearPage(); });
    // A result of 0 or less tells nothing about the end of the score, so a last page learned
    // earlier is kept.
    if (last > 0)
        LastPage = last;
    Image->Invalidate();
}

// Does not check the page number: the two page buttons do that before they call it.
void TFApercuAvImp::ShowPage(int page)
{
    CurrentPage = page;
    Lib_Page->SetCaption(std::to_string(page));
    RenderPage();
    ScrollBox1->HorzScrollBar().SetPosition(0);
    ScrollBox1->VertScrollBar().SetPosition(0);
}

void TFApercuAvImp::BT_Page_SuivClick()
{
    // With LastPage still 0 the step is allowed, and drawing the new page may then reveal the end.
    if (LastPage > 0 && CurrentPage >= LastPage)
        return;
    ShowPage(CurrentPage + 1);
}

void TFApercuAvImp::BT_PagePrecClick()
{
    if (CurrentPage <= 1)
        return;
    ShowPage(CurrentPage - 1);
}

void TFApercuAvImp::Rezoom(double zoom)
{
    const THourglass busy;
    ParamImp.Zoom = zoom;
    ApplyZoom();
    RenderPage();
}

void TFApercuAvImp::BT_ZoomInClick()
{
    // Comparing doubles for equality works here because std::min returns MaxZoom itself once the
    // product passes it.
    if (ParamImp.Zoom == MaxZoom)
        return;
    Rezoom(std::min(ParamImp.Zoom * ZoomStep, MaxZoom));
}

void TFApercuAvImp::BT_ZoomOutClick()
{
    if (ParamImp.Zoom == MinZoom)
        return;
    Rezoom(std::max(ParamImp.Zoom / ZoomStep, MinZoom));
}

void TFApercuAvImp::BT_PageWidthClick()
{
    // The 20 leaves 10 pixels on each side: a box 814 wide and a page of 794 give zoom 1, and the
    // scroll range of 808 still fits the box.
    Rezoom((ScrollBox1->ClientWidth() - 20) / static_cast<double>(PageWidth));
}

void TFApercuAvImp::BT_FullScreenClick()
{
    // The smaller ratio wins, so that both directions fit. For a 794 x 1123 page in a box of 411 x
    // 1137 the ratios are 397 / 794 = 0.5 and 1123 / 1123 = 1, so the zoom becomes 0.5.
    Rezoom(std::min((ScrollBox1->ClientWidth() - 14) / static_cast<double>(PageWidth),
                    (ScrollBox1->ClientHeight() - 14) / static_cast<double>(PageHeight)));
}

void TFApercuAvImp::FormKeyDown(WORD key)
{
    // Page Up and Page Down scroll vertically, Home and End horizontally. The other keys return
    // before the timer is started.
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
        KeyScrollVertical = true;
        KeyScrollStep = key == VK_PRIOR ? -KeyScrollPixels : KeyScrollPixels;
        break;
    case VK_HOME:
    case VK_END:
        KeyScrollVertical = false;
        KeyScrollStep = key == VK_HOME ? -KeyScrollPixels : KeyScrollPixels;
        break;
    case VK_F1:
        BT_AideClick();
        return;
    default:
        return;
    }
    KeyScrolling = true;
    // A held key repeats its key-down event; a timer already running is left alone.
    if (!KeyScrollTimer->Enabled())
        KeyScrollTimer->SetEnabled(true);
}

// The release of any key stops the scrolling, not only that of the key that began it.
void TFApercuAvImp::FormKeyUp()
{
    KeyScrolling = false;
    KeyScrollTimer->SetEnabled(false);
}

void TFApercuAvImp::BT_SetupClick()
{
    // Opened from the preferences, the preview goes back to them.
    if (Config->PreferencesOpen) {
        BT_OK->Click();
        return;
    }
    // The dialog is modal and freed when this method returns; it opens on its printing page.
    const auto preferences = std::make_unique<TFPref>(this);
    preferences->PageControle->SetActivePage(preferences->Printing);
    if (preferences->ShowModal() == mrOk) {
        Application->ProcessMessages();
        // Changed print settings can change how many pages the score takes, so the known last page
        // is dropped before the current page is drawn again.
        LastPage = 0;
        RenderPage();
    }
}

void TFApercuAvImp::BT_AideClick()
{
    // The topic number is used when a help file is set, the form's own context number otherwise.
    ShowContextHelp(HelpFilePath.empty() ? HelpContext() : PreviewHelpTopic);
}

std::string FormatPreviewPosition(int left, int top, int width, int height, bool maximised)
{
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) + "," +
           std::to_string(height) + "," + (maximised ? "1" : "0");
}

bool ParsePreviewPosition(const std::string& value, int& left, int& top, int& width, int& height,
                          bool& maximised)
{
    // The numbers are gathered here first, so that a failure at any of them leaves the caller's
    // variables untouched.
    int numbers[4];
    std::string_view rest = value;
    for (int& number : numbers) {
        const std::size_t comma = rest.find(',');
        // Each of the four numbers must end with a comma: "10,20,800,600,1" is read, but
        // "10,20,800,600" fails at its last number.
        if (comma == std::string_view::npos || !ReadNumber(rest.substr(0, comma), number))
            return false;
        rest.remove_prefix(comma + 1);
    }
    left = numbers[0];
    top = numbers[1];
    width = numbers[2];
    height = numbers[3];
    // Anything but exactly "1" after the fourth comma means not maximised, and is no failure.
    maximised = rest == "1";
    return true;
}

void TFApercuAvImp::LoadWindowPosition()
{
    const TMemIniFile ini(SettingsFilePath());
    int left = 0, top = 0, width = 0, height = 0;
    bool maximised = false;
    if (!ParsePreviewPosition(ini.ReadString(PositionSection, PositionKey, ""), left, top, width, height,
                              maximised))
        return;
    // Without this the form would be centred on the screen and the stored left and top would have
    // no effect.
    SetPosition(poDesigned);
    SetBounds(left, top, width, height);
    SetWindowState(maximised ? wsMaximized : wsNormal);
}

void TFApercuAvImp::SaveWindowPosition()
{
    TMemIniFile ini(SettingsFilePath());
    ini.WriteString(PositionSection, PositionKey,
                    FormatPreviewPosition(Left(), Top(), Width(), Height(), WindowState() == wsMaximized));
    // The ini file object works in memory; this call is what puts the value on disk.
    ini.UpdateFile();
}
