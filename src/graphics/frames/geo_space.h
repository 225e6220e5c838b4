#pragma once

#include "foundation/fix_geometry.h"
#include "graphics/frames/frame_object.h"

#include <memory>
#include <string>

class CCommandMessage;
class CPlotRecord;
class CPropertyValue;
struct CObjectRequest;

// The plot frame (kind GEOSPACE): a frame whose contents are a plot of the active engine, described by a plot record
// kept in the frame command's eighth argument as a property block of type "MAPLEPLOT". A block that cannot be read,
// or whose plot the engine cannot make, is kept as read and written back unchanged until the plot is made; such a
// frame shows only its border.
class CGeoSpace : public CFrameObject {
public:
    // The reader's form: not visible and without a record until its block is read.
    explicit CGeoSpace(uint16_t mode);
    // A new plot of the insert message: slot 3 the math, slot 4 the plot type; slot 1 answers 0 (no dialog opened).
    CGeoSpace(uint16_t mode, CCommandMessage& insert);
    CGeoSpace(const CGeoSpace& source, CTexParagraph* paragraph);
    ~CGeoSpace() override;

    // The constructor installed for GEOSPACE.
    static std::unique_ptr<CDocObject> Construct(int32_t kind, uint16_t mode, const CObjectRequest* request);

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    uint32_t GetDisplayFlags(bool resolve) const override;

    // Null until a block was read or the plot was made from a command.
    CPlotRecord* GetPlotRecord() const { return m_record.get(); }
    // Whether the frame shows its plot: a block read without error, or a plot made from a command.
    bool IsVisible() const { return m_visible; }
    // One entry of the block; false for the keys the frame does not take.
    bool ReadProperty(const CPropertyValue& value);
    // Reads a block's text into a new record; 0 when it was read without error.
    int ReadPropertyBlock(const std::string& block);

    // View control (the frame's tools hand over what the mouse did). The answer of a change that makes the plot
    // again.
    enum : uint32_t { VIEW_CHANGED = 0x100000 };
    // The plot area inside the frame's rectangle (y up): shrunk by the insets the active engine keeps for its axes.
    FixRect GetPlotArea(const FixRect& frame) const;
    // The bounds a pan may move the plot area within: unbounded along an axis whose view may be panned (x when the
    // plot has an x range, y when its y view was set), else held at the area's left or bottom edge. False for a
    // surface plot, which is turned, not panned.
    bool GetPanLimits(const FixRect& area, FixRect& limits) const;
    // The rotate tool's angles in 16.16 degrees, the polar angle first: stored rounded to whole degrees.
    uint32_t ApplyViewAngles(int32_t polar, int32_t azimuth);
    // A pan or zoom moved the plot area of the frame's rectangle to `moved`: each view range moves by its edges'
    // moves as fractions of the area.
    uint32_t ApplyContentRect(const FixRect& frame, const FixRect& moved);

protected:
    // The plot within the frame's outline; false (the name shown) when the block did not read or the plot failed.
    bool DrawContents(CFormatState& state, DevicePoint origin, const CFrameBox& box) override;

private:
    void WritePropertyBlock(CByteBuffer& buffer);
    // The plot's area inside the frame on the view, made by the engine when the record asks for it, and drawn.
    void DrawPlot(CFormatState& state, DevicePoint origin, const CFrameBox& box);

    std::unique_ptr<CPlotRecord> m_record;
    bool m_visible = false;
    // The eighth argument as read, written back unchanged while the plot was not made since.
    std::unique_ptr<std::string> m_keptArgument;
};
