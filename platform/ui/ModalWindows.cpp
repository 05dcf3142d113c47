/*
 * Brings a modal window up over the window it was opened from, and looks at or closes one already
 * running. RunToolkitDialog settles the opener, the stay-on-top flag and the native tie before
 * exec, then hands the activation back once exec returns. CancelShownToolkitDialog and
 * ShownModalWindowPlace work from code that runs while the dialog is up. Nothing is remembered
 * between calls: the answers come from the toolkit's current windows.
 */
#include "platform/ui/ModalWindows.h"

#include "platform/ui/ControlImpl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/Tracking.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// Built from width and height because QRect::right() is left + width - 1: a rectangle at 10 that
// is 5 wide ends at 15 here, where right() gives 14.
TRect ToRect(const QRect& rect)
{
    return Rect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

// The window, when it is a window shown now other than except.
QWidget* ShownOtherThan(QWidget* window, const QWidget& except)
{
    return window && window != &except && window->isWindow() && window->isVisible() ? window : nullptr;
}
} // namespace

bool StaysOnTop(const QWidget& window)
{
    return window.isWindow() && window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

QWidget* ModalOpener(const QWidget& modal)
{
    // When modal is already shown it may itself be the active modal widget, so it is passed as the
    // exception and the search goes on to the next candidate.
    if (QWidget* inner = ShownOtherThan(QApplication::activeModalWidget(), modal))
        return inner;
    if (QWidget* active = ShownOtherThan(QApplication::activeWindow(), modal))
        return active;
    const TForm* main = Application->MainForm();
    return main ? ShownOtherThan(&main->Impl().Widget(), modal) : nullptr;
}

bool ModalMustStayOnTop(const QWidget& modal, const QWidget* opener)
{
    if (opener && StaysOnTop(*opener))
        return true;
    // Windows the user works in, not the passing ones (hints, the outline of a drag).
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (ShownOtherThan(window, modal) && StaysOnTop(*window) &&
            (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
            return true;
    }
    return false;
}

void TieToWindow(QWidget& window, const QWidget* owner)
{
    // Asking for the id makes the native window; before that windowHandle() may be null and the
    // tie would be skipped.
    window.winId();
    if (QWindow* handle = window.windowHandle())
        handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
}

TForm* TransientOwnerOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    const QWindow* owner = handle ? handle->transientParent() : nullptr;
    if (!owner)
        return nullptr;
    // The tie is between native windows, so the widget is found by comparing handles; an owner
    // that is no form gives null.
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->windowHandle() == owner)
            return dynamic_cast<TForm*>(ControlOfWidget(shown));
    return nullptr;
}

void ReactivateOpener(QWidget* opener)
{
    if (opener && opener->isVisible())
        opener->activateWindow();
}

bool RunToolkitDialog(QDialog& dialog)
{
    CancelMouseMode(cmModalWindow);
    // The opener may be freed while exec runs; the pointer then reads null and ReactivateOpener
    // does nothing.
    const QPointer<QWidget> opener = ModalOpener(dialog);
    // Comes before the tie, because changing a window flag can make the toolkit replace the native
    // window that carries it.
    if (ModalMustStayOnTop(dialog, opener))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    TieToWindow(dialog, opener);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    ReactivateOpener(opener);
    return accepted;
}

TForm* CancelShownToolkitDialog()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The program's own forms are no toolkit dialogs.
    if (!dialog || ControlOfWidget(dialog))
        return nullptr;
    // Read before reject, while the dialog is still open. Rejecting makes its exec return
    // afterwards, in the code that started it.
    TForm* owner = TransientOwnerOf(*dialog);
    dialog->reject();
    return owner;
}

std::optional<TModalWindowPlace> ShownModalWindowPlace()
{
    const QWidget* modal = QApplication::activeModalWidget();
    const QWindow* window = modal ? modal->windowHandle() : nullptr;
    if (!window || !modal->isVisible() || !window->isExposed())
        return std::nullopt;
    // A window manager frames a window once it has taken it in; until then it may still place it.
    const bool framesWindows = QGuiApplication::platformName() != QStringLiteral("offscreen");
    if (framesWindows && window->frameMargins().isNull())
        return std::nullopt;
    TModalWindowPlace place{
        ToRect(modal->frameGeometry()), ToRect(window->screen()->availableGeometry()), {}};
    for (const QPushButton* button : modal->findChildren<QPushButton*>()) {
        if (!button->isVisible())
            continue;
        // Drops the accelerator mark: "&Print" is reported as "Print".
        const QString caption = button->text().remove(QLatin1Char('&'));
        place.Buttons.emplace_back(FromQString(caption),
                                   ToRect(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
    }
    return place;
}
