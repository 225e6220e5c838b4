/*
 * Checks the drawing state that several editors share: conversion between device units and TeX
 * points in 16.16 form, colour mapping for pens and brushes, and the values kept for each editor.
 * Scale, colour mode, palette switch and caret unit are plain members that the tests set before
 * asking. Editor entries are found by pointer, with null for the shared default origin, and an
 * editor needs an entry from SetOrigin before a second point can be stored for it.
 */
#include "document/objects/render_state.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Device scales in 16.16 device units per big point at 100%: a 72 dpi and a 96 dpi screen, 300 and 600 dpi printers.
constexpr int32_t kScales[] = {65536, 87381, 273067, 546133};

// Two objects with distinct addresses, which the tests pass as editor keys.
const int kEditorA = 1;
const int kEditorB = 2;

} // namespace

TEST(RenderState, DeviceLengthsComeBackFromPointsWithinOneUnit) {
    // The widest case is 4999 units at 50% of the first scale, 32768: 9998 big points, about
    // 10,035 TeX points, or roughly 658 million in 16.16 form, which still fits in 32 bits.
    const int zooms[] = {50, 75, 100, 150, 200, 400};
    // Up to 10,000 points at the smallest scale: lengths of pages, well inside the 16.16 range.
    const int32_t lengths[] = {0, 1, -1, 2, 7, 99, 100, 1234, -4321, 4999};
    CRenderState state;
    for (int32_t scale : kScales) {
        for (int zoom : zooms) {
            state.m_scale = static_cast<int32_t>(int64_t{scale} * zoom / 100);
            for (int32_t length : lengths) {
                const int32_t points = state.DeviceToPoints(length);
                // Both directions end in whole numbers, so a round trip may miss by one unit.
                EXPECT_LE(std::abs(state.PointsToDevice(points) - length), 1)
                    << "scale " << scale << " zoom " << zoom << " length " << length;
            }
        }
    }
}

TEST(RenderState, ConversionFollowsTexPointsPerBigPoint) {
    CRenderState state;
    // One device unit per big point: 72 big points are 72.27 TeX points.
    state.m_scale = 65536;
    // 7200 * 72.27 / 72 = 7227 points, times 65536 for the fixed point form; the figures come out
    // exact both ways.
    EXPECT_EQ(state.DeviceToPoints(7200), 7227 * 65536);
    EXPECT_EQ(state.PointsToDevice(7227 * 65536), 7200);
    // A 600 dpi printer: one TeX point is 600 / 72.27 = 8.30 dots.
    state.m_scale = 546133;
    EXPECT_EQ(state.PointsToDevice(65536), 8);
    // 546133 / 65536 lies slightly below 600 / 72, so 72 big points give about 599.9996 and only
    // rounding reaches 600.
    EXPECT_EQ(state.ScaleToDevice(72), 600);
    EXPECT_EQ(state.PointsToDevice(-10 * 65536), -83);
}

TEST(RenderState, ColoursFollowTheColourMode) {
    CRenderState state;
    state.m_paletteColours = false;
    // Grey is the mean of the three channels: 255 / 3 = 85 = 0x55 for one full channel, 765 / 3 =
    // 255 for white.
    EXPECT_EQ(CRenderState::GreyOf(0x0000FF), 0x555555);
    EXPECT_EQ(CRenderState::GreyOf(0xFFFFFF), 0xFFFFFF);
    // With the sign bit clear the top byte is dropped; a value with the sign bit set passes
    // unchanged, as -1 does for brushes below.
    EXPECT_EQ(state.PenColour(0x7F0000FF), 0x0000FF);
    EXPECT_EQ(state.PenColour(int32_t(0x80000000)), int32_t(0x80000000));

    state.m_colourMode = CRenderState::COLOUR_GREY;
    EXPECT_EQ(state.PenColour(0x0000FF), 0x555555);
    // Pen greying leaves brushes alone.
    EXPECT_EQ(state.BrushColour(0x0000FF), 0x0000FF);
    state.m_colourMode = CRenderState::COLOUR_BLACK;
    EXPECT_EQ(state.PenColour(0x00FF00), 0);
    state.m_colourMode = CRenderState::COLOUR_GREY_BRUSH;
    EXPECT_EQ(state.PenColour(0x00FF00), 0x00FF00);
    EXPECT_EQ(state.BrushColour(0x0000FF), 0x555555);
    EXPECT_EQ(state.BrushColour(-1), -1);

    // The palette step puts 02 in the top byte after the mode has been applied: 0x0000FF first
    // becomes 0x555555, then 0x02555555.
    state.m_paletteColours = true;
    EXPECT_EQ(state.BrushColour(0x0000FF), 0x02555555);
    EXPECT_EQ(state.PenColour(0x123456), 0x02123456);
}

TEST(RenderState, EditorsHaveOriginsOfTheirOwn) {
    CRenderState state;
    // The origin under null is the fallback for editors without an entry. Such a lookup also
    // overwrites the caller's flags, here 7 with 0.
    state.SetOrigin(nullptr, {640, 480}, false);
    uint16_t flags = 7;
    EXPECT_EQ(state.GetOrigin(&kEditorA, &flags), (DevicePoint{640, 480}));
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(state.GetSecondaryPoint(&kEditorA), (DevicePoint{0, -480}));
    EXPECT_FALSE(state.SetSecondaryPoint(&kEditorA, {1, 2}, true));

    // The last argument decides whether the entry carries ORIGIN_SET: true for A, false for B.
    state.SetOrigin(&kEditorA, {10, -20}, true);
    state.SetOrigin(&kEditorB, {30, -40}, false);
    EXPECT_EQ(state.GetOrigin(&kEditorA, &flags), (DevicePoint{10, -20}));
    EXPECT_EQ(flags, CRenderState::ORIGIN_SET);
    EXPECT_EQ(state.GetOrigin(&kEditorB, &flags), (DevicePoint{30, -40}));
    EXPECT_EQ(flags, 0);
    // Without a second point of its own: minus the origin's y.
    EXPECT_EQ(state.GetSecondaryPoint(&kEditorA), (DevicePoint{0, 20}));
    EXPECT_TRUE(state.SetSecondaryPoint(&kEditorA, {5, 6}, true));
    EXPECT_EQ(state.GetSecondaryPoint(&kEditorA, &flags), (DevicePoint{5, 6}));
    EXPECT_EQ(flags, CRenderState::ORIGIN_SET | CRenderState::SECOND_POINT_SET);

    EXPECT_TRUE(state.SetEditorMode(&kEditorB, 0x4));
    EXPECT_EQ(state.GetEditorMode(&kEditorB), 0x4);
    EXPECT_EQ(state.GetEditorMode(nullptr), 0);
    // Null clears flags without naming an editor: the entry of A survives, but both its flags are
    // gone.
    state.ClearEntryFlags(nullptr);
    EXPECT_TRUE(state.HasEditor(&kEditorA, &flags));
    EXPECT_EQ(flags, 0);

    state.RemoveEditor(&kEditorA);
    EXPECT_FALSE(state.HasEditor(&kEditorA));
    EXPECT_EQ(state.GetOrigin(&kEditorA), (DevicePoint{640, 480}));
    state.RemoveEditor(&kEditorB);
    // The default origin is still set here and does not count as an entry.
    EXPECT_TRUE(state.IsEmpty());
}

TEST(RenderState, FontStateIsClaimedByTheEditorThatChanges) {
    CRenderState state;
    // True tells the claimant that another editor, or none, claimed last, so its font must be
    // selected; a repeated claim answers false.
    EXPECT_TRUE(state.ClaimFontState(&kEditorA));
    EXPECT_FALSE(state.ClaimFontState(&kEditorA));
    EXPECT_TRUE(state.ClaimFontState(&kEditorB));
    EXPECT_TRUE(state.ClaimFontState(&kEditorA));
    // A released editor that draws again must select its font again.
    state.SetOrigin(&kEditorA, {0, 0}, false);
    // A is the last claimant, so its removal has to drop the claim too, or the next claim would
    // answer false.
    state.RemoveEditor(&kEditorA);
    EXPECT_TRUE(state.ClaimFontState(&kEditorA));
}

TEST(RenderState, SavedObjectsAnswerWhetherTheirSlotWasEmpty) {
    CRenderState state;
    EXPECT_TRUE(state.SetSavedPalette(true, 0x10));
    // The answer concerns the slot before the call, and the new value is stored either way: 0x20
    // replaces 0x10. The bool picks one of two separate slots, and an empty one reads as 0.
    EXPECT_FALSE(state.SetSavedPalette(true, 0x20));
    EXPECT_EQ(state.GetSavedPalette(true), 0x20u);
    EXPECT_EQ(state.GetSavedPalette(false), 0u);
    EXPECT_TRUE(state.SetSavedObject(false, 0x30));
    EXPECT_TRUE(state.SetSavedHandle(false, 0x40));
    EXPECT_EQ(state.GetSavedObject(false), 0x30u);
    EXPECT_EQ(state.GetSavedHandle(false), 0x40u);
    EXPECT_EQ(state.GetCaretUnit(), 1);
    state.m_caretUnit = 3;
    EXPECT_EQ(state.GetCaretUnit(), 3);
}
