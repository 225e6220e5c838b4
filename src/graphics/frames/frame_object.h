#pragma once

#include "document/objects/dimension.h"
#include "document/objects/doc_object.h"
#include "graphics/frames/frame_box.h"
#include "graphics/frames/frame_caption.h"
#include "graphics/frames/frame_placement_code.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Display flags of frames.
enum : uint32_t {
    FRAME_DISPLAY_MODE = 0x3, // 0 icon (the name), 1 frame, 2 picture, 3 full
    FRAME_KEEP_ASPECT = 0x4,
    FRAME_USE_DEFAULT_DISPLAY = 0x40,
    FRAME_SIZES_KNOWN = 0x100,
    FRAME_PICTURE_AVAILABLE = 0x200,
    FRAME_FILE_VALID = 0x400,
    FRAME_TEMP_FILE_VALID = 0x800,
    FRAME_SNAPSHOTS = 0x3000,
};

// The base of the document objects that hold a box of given width, height and depth: picture frames and plot
// frames. It keeps what both share (the seven arguments of the frame command: placement letters, the three sizes,
// the captions, the label and the name), lays the frame out and draws it; the kinds add the contents and the eighth
// argument. Sizes that the frame command gives outside what TeX takes are kept as the text read and stand unset.
class CFrameObject : public CDocObject {
public:
    CFrameObject(int32_t kind, uint16_t mode);
    CFrameObject(const CFrameObject& source, CTexParagraph* paragraph);
    ~CFrameObject() override;

    CCachedBox* GetOrCreateBox(LayoutKey key) override { return GetOrCreateBoxOf<CFrameBox>(key); }
    bool IsFrame() const override { return true; }
    CBox GetCachedBox(LayoutKey key) override;
    bool IsBoxValid(LayoutKey key, bool deep) override;
    void InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) override;
    int CollectDependents(int mode, CParagraph* paragraph) override;
    bool IsSpaceOrDisplay(uint16_t style) override;
    bool ForcesNewLine(uint16_t style) override;
    int GetPenaltyBefore() override;
    int GetPenaltyAfter() override;
    // The seven frame arguments; a frame command with fewer is refused (its markup is kept as written).
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;

    // The caption answered for a side: floating frames have both; other frames show one, below.
    CFrameCaption* GetCaption(bool above) const;
    // Bit 1 a caption below, 2 a caption above.
    uint16_t GetCaptionSides() const;
    // Null until the frame is read.
    const CFramePlacementCode* GetPlacementCode() const { return m_placement.get(); }
    const CCharString& GetKey() const { return m_key; }
    const CCharString& GetName() const { return m_name; }
    void SetName(const CCharString& name) { m_name = name; }
    const CDimension& GetWidth() const { return m_width; }
    const CDimension& GetHeight() const { return m_height; }
    const CDimension& GetDepth() const { return m_depth; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t mask) { m_flags |= mask; }
    void ClearFlags(uint32_t mask) { m_flags &= ~mask; }
    // The display flags as they apply now; `resolve` takes the program's display mode for USEDEF.
    virtual uint32_t GetDisplayFlags(bool resolve) const;
    // The contents' size on the device of the state; false when it is not known.
    virtual bool GetContentSize(CFormatState& state, int32_t& width, int32_t& height);
    // The string id of the name a frame without one shows.
    int GetDefaultNameId() const;

protected:
    // "{letters}{w}{h}{d}{captions}{label}{name}" after the kind's command.
    void WriteFrameArguments(CByteBuffer& buffer, CTexWriterState& state);
    bool IsPlot() const { return GetKind() == GEOSPACE; }
    void SetPlacementCode(std::unique_ptr<CFramePlacementCode> placement) { m_placement = std::move(placement); }
    // Draws what the frame holds inside its box; false leaves the frame drawn as a ruled box with its name.
    virtual bool DrawContents(CFormatState&, DevicePoint, const CFrameBox&) { return false; }
    // The seven frame arguments, then the eighth, what the frame holds, into `contents`: READ_OK, or the code that
    // refuses the frame.
    uint16_t ReadFrameWithContents(CParagraph* owner, uint16_t style, CTextScanner& scanner, CCharString& contents);
    // The frame's ruled outline.
    void DrawOutline(CFormatState& state, DevicePoint origin, const CFrameBox& box);

    CDimension m_width;
    CDimension m_height;
    CDimension m_depth;
    CDimension m_contentWidth;
    CDimension m_contentHeight;
    uint32_t m_flags = 0;

private:
    void ReadSize(const CCharString& text, int n);
    void ReadCaptions(CParagraph* owner, std::string_view text, CTextScanner& scanner);
    void ReadLabel(CParagraph* owner, const CCharString& text);
    // Lays the frame out for the line being built (none: the frame is taken in line).
    void LayoutFrame(CFormatState& state, CFrameBox& box, const CLineSpacingState* line);
    // Whether the frame stands on a line of its own as wide as the line: displayed or floating, outside math, in a
    // paragraph's lines.
    bool TakesLineWidth(const CLineSpacingState* line) const;
    void DrawName(CFormatState& state, DevicePoint origin, const CFrameBox& box);

    std::unique_ptr<CFramePlacementCode> m_placement;
    std::unique_ptr<CFrameCaption> m_above;
    std::unique_ptr<CFrameCaption> m_below;
    CCharString m_key;
    CCharString m_name;
    // The text of a size argument that TeX could not take, written back in its place while that size stays unset.
    std::string m_sizeTexts[3];
};
