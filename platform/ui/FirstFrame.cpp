#include "platform/ui/FirstFrame.h"

#include "platform/ui/ControlImpl.h"
#include "platform/ui/Forms.h"

#include <QEvent>
#include <QMetaObject>
#include <QScreen>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Watches the window's paints until one is drawn while the window fills the screen's work area: the
// window manager has then given it its maximised size (a window only asked to maximise may still be
// drawn at its old size).
class TFirstFrameWatch : public QObject
{
public:
    TFirstFrameWatch(QWidget& window, std::string path)
        : QObject(&window), window(window), path(std::move(path))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window || event->type() != QEvent::Paint || !FillsWorkArea())
            return false;
        window.removeEventFilter(this);
        // The window's own paint comes first in a frame; its children's paints and the copy to the
        // screen follow in the same pass, so the file is written once this event is over.
        QMetaObject::invokeMethod(
            this,
            [this] {
                std::ofstream{path};
                deleteLater();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    bool FillsWorkArea() const
    {
        const QScreen* screen = window.screen();
        // By size: a window system without a frame of its own may place the frame off the area's corner.
        return window.isMaximized() && screen &&
               window.frameGeometry().size() == screen->availableGeometry().size();
    }

    QWidget& window;
    const std::string path;
};

} // namespace

void ReportFirstMaximisedFrame(TForm& form)
{
    const char* path = std::getenv(FirstFrameVariable);
    if (!path || !*path)
        return;
    new TFirstFrameWatch(form.Impl().Widget(), path);
}
