#pragma once

// Inside the layer only: how a modal window comes up, whether it is one of the program's forms or
// one of the toolkit's own dialogs (file chooser, colour, font, printer): above the window it was
// opened from, tied to it for the window system, with the mouse taken from whatever held it.

class QDialog;
class QWidget;
class TForm;

// Whether the window system keeps the window above every other window.
bool StaysOnTop(const QWidget& window);
// The window the user was in as the modal window opens, the one it must come up above: the
// innermost modal window, else the active window, else the main form's; none when none is shown.
QWidget* ModalOpener(const QWidget& modal);
// Whether the modal window must stay on top too: its opener does, or another window shown now
// does, which would otherwise cover it.
bool ModalMustStayOnTop(const QWidget& modal, const QWidget* opener);
// Ties the window to owner (or to none) for the window system, which then keeps it above owner and
// minimises and restores the two together. The tie belongs to the native window, made here first.
void TieToWindow(QWidget& window, const QWidget* owner);
// The form the window is tied to for the window system; none when it is tied to no form.
TForm* TransientOwnerOf(const QWidget& window);
// As a modal window closes, the window it was opened from, when still shown, takes the activation
// back, as window managers give it to the window a closed dialog belonged to.
void ReactivateOpener(QWidget* opener);
// Runs one of the toolkit's own dialogs modally, above the window it was opened from; true when the
// user accepted it.
bool RunToolkitDialog(QDialog& dialog);
