#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/glue.h"

#include <cstdint>

// The state of the line that list layout is building, handed to every object it measures: the line so far, its
// running widths, the spacing glue at its edges and the glue still pending, and a saved copy of all of it for a
// trial line. Lengths are in device units. The six glue values are members: a new state holds them all zero (each
// component 0pt of order 0 and unset), and they go with the state.
class CLineSpacingState {
public:
    CLineSpacingState();

    // Zeroes the leading and trailing glue with their lengths and widthA; with `all` also the saved leading,
    // trailing and pending glue and savedWidthA.
    void ResetGlue(bool all);
    // Zeroes the pending glue and clears the pending width (first carried over into carriedWidth with `carry`),
    // flags and break; with `all` also the saved pending glue and saved pending values.
    void ResetPending(bool carry, bool all);
    // A fresh line.
    void Reset();
    // The six glue values, the leading and trailing lengths, widthA and savedWidthA of the other state.
    void CopyFrom(const CLineSpacingState& other);
    // Stores the source's current line, widths, glue and pending values in this state's saved part.
    void SaveFrom(const CLineSpacingState& source);
    // The inverse: the line limit, widthB, item count and character kind from the source's current values, and
    // the rest from the source's saved part.
    void RestoreFrom(const CLineSpacingState& source);
    // Copies the glue in (zeroes it when there is none) and sets the length when one is given.
    void SetLeadingGlue(const CGlue* glue, const int32_t* length);
    void SetTrailingGlue(const CGlue* glue, const int32_t* length);
    // Adds the glue and the length, each when given; zeroed glue becomes the glue added.
    void AddLeadingGlue(const CGlue* glue, const int32_t* length);
    void AddTrailingGlue(const CGlue* glue, const int32_t* length);
    // Adds the glue to the pending glue.
    void AddPendingGlue(const CGlue& glue) { Accumulate(pendingGlue, glue); }
    // Moves the pending glue into the leading glue and the pending width into the line.
    void CommitPending();

    int32_t lineLimit = 0;
    CBox lineBox;
    // Set by an object that had to lay itself out anew during this pass.
    bool changed = false;
    int32_t widthA = 0;
    int32_t widthBefore = 0;
    int32_t widthAfter = 0;
    int32_t widthB = 0;
    // The stage of the line (0 to 3) that the line breaker keeps.
    uint16_t itemCount = 0;
    // List layout measures every child, paragraphs and runs included.
    bool measureAll = false;
    CGlue leadingGlue;
    CGlue trailingGlue;
    int32_t leadingCount = 0;
    int32_t trailingCount = 0;
    bool lineBreakRequested = false;
    bool pageBreakRequested = false;
    bool continuesAfterList = false;

    CBox savedBox;
    bool savedChanged = false;
    int32_t savedWidthA = 0;
    int32_t savedWidthBefore = 0;
    int32_t savedWidthAfter = 0;
    // 1 while the list being laid out is a paragraph or run, 0 in sub-lists.
    uint8_t characterKind = 0;
    CGlue savedLeadingGlue;
    CGlue savedTrailingGlue;
    CGlue pendingGlue;
    CGlue savedPendingGlue;
    int32_t pendingWidth = 0;
    int32_t carriedWidth = 0;
    uint16_t pendingFlags = 0;
    bool pendingBreak = false;
    int32_t savedPendingWidth = 0;
    int32_t savedCarriedWidth = 0;
    uint16_t savedPendingFlags = 0;
    bool savedPendingBreak = false;

private:
    // Each component 0pt, order 0, unset.
    static void ZeroGlue(CGlue& glue);
    // TeX's glue addition, except that a zero glue of the state takes what is added whole.
    static void Accumulate(CGlue& target, const CGlue& glue);
    static void SetGlue(CGlue& target, int32_t& count, const CGlue* glue, const int32_t* length);
    static void AddGlue(CGlue& target, int32_t& count, const CGlue* glue, const int32_t* length);
};
