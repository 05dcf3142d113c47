/*
 * Checks the text shown for a keyboard shortcut, a key code combined with modifier flags, against
 * a table of expected names. The modifiers come out as Ctrl, Alt, Shift, and the key's name
 * follows them.
 */
#include "platform/ui/Menus.h"

#include "platform/ui/VirtualKeys.h"

#include <gtest/gtest.h>

TEST(ShortCutText, NamesTheModifiersThenTheKey)
{
    // Letters and digits stand for themselves as character codes, while other keys have named
    // constants. Without a nameable key the whole text is empty, so scCtrl alone gives "" and not
    // "Ctrl+".
    const struct
    {
        TShortCut shortCut;
        const char* text;
    } cases[] = {
        {scCtrl | 'S', "Ctrl+S"},
        {scCtrl | scShift | VK_INSERT, "Ctrl+Shift+Ins"},
        {scShift | VK_DELETE, "Shift+Del"},
        {scCtrl | scAlt | scShift | 'Z', "Ctrl+Alt+Shift+Z"},
        {VK_F11, "F11"},
        {VK_F1, "F1"},
        {scCtrl | '5', "Ctrl+5"},
        {VK_ADD, "Num +"},
        {scShift | VK_SUBTRACT, "Shift+Num -"},
        {VK_MULTIPLY, "Num *"},
        {VK_DIVIDE, "Num /"},
        {VK_DECIMAL, "Num ."},
        {VK_NUMPAD7, "Num 7"},
        {VK_LEFT, "Left"},
        {scCtrl | VK_RIGHT, "Ctrl+Right"},
        {VK_PRIOR, "PgUp"},
        {VK_NEXT, "PgDn"},
        {VK_HOME, "Home"},
        {VK_END, "End"},
        {VK_SPACE, "Space"},
        {VK_RETURN, "Enter"},
        {VK_ESCAPE, "Esc"},
        {scCtrl | VK_BACK, "Ctrl+BkSp"},
        {VK_TAB, "Tab"},
        {VK_OEM_PLUS, "="},
        {VK_OEM_MINUS, "-"},
        {0, ""},
        {scCtrl, ""},            // a modifier without a key
        {scCtrl | VK_SHIFT, ""}, // a key without a name
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortCutToText(c.shortCut), c.text) << c.shortCut;
}
