#include "platform/ui/ControlImpl.h"
#include "platform/ui/Hints.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

namespace {
THintResponder& CurrentResponder()
{
    static THintResponder responder;
    return responder;
}

// The hint a loop passed on: the control (alive while its widget is) and where the pointer rests.
struct TPendingHint
{
    QPointer<QWidget> area;
    TControl* control = nullptr;
    TPoint pos;
};

TPendingHint& Pending()
{
    static TPendingHint pending;
    return pending;
}

// Where the hint shown belongs, on the screen, and to which control: moves inside it keep it.
struct TShownHint
{
    QPointer<QWidget> area;
    QRect rect;
};

TShownHint& Shown()
{
    static TShownHint shown;
    return shown;
}

// Made on first use, with the application as its parent: it goes with the toolkit.
QTimer& PauseTimer()
{
    static QTimer* timer = [] {
        auto* made = new QTimer(QCoreApplication::instance());
        made->setSingleShot(true);
        QObject::connect(made, &QTimer::timeout, [] {
            const TPendingHint pending = Pending();
            if (pending.area)
                ShowHintAt(*pending.control, pending.pos);
        });
        return made;
    }();
    return *timer;
}

bool HintShowing()
{
    return CurrentResponder() ? Shown().area != nullptr : QToolTip::isVisible() && Shown().area != nullptr;
}
} // namespace

void ShowHintAt(TControl& Control, TPoint ScreenPos)
{
    QWidget& area = Control.Impl().ClientArea();
    THintInfo info;
    if (!RequestHint(Control, Control.ScreenToClient(ScreenPos), info)) {
        CancelHint();
        return;
    }
    const TRect& r = info.CursorRect;
    const QPoint topLeft = area.mapToGlobal(QPoint(r.Left, r.Top));
    Shown() = TShownHint{&area, QRect(topLeft, QSize(r.Width(), r.Height()))};
    if (CurrentResponder()) {
        CurrentResponder()(Control, info);
        return;
    }
    QToolTip::showText(QPoint(ScreenPos.X, ScreenPos.Y), ToQString(info.HintStr), &area,
                       QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void HintMouseMove(TControl& Control, TPoint ScreenPos)
{
    QWidget* area = &Control.Impl().ClientArea();
    const QPoint at(ScreenPos.X, ScreenPos.Y);
    const bool showing = HintShowing();
    if (showing && Shown().area == area && Shown().rect.contains(at))
        return;
    const bool sameControl = Pending().area == area;
    Pending() = TPendingHint{area, &Control, ScreenPos};
    // Once a hint shows, the next one follows the pointer without a pause.
    if (showing || CurrentResponder()) {
        PauseTimer().stop();
        ShowHintAt(Control, ScreenPos);
        return;
    }
    if (sameControl && PauseTimer().isActive())
        return;
    PauseTimer().start(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
}

void CancelHint()
{
    Pending() = TPendingHint{};
    if (QCoreApplication::instance())
        PauseTimer().stop();
    if (Shown().area && !CurrentResponder())
        QToolTip::hideText();
    Shown() = TShownHint{};
}

void SetHintResponder(THintResponder Responder)
{
    CurrentResponder() = std::move(Responder);
}
