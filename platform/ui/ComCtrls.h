#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/FrameBand.h"

#include <memory>
#include <string>
#include <vector>

// A bar that fills as Position goes from Min to Max.
class TProgressBar : public TWinControl
{
public:
    explicit TProgressBar(TComponent* AOwner);

    int Min() const { return min; }
    int Max() const { return max; }
    // Sets the range, bringing the position inside it.
    void SetRange(int AMin, int AMax);
    int Position() const { return position; }
    // A value outside Min..Max is brought to the nearer end.
    void SetPosition(int value);

private:
    void UpdateBar();

    int min = 0;
    int max = 100;
    int position = 0;
};

// A row of column headings, each a section of its own width, which the user may drag wider or
// narrower.
class THeaderControl : public TWinControl
{
public:
    explicit THeaderControl(TComponent* AOwner);

    int SectionCount() const;
    // Appends a section with the heading Text, Width pixels wide.
    void AddSection(const std::string& Text, int Width);
    // In pixels; 0 for a section that is not there.
    int SectionWidth(int Index) const;
};

// A horizontal slider from Min to Max. A change of Position, by the user or by SetPosition, fires
// OnChange.
class TTrackBar : public TWinControl
{
public:
    explicit TTrackBar(TComponent* AOwner);

    int Min() const { return min; }
    int Max() const { return max; }
    // Sets the range, bringing the position inside it.
    void SetRange(int AMin, int AMax);
    int Position() const { return position; }
    // A value outside Min..Max is brought to the nearer end.
    void SetPosition(int value);

    TNotifyEvent OnChange;

private:
    void MoveTo(int value);

    int min = 0;
    int max = 10;
    int position = 0;
};

// What a tool button does when pressed: a plain button clicks; a split button clicks too, except
// on its arrow part, which drops a menu down; a drop-down button and a menu title drop their menu
// down wherever they are pressed (a drop-down button shows an arrow, a menu title shows its
// caption only); a separator is a thin line between groups.
enum TToolButtonStyle
{
    tbsButton,
    tbsSplit,
    tbsDropDown,
    tbsMenuTitle,
    tbsSeparator
};

// A flat button of a toolbar: its image (or its caption when it has none), sunken while down or
// pressed, edged while the pointer is over it, greyed while disabled. A click comes when the left
// button goes up over the button part; OnDropdown fires as soon as the menu part is pressed.
class TToolButton : public TControl
{
public:
    explicit TToolButton(TComponent* AOwner);

    // The width of the arrow part of split and drop-down buttons.
    static constexpr int ArrowWidth = 11;

    TToolButtonStyle Style() const { return style; }
    void SetStyle(TToolButtonStyle value);
    // Not owned: whoever sets it keeps it alive while it is shown. A transparent bitmap leaves out
    // its transparent colour.
    const TBitmap* Image() const { return image; }
    void SetImage(const TBitmap* value);
    bool Down() const { return down; }
    void SetDown(bool value);

    TNotifyEvent OnDropdown;

private:
    TToolButtonStyle style = tbsButton;
    const TBitmap* image = nullptr;
    bool down = false;
};

class TPageControl;

// A page of a page control, its caption on the page's tab. Controls are placed on the sheet.
class TTabSheet : public TWinControl
{
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return pageControl; }
    // Puts the sheet on a page control, after its other pages (or takes it off with none).
    void SetPageControl(TPageControl* value);

private:
    TPageControl* pageControl = nullptr;
};

// Pages behind a row of tabs; the active page shows below them and clicking a tab activates its
// page and fires OnChange (SetActivePage fires nothing). The first page added is active until
// another is chosen.
class TPageControl : public TWinControl
{
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(pages.size()); }
    TTabSheet* Pages(int index) const { return pages.at(static_cast<size_t>(index)); }
    TTabSheet* ActivePage() const { return activePage; }
    // A sheet that is not one of the pages is ignored.
    void SetActivePage(TTabSheet* value);

    TNotifyEvent OnChange;

protected:
    void AlignControls() override;

private:
    friend class TTabSheet;

    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    int IndexOf(const TTabSheet* page) const;

    std::vector<TTabSheet*> pages;
    TTabSheet* activePage = nullptr;
};

class TListView;
class QTreeWidgetItem;

// A row of a list view: its caption in the first column, its sub-items in the next ones, and a
// pointer the program attaches to it. Its list view owns it.
class TListItem
{
public:
    const std::string& Caption() const { return caption; }
    void SetCaption(const std::string& value);

    int SubItemCount() const { return static_cast<int>(subItems.size()); }
    // The text of the column after the caption's that index stands for; empty outside them.
    std::string SubItems(int index) const;
    void AddSubItem(const std::string& text);

    // Not owned: whoever attaches it frees it, hearing of the row's end through OnDeletion. In a
    // list sorted by its data, attaching it moves the row to its place.
    void* Data() const { return data; }
    void SetData(void* value);

    int Index() const;

private:
    friend class TListView;
    TListItem(TListView& view, QTreeWidgetItem* row) : view(view), row(row) {}

    TListView& view;
    // The widget's row, which the list view owns.
    QTreeWidgetItem* row;
    std::string caption;
    std::vector<std::string> subItems;
    void* data = nullptr;
};

// Sender's Item became selected (Selected true) or stopped being so.
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
// Compare < 0 puts Item1 before Item2, > 0 after it; 0 leaves the two as they came.
using TLVCompareEvent =
    std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int& Compare)>;
// Item is about to leave the list; its data is still attached.
using TLVDeletedEvent = std::function<void(TObject* Sender, TListItem* Item)>;
// The heading of the column at that index (0 for the captions' column) was clicked.
using TLVColumnClickEvent = std::function<void(TObject* Sender, int Column)>;

// How a list view keeps its rows in order: as they were added, or by OnCompare whenever a row
// gets its data (rows then stand in order even while a long list is being filled).
enum TSortType
{
    stNone,
    stData
};

// Rows under column headings, one row selected at a time and selected whole; the user cannot edit
// them. A change of the selection, by a click, by the keyboard, by SetItemIndex or by deleting the
// selected row, fires OnSelectItem for the row left, then for the row selected; a double click on a
// row fires OnDblClick, a click on a heading OnColumnClick. Each row leaving the list, by a delete,
// a clear or the list's own end, fires OnDeletion first.
class TListView : public TWinControl
{
public:
    explicit TListView(TComponent* AOwner);
    ~TListView() override;

    int ColumnCount() const { return columnCount; }
    void AddColumn(const std::string& Caption, int Width, TAlignment Alignment = taLeftJustify);
    void SetColumnCaption(int index, const std::string& Caption);
    // 0 outside the columns.
    int ColumnWidth(int index) const;
    void SetColumnWidth(int index, int Width);
    // The width that shows the column's widest text and its heading whole; 0 outside the columns.
    int ColumnFitWidth(int index) const;

    int ItemCount() const { return static_cast<int>(items.size()); }
    TListItem* Items(int index) const;
    // A new row at the end, with an empty caption.
    TListItem* AddItem();
    void DeleteItem(int index);
    void ClearItems();

    // The selected row, none for -1; an index outside the rows selects none. Selecting a row
    // makes it the focused one and scrolls it into view.
    int ItemIndex() const;
    void SetItemIndex(int value);
    TListItem* Selected() const { return Items(ItemIndex()); }

    TSortType SortType() const { return sortType; }
    void SetSortType(TSortType value);
    // Puts every row in the order OnCompare gives; rows that compare equal keep their order.
    void AlphaSort();

    TLVSelectItemEvent OnSelectItem;
    // Without it rows compare by their captions.
    TLVCompareEvent OnCompare;
    TLVDeletedEvent OnDeletion;
    TLVColumnClickEvent OnColumnClick;

private:
    friend class TListItem;

    // The row's texts to the widget.
    void ShowItem(const TListItem& item);
    // Tells OnSelectItem when the selected row is another than the one it last heard of.
    void SelectionChanged();
    int Compare(TListItem* a, TListItem* b);
    // Moves the row to the place OnCompare gives it among the others: after those that do not
    // sort after it, so that a row inserted this way stands where a full sort would put it.
    void PlaceItem(TListItem* item);
    // Gives the widget's rows the order of items, the selection unchanged.
    void ReorderRows();
    // Tells OnDeletion of every row, last to first.
    void TellDeletion();

    int columnCount = 0;
    std::vector<TAlignment> alignments;
    std::vector<std::unique_ptr<TListItem>> items;
    TSortType sortType = stNone;
    // The row OnSelectItem last heard of as selected.
    TListItem* selected = nullptr;
};

class QLabel;

// A bar along the bottom of its form, cut into panels side by side that each show a text. Every
// panel has its own width but the last, which reaches to the bar's end.
class TStatusBar : public TWinControl
{
public:
    explicit TStatusBar(TComponent* AOwner);

    int PanelCount() const { return static_cast<int>(texts.size()); }
    void AddPanel(int Width);
    // Empty outside the panels.
    std::string PanelText(int index) const;
    void SetPanelText(int index, const std::string& Text);

private:
    std::vector<std::string> texts;
    std::vector<int> widths;
    // The widget's panels, which the bar owns.
    std::vector<QLabel*> panels;
};

class TTreeView;

// A node of a tree view: its text, its parent (none at the top level), its children and a pointer
// the program attaches to it. Its tree view owns it.
class TTreeNode
{
public:
    const std::string& Text() const { return text; }
    void SetText(const std::string& value);
    TTreeNode* Parent() const { return parent; }
    int Count() const { return static_cast<int>(children.size()); }
    // The child at that index, none outside them.
    TTreeNode* Item(int index) const;
    // Whether its children show, as the user's click on its button or double click leaves it.
    bool Expanded() const;
    void SetExpanded(bool value);

    // Not owned.
    void* Data() const { return data; }
    void SetData(void* value) { data = value; }

    // Where the node shows in its tree's client area: its whole row, or with TextOnly the cell of
    // its text alone.
    TRect DisplayRect(bool TextOnly) const;

    // Opens an editor of its text in place, as F2 or a click on the selected node's text does;
    // false when the tree is read-only or OnEditing refused.
    bool EditText();

private:
    friend class TTreeView;
    TTreeNode(TTreeNode* parent, std::string text, QTreeWidgetItem* item)
        : parent(parent), text(std::move(text)), item(item)
    {
    }

    TTreeNode* parent;
    std::string text;
    QTreeWidgetItem* item;
    std::vector<std::unique_ptr<TTreeNode>> children;
    void* data = nullptr;
};

// The selection of Sender is about to move to Node; clearing AllowChange keeps it where it is.
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
// The selection of Sender moved to Node (none when nothing is selected any more).
using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
// Node of Sender is opening; clearing AllowExpansion keeps it closed.
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
// The user is about to edit Node's text; clearing AllowEdit keeps the editor closed.
using TTVEditingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
// The user's edit of Node's text ended with S, which the node takes once the handler is done: a
// handler that sets S back to Node->Text() refuses the edit.
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, std::string& S)>;

// Nodes in a tree that the user browses, and whose texts the user edits in place once ReadOnly is
// off (F2, or a click on the selected node's text, opens the editor; Return ends it, Escape or a
// click elsewhere drops it): one node selected at a time. A move of
// the selection to another node, by the mouse, the keyboard or SetSelected, first asks OnChanging,
// which may refuse it (the selection then stays where it was), and then fires OnChange; the user's
// moves fire OnClick after it, SetSelected's do not. A double click on a node fires OnDblClick and
// opens or closes its children. A node that opens, by the user or by the program, fires
// OnExpanding before its children are drawn, so that a handler may fill them in there, or refuse,
// and the node closes again before anything shows.
class TTreeView : public TWinControl
{
public:
    explicit TTreeView(TComponent* AOwner);

    // A new last child of Parent, or a new last node of the top level for none.
    TTreeNode* AddChild(TTreeNode* Parent, const std::string& Text);
    int Count() const { return static_cast<int>(nodes.size()); }
    // The top-level node at that index, none outside them.
    TTreeNode* Item(int index) const;
    // A new top-level node just before Sibling, a top-level node.
    TTreeNode* InsertBefore(TTreeNode* Sibling, const std::string& Text);
    // These three fire nothing, even when the selected node goes with the nodes they delete.
    void ClearNodes();
    void DeleteChildren(TTreeNode* Node);
    // Deletes a top-level node with its children.
    void Delete(TTreeNode* Node);

    // None when no node is selected.
    TTreeNode* Selected() const;
    // Selects the node, showing it (its parents opened), or none for nil.
    void SetSelected(TTreeNode* Node);

    // A node opens when it is selected, and the node selected before closes unless the new one
    // lies below it, so that one branch is open at a time.
    bool AutoExpand() const { return autoExpand; }
    virtual void SetAutoExpand(bool value);

    bool ReadOnly() const { return readOnly; }
    void SetReadOnly(bool value);

    // The selected node shows as selected only while the tree has the focus; without it, it shows
    // in the platform's colours of a selection in a window in the background.
    bool HideSelection() const { return hideSelection; }
    void SetHideSelection(bool value);

    // The colour behind the nodes.
    TColor Color() const { return color; }
    void SetColor(TColor value);

    // How many pixels each level of nodes stands further right than the level above it.
    int Indent() const;
    void SetIndent(int value);

    // A band of that many pixels on every side of the nodes, which PaintFrame paints; 0 gives the
    // toolkit's own border back.
    int FrameWidth() const { return frameBand.Width(); }
    void SetFrameWidth(int value) { frameBand.SetWidth(value); }
    // Paints the band again.
    void RepaintFrame() { frameBand.Repaint(); }

    TTVChangingEvent OnChanging;
    TTVChangedEvent OnChange;
    TTVExpandingEvent OnExpanding;
    // Node of Sender opened, or closed.
    TTVChangedEvent OnExpanded;
    TTVChangedEvent OnCollapsed;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;

protected:
    // Asks OnExpanding whether Node may open; a tree that fills its nodes on demand does so here
    // first.
    virtual bool CanExpand(TTreeNode* Node);
    // Fire OnExpanded and OnCollapsed once the node has opened or closed.
    virtual void Expanded(TTreeNode* Node);
    virtual void Collapsed(TTreeNode* Node);
    // Fires OnChange once the selection moved to Node.
    virtual void Change(TTreeNode* Node);
    // Paints over the nodes once the toolkit drew them, on a canvas of the client area.
    virtual void PaintOver(TCanvas& Canvas) { (void)Canvas; }
    // Paints the band on a canvas over the whole tree, (0, 0) at its top-left corner.
    virtual void PaintFrame(TCanvas& Canvas) { (void)Canvas; }
    // Asks OnEditing whether the user may edit Node's text.
    virtual bool CanEdit(TTreeNode* Node);
    // Fires OnEdited with the text the user's edit ended with, which the node then takes.
    virtual void Edit(TTreeNode* Node, std::string& S);

private:
    std::unique_ptr<TTreeNode> MakeNode(TTreeNode* Parent, const std::string& Text);
    bool CanChange(TTreeNode* Node);
    void SelectionChanged();
    // Opens now, closing the branch of before where it is not that of now.
    void ExpandAlone(QTreeWidgetItem* now, QTreeWidgetItem* before);

    std::vector<std::unique_ptr<TTreeNode>> nodes;
    // Set while SetSelected moves the selection, which is not the user's click.
    bool programMove = false;
    bool autoExpand = false;
    bool readOnly = true;
    bool hideSelection = true;
    TColor color = clWindow;
    TCanvas overCanvas;
    TFrameBand frameBand{*this, [this](TCanvas& Canvas) { PaintFrame(Canvas); }};
};
