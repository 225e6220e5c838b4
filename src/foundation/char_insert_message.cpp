/*
 * Classifies one character code through the given catalogue and writes the matching insert command
 * into the message, whose argument layout depends on which of three branches is taken.
 */
#include "foundation/char_insert_message.h"

#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/space_chars.h"

namespace {

// Object selectors of the object factory.
enum : int { SELECTOR_SPECCHAR = 8, SELECTOR_SPACE = 10 };

} // namespace

bool BuildCharInsertMessage(CCommandMessage& message, const CResourceCatalog* keywords, unsigned c, unsigned flags) {
    message.SetCode(CMD_INSERT_OBJECT);
    int mathClass = 0;
    int charClass = 0;
    GetCharClass(keywords, c, mathClass, charClass);
    int spaceType = 0;
    // A space-class character for which no space type is found falls to the next branch and goes
    // out under SELECTOR_SPECCHAR.
    if (charClass == CHAR_CLASS_SPACE && SpaceTypeOfCharacter(c, spaceType)) {
        message.SetPair(0, CValuePair(SELECTOR_SPACE, 1));
        message.SetUnsigned(1, static_cast<unsigned>(spaceType));
    } else if (charClass != CHAR_CLASS_WORD) {
        const char16_t unit = static_cast<char16_t>(c);
        message.SetPair(0, CValuePair(SELECTOR_SPECCHAR, 1));
        message.SetWideString(1, &unit, 1);
        message.SetUnsigned(2, 1);
        message.SetUnsigned(3, static_cast<unsigned>(mathClass));
    } else {
        // The 0 marks a plain code: {10, 0} is character 10, while {10, 1} selects a space.
        message.SetPair(0, CValuePair(static_cast<int32_t>(c), 0));
        message.SetUnsigned(1, flags & 0xFF);
    }
    return true;
}
