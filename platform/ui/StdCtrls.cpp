#include "platform/ui/StdCtrls.h"

#include "platform/ui/CanvasBackend.h"
#include "platform/ui/ColorConversion.h"
#include "platform/ui/ControlImpl.h"
#include "platform/ui/DrawText.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyMap.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Reporting.h"
#include "platform/ui/VirtualKeys.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

namespace {
template <class Widget> std::unique_ptr<TControlImpl> MakeImpl(TControl& control)
{
    return std::make_unique<TControlImpl>(control, new Widget);
}

template <class Widget> void ShowCaptionAsText(TControl& control)
{
    Widget& widget = Native<Widget>(control);
    control.Impl().showCaption = [&widget](const QString& text) { widget.setText(text); };
}

// Buttons and boxes: their widget shows the caption and reports its own clicks, by mouse or keyboard.
template <class Widget, class Clicked> Widget& ClickableWidget(TControl& control, Clicked clicked)
{
    Widget& widget = Native<Widget>(control);
    ShowCaptionAsText<Widget>(control);
    control.Impl().clicksOnMouseUp = false;
    widget.setFocusPolicy(Qt::StrongFocus);
    QObject::connect(&widget, &Widget::clicked, &widget, Reporting(clicked));
    // As the toolkit's own accelerators do: the focus, then a click.
    control.Impl().pressAccelerator = [&widget] {
        widget.setFocus(Qt::ShortcutFocusReason);
        widget.click();
    };
    return widget;
}

// A caption as a label shows it: every carriage return a line break, and, while accelerators
// show, without its marks, with where the underlined character stands in what remains.
TStrippedText LabelText(const std::string& caption, bool accelerators)
{
    std::string lines;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // A carriage return breaks the line, as it does in the platform's labels; before a line feed
        // it is part of that one break.
        if (caption[i] == '\r') {
            if (i + 1 >= caption.size() || caption[i + 1] != '\n')
                lines += '\n';
            continue;
        }
        lines += caption[i];
    }
    return accelerators ? StripAccelerators(lines) : TStrippedText{lines, 0, 0};
}
} // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, MakeImpl<QPushButton>(*this))
{
    ClickableWidget<QPushButton>(*this, [this] { Click(); }).setAutoDefault(false);
    SetBounds(0, 0, 75, 25);
}

void TButton::DefaultHandler(TMessage& Message)
{
    const bool answers = Message.WParam == VK_RETURN ? isDefault : Message.WParam == VK_ESCAPE && isCancel;
    if (Message.Msg == CM_DIALOGKEY && answers && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TWinControl::DefaultHandler(Message);
}

void TButton::Click()
{
    if (TForm* form = GetParentForm(this))
        form->SetModalResult(modalResult);
    TWinControl::Click();
}

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner)
{
    QWidget& widget = Impl().Widget();
    Impl().showCaption = [this](const QString&) {
        AdjustSize();
        Invalidate();
    };
    Impl().paint = [this, &widget] {
        QPainter painter(&widget);
        CanvasBinding binding(canvas, painter);
        Paint();
    };
    SetBounds(0, 0, 65, 13);
}

void TLabel::SetAutoSize(bool value)
{
    autoSize = value;
    AdjustSize();
}

void TLabel::SetWordWrap(bool value)
{
    wordWrap = value;
    AdjustSize();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment value)
{
    alignment = value;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool value)
{
    showAccelChar = value;
    AdjustSize();
    Invalidate();
}

bool TLabel::DialogChar(WORD Key)
{
    TWinControl* control = FocusControl();
    if (!control || !Enabled() || !showAccelChar || !IsAccelerator(Key, Caption()) || !control->CanFocus())
        return false;
    control->SetFocus();
    return true;
}

void TLabel::AdjustSize()
{
    if (!autoSize)
        return;
    canvas.Font() = Font();
    const TStrippedText shown = LabelText(Caption(), showAccelChar);
    const TRect area = TextArea();
    int widest = 0;
    const std::vector<Line> lines = Layout(shown.text, area.Right - area.Left);
    for (const Line& line : lines)
        widest = std::max(widest, canvas.TextWidth(shown.text.substr(line.start, line.length)));
    FitToSize(SizeAround(TPoint{widest, canvas.TextHeight("W") * static_cast<int>(lines.size())}));
}

void TLabel::FitToSize(TPoint size)
{
    SetBounds(Left(), Top(), wordWrap ? Width() : size.X, size.Y);
}

int TLabel::CaptionHeight(int width)
{
    canvas.Font() = Font();
    const TStrippedText shown = LabelText(Caption(), showAccelChar);
    return canvas.TextHeight("W") * static_cast<int>(Layout(shown.text, width).size());
}

std::vector<TLabel::Line> TLabel::Layout(const std::string& text, int width)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (!wordWrap) {
            lines.push_back({start, end - start});
        } else {
            // Words are added while the line fits; a word wider than the label (a long path) is
            // broken where the label ends, so that none of it is cut off.
            std::size_t lineStart = start;
            while (true) {
                std::size_t fits = lineStart;
                std::size_t scan = lineStart;
                while (true) {
                    const std::size_t wordEnd = std::min(text.find(' ', scan), end);
                    if (fits > lineStart &&
                        canvas.TextWidth(text.substr(lineStart, wordEnd - lineStart)) > width)
                        break;
                    fits = wordEnd;
                    if (wordEnd == end)
                        break;
                    scan = wordEnd + 1;
                }
                if (const std::size_t piece = FittingPrefix(text.substr(lineStart, fits - lineStart), width);
                    piece < fits - lineStart) {
                    lines.push_back({lineStart, piece});
                    lineStart += piece;
                    continue;
                }
                lines.push_back({lineStart, fits - lineStart});
                if (fits == end)
                    break;
                lineStart = fits + 1;
            }
        }
        if (end == text.size())
            return lines;
        start = end + 1;
    }
}

std::size_t TLabel::FittingPrefix(std::string_view word, int width)
{
    if (word.empty() || canvas.TextWidth(std::string(word)) <= width)
        return word.size();
    // At least one whole character, however narrow the label.
    const auto characterEnd = [word](std::size_t at) {
        ++at;
        while (at < word.size() && (static_cast<unsigned char>(word[at]) & 0xC0) == 0x80)
            ++at;
        return at;
    };
    std::size_t fits = characterEnd(0);
    while (fits < word.size()) {
        const std::size_t next = characterEnd(fits);
        if (canvas.TextWidth(std::string(word.substr(0, next))) > width)
            break;
        fits = next;
    }
    return fits;
}

void TLabel::Paint()
{
    canvas.Font() = Font();
    if (!Enabled())
        canvas.Font().SetColor(clGray);
    canvas.Brush().SetStyle(bsClear);
    DrawCaption(TextArea());
}

void TLabel::DrawCaption(const TRect& area)
{
    const TStrippedText shown = LabelText(Caption(), showAccelChar);
    const int lineHeight = canvas.TextHeight("W");
    const TFontStyles style = canvas.Font().Style();
    const int areaWidth = area.Right - area.Left;
    int y = area.Top;
    for (const Line& line : Layout(shown.text, areaWidth)) {
        const std::string text = shown.text.substr(line.start, line.length);
        const int width = canvas.TextWidth(text);
        const int x = area.Left + (alignment == taRightJustify ? areaWidth - width
                                   : alignment == taCenter     ? (areaWidth - width) / 2
                                                               : 0);
        if (shown.acceleratorLength > 0 && shown.accelerator >= line.start &&
            shown.accelerator < line.start + line.length) {
            // The accelerator's character alone is drawn underlined.
            const std::size_t at = shown.accelerator - line.start;
            const std::size_t length = shown.acceleratorLength;
            canvas.TextOut(x, y, text.substr(0, at));
            canvas.Font().SetStyle(style | fsUnderline);
            canvas.TextOut(canvas.PenPos().X, y, text.substr(at, length));
            canvas.Font().SetStyle(style);
            canvas.TextOut(canvas.PenPos().X, y, text.substr(at + length));
        } else {
            canvas.TextOut(x, y, text);
        }
        y += lineHeight;
    }
}

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, MakeImpl<QLineEdit>(*this))
{
    QLineEdit& edit = Native<QLineEdit>(*this);
    edit.setFocusPolicy(Qt::StrongFocus);
    // Typing, pasting and undo; SetText fires the event itself.
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, Reporting([this] { Change(); }));
    SetBounds(0, 0, 121, 21);
}

std::string TEdit::Text() const
{
    const QString shown = Native<QLineEdit>(*this).text();
    return shown == ToQString(given) ? given : FromQString(shown);
}

void TEdit::SetText(const std::string& value)
{
    QLineEdit& edit = Native<QLineEdit>(*this);
    given = value;
    const QString text = ToQString(value);
    if (edit.text() == text)
        return;
    {
        QSignalBlocker quiet(edit);
        edit.setText(text);
    }
    Change();
}

void TEdit::SetMaxLength(int value)
{
    maxLength = std::max(value, 0);
    // The widget's own ceiling stands for "no limit".
    Native<QLineEdit>(*this).setMaxLength(maxLength > 0 ? maxLength : 32767);
}

bool TEdit::ReadOnly() const
{
    return Native<QLineEdit>(*this).isReadOnly();
}

void TEdit::SetReadOnly(bool value)
{
    Native<QLineEdit>(*this).setReadOnly(value);
}

void TEdit::SelectAll()
{
    Native<QLineEdit>(*this).selectAll();
}

void TEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, MakeImpl<QPlainTextEdit>(*this))
{
    QPlainTextEdit& memo = Native<QPlainTextEdit>(*this);
    memo.setFocusPolicy(Qt::StrongFocus);
    // SetText blocks the signal and fires the event itself.
    QObject::connect(&memo, &QPlainTextEdit::textChanged, &memo, Reporting([this] { Change(); }));
    SetWordWrap(wordWrap);
    SetScrollBars(scrollBars);
    SetBounds(0, 0, 185, 89);
}

namespace {

// Qt lays out a paragraph whole, keeping tens of bytes of glyphs for each of its characters however
// little of it shows: one line of megabytes took seconds and gigabytes. The memo shows a longer line
// as several paragraphs, marks the later ones as its continuation, and gives the line back whole.
constexpr qsizetype LongestParagraph = 4096;
constexpr int ContinuedLine = 1; // a paragraph's user state; Qt's own default is -1

// The memo's text with LF line ends, continuation paragraphs joined to their line.
QString JoinedText(const QTextDocument& document)
{
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin() && block.userState() != ContinuedLine)
            text += u'\n';
        text += block.text();
    }
    return text;
}

// Sets text (LF line ends) as paragraphs of at most LongestParagraph characters.
void ShowInParagraphs(QPlainTextEdit& memo, const QString& text)
{
    QString shown;
    shown.reserve(text.size() + text.size() / LongestParagraph);
    std::vector<bool> continued{false};
    qsizetype lineStart = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'\n') {
            lineStart = at + 1;
            continued.push_back(false);
        } else if (at - lineStart >= LongestParagraph && !text[at].isLowSurrogate()) {
            shown += u'\n';
            lineStart = at;
            continued.push_back(true);
        }
        shown += text[at];
    }
    memo.setPlainText(shown);
    std::size_t paragraph = 0;
    for (QTextBlock block = memo.document()->begin(); block.isValid() && paragraph < continued.size();
         block = block.next(), ++paragraph) {
        if (continued[paragraph])
            block.setUserState(ContinuedLine);
    }
}

} // namespace

std::string TMemo::Text() const
{
    return FromQString(
        JoinedText(*Native<QPlainTextEdit>(*this).document()).replace(u'\n', QStringLiteral("\r\n")));
}

void TMemo::SetText(const std::string& value)
{
    QPlainTextEdit& memo = Native<QPlainTextEdit>(*this);
    QString text = ToQString(value);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (JoinedText(*memo.document()) == text)
        return;
    {
        QSignalBlocker quiet(memo);
        ShowInParagraphs(memo, text);
    }
    Change();
}

void TMemo::SetWordWrap(bool value)
{
    wordWrap = value;
    Native<QPlainTextEdit>(*this).setLineWrapMode(value ? QPlainTextEdit::WidgetWidth
                                                        : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle value)
{
    scrollBars = value;
    QPlainTextEdit& memo = Native<QPlainTextEdit>(*this);
    const auto shown = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; };
    memo.setHorizontalScrollBarPolicy(shown(value == ssHorizontal || value == ssBoth));
    memo.setVerticalScrollBarPolicy(shown(value == ssVertical || value == ssBoth));
}

void TMemo::SelectAll()
{
    Native<QPlainTextEdit>(*this).selectAll();
}

void TMemo::CutToClipboard()
{
    Native<QPlainTextEdit>(*this).cut();
}

void TMemo::CopyToClipboard()
{
    Native<QPlainTextEdit>(*this).copy();
}

void TMemo::PasteFromClipboard()
{
    Native<QPlainTextEdit>(*this).paste();
}

void TMemo::Change()
{
    if (OnChange)
        OnChange(this);
}

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, MakeImpl<QCheckBox>(*this))
{
    // The widget has already moved to its next state when it reports the click.
    ClickableWidget<QCheckBox>(*this, [this] { Click(); });
    SetBounds(0, 0, 97, 17);
}

TCheckBoxState TCheckBox::State() const
{
    switch (Native<QCheckBox>(*this).checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    case Qt::Unchecked:
        break;
    }
    return cbUnchecked;
}

void TCheckBox::SetState(TCheckBoxState value)
{
    if (value == State())
        return;
    QCheckBox& box = Native<QCheckBox>(*this);
    {
        QSignalBlocker quiet(box);
        box.setCheckState(value == cbChecked  ? Qt::Checked
                          : value == cbGrayed ? Qt::PartiallyChecked
                                              : Qt::Unchecked);
        // Showing the grayed state makes the widget tri-state; a click must still skip it unless
        // AllowGrayed says otherwise.
        box.setTristate(allowGrayed);
    }
    Click();
}

void TCheckBox::SetAllowGrayed(bool value)
{
    allowGrayed = value;
    Native<QCheckBox>(*this).setTristate(value);
}

namespace {
// A radio button that a click checks but never unchecks: the control decides the rest.
class RadioButtonWidget : public QRadioButton
{
protected:
    void nextCheckState() override {}
};
} // namespace

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner, MakeImpl<RadioButtonWidget>(*this))
{
    // The control unchecks the buttons of its parent itself, so that SetChecked(false) works too.
    ClickableWidget<QRadioButton>(*this, [this] { SetChecked(true); }).setAutoExclusive(false);
    SetBounds(0, 0, 113, 17);
}

bool TRadioButton::Checked() const
{
    return Native<QRadioButton>(*this).isChecked();
}

void TRadioButton::SetChecked(bool value)
{
    if (value == Checked())
        return;
    {
        QSignalBlocker quiet(Impl().Widget());
        Native<QRadioButton>(*this).setChecked(value);
    }
    if (!value)
        return;
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
                other->SetChecked(false);
    Click();
}

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner, MakeImpl<QGroupBox>(*this))
{
    QGroupBox& box = Native<QGroupBox>(*this);
    Impl().showCaption = [this, &box](const QString& text) {
        box.setTitle(text);
        // The caption takes a part of the frame's top.
        AlignControls();
    };
    SetBounds(0, 0, 185, 105);
}

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner, MakeImpl<QScrollBar>(*this))
{
    QScrollBar& bar = Native<QScrollBar>(*this);
    bar.setOrientation(Qt::Horizontal);
    QObject::connect(&bar, &QScrollBar::actionTriggered, &bar,
                     Reporting([this](int action) { UserAction(action); }));
    QObject::connect(&bar, &QScrollBar::valueChanged, &bar, Reporting([this](int value) { MoveTo(value); }));
    QObject::connect(&bar, &QScrollBar::sliderReleased, &bar, Reporting([this] {
        int at = position;
        if (OnScroll)
            OnScroll(this, scEndScroll, at);
    }));
    UpdateRange();
    SetBounds(0, 0, 121, 17);
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax)
{
    // An empty range would leave no place for the position: it shrinks to the minimum.
    min = AMin;
    max = std::max(AMax, AMin);
    UpdateRange();
    const int clamped = std::clamp(APosition, min, max);
    {
        QSignalBlocker quiet(Native<QScrollBar>(*this));
        Native<QScrollBar>(*this).setValue(clamped);
    }
    MoveTo(clamped);
}

void TScrollBar::SetSmallChange(int value)
{
    smallChange = value;
    Native<QScrollBar>(*this).setSingleStep(value);
}

void TScrollBar::SetPageSize(int value)
{
    pageSize = std::clamp(value, 0, max - min + 1);
    UpdateRange();
}

void TScrollBar::SetKind(TScrollBarKind value)
{
    kind = value;
    Native<QScrollBar>(*this).setOrientation(value == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
}

void TScrollBar::UpdateRange()
{
    // The thumb covers one page, so its last place is a page before the end. The position
    // member keeps what the program set, even where the widget cannot show it.
    QScrollBar& bar = Native<QScrollBar>(*this);
    QSignalBlocker quiet(bar);
    bar.setRange(min, std::max(min, max - std::max(pageSize - 1, 0)));
    bar.setPageStep(std::max(pageSize, 1));
    bar.setSingleStep(smallChange);
    bar.setValue(position);
}

void TScrollBar::UserAction(int action)
{
    QScrollBar& bar = Native<QScrollBar>(*this);
    TScrollCode code = scTrack;
    int target = bar.sliderPosition();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = scLineDown;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = scLineUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        // The widget pages by the thumb's size; the bar pages by LargeChange.
        code = scPageDown;
        target = position + largeChange;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = scPageUp;
        target = position - largeChange;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = scTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = scBottom;
        break;
    default:
        break;
    }
    target = std::clamp(target, bar.minimum(), bar.maximum());
    if (OnScroll)
        OnScroll(this, code, target);
    // The widget takes the value from the slider position once this signal returns.
    bar.setSliderPosition(std::clamp(target, bar.minimum(), bar.maximum()));
}

void TScrollBar::MoveTo(int value)
{
    if (value == position)
        return;
    position = value;
    if (OnChange)
        OnChange(this);
}

namespace {
// Lets Draw paint an entry on canvas over the colours of a selected or a plain entry.
void DrawEntryOnCanvas(QPainter& painter, const QStyleOptionViewItem& option, TCanvas& canvas,
                       const std::function<void(TRect, TOwnerDrawState)>& Draw)
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter.save();
    // Long texts stay inside their entry.
    painter.setClipRect(option.rect, Qt::IntersectClip);
    {
        const CanvasBinding binding(canvas, painter);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(
            FromQRgb(palette.color(selected ? QPalette::Highlight : QPalette::Base).rgb()));
        canvas.Font().SetColor(
            FromQRgb(palette.color(selected ? QPalette::HighlightedText : QPalette::Text).rgb()));
        const QRect& r = option.rect;
        Draw(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, selected ? odSelected : 0u);
    }
    painter.restore();
}
} // namespace

// Gives every entry of a list box the same height, whatever its text and font would ask for; in a
// list of several columns, every entry is also as wide as one column. A list that draws its
// entries itself paints them here.
class TListBoxEntries : public QStyledItemDelegate
{
public:
    TListBoxEntries(QListWidget* list, TListBox& owner, int height)
        : QStyledItemDelegate(list), list(*list), owner(owner), height(height)
    {
    }

    void SetHeight(int value) { height = value; }
    void SetColumns(int value) { columns = value; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int width = columns > 0                ? list.viewport()->width() / columns
                          : owner.EntriesWidth() > 0 ? owner.EntriesWidth()
                                                     : QStyledItemDelegate::sizeHint(option, index).width();
        return QSize(width, height);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!owner.DrawsEntries()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        DrawEntryOnCanvas(*painter, option, owner.Canvas(), [&](TRect rect, TOwnerDrawState state) {
            owner.DrawEntry(index.row(), rect, state);
        });
    }

private:
    QListWidget& list;
    TListBox& owner;
    int height;
    int columns = 0;
};

namespace {

// The list laid out now: entries added or resized since are placed only once the event loop
// turns, and the scroll range follows from that layout.
QListWidget& LaidOutList(const TListBox& box)
{
    QListWidget& list = Native<QListWidget>(box);
    list.doItemsLayout();
    return list;
}
} // namespace

TListBox::TListBox(TComponent* AOwner) : TItemChoice(AOwner, MakeImpl<QListWidget>(*this))
{
    QListWidget& list = Native<QListWidget>(*this);
    // The entries take the clicks, not the widget: its own signals report them.
    Impl().clicksOnMouseUp = false;
    list.setFocusPolicy(Qt::StrongFocus);
    // The entries' area inside the frame is the client area: the mouse and the entries' rows
    // count from its top.
    Impl().SetClientArea(list.viewport());
    Impl().WatchClientAreaMouse();
    list.setItemDelegate(new TListBoxEntries(&list, *this, itemHeight));
    // Scrolling by whole entries keeps the top entry's top at the list's top, where the entry
    // under the pointer is counted from.
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QObject::connect(&list, &QListWidget::currentRowChanged, &list, Reporting([this] { Click(); }));
    SetBounds(0, 0, 121, 97);
}

void TListBox::SetItemHeight(int value)
{
    itemHeight = value;
    QListWidget& list = Native<QListWidget>(*this);
    static_cast<TListBoxEntries*>(list.itemDelegate())->SetHeight(value);
    list.doItemsLayout();
}

void TListBox::SetColumns(int value)
{
    columns = std::max(0, value);
    QListWidget& list = Native<QListWidget>(*this);
    static_cast<TListBoxEntries*>(list.itemDelegate())->SetColumns(columns);
    // Entries run down a column (the list's own flow) and wrap on into the next; the columns follow
    // the list's width.
    list.setWrapping(columns > 0);
    list.setResizeMode(columns > 0 ? QListView::Adjust : QListView::Fixed);
    list.doItemsLayout();
}

void TListBox::SetMultiSelect(bool value)
{
    multiSelect = value;
    Native<QListWidget>(*this).setSelectionMode(value ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection);
}

bool TListBox::Selected(int index) const
{
    const QListWidgetItem* item = Native<QListWidget>(*this).item(index);
    return item && item->isSelected();
}

void TListBox::SetSelected(int index, bool value)
{
    QListWidget& list = Native<QListWidget>(*this);
    QSignalBlocker quiet(list);
    if (QListWidgetItem* item = list.item(index))
        item->setSelected(value);
}

void TListBox::SetCaretIndex(int index)
{
    QListWidget& list = Native<QListWidget>(*this);
    QSignalBlocker quiet(list);
    list.setCurrentRow(index >= 0 && index < list.count() ? index : -1, QItemSelectionModel::NoUpdate);
}

int TListBox::TopIndex() const
{
    return LaidOutList(*this).verticalScrollBar()->value();
}

void TListBox::SetTopIndex(int value)
{
    // The scroll bar keeps the value within the entries that can come to the top.
    LaidOutList(*this).verticalScrollBar()->setValue(value);
}

namespace {
// The open list's entries of an owner-drawn drop-down, each drawn by the program on the box's canvas
// over the colours of a selected or a plain entry.
class OwnerDrawnEntries : public QStyledItemDelegate
{
public:
    OwnerDrawnEntries(QComboBox* box, TComboBox& owner) : QStyledItemDelegate(box), owner(owner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!owner.OnDrawItem) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        DrawEntryOnCanvas(*painter, option, owner.Canvas(), [&](TRect rect, TOwnerDrawState state) {
            owner.OnDrawItem(&owner, index.row(), rect, state);
        });
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (owner.OnDrawItem)
            size.setHeight(owner.ItemHeight());
        return size;
    }

private:
    TComboBox& owner;
};
} // namespace

// The box's widget hands its typing, wheel, closing list and painting to its control.
class ChoiceBox : public QComboBox
{
public:
    TComboBox* owner = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        popupClosed = false;
        const WORD key = VirtualKeyFromQt(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
        const TShiftState shift = ShiftStateOf(event->modifiers(), Qt::NoButton);
        owner->KeyWentDown(key);
        if (isEditable() && owner->EditKeyWentDown(key, shift))
            return;
        const char typed = TypedCharacter(event->text());
        if (typed != 0 && (isEditable() ? owner->EditCharTyped(typed) : owner->CharTyped(typed)))
            return;
        if (isEditable() && static_cast<unsigned char>(typed) >= 32 && Full())
            return;
        QComboBox::keyPressEvent(event);
        if (isEditable())
            owner->EditKeyTaken();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        if (owner)
            owner->FocusLost();
        QComboBox::focusOutEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        popupClosed = false;
        if (event->angleDelta().y() != 0 && owner->WheelTurned(event->angleDelta().y() < 0))
            event->accept();
        else
            QComboBox::wheelEvent(event);
    }
    void showPopup() override
    {
        popupClosed = false;
        QComboBox::showPopup();
    }
    // A choice in the list hides it and then reports the entry activated; Escape only hides it.
    void hidePopup() override
    {
        popupClosed = true;
        QComboBox::hidePopup();
    }
    void paintEvent(QPaintEvent* event) override
    {
        if (owner->Style() == csOwnerDrawFixed && owner->OnDrawItem)
            PaintOwnerDrawnFace();
        else
            QComboBox::paintEvent(event);
        QPainter painter(this);
        const CanvasBinding binding(owner->Canvas(), painter);
        owner->PaintOver(owner->Canvas());
    }

    // The edit's own menu, opened by a right click or the menu key.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (owner && watched == lineEdit() && event->type() == QEvent::ContextMenu) {
            ShowEditMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return QComboBox::eventFilter(watched, event);
    }

public:
    void Activated()
    {
        if (!popupClosed)
            return;
        popupClosed = false;
        owner->ListChosen();
    }

private:
    // A typed character would make the edit's text longer than MaxLength.
    bool Full() const
    {
        const int limit = owner->MaxLength();
        return limit > 0 && !lineEdit()->hasSelectedText() &&
               static_cast<int>(FromQString(lineEdit()->text()).size()) >= limit;
    }

    // The toolkit's menu of the edit, shown as the layer's menus are. Its Cut and Paste go through
    // the box's handling of Ctrl+X and Ctrl+V, as the keys do, so that a box that refuses those
    // keys refuses the menu's commands too.
    void ShowEditMenu(QPoint global)
    {
        QLineEdit& edit = *lineEdit();
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        const QList<QAction*> actions = menu->actions();
        std::vector<TMenuEntry> entries;
        for (const QAction* action : actions) {
            TMenuEntry entry;
            entry.Separator = action->isSeparator();
            entry.Enabled = action->isEnabled();
            // The toolkit puts the shortcut after a tab, and only that tells the entries apart.
            entry.Caption = FromQString(action->text().section('\t', 0, 0));
            entry.ShortCutText = FromQString(action->text().section('\t', 1));
            entries.push_back(entry);
        }
        const TMenuPath chosen = PopupMenuAt(entries, TPoint{global.x(), global.y()});
        if (chosen.empty())
            return;
        QAction& action = *actions.at(chosen.front());
        const QString shortcut = action.text().section('\t', 1);
        if (shortcut == QKeySequence(QKeySequence::Cut).toString(QKeySequence::NativeText))
            EditAsKey('X', [&edit] { edit.cut(); });
        else if (shortcut == QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText))
            EditAsKey('V', [&edit] { edit.paste(); });
        else
            action.trigger();
    }
    template <class Edit> void EditAsKey(WORD key, Edit edit)
    {
        if (owner->EditKeyWentDown(key, ssCtrl))
            return;
        edit();
        owner->EditKeyTaken();
    }

    // The box without its text, and the chosen entry drawn by the program in the text's place.
    void PaintOwnerDrawnFace()
    {
        QPainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
        if (currentIndex() < 0)
            return;
        const QRect r =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        TCanvas& canvas = owner->Canvas();
        const CanvasBinding binding(canvas, painter);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(FromQRgb(palette().color(QPalette::Base).rgb()));
        canvas.Font().SetColor(FromQRgb(palette().color(QPalette::Text).rgb()));
        owner->OnDrawItem(owner, currentIndex(), TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                          odComboBoxEdit);
    }

    bool popupClosed = false;
};

TComboBox::TComboBox(TComponent* AOwner) : TItemChoice(AOwner, MakeImpl<ChoiceBox>(*this))
{
    ChoiceBox& box = Native<ChoiceBox>(*this);
    box.owner = this;
    QObject::connect(&box, &QComboBox::activated, &box, Reporting([&box] { box.Activated(); }));
    box.setFocusPolicy(Qt::StrongFocus);
    // The program's own changes block the signal; what remains is the user's choice.
    QObject::connect(&box, &QComboBox::currentIndexChanged, &box, Reporting([this] { Change(); }));
    SetBounds(0, 0, 145, 21);
}

TComboBox::~TComboBox()
{
    // The widget outlives the box for a moment, and may lose the focus as it goes: its edit then
    // chooses the entry its text names, which must no longer reach the box.
    ChoiceBox& box = Native<ChoiceBox>(*this);
    box.owner = nullptr;
    QObject::disconnect(&box, nullptr, &box, nullptr);
    if (QLineEdit* edit = box.lineEdit())
        QObject::disconnect(edit, &QLineEdit::textEdited, &box, nullptr);
}

void TComboBox::SetStyle(TComboBoxStyle value)
{
    if (value == style)
        return;
    style = value;
    QComboBox& box = Native<QComboBox>(*this);
    box.setEditable(value == csDropDown);
    if (value == csOwnerDrawFixed)
        box.view()->setItemDelegate(new OwnerDrawnEntries(&box, *this));
    if (QLineEdit* edit = box.lineEdit()) {
        // Typed text stays what was typed: it neither becomes an entry nor is completed from one.
        box.setInsertPolicy(QComboBox::NoInsert);
        box.setCompleter(nullptr);
        edit->installEventFilter(&box);
        QObject::connect(edit, &QLineEdit::textEdited, &box, Reporting([this] {
                             Change();
                             EditTextChanged();
                         }));
    }
}

std::string TComboBox::Text() const
{
    return FromQString(Native<QComboBox>(*this).currentText());
}

void TComboBox::SetText(const std::string& value)
{
    QComboBox& box = Native<QComboBox>(*this);
    const QString before = box.currentText();
    {
        QSignalBlocker quiet(box);
        if (box.isEditable())
            box.setEditText(ToQString(value));
        else
            box.setCurrentIndex(box.findText(ToQString(value), Qt::MatchExactly));
    }
    if (box.currentText() != before)
        Change();
}

void TComboBox::SelectAll()
{
    if (QLineEdit* edit = Native<QComboBox>(*this).lineEdit())
        edit->selectAll();
}

void TComboBox::SetMaxLength(int value)
{
    maxLength = value;
}

namespace {
// Bytes of the UTF-8 text before a position in the edit's characters, and back.
int BytesBefore(const QLineEdit& edit, int position)
{
    return static_cast<int>(FromQString(edit.text().left(position)).size());
}
int CharactersBefore(const QLineEdit& edit, int bytes)
{
    const std::string text = FromQString(edit.text());
    return static_cast<int>(
        ToQString(text.substr(0, static_cast<std::size_t>(std::clamp(bytes, 0, int(text.size()))))).size());
}
} // namespace

int TComboBox::SelStart() const
{
    const QLineEdit* edit = Native<QComboBox>(*this).lineEdit();
    if (!edit)
        return 0;
    return BytesBefore(*edit, edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
}

int TComboBox::SelLength() const
{
    const QLineEdit* edit = Native<QComboBox>(*this).lineEdit();
    if (!edit || !edit->hasSelectedText())
        return 0;
    return BytesBefore(*edit, edit->selectionEnd()) - BytesBefore(*edit, edit->selectionStart());
}

void TComboBox::SetSelStart(int start)
{
    if (QLineEdit* edit = Native<QComboBox>(*this).lineEdit())
        edit->setCursorPosition(CharactersBefore(*edit, start));
}

void TComboBox::SetSelLength(int length)
{
    QLineEdit* edit = Native<QComboBox>(*this).lineEdit();
    if (!edit)
        return;
    const int start = SelStart();
    const int from = CharactersBefore(*edit, start);
    edit->setSelection(from, CharactersBefore(*edit, start + length) - from);
}

void TComboBox::SetEditText(const std::string& value)
{
    QComboBox& box = Native<QComboBox>(*this);
    const QSignalBlocker quiet(box);
    if (QLineEdit* edit = box.lineEdit()) {
        const QSignalBlocker quietEdit(edit);
        edit->setText(ToQString(value));
    }
}

void TComboBox::PostTabKey()
{
    QCoreApplication::postEvent(&Native<QComboBox>(*this),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

bool TComboBox::DroppedDown() const
{
    return Native<QComboBox>(*this).view()->isVisible();
}

int TComboBox::DropDownCount() const
{
    return Native<QComboBox>(*this).maxVisibleItems();
}

void TComboBox::SetDropDownCount(int value)
{
    Native<QComboBox>(*this).setMaxVisibleItems(value);
}

void TComboBox::SetDroppedWidth(int value)
{
    Native<QComboBox>(*this).view()->setMinimumWidth(std::max(value, 0));
}

int TComboBox::DroppedListWidth() const
{
    const QAbstractItemView& list = *Native<QComboBox>(*this).view();
    return list.isVisible() ? list.window()->width() : 0;
}

void TComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

namespace {
// The two kinds of choice differ only in the widget that shows the entries.
QComboBox* AsDropDown(const TControl& control)
{
    return qobject_cast<QComboBox*>(&control.Impl().Widget());
}
} // namespace

int TItemChoice::ItemCount() const
{
    if (QComboBox* box = AsDropDown(*this))
        return box->count();
    return Native<QListWidget>(*this).count();
}

std::string TItemChoice::Items(int index) const
{
    if (index < 0 || index >= ItemCount())
        return std::string();
    if (QComboBox* box = AsDropDown(*this))
        return FromQString(box->itemText(index));
    return FromQString(Native<QListWidget>(*this).item(index)->text());
}

void TItemChoice::AddItem(const std::string& text)
{
    QSignalBlocker quiet(Impl().Widget());
    if (QComboBox* box = AsDropDown(*this))
        box->addItem(ToQString(text));
    else
        Native<QListWidget>(*this).addItem(ToQString(text));
}

void TItemChoice::SetItemText(int index, const std::string& text)
{
    QSignalBlocker quiet(Impl().Widget());
    if (QComboBox* box = AsDropDown(*this))
        box->setItemText(index, ToQString(text));
    else
        Native<QListWidget>(*this).item(index)->setText(ToQString(text));
}

void TItemChoice::ClearItems()
{
    QSignalBlocker quiet(Impl().Widget());
    if (QComboBox* box = AsDropDown(*this))
        box->clear();
    else
        Native<QListWidget>(*this).clear();
}

int TItemChoice::ItemIndex() const
{
    if (QComboBox* box = AsDropDown(*this))
        return box->currentIndex();
    return Native<QListWidget>(*this).currentRow();
}

void TItemChoice::SetItemIndex(int value)
{
    const int index = value >= 0 && value < ItemCount() ? value : -1;
    QSignalBlocker quiet(Impl().Widget());
    if (QComboBox* box = AsDropDown(*this))
        box->setCurrentIndex(index);
    else if (QListWidget& list = Native<QListWidget>(*this);
             list.selectionMode() == QAbstractItemView::ExtendedSelection)
        // A list of many chosen entries moves its caret alone, as the toolkit's does.
        list.setCurrentRow(index, QItemSelectionModel::NoUpdate);
    else
        list.setCurrentRow(index);
}
