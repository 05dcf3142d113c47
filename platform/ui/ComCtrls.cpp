/*
 * Puts Qt widgets behind the program's own controls: headers, progress and track bars, tool
 * buttons, tabbed pages, lists, status bars and trees. The constructors create the widget and
 * connect its signals to methods of the control, which update the control's state and then call
 * the program's handlers. The page control, list and tree keep their own vectors of pages, items
 * and nodes beside the widget's, and one index has to mean the same entry in both. Changes made by
 * the program often block the widget's signals, so that half-finished moves are not reported.
 */
#include "platform/ui/ComCtrls.h"

#include "platform/ui/CanvasBackend.h"
#include "platform/ui/ColorConversion.h"
#include "platform/ui/ControlImpl.h"
#include "platform/ui/HoverWidget.h"
#include "platform/ui/Reporting.h"

#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QSlider>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <qdrawutil.h>
#include <utility>

THeaderControl::THeaderControl(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TControlImpl>(*this, new QHeaderView(Qt::Horizontal)))
{
    auto& header = Native<QHeaderView>(*this);
    // The headings live in a model of their own, which the header owns; it holds no rows.
    header.setModel(new QStandardItemModel(0, 0, &header));
    // Without stretching, the last section keeps the width AddSection gave it. Sections can be
    // dragged, so SectionWidth asks the widget instead of remembering widths.
    header.setStretchLastSection(false);
    header.setSectionResizeMode(QHeaderView::Interactive);
    SetBounds(0, 0, 200, 17);
}

int THeaderControl::SectionCount() const
{
    return Native<QHeaderView>(*this).count();
}

// The column count before growing is the new section's index: with two sections present, the new
// one gets index 2 and the count becomes 3.
void THeaderControl::AddSection(const std::string& Text, int Width)
{
    auto& header = Native<QHeaderView>(*this);
    auto* model = static_cast<QStandardItemModel*>(header.model());
    const int column = model->columnCount();
    model->setColumnCount(column + 1);
    model->setHeaderData(column, Qt::Horizontal, ToQString(Text));
    // The section exists only once the model has grown, so its width comes last.
    header.resizeSection(column, Width);
}

int THeaderControl::SectionWidth(int Index) const
{
    // An index outside the sections gives width 0 instead of reaching the widget.
    if (Index < 0 || Index >= SectionCount())
        return 0;
    return Native<QHeaderView>(*this).sectionSize(Index);
}

TProgressBar::TProgressBar(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TControlImpl>(*this, new QProgressBar))
{
    Native<QProgressBar>(*this).setTextVisible(false);
    UpdateBar();
    SetBounds(0, 0, 150, 16);
}

// A maximum below the minimum is raised to it, since std::clamp needs ordered bounds. SetRange(10,
// 5) gives the range 10 to 10 and moves the position to 10.
void TProgressBar::SetRange(int AMin, int AMax)
{
    min = AMin;
    max = std::max(AMin, AMax);
    position = std::clamp(position, min, max);
    UpdateBar();
}

void TProgressBar::SetPosition(int value)
{
    position = std::clamp(value, min, max);
    UpdateBar();
}

// The range goes in before the value, because QProgressBar ignores a value outside its current
// range.
void TProgressBar::UpdateBar()
{
    QProgressBar& bar = Native<QProgressBar>(*this);
    bar.setRange(min, max);
    bar.setValue(position);
}

// The range is set before the signal is connected, so building the control never calls OnChange.
// Afterwards the user's drags and SetPosition both arrive through valueChanged.
TTrackBar::TTrackBar(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TControlImpl>(*this, new QSlider(Qt::Horizontal)))
{
    QSlider& slider = Native<QSlider>(*this);
    slider.setRange(min, max);
    slider.setTickPosition(QSlider::TicksBelow);
    QObject::connect(&slider, &QSlider::valueChanged, &slider,
                     Reporting([this](int value) { MoveTo(value); }));
    SetBounds(0, 0, 150, 45);
}

// Narrowing the range can make the slider move its own value and report it. With position 8,
// SetRange(0, 5) makes the slider report 5, MoveTo stores it and calls OnChange, and the MoveTo
// below then finds nothing to do.
void TTrackBar::SetRange(int AMin, int AMax)
{
    min = AMin;
    max = std::max(AMin, AMax);
    Native<QSlider>(*this).setRange(min, max);
    MoveTo(std::clamp(position, min, max));
}

void TTrackBar::SetPosition(int value)
{
    // The slider reports the move back through MoveTo.
    Native<QSlider>(*this).setValue(std::clamp(value, min, max));
}

// The one place where the position changes. An equal value returns early, so OnChange is called
// once per real move, and the position is stored first so that the handler reads the new one.
void TTrackBar::MoveTo(int value)
{
    if (value == position)
        return;
    position = value;
    if (OnChange)
        OnChange(this);
}

namespace {
// Paints a tool button by its style and decides whether the mouse opens the menu or clicks. It
// keeps no copy of the style, caption or image but reads them from the button at each paint, which
// is why the button's setters only need to invalidate.
class ToolButtonWidget : public HoverWidget
{
public:
    explicit ToolButtonWidget(TToolButton& button) : button(button) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || button.Style() == tbsSeparator)
            return;
        // A press on the menu part acts at once and never reaches HoverWidget, so it does not
        // begin an ordinary click.
        if (OnMenuPart(event->position().toPoint())) {
            // The menu runs its own loop; the button shows pressed meanwhile.
            dropped = true;
            update();
            if (button.OnDropdown)
                RunReporting([this] { button.OnDropdown(&button); });
            dropped = false;
            update();
            return;
        }
        HoverWidget::mousePressEvent(event);
    }

    // The point is tested again here, so a click reported on the arrow part does not click the
    // button. For tbsDropDown and tbsMenuTitle the whole face is menu part, so Click is never
    // called from here.
    void Clicked(QPoint at) override
    {
        if (!OnMenuPart(at))
            button.Click();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (button.Style() == tbsSeparator) {
            const int middle = width() / 2;
            qDrawShadeLine(&painter, middle, 2, middle, height() - 3, palette(), true, 1, 0);
            return;
        }
        // Three states look alike: held down by the program, pressed by the mouse, or showing its
        // menu. A button in none of them gets a raised edge only while hovered and enabled.
        const bool sunken = button.Down() || Pressed() || dropped;
        if (sunken || (Hovered() && isEnabled()))
            qDrawShadePanel(&painter, rect(), palette(), sunken, 1);
        const bool arrow = button.Style() == tbsSplit || button.Style() == tbsDropDown;
        // The picture or caption is centred in what the arrow strip leaves free. Both tbsSplit and
        // tbsDropDown show an arrow; tbsMenuTitle opens a menu without one.
        QRect face = rect().adjusted(0, 0, arrow ? -TToolButton::ArrowWidth : 0, 0);
        if (sunken)
            face.translate(1, 1);
        // A missing image and an empty one both fall back to the caption.
        if (const TBitmap* image = button.Image(); image && !BitmapImage(*image).isNull()) {
            QPixmap pixmap = QPixmap::fromImage(ShownImage(*image));
            if (!isEnabled()) {
                QStyleOption option;
                option.initFrom(this);
                pixmap = style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
            }
            // Centres the picture in the face: a 16 pixel wide picture in a 23 pixel wide face
            // starts (23 - 16) / 2 = 3 pixels from its left edge.
            painter.drawPixmap(face.left() + (face.width() - pixmap.width()) / 2,
                               face.top() + (face.height() - pixmap.height()) / 2, pixmap);
        } else {
            painter.setPen(
                palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
            painter.drawText(face, Qt::AlignCenter | Qt::TextShowMnemonic, ToQString(button.Caption()));
        }
        // QRect's right() is the last pixel inside, hence the + 1: the arrow strip starts at width
        // minus ArrowWidth, the same x from which OnMenuPart counts a split button's menu part.
        // Change the two together.
        if (arrow)
            DrawArrow(painter, rect().right() - TToolButton::ArrowWidth + 1);
    }

private:
    // Tells whether a point opens the menu: the right-hand strip of a split button, the whole of a
    // drop-down or menu title, and no part of a plain button or separator.
    bool OnMenuPart(QPoint at) const
    {
        switch (button.Style()) {
        case tbsSplit:
            return at.x() >= width() - TToolButton::ArrowWidth;
        case tbsDropDown:
        case tbsMenuTitle:
            return true;
        case tbsButton:
        case tbsSeparator:
            return false;
        }
        return false;
    }

    // A small triangle pointing down, centred in the arrow part that starts at left.
    void DrawArrow(QPainter& painter, int left)
    {
        // The triangle is five pixels wide and three high. Its rows run from x to x + 4, x + 1 to
        // x + 3, and x + 2 alone, so they are 5, 3 and 1 pixels long.
        const int x = left + (TToolButton::ArrowWidth - 5) / 2;
        const int y = height() / 2 - 1;
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        for (int row = 0; row < 3; ++row)
            painter.drawLine(x + row, y + row, x + 4 - row, y + row);
    }

    TToolButton& button;
    // True while the OnDropdown handler runs, so that paintEvent draws the button sunken although
    // HoverWidget was not told of the press.
    bool dropped = false;
};
} // namespace

TToolButton::TToolButton(TComponent* AOwner)
    : TControl(AOwner, std::make_unique<TControlImpl>(*this, new ToolButtonWidget(*this)))
{
    // The widget makes the click, and only on the button part.
    Impl().clicksOnMouseUp = false;
    // The widget draws the caption itself, so a new caption needs only a repaint.
    Impl().showCaption = [this](const QString&) { Invalidate(); };
    SetBounds(0, 0, 23, 22);
}

void TToolButton::SetStyle(TToolButtonStyle value)
{
    if (style == value)
        return;
    style = value;
    Invalidate();
}

// Keeps the pointer, not a copy, so the bitmap must outlive its use here. There is no check for an
// equal pointer: setting the same bitmap again repaints the button, which shows a picture changed
// in place.
void TToolButton::SetImage(const TBitmap* value)
{
    image = value;
    Invalidate();
}

void TToolButton::SetDown(bool value)
{
    if (down == value)
        return;
    down = value;
    Invalidate();
}

namespace {
// The page control's widget: its tabs along the top, the pages' widgets below them.
class PageControlWidget : public QWidget
{
public:
    PageControlWidget() : tabs(new QTabBar(this)) { tabs->setDrawBase(true); }

    QTabBar* tabs;
};

// The tab bar of a page control. Its tab indexes match those of the control's pages vector.
QTabBar& TabsOf(const TPageControl& control)
{
    return *Native<PageControlWidget>(control).tabs;
}
} // namespace

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner)
{
    // Keeps the tab's text in step with the sheet's caption. A sheet outside a page control has no
    // tab to change; InsertPage reads its caption when it gets one.
    Impl().showCaption = [this](const QString& text) {
        if (pageControl)
            TabsOf(*pageControl).setTabText(pageControl->IndexOf(this), text);
    };
}

// Leaves the page control before the sheet is gone, so that neither the pages vector nor
// activePage keeps a pointer to it.
TTabSheet::~TTabSheet()
{
    BeginDestroy();
    SetPageControl(nullptr);
}

// Moves the sheet between page controls. The old one drops it while pageControl still names that
// one, and the new parent is set before InsertPage, which shows and places the sheet. Null takes
// the sheet out without a new home.
void TTabSheet::SetPageControl(TPageControl* value)
{
    if (value == pageControl)
        return;
    if (pageControl)
        pageControl->RemovePage(this);
    pageControl = value;
    SetParent(value);
    if (pageControl)
        pageControl->InsertPage(this);
}

TPageControl::TPageControl(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TControlImpl>(*this, new PageControlWidget))
{
    QObject::connect(&TabsOf(*this), &QTabBar::currentChanged, &TabsOf(*this), Reporting([this](int index) {
        // The tab bar reports -1 when it has no current tab. The bounds check keeps that from
        // reaching Pages.
        if (index < 0 || index >= PageCount())
            return;
        // The page is switched before OnChange, so the handler already sees the new active page.
        // SetActivePage, InsertPage and RemovePage block the tab bar's signals, so their changes
        // do not call OnChange.
        SetActivePage(Pages(index));
        if (OnChange)
            OnChange(this);
    }));
    SetBounds(0, 0, 289, 193);
}

// The loop ends because a deleted page takes itself out of pages, through its destructor,
// SetPageControl and RemovePage.
TPageControl::~TPageControl()
{
    BeginDestroy();
    // The pages reach back into the page control as they go: free them while it is whole.
    while (!pages.empty())
        delete pages.back();
}

// A page that is not in this control, null included, leaves everything as it was.
void TPageControl::SetActivePage(TTabSheet* value)
{
    const int index = IndexOf(value);
    if (index < 0)
        return;
    activePage = value;
    {
        // Without the blocker, setCurrentIndex would emit currentChanged, which would call this
        // method again and then OnChange for a change the program made.
        const QSignalBlocker quiet(TabsOf(*this));
        TabsOf(*this).setCurrentIndex(index);
    }
    // Exactly the active page is shown; the others are hidden.
    for (TTabSheet* page : pages)
        page->SetVisible(page == activePage);
}

// Gives the tab bar its preferred height across the top and every page the area below, hidden
// pages too, so switching pages needs no new layout.
void TPageControl::AlignControls()
{
    QTabBar& tabs = TabsOf(*this);
    const int tabHeight = tabs.sizeHint().height();
    tabs.setGeometry(0, 0, Width(), tabHeight);
    // The bottom never lies above the top: with tabs 24 high in a control 10 high, the area runs
    // from 24 to 24 and is empty.
    const TRect area = Rect(0, tabHeight, Width(), std::max(tabHeight, Height()));
    for (TTabSheet* page : pages)
        page->SetBounds(area.Left, area.Top, area.Width(), area.Height());
    AlignControlsWithin(area);
}

// The page goes to the end of both the vector and the tab bar, which keeps their indexes equal.
void TPageControl::InsertPage(TTabSheet* page)
{
    pages.push_back(page);
    {
        const QSignalBlocker quiet(TabsOf(*this));
        TabsOf(*this).addTab(ToQString(page->Caption()));
    }
    // The first page becomes the active one. For a later page this sets the present active page
    // again, which hides the newcomer.
    SetActivePage(activePage ? activePage : page);
    AlignControls();
}

// The page must be in this control, as its index is used unchecked. If the active page goes, the
// page now at its index follows, or the last one: of A, B and C, removing B activates C, and
// removing C activates B.
void TPageControl::RemovePage(TTabSheet* page)
{
    const int index = IndexOf(page);
    pages.erase(pages.begin() + index);
    if (activePage == page)
        activePage = nullptr;
    // While the whole control goes, shrinking the vector is enough; the tabs and the choice of a
    // new active page no longer matter.
    if (Destroying())
        return;
    {
        const QSignalBlocker quiet(TabsOf(*this));
        TabsOf(*this).removeTab(index);
    }
    // The page next to the one removed takes its place.
    if (!activePage && !pages.empty())
        SetActivePage(pages[static_cast<size_t>(std::min(index, PageCount() - 1))]);
}

// The page's place in pages, or -1 when it is not there. SetActivePage relies on the -1 to refuse
// foreign pages.
int TPageControl::IndexOf(const TTabSheet* page) const
{
    const auto found = std::find(pages.begin(), pages.end(), page);
    return found == pages.end() ? -1 : static_cast<int>(found - pages.begin());
}

namespace {
// Only the horizontal part; callers add the vertical centring. Left alignment also serves for any
// other value.
Qt::Alignment QtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    case taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}
} // namespace

// Writes the new caption to the row but leaves the row where it stands. Only SetData places an
// item anew.
void TListItem::SetCaption(const std::string& value)
{
    caption = value;
    view.ShowItem(*this);
}

std::string TListItem::SubItems(int index) const
{
    return index >= 0 && index < SubItemCount() ? subItems[static_cast<size_t>(index)] : std::string();
}

void TListItem::AddSubItem(const std::string& text)
{
    subItems.push_back(text);
    view.ShowItem(*this);
}

// In a list sorted by data the item moves to its new place at once. AddItem appends, so a new item
// finds its sorted place when its data is set.
void TListItem::SetData(void* value)
{
    data = value;
    if (view.sortType == stData)
        view.PlaceItem(this);
}

int TListItem::Index() const
{
    // From the end: the row just added is the one most often asked for.
    const auto found =
        std::find_if(view.items.rbegin(), view.items.rend(),
                     [this](const std::unique_ptr<TListItem>& item) { return item.get() == this; });
    // The distance to rend is one more than the index. Of five items the last gives 5 - 1 = 4 and
    // the first 1 - 1 = 0; an item not found gives 0 - 1 = -1.
    return static_cast<int>(view.items.rend() - found) - 1;
}

TListView::TListView(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TControlImpl>(*this, new QTreeWidget))
{
    QTreeWidget& tree = Native<QTreeWidget>(*this);
    // The rows take the clicks, not the widget: its own signals report them.
    Impl().clicksOnMouseUp = false;
    tree.setFocusPolicy(Qt::StrongFocus);
    tree.setRootIsDecorated(false);
    tree.setItemsExpandable(false);
    tree.setUniformRowHeights(true);
    tree.setSelectionMode(QAbstractItemView::SingleSelection);
    tree.setSelectionBehavior(QAbstractItemView::SelectRows);
    tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The order of rows is decided by items alone. If the widget sorted by itself, a row's index
    // would no longer find its item.
    tree.setSortingEnabled(false);
    tree.header()->setSectionsClickable(true);
    tree.header()->setStretchLastSection(false);
    // A new QTreeWidget starts with one column; removing it lets AddColumn count from zero.
    tree.setColumnCount(0);
    QObject::connect(&tree, &QTreeWidget::itemSelectionChanged, &tree,
                     Reporting([this] { SelectionChanged(); }));
    QObject::connect(&tree, &QTreeWidget::itemDoubleClicked, &tree, Reporting([this] { DblClick(); }));
    QObject::connect(tree.header(), &QHeaderView::sectionClicked, &tree, Reporting([this](int column) {
                         if (OnColumnClick)
                             OnColumnClick(this, column);
                     }));
    SetBounds(0, 0, 250, 150);
}

// Tells the program of the remaining items while they and their data still exist; the members are
// freed after this body.
TListView::~TListView()
{
    TellDeletion();
}

// The count grows first, so columnCount - 1 is the new column. The alignment is kept for ShowItem,
// which applies it to the cells of rows.
void TListView::AddColumn(const std::string& Caption, int Width, TAlignment Alignment)
{
    QTreeWidget& tree = Native<QTreeWidget>(*this);
    tree.setColumnCount(++columnCount);
    alignments.push_back(Alignment);
    tree.headerItem()->setText(columnCount - 1, ToQString(Caption));
    tree.headerItem()->setTextAlignment(columnCount - 1, QtAlignment(Alignment) | Qt::AlignVCenter);
    tree.setColumnWidth(columnCount - 1, Width);
}

void TListView::SetColumnCaption(int index, const std::string& Caption)
{
    if (index >= 0 && index < columnCount)
        Native<QTreeWidget>(*this).headerItem()->setText(index, ToQString(Caption));
}

int TListView::ColumnWidth(int index) const
{
    return index >= 0 && index < columnCount ? Native<QTreeWidget>(*this).columnWidth(index) : 0;
}

void TListView::SetColumnWidth(int index, int Width)
{
    if (index >= 0 && index < columnCount)
        Native<QTreeWidget>(*this).setColumnWidth(index, std::max(Width, 0));
}

// The width at which neither the cells nor the heading are cut off: the larger of the two
// measures.
int TListView::ColumnFitWidth(int index) const
{
    if (index < 0 || index >= columnCount)
        return 0;
    const QTreeWidget& tree = Native<QTreeWidget>(*this);
    // The view's own measure of its rows is protected in the tree view, public in its base.
    const QAbstractItemView& rows = tree;
    return std::max(rows.sizeHintForColumn(index), tree.header()->sectionSizeHint(index));
}

TListItem* TListView::Items(int index) const
{
    return index >= 0 && index < ItemCount() ? items[static_cast<size_t>(index)].get() : nullptr;
}

// The list owns the item and the widget owns the row. Both go to the end, so they share an index,
// and the item keeps a pointer to its row.
TListItem* TListView::AddItem()
{
    auto* row = new QTreeWidgetItem;
    items.push_back(std::unique_ptr<TListItem>(new TListItem(*this, row)));
    Native<QTreeWidget>(*this).addTopLevelItem(row);
    return items.back().get();
}

// The handler hears of the deletion while the item is still whole and in its place. The selection
// is dropped before the item is freed, so that selected does not go on pointing at it.
void TListView::DeleteItem(int index)
{
    if (index < 0 || index >= ItemCount())
        return;
    if (OnDeletion)
        OnDeletion(this, items[static_cast<size_t>(index)].get());
    // Left to itself the widget would select the next row in place of a deleted selected one.
    if (index == ItemIndex())
        SetItemIndex(-1);
    // Taking the row out of the widget passes its ownership to us, so it is deleted here; erasing
    // from items then frees the item itself.
    delete Native<QTreeWidget>(*this).takeTopLevelItem(index);
    items.erase(items.begin() + index);
}

void TListView::ClearItems()
{
    // Deselecting comes first, so OnSelectItem still gets a live item and no selection points into
    // the freed ones.
    SetItemIndex(-1);
    TellDeletion();
    Native<QTreeWidget>(*this).clear();
    items.clear();
}

// Runs from the last item to the first without removing any, so Index still answers for each item
// inside the handler.
void TListView::TellDeletion()
{
    if (!OnDeletion)
        return;
    for (int i = ItemCount() - 1; i >= 0; --i)
        OnDeletion(this, items[static_cast<size_t>(i)].get());
}

// Goes by the selection, not by the current row: a row that is current but not selected gives -1.
int TListView::ItemIndex() const
{
    const QTreeWidget& tree = Native<QTreeWidget>(*this);
    const QList<QTreeWidgetItem*> chosen = tree.selectedItems();
    return chosen.isEmpty() ? -1 : tree.indexOfTopLevelItem(chosen.first());
}

// An index outside the list means no row and clears the selection. Both cases reach
// SelectionChanged through the widget's signal when the selection changes.
void TListView::SetItemIndex(int value)
{
    QTreeWidget& tree = Native<QTreeWidget>(*this);
    QTreeWidgetItem* row = value >= 0 && value < ItemCount() ? tree.topLevelItem(value) : nullptr;
    tree.setCurrentItem(row);
    if (row)
        tree.scrollToItem(row);
    else
        tree.clearSelection();
}

void TListView::SetSortType(TSortType value)
{
    sortType = value;
    if (sortType == stData)
        AlphaSort();
}

// Sorts items first and then makes the rows follow. The sort is stable, so items that compare
// equal keep their order.
void TListView::AlphaSort()
{
    std::stable_sort(items.begin(), items.end(),
                     [this](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
                         return Compare(a.get(), b.get()) < 0;
                     });
    ReorderRows();
}

// A negative result puts a before b. With a handler its answer alone counts, and one that leaves
// result untouched makes the two equal; without one, captions are compared byte by byte.
int TListView::Compare(TListItem* a, TListItem* b)
{
    int result = 0;
    if (OnCompare)
        OnCompare(this, a, b, result);
    else
        result = a->caption.compare(b->caption);
    return result;
}

// Moves one item to its sorted place without sorting the rest, which must be in order already for
// the binary search. If the first of 10, 20, 30 becomes 25, it is taken out, the search in 20, 30
// gives index 1, and the list reads 20, 25, 30. Among equals it goes last.
void TListView::PlaceItem(TListItem* item)
{
    // The widget's rows stand in the order of items, so one index serves both.
    const int from = item->Index();
    // The item is held here while it is out of the vector; otherwise erasing its slot would free
    // it. Being out, it is also not compared with itself.
    std::unique_ptr<TListItem> moving = std::move(items[static_cast<size_t>(from)]);
    items.erase(items.begin() + from);
    const auto place = std::upper_bound(
        items.begin(), items.end(), item,
        [this](TListItem* a, const std::unique_ptr<TListItem>& b) { return Compare(a, b.get()) < 0; });
    const int index = static_cast<int>(place - items.begin());
    items.insert(place, std::move(moving));
    if (index == from)
        return;
    QTreeWidget& tree = Native<QTreeWidget>(*this);
    // A row loses its selection when taken out. It is noted here and restored below with signals
    // blocked, so OnSelectItem does not hear of a deselection that did not happen.
    const bool wasSelected = item->row->isSelected();
    const QSignalBlocker quiet(tree);
    tree.takeTopLevelItem(from);
    tree.insertTopLevelItem(index, item->row);
    if (wasSelected)
        tree.setCurrentItem(item->row);
}

void TListView::ReorderRows()
{
    QTreeWidget& tree = Native<QTreeWidget>(*this);
    QTreeWidgetItem* current = tree.currentItem();
    const bool currentSelected = current && current->isSelected();
    const QSignalBlocker quiet(tree);
    // Takes the rows out without deleting them, so the same rows, with their texts, go back in the
    // new order.
    tree.invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(ItemCount());
    for (const std::unique_ptr<TListItem>& item : items)
        rows.append(item->row);
    tree.addTopLevelItems(rows);
    // The current row gets its place back only if it was selected, since setCurrentItem would also
    // select it.
    if (currentSelected)
        tree.setCurrentItem(current);
}

void TListView::ShowItem(const TListItem& item)
{
    // The caption fills column 0, so sub-item i belongs in column i + 1.
    item.row->setText(0, ToQString(item.caption));
    for (int i = 0; i < item.SubItemCount(); ++i)
        item.row->setText(i + 1, ToQString(item.subItems[static_cast<size_t>(i)]));
    // Alignments exist only for added columns. With three columns and four sub-items the loop
    // stops at min(3, 5) = 3.
    for (int i = 0; i < std::min(columnCount, item.SubItemCount() + 1); ++i)
        item.row->setTextAlignment(i, QtAlignment(alignments[static_cast<size_t>(i)]) | Qt::AlignVCenter);
}

// The widget says only that the selection changed, so the last selected item is remembered to tell
// which one lost it. Going from one row to another calls OnSelectItem twice: the old item with
// false, then the new one with true.
void TListView::SelectionChanged()
{
    TListItem* now = Selected();
    if (now == selected || Destroying())
        return;
    TListItem* before = selected;
    // Stored before the handlers run, and also when there is none, so a change made inside a
    // handler is compared with the newest state.
    selected = now;
    if (!OnSelectItem)
        return;
    if (before)
        OnSelectItem(this, before, false);
    if (now)
        OnSelectItem(this, now, true);
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TControlImpl>(*this, new QStatusBar))
{
    Native<QStatusBar>(*this).setSizeGripEnabled(true);
    SetBounds(0, 0, 150, 19);
    SetAlign(alBottom);
}

// The last panel fills the bar, the earlier ones have fixed widths. After AddPanel(50) and
// AddPanel(80) the first is exactly 50 wide and the second at least 80.
void TStatusBar::AddPanel(int Width)
{
    // The last panel so far keeps its own width from now on; the new one takes the rest.
    if (!panels.empty())
        panels.back()->setFixedWidth(widths.back());
    auto* label = new QLabel;
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(std::max(Width, 0));
    // The status bar becomes the label's parent and owner; panels only points to it. The vectors
    // panels, widths and texts grow together, one entry per panel.
    Native<QStatusBar>(*this).addWidget(label, 1);
    panels.push_back(label);
    widths.push_back(std::max(Width, 0));
    texts.emplace_back();
}

std::string TStatusBar::PanelText(int index) const
{
    return index >= 0 && index < PanelCount() ? texts[static_cast<size_t>(index)] : std::string();
}

void TStatusBar::SetPanelText(int index, const std::string& Text)
{
    if (index < 0 || index >= PanelCount())
        return;
    texts[static_cast<size_t>(index)] = Text;
    panels[static_cast<size_t>(index)]->setText(ToQString(Text));
}

namespace {
// Each widget item carries the node it shows.
constexpr int NodeRole = Qt::UserRole;

// The node a widget item stands for, as stored by MakeNode; null for no item, as when nothing is
// selected.
TTreeNode* NodeOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<TTreeNode*>(item->data(0, NodeRole).value<void*>()) : nullptr;
}

// One bounds check for both the top-level nodes and a node's children; an index outside gives
// null.
template <class Nodes> TTreeNode* NodeAt(const Nodes& nodes, int index)
{
    return index >= 0 && index < static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(index)].get()
                                                                : nullptr;
}

// The tree's selection, which asks before it moves to another node. The mouse, the keyboard and
// the program all move it through here; a click first moves the current node without selecting
// and then selects, so a refused selection also puts the current node back.
class TreeSelection : public QItemSelectionModel
{
public:
    using Allows = std::function<bool(const QModelIndex& index)>;

    TreeSelection(QAbstractItemModel* model, QObject* parent, Allows allows)
        : QItemSelectionModel(model, parent), allows(std::move(allows))
    {
    }

    using QItemSelectionModel::select;

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override
    {
        // Asked before anything moves: a refusal leaves both the current node and the selection
        // where they were.
        if (Selects(index, command) && !allows(index))
            return;
        // The base method selects through the virtual select below, which would ask a second time
        // for the same move. The former value is restored, not false, so a nested move does not
        // end the outer one's protection.
        const bool wasDeciding = deciding;
        deciding = true;
        QItemSelectionModel::setCurrentIndex(index, command);
        deciding = wasDeciding;
    }

    void select(const QItemSelection& selection, SelectionFlags command) override
    {
        // The tree allows one selected node, so the first index stands for the whole selection. An
        // empty selection gives an invalid index, which Selects lets through unasked.
        const QModelIndex index = selection.isEmpty() ? QModelIndex() : selection.indexes().value(0);
        if (!deciding && Selects(index, command) && !allows(index)) {
            // Calls the base method with NoUpdate, so the current node returns to the selected one
            // without asking or selecting again. With nothing selected there is no current node
            // afterwards.
            QItemSelectionModel::setCurrentIndex(selectedIndexes().value(0), NoUpdate);
            return;
        }
        QItemSelectionModel::select(selection, command);
    }

private:
    // Whether the command moves the selection to index, another node than the selected one;
    // clearing the selection is never refused.
    bool Selects(const QModelIndex& index, SelectionFlags command) const
    {
        // Selecting the node that is already selected is no move and asks nothing.
        return index.isValid() && (command & Select) && !isSelected(index);
    }

    Allows allows;
    // Set while an allowed move of the current node selects it.
    bool deciding = false;
};

// A tree widget that lets its owner paint over the nodes, and may show its selection only while it
// has the focus.
class PaintedTree : public QTreeWidget
{
public:
    std::function<void(QPainter& painter)> paintedOver;

    void SetHideSelection(bool value)
    {
        hideSelection = value;
        ShowSelection();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QTreeWidget::paintEvent(event);
        QPainter painter(viewport());
        // An empty std::function would throw here, so paintedOver must be set before the first
        // paint; the TTreeView constructor does so right after making the widget.
        paintedOver(painter);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QTreeWidget::focusInEvent(event);
        ShowSelection();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QTreeWidget::focusOutEvent(event);
        ShowSelection();
    }

private:
    // A hidden selection takes the colours of the nodes around it.
    void ShowSelection()
    {
        QPalette shown = colours;
        if (hideSelection && !hasFocus()) {
            // Both colour groups are changed, so the selection stays hidden whether or not the
            // window is active.
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                shown.setColor(group, QPalette::Highlight, colours.color(group, QPalette::Base));
                shown.setColor(group, QPalette::HighlightedText, colours.color(group, QPalette::Text));
            }
        }
        setPalette(shown);
    }

    const QPalette colours = palette();
    bool hideSelection = false;
};

// The editor of a node's text: it opens only when the tree allows it, and the text it ends with
// goes through the tree before the node takes it.
class LabelEditing : public QStyledItemDelegate
{
public:
    using Allows = std::function<bool(TTreeNode* Node)>;
    using Edited = std::function<void(TTreeNode* Node, std::string& S)>;

    LabelEditing(QObject* parent, Allows allows, Edited edited)
        : QStyledItemDelegate(parent), allows(std::move(allows)), edited(std::move(edited))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // Returning no editor is how a delegate tells Qt that the node is not to be edited.
        return allows(NodeAt(index)) ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        std::string text = editor->property("text").toString().toStdString();
        TTreeNode* node = NodeAt(index);
        // The text is passed by reference: what the handler leaves in it is what SetText then
        // gives to the node and its row.
        edited(node, text);
        node->SetText(text);
    }

private:
    static TTreeNode* NodeAt(const QModelIndex& index)
    {
        return static_cast<TTreeNode*>(index.data(NodeRole).value<void*>());
    }

    Allows allows;
    Edited edited;
};
} // namespace

void TTreeNode::SetText(const std::string& value)
{
    text = value;
    item->setText(0, ToQString(value));
}

// The rectangle is in the coordinates of the tree's viewport. A node whose item is in no tree gets
// an empty one.
TRect TTreeNode::DisplayRect(bool TextOnly) const
{
    const QTreeWidget* tree = item->treeWidget();
    if (!tree)
        return {};
    const QRect row = tree->visualItemRect(item);
    // QRect counts its last pixel as inside, while here right and bottom lie just past the end. A
    // row from 20 that is 100 wide has right() 119 and gives 120.
    if (!TextOnly)
        return Rect(row.left(), row.top(), row.right() + 1, row.bottom() + 1);
    // The style leaves this margin on either side of the text inside its cell.
    const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    // A text 40 pixels wide with a margin of 3 takes 40 + 2 * 3 = 46.
    const int width = tree->fontMetrics().horizontalAdvance(item->text(0)) + 2 * margin;
    return Rect(row.left(), row.top(), row.left() + width, row.bottom() + 1);
}

// Without edit triggers the tree is read-only and nothing opens. Otherwise the answer is whether
// the row now has an editor, so a refusal by CanEdit gives false.
bool TTreeNode::EditText()
{
    QTreeWidget* tree = item->treeWidget();
    if (!tree || tree->editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    tree->editItem(item);
    return tree->itemWidget(item, 0) != nullptr;
}

TTreeNode* TTreeNode::Item(int index) const
{
    return NodeAt(children, index);
}

bool TTreeNode::Expanded() const
{
    return item->isExpanded();
}

// Opening goes through the widget's itemExpanded signal, where CanExpand may refuse and close the
// node again, so Expanded can still be false afterwards.
void TTreeNode::SetExpanded(bool value)
{
    item->setExpanded(value);
}

TTreeView::TTreeView(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TControlImpl>(*this, new PaintedTree))
{
    QTreeWidget& tree = Native<QTreeWidget>(*this);
    static_cast<PaintedTree&>(tree).paintedOver = [this](QPainter& painter) {
        const CanvasBinding binding(overCanvas, painter);
        PaintOver(overCanvas);
    };
    // The nodes take the clicks, not the widget: its own signals report them.
    Impl().clicksOnMouseUp = false;
    tree.setFocusPolicy(Qt::StrongFocus);
    tree.setHeaderHidden(true);
    tree.setColumnCount(1);
    tree.setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree starts without editing; SetReadOnly(false) turns it on.
    tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view does not own its delegate, so the tree is passed as its parent to free it.
    tree.setItemDelegate(new LabelEditing(
        &tree, [this](TTreeNode* Node) { return CanEdit(Node); },
        [this](TTreeNode* Node, std::string& S) { Edit(Node, S); }));
    tree.setExpandsOnDoubleClick(true);
    SetHideSelection(true);
    // The widget's own selection signals stay with the selection it is given at first, so the
    // tree listens to its replacement directly.
    QItemSelectionModel* before = tree.selectionModel();
    auto* selection = new TreeSelection(tree.model(), &tree, [this, &tree](const QModelIndex& index) {
        return CanChange(NodeOf(tree.itemFromIndex(index)));
    });
    // setSelectionModel does not free the former model, so it is deleted by hand, and only after
    // the view has stopped using it.
    tree.setSelectionModel(selection);
    delete before;
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, &tree,
                     Reporting([this] { SelectionChanged(); }));
    // The view shows its new current node only after the selection told of it, opening the
    // branch it is in; the branch left can close only after that.
    QObject::connect(selection, &QItemSelectionModel::currentChanged, &tree,
                     Reporting([this, &tree](const QModelIndex& now, const QModelIndex& before) {
                         if (autoExpand && now.isValid())
                             ExpandAlone(tree.itemFromIndex(now), tree.itemFromIndex(before));
                     }));
    QObject::connect(&tree, &QTreeWidget::itemExpanded, &tree,
                     Reporting([this, &tree](QTreeWidgetItem* item) {
                         // The signal comes when the node is already open, so permission is asked
                         // after the fact: Expanded is told only of allowed nodes.
                         if (CanExpand(NodeOf(item))) {
                             Expanded(NodeOf(item));
                             return;
                         }
                         // A refused node was never open, so its closing again is no collapse.
                         const QSignalBlocker quiet(tree);
                         item->setExpanded(false);
                     }));
    QObject::connect(&tree, &QTreeWidget::itemCollapsed, &tree,
                     Reporting([this](QTreeWidgetItem* item) { Collapsed(NodeOf(item)); }));
    QObject::connect(&tree, &QTreeWidget::itemDoubleClicked, &tree, Reporting([this] { DblClick(); }));
    SetBounds(0, 0, 121, 97);
}

// Makes a node and its item that point to each other but stand in no tree yet; the caller puts the
// item in the widget and the node in the matching vector. Because the item holds a plain pointer,
// the two must later be removed together.
std::unique_ptr<TTreeNode> TTreeView::MakeNode(TTreeNode* Parent, const std::string& Text)
{
    auto* item = new QTreeWidgetItem(QStringList(ToQString(Text)));
    // Whether the user may edit it is the tree's to say, through its triggers and CanEdit.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    std::unique_ptr<TTreeNode> node(new TTreeNode(Parent, Text, item));
    item->setData(0, NodeRole, QVariant::fromValue(static_cast<void*>(node.get())));
    return node;
}

TTreeNode* TTreeView::AddChild(TTreeNode* Parent, const std::string& Text)
{
    std::unique_ptr<TTreeNode> node = MakeNode(Parent, Text);
    // The item is fetched first, since node is empty once it has been moved into its vector.
    QTreeWidgetItem* item = node->item;
    const QSignalBlocker quiet(Native<QTreeWidget>(*this));
    if (Parent) {
        Parent->item->addChild(item);
        Parent->children.push_back(std::move(node));
        return Parent->children.back().get();
    }
    Native<QTreeWidget>(*this).addTopLevelItem(item);
    nodes.push_back(std::move(node));
    return nodes.back().get();
}

TTreeNode* TTreeView::Item(int index) const
{
    return NodeAt(nodes, index);
}

// Sibling must be an existing top-level node. The new one takes its index in both the widget and
// nodes: before B in A, B it goes to index 1, giving A, X, B.
TTreeNode* TTreeView::InsertBefore(TTreeNode* Sibling, const std::string& Text)
{
    QTreeWidget& tree = Native<QTreeWidget>(*this);
    const auto at =
        std::find_if(nodes.begin(), nodes.end(), [&](const auto& node) { return node.get() == Sibling; });
    std::unique_ptr<TTreeNode> node = MakeNode(nullptr, Text);
    const QSignalBlocker quiet(tree);
    tree.insertTopLevelItem(tree.indexOfTopLevelItem(Sibling->item), node->item);
    return nodes.insert(at, std::move(node))->get();
}

void TTreeView::ClearNodes()
{
    // Two blockers are needed because selection changes come straight from the selection model,
    // not from the widget. Together they keep clearing from calling OnChange or Click.
    const QSignalBlocker quiet(Native<QTreeWidget>(*this));
    const QSignalBlocker quietSelection(Native<QTreeWidget>(*this).selectionModel());
    Native<QTreeWidget>(*this).clear();
    nodes.clear();
}

// The items taken out are ours to delete, and deleting one also deletes those below it. Clearing
// children then frees the nodes with their own children. A selection lost this way is not
// reported.
void TTreeView::DeleteChildren(TTreeNode* Node)
{
    const QSignalBlocker quiet(Native<QTreeWidget>(*this).selectionModel());
    qDeleteAll(Node->item->takeChildren());
    Node->children.clear();
}

// Works on top-level nodes only. For any other, indexOfTopLevelItem gives -1, no item is taken and
// no node matches, so nothing changes. Node is invalid after the last line.
void TTreeView::Delete(TTreeNode* Node)
{
    QTreeWidget& tree = Native<QTreeWidget>(*this);
    const QSignalBlocker quiet(tree);
    const QSignalBlocker quietSelection(tree.selectionModel());
    delete tree.takeTopLevelItem(tree.indexOfTopLevelItem(Node->item));
    std::erase_if(nodes, [&](const auto& node) { return node.get() == Node; });
}

TTreeNode* TTreeView::Selected() const
{
    const QList<QTreeWidgetItem*> chosen = Native<QTreeWidget>(*this).selectedItems();
    return chosen.isEmpty() ? nullptr : NodeOf(chosen.first());
}

// The move passes through TreeSelection, so OnChanging may refuse it; hence the check that Node
// really is selected before scrolling to it. Null clears the selection.
void TTreeView::SetSelected(TTreeNode* Node)
{
    QTreeWidget& tree = Native<QTreeWidget>(*this);
    // Tells SelectionChanged that the program made the move, so Click is left out. The earlier
    // value is put back at the end, so a handler that calls SetSelected does not end the outer
    // call's mark.
    const bool outerMove = std::exchange(programMove, true);
    tree.setCurrentItem(Node ? Node->item : nullptr);
    if (!Node)
        tree.clearSelection();
    else if (Selected() == Node)
        tree.scrollToItem(Node->item);
    programMove = outerMove;
}

bool TTreeView::CanExpand(TTreeNode* Node)
{
    bool allow = true;
    if (OnExpanding)
        OnExpanding(this, Node, allow);
    return allow;
}

// Called before the selection moves, so Selected still gives the old node inside the handler.
// Without a handler every move is allowed.
bool TTreeView::CanChange(TTreeNode* Node)
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, Node, allow);
    return allow;
}

void TTreeView::SetAutoExpand(bool value)
{
    autoExpand = value;
}

void TTreeView::Expanded(TTreeNode* Node)
{
    if (OnExpanded)
        OnExpanded(this, Node);
}

void TTreeView::Collapsed(TTreeNode* Node)
{
    if (OnCollapsed)
        OnCollapsed(this, Node);
}

// The edit triggers are what EditText checks, so this one setting governs both the user's editing
// and the program's. Editable nodes still ask CanEdit.
void TTreeView::SetReadOnly(bool value)
{
    readOnly = value;
    Native<QTreeWidget>(*this).setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                                                     : QAbstractItemView::EditKeyPressed |
                                                           QAbstractItemView::SelectedClicked);
}

void TTreeView::SetHideSelection(bool value)
{
    hideSelection = value;
    // The cast holds because the constructor always makes a PaintedTree.
    static_cast<PaintedTree&>(Native<QTreeWidget>(*this)).SetHideSelection(value);
}

void TTreeView::SetColor(TColor value)
{
    if (value == color)
        return;
    color = value;
    SetEntriesColor(Native<QTreeWidget>(*this), value);
    Perform(CM_COLORCHANGED);
}

int TTreeView::Indent() const
{
    return Native<QTreeWidget>(*this).indentation();
}

void TTreeView::SetIndent(int value)
{
    Native<QTreeWidget>(*this).setIndentation(value);
}

bool TTreeView::CanEdit(TTreeNode* Node)
{
    bool allow = true;
    if (OnEditing)
        OnEditing(this, Node, allow);
    return allow;
}

void TTreeView::Edit(TTreeNode* Node, std::string& S)
{
    if (OnEdited)
        OnEdited(this, Node, S);
}

void TTreeView::Change(TTreeNode* Node)
{
    if (OnChange)
        OnChange(this, Node);
}

// Suppose R holds A and B, and A holds A1. Moving from A1 to B closes A1 and A, stops at R because
// it also leads to B, and opens B.
void TTreeView::ExpandAlone(QTreeWidgetItem* now, QTreeWidgetItem* before)
{
    // One branch open at a time: the nodes on the way to the one left close, but for those on
    // the way to the new one.
    const auto onTheWay = [&](const QTreeWidgetItem* item) {
        for (const QTreeWidgetItem* up = now; up; up = up->parent()) {
            if (up == item)
                return true;
        }
        return false;
    };
    // The first node shared by both ways ends the walk, as everything above it is shared too. With
    // no former node the loop does not run.
    for (QTreeWidgetItem* item = before; item && !onTheWay(item); item = item->parent())
        item->setExpanded(false);
    now->setExpanded(true);
}

// Change is called for every move of the selection, with null when it was cleared. Click follows
// only when SetSelected did not make the move.
void TTreeView::SelectionChanged()
{
    if (Destroying())
        return;
    Change(Selected());
    if (!programMove)
        Click();
}
