#include "toolbars/TB2Toolbar.h"

#include "platform/vcl/ComCtrls.h"

#include <algorithm>

namespace {
// The caption as it shows: "&" marks the access key, "&&" stands for one "&".
std::string ShownCaption(const std::string& caption)
{
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

bool IsSubmenu(const TTBCustomItem& item)
{
    return (item.ItemStyle() & sfSubmenu) || item.Count() > 0;
}
} // namespace

TTBToolbar::TTBToolbar(TComponent* AOwner) : TTBCustomDockableWindow(AOwner)
{
    items.AddViewLink(this, [this](TTBCustomItem*, bool, TTBCustomItem* item, int, TTBItemChangeKind kind) {
        ItemsChanged(item, kind);
    });
    OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int X, int Y) {
        if (button == mbRight && CurrentDock())
            CurrentDock()->RightClicked(*this, X, Y);
    };
    Arrange();
}

TTBToolbar::~TTBToolbar()
{
    items.RemoveViewLink(this);
}

void TTBToolbar::SetMenuBar(bool value)
{
    if (value == menuBar)
        return;
    menuBar = value;
    Rebuild();
}

void TTBToolbar::ChildResized(TControl* child)
{
    if (child == content)
        Arrange();
}

void TTBToolbar::SetContent(TControl* value)
{
    content = value;
    if (content)
        content->SetParent(this);
    Arrange();
}

void TTBToolbar::ItemsChanged(TTBCustomItem* item, TTBItemChangeKind kind)
{
    switch (kind) {
    case ickInserted:
    case ickSubitemsChanged:
        Rebuild();
        break;
    case ickDeleting: {
        // The item is still a child now and goes right after: only its button goes with it.
        const auto gone = std::find_if(views.begin(), views.end(),
                                       [item](const TButtonView& view) { return view.item == item; });
        if (gone != views.end()) {
            delete gone->button;
            views.erase(gone);
            Arrange();
        }
        break;
    }
    case ickInvalidate:
    case ickRemeasure:
        for (TButtonView& view : views)
            if (view.item == item && Sync(view))
                Arrange();
        break;
    case ickSubmenuImagesChanged: {
        bool resized = false;
        for (TButtonView& view : views)
            resized = Sync(view) || resized;
        if (resized)
            Arrange();
        break;
    }
    default:
        break;
    }
}

void TTBToolbar::Rebuild()
{
    for (const TButtonView& view : views)
        delete view.button;
    views.clear();
    for (int i = 0; i < items.Count(); ++i) {
        TTBCustomItem* item = items.GetItem(i);
        auto* button = new TToolButton(this);
        button->SetParent(this);
        button->OnClick = [item](TObject*) { item->Click(); };
        button->OnDropdown = [item, button](TObject*) {
            PopupItems(*item, button->ClientToScreen(TPoint{0, button->Height()}));
        };
        // An item's hint changes without telling its views (it follows its action's quietly), so
        // the button takes it again when the pointer comes over it, before its tooltip shows.
        button->OnMouseMove = [item, button](TObject*, TShiftState, int, int) {
            if (button->Hint() != item->Hint())
                button->SetHint(item->Hint());
        };
        views.push_back({item, button});
    }
    for (TButtonView& view : views)
        Sync(view);
    Arrange();
}

bool TTBToolbar::Sync(TButtonView& view)
{
    const TTBCustomItem& item = *view.item;
    TToolButton& button = *view.button;
    TToolButtonStyle style = tbsButton;
    if (item.ItemStyle() & sfSeparator)
        style = tbsSeparator;
    else if (IsSubmenu(item) && menuBar)
        style = tbsMenuTitle;
    else if (item.ItemStyle() & sfCombo)
        style = tbsSplit;
    else if (IsSubmenu(item))
        style = tbsDropDown;
    // Each setter is called only for a real change: the actions' states change very often.
    bool resized = false;
    if (button.Style() != style) {
        button.SetStyle(style);
        resized = true;
    }
    if (button.Caption() != item.Caption()) {
        button.SetCaption(item.Caption());
        resized = resized || !button.Image();
    }
    if (button.Hint() != item.Hint())
        button.SetHint(item.Hint());
    if (button.Enabled() != item.Enabled())
        button.SetEnabled(item.Enabled());
    button.SetDown(item.Checked());
    const TTBImageList* images = item.Images() ? item.Images() : items.SubMenuImages();
    const TBitmap* image = style == tbsMenuTitle || !images ? nullptr : images->Image(item.ImageIndex());
    if (button.Image() != image) {
        resized = resized || !button.Image() || !image;
        button.SetImage(image);
    }
    if (button.Visible() != item.Visible()) {
        button.SetVisible(item.Visible());
        resized = true;
    }
    return resized;
}

TSize TTBToolbar::ButtonSize(const TButtonView& view) const
{
    const bool vertical = CurrentDock() && CurrentDock()->Vertical();
    const TToolButton& button = *view.button;
    if (button.Style() == tbsSeparator)
        return vertical ? TSize{ImageButtonWidth, SeparatorSize} : TSize{SeparatorSize, ButtonHeight};
    int width = ImageButtonWidth;
    if (!button.Image()) {
        TCanvas measure;
        measure.Font().Assign(Font());
        width = measure.TextWidth(ShownCaption(button.Caption())) + TextMargin;
    }
    if (button.Style() == tbsSplit || button.Style() == tbsDropDown)
        width += TToolButton::ArrowWidth;
    return TSize{width, ButtonHeight};
}

void TTBToolbar::AlignControls()
{
    if (content) {
        content->SetBounds(0, 0, content->Width(), content->Height());
        return;
    }
    const bool vertical = CurrentDock() && CurrentDock()->Vertical();
    int along = 0;
    for (const TButtonView& view : views) {
        if (!view.button->Visible())
            continue;
        const TSize size = ButtonSize(view);
        if (vertical) {
            view.button->SetBounds(0, along, size.cx, size.cy);
            along += size.cy;
        } else {
            view.button->SetBounds(along, 0, size.cx, size.cy);
            along += size.cx;
        }
    }
}

TSize TTBToolbar::ContentSize() const
{
    if (content)
        return TSize{content->Width(), content->Height()};
    const bool vertical = CurrentDock() && CurrentDock()->Vertical();
    TSize inside = vertical ? TSize{ImageButtonWidth, 0} : TSize{0, ButtonHeight};
    for (const TButtonView& view : views) {
        if (!view.button->Visible())
            continue;
        const TSize size = ButtonSize(view);
        if (vertical) {
            inside.cx = std::max(inside.cx, size.cx);
            inside.cy += size.cy;
        } else {
            inside.cx += size.cx;
            inside.cy = std::max(inside.cy, size.cy);
        }
    }
    return inside;
}

TSize TTBToolbar::CalcContentSize(bool Arrange, TTBDockType, bool, TTBDock*)
{
    if (Arrange)
        AlignControls();
    return ContentSize();
}

void TTBToolbar::SetFloatingWidth(int value)
{
    floatingWidth = value;
    if (Floating())
        Arrange();
}

void TTBToolbar::ReadPositionData(const TTBReadPositionData& Data)
{
    SetFloatingWidth(Data.ReadIntProc(Name(), "FloatRightX", 0, Data.ExtraData));
}

void TTBToolbar::WritePositionData(const TTBWritePositionData& Data)
{
    Data.WriteIntProc(Name(), "FloatRightX", floatingWidth, Data.ExtraData);
}
