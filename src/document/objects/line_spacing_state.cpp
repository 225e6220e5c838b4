/*
 * Keeps the running totals of a line under construction: its box, the glue at its two edges, and a
 * pending part not yet counted in the line. Pending glue and width wait until CommitPending moves
 * them into the leading glue and the line box, or ResetPending drops them. SaveFrom and
 * RestoreFrom make a trial line reversible by copying between current and saved fields. Zeroed
 * glue is marked unset, which Accumulate relies on to tell untouched glue from a real sum.
 */
#include "document/objects/line_spacing_state.h"

#include <utility>

// The plain fields start from their in-class initializers; only the glues need setting up here.
CLineSpacingState::CLineSpacingState() {
    for (CGlue* glue :
         {&leadingGlue, &trailingGlue, &savedLeadingGlue, &savedTrailingGlue, &pendingGlue, &savedPendingGlue})
        ZeroGlue(*glue);
}

// The unset state marks the zero as a placeholder: a 0pt that is set would be added to by TeX's
// rules in Accumulate instead of being replaced.
void CLineSpacingState::ZeroGlue(CGlue& glue) {
    const CGlueComponent zero(UNIT_PT, 0, DIMENSION_UNSET, 0);
    glue.natural = zero;
    glue.stretch = zero;
    glue.shrink = zero;
}

// The current pendingGlue is left alone even with `all`; Reset clears it through ResetPending.
void CLineSpacingState::ResetGlue(bool all) {
    ZeroGlue(leadingGlue);
    ZeroGlue(trailingGlue);
    leadingCount = 0;
    trailingCount = 0;
    widthA = 0;
    if (all) {
        ZeroGlue(savedLeadingGlue);
        ZeroGlue(savedTrailingGlue);
        ZeroGlue(savedPendingGlue);
        savedWidthA = 0;
    }
}

void CLineSpacingState::ResetPending(bool carry, bool all) {
    ZeroGlue(pendingGlue);
    // The width has to be carried over before it is zeroed below: pendingWidth 30 and carriedWidth
    // 10 become 0 and 40.
    if (carry)
        carriedWidth += pendingWidth;
    pendingWidth = 0;
    pendingFlags = 0;
    pendingBreak = false;
    if (all) {
        ZeroGlue(savedPendingGlue);
        savedPendingWidth = 0;
        savedCarriedWidth = 0;
        savedPendingFlags = 0;
        savedPendingBreak = false;
    }
}

// lineLimit, characterKind, measureAll and continuesAfterList keep their values, and so do
// savedBox, savedChanged, savedWidthBefore and savedWidthAfter until the next SaveFrom.
void CLineSpacingState::Reset() {
    lineBox.Clear();
    widthB = 0;
    itemCount = 0;
    lineBreakRequested = false;
    pageBreakRequested = false;
    leadingCount = 0;
    trailingCount = 0;
    carriedWidth = 0;
    ResetGlue(true);
    ResetPending(false, true);
    changed = false;
    widthBefore = 0;
    widthAfter = 0;
}

void CLineSpacingState::CopyFrom(const CLineSpacingState& other) {
    leadingGlue = other.leadingGlue;
    trailingGlue = other.trailingGlue;
    savedLeadingGlue = other.savedLeadingGlue;
    savedTrailingGlue = other.savedTrailingGlue;
    pendingGlue = other.pendingGlue;
    savedPendingGlue = other.savedPendingGlue;
    leadingCount = other.leadingCount;
    trailingCount = other.trailingCount;
    widthA = other.widthA;
    savedWidthA = other.savedWidthA;
}

// Writes only saved fields, so the source may be this state itself. leadingCount and trailingCount
// have no saved counterpart.
void CLineSpacingState::SaveFrom(const CLineSpacingState& source) {
    savedBox = source.lineBox;
    savedChanged = source.changed;
    savedWidthA = source.widthA;
    savedWidthBefore = source.widthBefore;
    savedWidthAfter = source.widthAfter;
    savedLeadingGlue = source.leadingGlue;
    savedTrailingGlue = source.trailingGlue;
    savedPendingGlue = source.pendingGlue;
    savedPendingWidth = source.pendingWidth;
    savedPendingFlags = source.pendingFlags;
    savedPendingBreak = source.pendingBreak;
    savedCarriedWidth = source.carriedWidth;
}

// The first four values are the source's present ones, so restoring a state from itself does not
// rewind them to the moment of the save.
void CLineSpacingState::RestoreFrom(const CLineSpacingState& source) {
    lineLimit = source.lineLimit;
    widthB = source.widthB;
    itemCount = source.itemCount;
    characterKind = source.characterKind;
    lineBox = source.savedBox;
    changed = source.savedChanged;
    widthA = source.savedWidthA;
    widthBefore = source.savedWidthBefore;
    widthAfter = source.savedWidthAfter;
    leadingGlue = source.savedLeadingGlue;
    trailingGlue = source.savedTrailingGlue;
    pendingGlue = source.savedPendingGlue;
    pendingWidth = source.savedPendingWidth;
    pendingFlags = source.savedPendingFlags;
    pendingBreak = source.savedPendingBreak;
    carriedWidth = source.savedCarriedWidth;
}

// A null glue clears the target, but a null length leaves the count as it was.
void CLineSpacingState::SetGlue(CGlue& target, int32_t& count, const CGlue* glue, const int32_t* length) {
    if (glue)
        target = *glue;
    else
        ZeroGlue(target);
    if (length)
        count = *length;
}

void CLineSpacingState::Accumulate(CGlue& target, const CGlue& glue) {
    // The zero a state starts from is unset, and TeX's addition keeps the smaller state: added to as it stands, the
    // line's glue would stay unset and measure nothing. That zero takes the first glue added to it whole.
    for (auto [part, other] : {std::pair{&target.natural, &glue.natural}, std::pair{&target.stretch, &glue.stretch},
                               std::pair{&target.shrink, &glue.shrink}}) {
        // Each component is tested on its own, so one sum can take over the stretch whole while
        // adding to the natural width.
        if (part->GetState() == DIMENSION_UNSET && part->GetValue() == 0 && part->GetOrder() == 0)
            *part = *other;
        else
            part->Add(*other);
    }
}

// Unlike in SetGlue, a null glue leaves the target unchanged.
void CLineSpacingState::AddGlue(CGlue& target, int32_t& count, const CGlue* glue, const int32_t* length) {
    if (glue)
        Accumulate(target, *glue);
    if (length)
        count += *length;
}

void CLineSpacingState::SetLeadingGlue(const CGlue* glue, const int32_t* length) {
    SetGlue(leadingGlue, leadingCount, glue, length);
}

void CLineSpacingState::SetTrailingGlue(const CGlue* glue, const int32_t* length) {
    SetGlue(trailingGlue, trailingCount, glue, length);
}

void CLineSpacingState::AddLeadingGlue(const CGlue* glue, const int32_t* length) {
    AddGlue(leadingGlue, leadingCount, glue, length);
}

void CLineSpacingState::AddTrailingGlue(const CGlue* glue, const int32_t* length) {
    AddGlue(trailingGlue, trailingCount, glue, length);
}

void CLineSpacingState::CommitPending() {
    Accumulate(leadingGlue, pendingGlue);
    ZeroGlue(pendingGlue);
    // The box grows in every case, but only one running width is touched. With a box width of 100,
    // widthBefore 100 and pendingWidth 20, an unchanged line ends at 120 and 120; with a pending
    // break the box still reaches 120 while widthAfter restarts at 0.
    lineBox.width += pendingWidth;
    if (pendingBreak)
        widthAfter = 0;
    else if (changed)
        widthAfter += pendingWidth;
    else
        widthBefore += pendingWidth;
    // Cleared so that a second commit adds no width; carriedWidth is not touched.
    pendingWidth = 0;
    pendingFlags = 0;
    pendingBreak = false;
}
