/*
 * Unpacks a decoration message into the fixed unit array, refusing it as soon as a slot does not
 * fit.
 */
#include "document/objects/decoration_request.h"

#include "foundation/command_message.h"

#include <algorithm>

bool CDecorationRequest::Read(const CCommandMessage& message) {
    CValuePair selector;
    unsigned requested = 0;
    if (!message.GetPair(0, selector) || selector.m_second != 0 || !message.GetUnsigned(2, requested) ||
        !message.GetWideString(1, units, MAX_UNITS + 1))
        return false;
    const int held = std::min(message.GetSlotSize(1), MAX_UNITS);
    // Compared as unsigned, so a huge request cannot turn negative; 5 requested with 3 held gives
    // 3.
    count = static_cast<int>(std::min<unsigned>(requested, static_cast<unsigned>(held)));
    return count > 0;
}
