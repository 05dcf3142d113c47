/*
 * Translates between Qt key codes and Windows virtual-key codes. Digits, letters and function keys
 * form consecutive runs on both sides and are converted by offset; other keys go through two
 * tables, one for the main keyboard and one for the keypad's operators. The tables are keyed by
 * the Qt key, so the forward direction is a hash lookup and the way back a scan over the stored
 * codes. In both directions 0 means that no match was found.
 */
#include "platform/ui/KeyMap.h"

#include <Qt>
#include <algorithm>
#include <unordered_map>

namespace {
// Named keys and punctuation. Shifted punctuation arrives as its own character, so it maps to
// the key that carries it, as the key-down code names the key, not the character.
const std::unordered_map<int, WORD>& KeyTable()
{
    // Built once, on the first call, and shared by later ones. Return and Enter both give
    // VK_RETURN, and Tab and Backtab both give VK_TAB, so the code alone does not tell which of
    // the two was pressed.
    static const std::unordered_map<int, WORD> table = {
        {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Clear, VK_CLEAR},
        {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL},
        {Qt::Key_Alt, VK_MENU},
        {Qt::Key_Pause, VK_PAUSE},
        {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Select, VK_SELECT},
        {Qt::Key_Printer, VK_PRINT},
        {Qt::Key_Execute, VK_EXECUTE},
        {Qt::Key_Print, VK_SNAPSHOT},
        {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Help, VK_HELP},
        {Qt::Key_Meta, VK_LWIN},
        {Qt::Key_Menu, VK_APPS},
        {Qt::Key_NumLock, VK_NUMLOCK},
        {Qt::Key_ScrollLock, VK_SCROLL},
        {Qt::Key_Semicolon, VK_OEM_1},
        {Qt::Key_Colon, VK_OEM_1},
        {Qt::Key_Equal, VK_OEM_PLUS},
        {Qt::Key_Plus, VK_OEM_PLUS},
        {Qt::Key_Comma, VK_OEM_COMMA},
        {Qt::Key_Less, VK_OEM_COMMA},
        {Qt::Key_Minus, VK_OEM_MINUS},
        {Qt::Key_Underscore, VK_OEM_MINUS},
        {Qt::Key_Period, VK_OEM_PERIOD},
        {Qt::Key_Greater, VK_OEM_PERIOD},
        {Qt::Key_Slash, VK_OEM_2},
        {Qt::Key_Question, VK_OEM_2},
        {Qt::Key_QuoteLeft, VK_OEM_3},
        {Qt::Key_AsciiTilde, VK_OEM_3},
        {Qt::Key_BracketLeft, VK_OEM_4},
        {Qt::Key_BraceLeft, VK_OEM_4},
        {Qt::Key_Backslash, VK_OEM_5},
        {Qt::Key_Bar, VK_OEM_5},
        {Qt::Key_BracketRight, VK_OEM_6},
        {Qt::Key_BraceRight, VK_OEM_6},
        {Qt::Key_Apostrophe, VK_OEM_7},
        {Qt::Key_QuoteDbl, VK_OEM_7},
        {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
    };
    return table;
}

const std::unordered_map<int, WORD>& KeypadTable()
{
    // These characters also stand in KeyTable under other codes, hence a table of their own: '*'
    // is '8' there and VK_MULTIPLY here.
    static const std::unordered_map<int, WORD> table = {
        {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
        {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
    };
    return table;
}
} // namespace

WORD VirtualKeyFromQt(int qtKey, bool keypad)
{
    // Key_7 gives '7' from the main row and VK_NUMPAD0 + 7 from the keypad.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<WORD>(keypad ? VK_NUMPAD0 + (qtKey - Qt::Key_0) : '0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<WORD>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    // Must come before the main table, which would answer '+' with VK_OEM_PLUS instead of VK_ADD.
    // A keypad key without an entry here, such as Enter, falls through to the main table.
    if (keypad) {
        auto found = KeypadTable().find(qtKey);
        if (found != KeypadTable().end())
            return found->second;
    }
    auto found = KeyTable().find(qtKey);
    return found == KeyTable().end() ? 0 : found->second;
}

int QtKeyFromVirtualKey(WORD key)
{
    // Letters, digits and the space share their codes with the toolkit's keys.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == VK_SPACE)
        return key;
    if (key >= VK_F1 && key <= VK_F12)
        return Qt::Key_F1 + (key - VK_F1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return Qt::Key_0 + (key - VK_NUMPAD0);
    // No code stands in both tables, so the order of the two scans does not affect the result.
    for (const auto& [qtKey, code] : KeypadTable())
        if (code == key)
            return qtKey;
    for (const auto& [qtKey, code] : KeyTable())
        if (code == key)
            return qtKey;
    return 0;
}

bool IsKeypadKey(WORD key)
{
    // The digits are a range, the operators whatever KeypadTable holds. VK_RETURN is in neither,
    // so the keypad's Enter counts as a main key.
    return (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) ||
           std::any_of(KeypadTable().begin(), KeypadTable().end(),
                       [key](const auto& entry) { return entry.second == key; });
}
