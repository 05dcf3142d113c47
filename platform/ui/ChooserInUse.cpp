/*
 * Drives a real file chooser from code, much as a user would with mouse and keyboard, and reads
 * back what it shows. The constructor builds and shows the chooser in open or save mode, and the
 * other methods work on that one object until it is destroyed. Clicks and key strokes are sent as
 * Qt events straight to the widgets, while names and new folders go through the chooser's own
 * methods.
 */
#include "platform/ui/ControlImpl.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/SimulatedInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTreeWidget>

namespace {

void ClickAt(QWidget& widget, QPoint at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the event can live on the stack.
        QApplication::sendEvent(&widget, &event);
    }
}

} // namespace

TChooserInUse::TChooserInUse(const TFileDialog& Dialog, bool Save)
    : chooser(std::make_unique<TFileChooser>(Dialog, Save ? TChooserMode::Save : TChooserMode::Open))
{
    chooser->show();
    // The list lays out its rows once the messages waiting are handled.
    QApplication::processEvents();
}

TChooserInUse::~TChooserInUse() = default;

std::vector<std::string> TChooserInUse::ShownNames() const
{
    return chooser->ShownNames();
}

void TChooserInUse::ClickCell(const std::string& Name, int Column)
{
    QTreeWidget& list = *chooser->list;
    // Only a whole match of the text in column 0 counts; with no such row nothing is clicked.
    const QList<QTreeWidgetItem*> found = list.findItems(ToQString(Name), Qt::MatchExactly, 0);
    if (found.isEmpty())
        return;
    list.scrollToItem(found.front());
    // A click gives the list the focus, which an event sent to it does not do by itself.
    list.setFocus(Qt::MouseFocusReason);
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // itself; the scrolling above brings the row into view first.
    ClickAt(*list.viewport(), list.visualRect(list.indexFromItem(found.front(), Column)).center());
}

void TChooserInUse::Type(const std::string& Text, bool Ctrl)
{
    const Qt::KeyboardModifiers modifiers = Ctrl ? Qt::ControlModifier : Qt::NoModifier;
    for (const char character : Text) {
        // Looked up again for each character, since a key may move the focus; with no focused
        // widget the chooser itself gets the key.
        QWidget* target = chooser->focusWidget() ? chooser->focusWidget() : chooser.get();
        // Qt's letter key codes are those of the capitals: 'a' gives 97 - 97 + 65 = 65, Qt::Key_A,
        // while the text keeps the small letter.
        const int key = character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
        const QString text = Ctrl ? QString() : QString(QChar(character));
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers, text);
            QApplication::sendEvent(target, &event);
        }
    }
}

std::string TChooserInUse::SelectedName() const
{
    const QList<QTreeWidgetItem*> selected = chooser->list->selectedItems();
    return selected.isEmpty() ? std::string() : FromQString(selected.front()->text(0));
}

void TChooserInUse::EnterName(const std::string& Text)
{
    chooser->TypeName(ToQString(Text));
    chooser->Confirm();
}

std::string TChooserInUse::NameBoxText() const
{
    return FromQString(chooser->nameBox->text());
}

void TChooserInUse::ClickShowHidden()
{
    QCheckBox& box = *chooser->hiddenBox;
    // On the box itself, at the start of the row the layout stretches.
    ClickAt(box, QPoint(box.height() / 2, box.height() / 2));
}

void TChooserInUse::CreateFolder(const std::string& Name)
{
    chooser->MakeFolder(ToQString(Name));
}

int TChooserInUse::Width() const
{
    return chooser->frameGeometry().width();
}

int TChooserInUse::ScreenWidth() const
{
    return chooser->screen()->availableGeometry().width();
}

int TChooserInUse::WantedWidth() const
{
    return chooser->sizeHint().width();
}

void TChooserInUse::Widen(int Width)
{
    chooser->resize(Width, chooser->height());
    QApplication::processEvents();
}
