/*
 * Works out where scripts and limits stand around a nucleus and grows the nucleus box to take them
 * in. Each entry point chooses between the limit form, centred below or above, and the script form
 * at the right side. Offsets are relative to the nucleus's baseline with y counted upwards, so
 * lower parts get a negative y when they stand below it. The parts must have been measured
 * already, since their sizes come from cached boxes. The script forms read some parameters in the
 * font selected on entry and others in the script's font, then select the font of the nucleus's
 * style again.
 */
#include "document/math/script_placement.h"

#include "document/objects/doc_object.h"
#include "document/objects/format_state.h"
#include "document/objects/math_font.h"

#include <algorithm>

namespace {

// Returns a copy of the box cached for the state's view; no measuring happens here.
CBox MeasuredBox(CDocObject& list, CFormatState& state) {
    return list.GetCachedBox(state.GetView());
}

// Selects the font of the part's own child style, in which the drop parameters that depend on the
// nucleus's edges are read.
void SelectAttachmentFont(CDocObject& list, CFormatState& state, uint16_t mode) {
    SelectMathFont(&list, state, list.GetChildStyle(mode), true);
}

void RestoreNucleusFont(CDocObject& list, CFormatState& state, uint16_t mode) {
    SelectMathFont(&list, state, mode, false);
}

// The x that centres a limit on the nucleus; a wider limit widens the nucleus and stands at 0.
int32_t CentreLimit(CBox& nucleus, int32_t limitWidth) {
    // A nucleus of width 10 with a limit of width 4 gives x = 3; a limit of width 16 gives -3, so
    // the width becomes 16 and x is 0.
    const int32_t x = (nucleus.width - limitWidth) / 2;
    if (x >= 0)
        return x;
    nucleus.width = limitWidth;
    return 0;
}

// The limits read their clearances in the font of the nucleus's style: an operator's enlarged glyph does not
// enlarge them.
void PlaceLowerLimit(DevicePoint& offset, CBox& nucleus, const CBox& lower, CFormatState& state) {
    offset.x = CentreLimit(nucleus, lower.width);
    // The gap has a minimum, and also keeps the limit's baseline at least the drop parameter below
    // the nucleus. With minimum 1, drop 8, limit height 5 and depth 1, the gap is 3; under a
    // nucleus of depth 2 the baseline lies at -10 and the new depth is 11.
    const int32_t gap = std::max(GetMathFontParam(state, FONT_PARAM_LOWER_LIMIT_GAP),
                                 GetMathFontParam(state, FONT_PARAM_LOWER_LIMIT_DROP) - lower.height);
    offset.y = -(nucleus.depth + gap + lower.height);
    nucleus.depth += gap + lower.height + lower.depth;
}

void PlaceUpperLimit(DevicePoint& offset, CBox& nucleus, const CBox& upper, CFormatState& state) {
    offset.x = CentreLimit(nucleus, upper.width);
    // The mirror of the lower limit, measured from the limit's bottom: with minimum 1, rise 3 and
    // limit depth 1 the gap is 2, so over a nucleus of height 7 the baseline stands at 10.
    const int32_t gap = std::max(GetMathFontParam(state, FONT_PARAM_UPPER_LIMIT_GAP),
                                 GetMathFontParam(state, FONT_PARAM_UPPER_LIMIT_RISE) - upper.depth);
    offset.y = nucleus.height + upper.depth + gap;
    nucleus.height = offset.y + upper.height;
}

// How far the bottom of a nucleus that is no character pulls a subscript's baseline down (read in the subscript's
// font); 0 for a character.
int32_t SubscriptDropOfNucleus(const CBox& nucleus, bool nucleusIsCharacter, CFormatState& state) {
    return nucleusIsCharacter ? 0 : nucleus.depth + GetMathFontParam(state, FONT_PARAM_SUBSCRIPT_DROP);
}

void PlaceSuperscript(DevicePoint& offset, CBox& nucleus, CDocObject& upper, CFormatState& state, uint16_t mode,
                      bool nucleusIsCharacter) {
    const CBox script = MeasuredBox(upper, state);
    const int32_t scriptSpace = GetMathFontParam(state, FONT_PARAM_SCRIPT_SPACE);
    const int32_t xHeight = GetMathFontParam(state, FONT_PARAM_X_HEIGHT);
    // Read before the script's font is selected; after the switch the same call would answer for
    // the other font.
    const int32_t leastRaise = GetMathFontParam(state, IsDisplayMode(mode) ? FONT_PARAM_SUPERSCRIPT_RAISE_DISPLAY
                                                                           : FONT_PARAM_SUPERSCRIPT_RAISE);
    SelectAttachmentFont(upper, state, mode);
    // The largest of three raises wins: the nucleus's top less the drop, the style's least raise,
    // and the one that keeps the script's bottom a quarter x-height above the baseline. For height
    // 10, drop 3, least raise 4, script depth 2 and x-height 4 they are 7, 4 and 3, so the lift is
    // 7.
    int32_t lift = nucleusIsCharacter ? 0 : nucleus.height - GetMathFontParam(state, FONT_PARAM_SUPERSCRIPT_DROP);
    lift = std::max(lift, leastRaise);
    lift = std::max(lift, script.depth + xHeight / 4);
    // Uses the width before it grows below. The script space is counted twice in the new width,
    // once before and once after the script.
    offset = {nucleus.width + scriptSpace, lift};
    nucleus.height = std::max(nucleus.height, lift + script.height);
    nucleus.width += script.width + 2 * scriptSpace;
    RestoreNucleusFont(upper, state, mode);
}

void PlaceSubscript(DevicePoint& offset, CBox& nucleus, CDocObject& lower, CFormatState& state, uint16_t mode,
                    int32_t italicCorrection, bool nucleusIsCharacter) {
    const CBox script = MeasuredBox(lower, state);
    const int32_t xHeight = GetMathFontParam(state, FONT_PARAM_X_HEIGHT);
    const int32_t scriptSpace = GetMathFontParam(state, FONT_PARAM_SCRIPT_SPACE);
    const int32_t leastDrop = GetMathFontParam(state, FONT_PARAM_SUBSCRIPT_DROP_MIN);
    SelectAttachmentFont(lower, state, mode);
    int32_t drop = SubscriptDropOfNucleus(nucleus, nucleusIsCharacter, state);
    drop = std::max(drop, leastDrop);
    // Keeps the script's top at or below four fifths of the x-height: with x-height 10 and script
    // height 12 the drop is at least 4, which leaves the top at 8.
    drop = std::max(drop, script.height - (4 * xHeight) / 5);
    // The italic correction pulls the subscript back to the left, and the width shrinks with it.
    // For width 20, correction 3, space 1 and script width 8, x is 18 and the new width 27, one
    // space past the script.
    offset = {nucleus.width - italicCorrection + scriptSpace, -drop};
    nucleus.depth = std::max(nucleus.depth, drop + script.depth);
    nucleus.height = std::max(nucleus.height, xHeight);
    nucleus.width += script.width + 2 * scriptSpace - italicCorrection;
    RestoreNucleusFont(lower, state, mode);
}

void PlaceScripts(CBox& nucleus, CDocObject& lower, CDocObject& upper, CFormatState& state, uint16_t mode,
                  int32_t italicCorrection, DevicePoint& lowerOffset, DevicePoint& upperOffset,
                  bool nucleusIsCharacter) {
    const CBox sub = MeasuredBox(lower, state);
    const CBox sup = MeasuredBox(upper, state);
    const int32_t xHeight = GetMathFontParam(state, FONT_PARAM_X_HEIGHT);
    // The superscript is placed against a copy, so the nucleus keeps its own width and depth for
    // placing the subscript; only the offset is taken from this call.
    CBox alone = nucleus;
    PlaceSuperscript(upperOffset, alone, upper, state, mode, nucleusIsCharacter);
    int32_t lift = upperOffset.y;

    // Read after PlaceSuperscript has selected the nucleus's font again. Outside display style a
    // subscript under a superscript has a least drop of its own.
    const int32_t leastDrop = GetMathFontParam(state, IsDisplayMode(mode) ? FONT_PARAM_SUBSCRIPT_DROP_MIN
                                                                          : FONT_PARAM_SUBSCRIPT_DROP_WITH_SUPERSCRIPT);
    const int32_t ruleThickness = GetMathFontParam(state, FONT_PARAM_RULE_THICKNESS);
    const int32_t scriptSpace = GetMathFontParam(state, FONT_PARAM_SCRIPT_SPACE);
    SelectAttachmentFont(lower, state, mode);
    int32_t drop = SubscriptDropOfNucleus(nucleus, nucleusIsCharacter, state);
    drop = std::max(drop, leastDrop);

    // The gap between the superscript's bottom and the subscript's top must be at least two rule
    // thicknesses. With rule 1, lift 5, superscript depth 1, subscript height 6 and drop 3, the
    // gap is 4 - 3 = 1, so the drop grows by 1 to 4.
    const int32_t shortfall = 2 * ruleThickness - ((lift - sup.depth) - (sub.height - drop));
    if (shortfall > 0) {
        drop += shortfall;
        // If the superscript's bottom is still under four fifths of the x-height, both scripts
        // move up by the same amount, which keeps the gap just made. In the example an x-height of
        // 7 gives psi = 5 - 4 = 1, so lift is 6 and drop 3.
        const int32_t psi = (4 * xHeight) / 5 - (lift - sup.depth);
        if (psi > 0) {
            lift += psi;
            drop -= psi;
        }
    }
    lowerOffset = {nucleus.width - italicCorrection + scriptSpace, -drop};
    upperOffset.y = lift;
    nucleus.depth = std::max(nucleus.depth, drop + sub.depth);
    nucleus.height = std::max(nucleus.height, lift + sup.height);
    // The scripts stand one above the other, so only the one reaching further right widens the
    // box; the subscript's reach is less by the italic correction.
    nucleus.width += std::max(sup.width + 2 * scriptSpace, sub.width + 2 * scriptSpace - italicCorrection);
    RestoreNucleusFont(lower, state, mode);
}

} // namespace

void PlaceLowerPart(DevicePoint& offset, bool asLimit, CBox& nucleus, CDocObject& lower, CFormatState& state,
                    uint16_t mode, int32_t italicCorrection, bool nucleusIsCharacter) {
    if (asLimit) {
        // The clearances are read from the selected font, so it must be set before the limit is
        // placed. The italic correction and the character flag play no part for a limit.
        RestoreNucleusFont(lower, state, mode);
        PlaceLowerLimit(offset, nucleus, MeasuredBox(lower, state), state);
    } else
        PlaceSubscript(offset, nucleus, lower, state, mode, italicCorrection, nucleusIsCharacter);
}

void PlaceUpperPart(DevicePoint& offset, bool asLimit, CBox& nucleus, CDocObject& upper, CFormatState& state,
                    uint16_t mode, bool nucleusIsCharacter) {
    if (asLimit) {
        RestoreNucleusFont(upper, state, mode);
        PlaceUpperLimit(offset, nucleus, MeasuredBox(upper, state), state);
    } else
        PlaceSuperscript(offset, nucleus, upper, state, mode, nucleusIsCharacter);
}

void PlaceScriptPair(bool asLimit, CBox& nucleus, CDocObject& lower, CDocObject& upper, CFormatState& state,
                     uint16_t mode, int32_t italicCorrection, DevicePoint& lowerOffset, DevicePoint& upperOffset,
                     bool nucleusIsCharacter) {
    if (!asLimit) {
        PlaceScripts(nucleus, lower, upper, state, mode, italicCorrection, lowerOffset, upperOffset,
                     nucleusIsCharacter);
        return;
    }
    const CBox sub = MeasuredBox(lower, state);
    const CBox sup = MeasuredBox(upper, state);
    RestoreNucleusFont(lower, state, mode);
    // Widened to the widest of the three first, so that both limits centre on the same width. For
    // nucleus 10, lower 20 and upper 4, the upper limit gets x = 8; against the unwidened nucleus
    // it would get 3 and stand off centre once the lower limit had widened the box.
    nucleus.width = std::max({nucleus.width, sub.width, sup.width});
    PlaceUpperLimit(upperOffset, nucleus, sup, state);
    PlaceLowerLimit(lowerOffset, nucleus, sub, state);
}
