/*
 * Turns function-key combinations into display texts and back, and tells which of them the program
 * keeps for itself. Writing and reading share the caller's modifier words, so a text reads back
 * correctly only with the words it was made from. Codes are packed by MakeFunctionKeyCode when a
 * text is read and split again by SplitFunctionKeyCode when the reserved combinations are checked.
 */
#include "dialogs/edit/function_key_text.h"

#include "foundation/format_string.h"
#include "storage/tag_key_table.h"

#include <cstdlib>

namespace {

// F1 in the key map's numbering, which MakeFunctionKeyCode takes.
constexpr int KEY_VALUE_F1 = 83;

} // namespace

CCharString FunctionKeyText(int modifiers, int functionKey, const FunctionKeyWords& words) {
    CCharString text;
    if (modifiers & KEY_MOD_SHIFT)
        text += words.shift + "+";
    if (modifiers & KEY_MOD_CTRL)
        text += words.ctrl + "+";
    if (modifiers & KEY_MOD_ALT)
        text += words.alt + "+";
    text += "F";
    text += FormatString("%d", functionKey);
    return text;
}

int FunctionKeyCodeOfText(const CCharString& text, const FunctionKeyWords& words) {
    // Without a '+' the search gives -1, so the key starts at 0 and the modifier prefix is empty.
    const int plus = text.ReverseFind('+');
    int start = plus + 1;
    if (start < text.GetLength() && text[start] == 'F')
        ++start;
    const CCharString digits = text.Mid(start);
    char* end = nullptr;
    const long key = std::strtol(digits.GetString(), &end, 10);
    // Trailing characters, as in "F5x", leave end short of the terminator and are refused, as are
    // 0 and 25.
    if (digits.IsEmpty() || *end != 0 || key < 1 || key > LAST_FUNCTION_KEY)
        return -1;
    const CCharString prefix = text.Left(plus + 1);
    int modifiers = 0;
    // An empty word is skipped: the search would be for "+" alone, which a prefix with another
    // modifier contains.
    if (!words.shift.IsEmpty() && prefix.Find((words.shift + "+").GetString()) >= 0)
        modifiers |= KEY_MOD_SHIFT;
    if (!words.ctrl.IsEmpty() && prefix.Find((words.ctrl + "+").GetString()) >= 0)
        modifiers |= KEY_MOD_CTRL;
    if (!words.alt.IsEmpty() && prefix.Find((words.alt + "+").GetString()) >= 0)
        modifiers |= KEY_MOD_ALT;
    // F1 gives 1 + 83 - 1 = 83, F5 gives 87.
    return MakeFunctionKeyCode(modifiers, static_cast<int>(key) + KEY_VALUE_F1 - 1);
}

FunctionKeyUse FunctionKeyUseOf(int code) {
    int modifiers = 0, key = 0;
    SplitFunctionKeyCode(code, modifiers, key);
    const struct {
        int modifiers, key;
    } reserved[] = {{0, 1},
                    {KEY_MOD_SHIFT, 1},
                    {0, 10},
                    {KEY_MOD_SHIFT, 10},
                    {KEY_MOD_CTRL | KEY_MOD_SHIFT, 10},
                    {KEY_MOD_CTRL, 4},
                    {KEY_MOD_ALT, 6},
                    {KEY_MOD_CTRL, 6}};
    if (modifiers == KEY_MOD_ALT && key == 4)
        return KEY_REFUSED_SILENTLY;
    // The modifiers must match exactly: Ctrl+Shift+F10 (6, 10) is reserved, while Ctrl+F10 (2, 10)
    // is free.
    for (const auto& r : reserved) {
        if (r.modifiers == modifiers && r.key == key)
            return KEY_RESERVED;
    }
    return KEY_FREE;
}
