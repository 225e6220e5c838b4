/*
 * Builds the insert command for a single 16-bit unit, the class lookup choosing between three
 * argument layouts that share only the command code and a leading pair.
 */
#include "foundation/character_message.h"

#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/space_chars.h"

namespace {

// Object selectors of the insertion (argument 0 = {selector, 1}): a special character and a space.
constexpr int kSpecialCharacter = 8;
constexpr int kSpace = 10;

} // namespace

void BuildCharacterMessage(CCommandMessage& message, char16_t c, uint8_t flags) {
    message.SetCode(CMD_INSERT_OBJECT);
    int mathClass = 0;
    int charClass = 0;
    GetCharClass(c, mathClass, charClass);
    int spaceType = 0;
    if (charClass == CHAR_CLASS_WORD) {
        // The second member 0 keeps character codes 8 and 10 apart from the selectors, which carry
        // 1.
        message.SetPair(0, CValuePair(c, 0));
        message.SetUnsigned(1, flags);
    } else if (charClass == CHAR_CLASS_SPACE && SpaceTypeOfCharacter(c, spaceType)) {
        message.SetPair(0, CValuePair(kSpace, 1));
        message.SetUnsigned(1, static_cast<unsigned>(spaceType));
    } else {
        // Also reached by a space-class character without a space type, so this branch has to stay
        // last.
        message.SetPair(0, CValuePair(kSpecialCharacter, 1));
        message.SetWideString(1, &c, 1);
        message.SetUnsigned(2, 1);
        message.SetUnsigned(3, static_cast<unsigned>(mathClass));
    }
}
