/*
 * Sorts Unicode code points into space type numbers with one switch, several code points sharing a
 * type, so a type does not lead back to a single character.
 */
#include "foundation/space_chars.h"

bool SpaceTypeOfCharacter(unsigned c, int& type) {
    switch (c) {
    case 0x0020:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x2007:
    case 0x200E:
    case 0x200F:
        type = 0; // interword space
        return true;
    case 0x00A0:
        type = 2; // tie
        return true;
    case 0x2000:
    case 0x2002:
        type = 15;
        return true;
    case 0x2001:
    case 0x2003:
    case 0x3000:
        type = 3; // quad
        return true;
    case 0x2008:
    case 0x2009:
    case 0x200A:
        type = 5; // thin space
        return true;
    case 0x200B:
    case 0x200C:
        type = 9; // empty group
        return true;
    case 0x200D:
        type = 35; // no line break
        return true;
    default:
        // `type` stays untouched here, so callers may rely on it only after true.
        return false;
    }
}
