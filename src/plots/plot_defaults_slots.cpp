/*
 * Keeps a defaults value as one text in a preamble slot. Switching to the user's settings changes
 * only the flag in front, so the document's fields stay behind it for a later switch back.
 */
#include "plots/plot_defaults_slots.h"

#include "storage/preamble.h"

#include <cstdlib>

bool ReadFlaggedDefaults(const CPreamble& properties, int property, bool& useUser, CCharString& fields) {
    CCharString text;
    if (!properties.GetSlotString(property, text) || text.IsEmpty())
        return false;
    const int comma = text.Find(',');
    // "1,a,b" gives the flag "1" and the fields "a,b"; text without a comma is all flag and leaves
    // the fields empty.
    const CCharString flag = comma < 0 ? text : text.Left(comma);
    useUser = std::strtol(flag.GetString(), nullptr, 10) != 0;
    fields = comma < 0 ? CCharString() : text.Mid(comma + 1);
    return true;
}

bool StoreFlaggedDefaults(CPreamble& properties, int property, bool useUser, const CCharString& fields) {
    CCharString before;
    const bool existed = properties.GetSlotString(property, before);
    CCharString text;
    if (!useUser) {
        text = "0," + fields;
    } else {
        // With no text stored there is no first character for SetAt to replace.
        if (!existed || before.IsEmpty())
            return false;
        text = before;
        text.SetAt(0, '1');
    }
    if (existed && text == before)
        return false;
    properties.SetSlot(property, text.GetString(), text.GetLength(), CPreamble::TYPE_RAW);
    return true;
}
