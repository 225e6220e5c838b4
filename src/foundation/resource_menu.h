#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"

#include <vector>

// A menu of the resource library, read from its readable form (menus/<id>.txt):
//   - one item per line; each step of four blanks of indentation puts the line into the popup on the line above it;
//   - "text<TAB>command id" is a command, with "<TAB>NAME" after it when the code names the command (the name of its
//     constant), "text" alone a popup (the lines below it, one step deeper, are its items), "-" alone a separator;
//   - in a text "&" marks the mnemonic and "\t" stands for the tab before the shortcut shown;
//   - blank lines and lines starting with "#" are skipped.
struct CResourceMenuItem {
    CCharString m_text;
    unsigned m_command = 0;
    bool m_separator = false;
    std::vector<CResourceMenuItem> m_items;
};

// The items of the menu; false with the line and what is wrong with it in the error.
bool ParseResourceMenu(const CByteBuffer& text, std::vector<CResourceMenuItem>& items, CCharString& error);
