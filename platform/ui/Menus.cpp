/*
 * Shows a tree of menu entries as a Qt popup menu and reports the choice as a path of indices, and
 * spells shortcuts as text. Fill builds the QMenu recursively and stores in each leaf action the
 * path that leads to it; PopupMenuAt runs the menu and reads that path back from the chosen
 * action. A responder, when set, takes the place of the whole Qt part.
 */
#include "platform/ui/Menus.h"

#include "platform/ui/CanvasBackend.h"
#include "platform/ui/Concat.h"
#include "platform/ui/ControlImpl.h"
#include "platform/ui/VirtualKeys.h"

#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <map>

namespace {

TPopupMenuResponder& PopupMenuResponder()
{
    // Returned by reference, so that the setter and PopupMenuAt work on the same object.
    static TPopupMenuResponder responder;
    return responder;
}

// The keys whose name is not their own character.
std::string KeyName(WORD key)
{
    static const std::map<WORD, std::string> names = {
        {VK_BACK, "BkSp"},    {VK_TAB, "Tab"},        {VK_RETURN, "Enter"},  {VK_ESCAPE, "Esc"},
        {VK_SPACE, "Space"},  {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},     {VK_END, "End"},
        {VK_HOME, "Home"},    {VK_LEFT, "Left"},      {VK_UP, "Up"},         {VK_RIGHT, "Right"},
        {VK_DOWN, "Down"},    {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},    {VK_MULTIPLY, "Num *"},
        {VK_ADD, "Num +"},    {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num ."}, {VK_DIVIDE, "Num /"},
        {VK_OEM_1, ";"},      {VK_OEM_PLUS, "="},     {VK_OEM_COMMA, ","},   {VK_OEM_MINUS, "-"},
        {VK_OEM_PERIOD, "."}, {VK_OEM_2, "/"},        {VK_OEM_3, "`"},       {VK_OEM_4, "["},
        {VK_OEM_5, "\\"},     {VK_OEM_6, "]"},        {VK_OEM_7, "'"},
    };
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, char(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return "Num " + std::string(1, char('0' + key - VK_NUMPAD0));
    if (key >= VK_F1 && key <= VK_F12)
        return Concat("F", std::to_string(key - VK_F1 + 1));
    // A key without a name gives an empty string, which ShortCutToText relies on to avoid showing
    // bare modifiers such as "Ctrl+".
    const auto found = names.find(key);
    return found == names.end() ? std::string() : found->second;
}

// Fills the menu with the entries; each chosen entry carries its path.
void Fill(QMenu& menu, const std::vector<TMenuEntry>& entries, const TMenuPath& above)
{
    QActionGroup* radios = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TMenuEntry& entry = entries[i];
        if (entry.Separator) {
            menu.addSeparator();
            continue;
        }
        // Separators count in the index, so a path leads straight into Entries: in A, separator,
        // B, the path of B ends in 2.
        TMenuPath path = above;
        path.push_back(int(i));
        QString text = ToQString(entry.Caption);
        if (!entry.ShortCutText.empty())
            text += '\t' + ToQString(entry.ShortCutText);
        QAction* action = nullptr;
        if (entry.Entries.empty()) {
            action = menu.addAction(text);
            // Only leaves carry a path; an entry with a submenu opens it and is never the choice.
            action->setData(QVariant::fromValue(QList<int>(path.begin(), path.end())));
        } else {
            QMenu* submenu = menu.addMenu(text);
            Fill(*submenu, entry.Entries, path);
            action = submenu->menuAction();
        }
        action->setEnabled(entry.Enabled);
        if (entry.Image)
            action->setIcon(QIcon(QPixmap::fromImage(ShownImage(*entry.Image))));
        // Only checked entries are made checkable. A toggle by Qt when one is chosen touches the
        // action alone, as the caller's entries are const here.
        action->setCheckable(entry.Checked);
        action->setChecked(entry.Checked);
        if (entry.RadioItem && entry.Checked) {
            // The group only gives the entry its radio look: the choice is the program's.
            if (!radios)
                radios = new QActionGroup(&menu);
            radios->addAction(action);
        }
    }
}

} // namespace

std::string ShortCutToText(TShortCut ShortCut)
{
    // The mask strips the modifier flags and leaves the key code in the low 13 bits.
    const std::string key = KeyName(WORD(ShortCut & 0x1FFF));
    if (key.empty())
        return key;
    std::string text;
    if (ShortCut & scCtrl)
        text += "Ctrl+";
    if (ShortCut & scAlt)
        text += "Alt+";
    if (ShortCut & scShift)
        text += "Shift+";
    return text + key;
}

TMenuPath PopupMenuAt(const std::vector<TMenuEntry>& Entries, TPoint At)
{
    if (PopupMenuResponder())
        return PopupMenuResponder()(Entries, At);
    QMenu menu;
    Fill(menu, Entries, {});
    // Blocks until the menu closes; null means it was dismissed. The action belongs to the local
    // menu, so its path is copied out before returning.
    const QAction* chosen = menu.exec(QPoint(At.X, At.Y));
    if (!chosen)
        return {};
    const QList<int> path = chosen->data().value<QList<int>>();
    return TMenuPath(path.begin(), path.end());
}

void SetPopupMenuResponder(TPopupMenuResponder Responder)
{
    // Stays in force for later calls until it is replaced or cleared.
    PopupMenuResponder() = std::move(Responder);
}
