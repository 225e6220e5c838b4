#pragma once

class CCommandMessage;

// The units of a decoration request (CMD_DECORATE to a character): slot 0 a pair whose second value is 0, slot 1 the
// units {replacement character or 0, combining marks...} and slot 2 their count.
struct CDecorationRequest {
    static constexpr int MAX_UNITS = 64;

    // False when the message is no such request; the count is limited to the units the message holds.
    bool Read(const CCommandMessage& message);

    char16_t units[MAX_UNITS + 1] = {};
    int count = 0;
};
