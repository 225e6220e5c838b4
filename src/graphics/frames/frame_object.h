#pragma once

#include "document/objects/dimension.h"
#include "document/objects/doc_object.h"
#include "graphics/frames/frame_box.h"
#include "graphics/frames/frame_caption.h"
#include "graphics/frames/frame_placement_code.h"
#include "graphics/frames/property_value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CAppServices;
struct CControlDesc;
class CControlRoot;
class CParamRecord;
struct CParamRect;

class CFramePlacement;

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

class CGraphicRef;
class CResourceCatalog;
class CResourceModule;
class CSettingsStore;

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
    bool IsSpaceOrDisplay(uint16_t style, const CLineBreakChars* chars) override;
    bool ForcesNewLine(uint16_t style) override;
    int GetPenaltyBefore(const CLineBreakChars* chars) override;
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
    // The frame's placement letters, sizes (16.16 TeX points) with the unit they are written in, stored display
    // flags, captions (copied for the paragraph), key and name, into the record its pages edit.
    void FillPlacement(CFramePlacement& record, CTexParagraph* paragraph) const;
    // Takes from the record what differs (placement, sizes, key, name, display) and the captions when the change
    // bits name them; each size keeps its own unit unless the record's unit was changed. Whether the frame changed.
    bool ApplyPlacement(const CFramePlacement& record, uint16_t changes, CTexParagraph* paragraph);

    // The mouse over the frame (frame_view_item.cpp). The object beside a position of the list under the mouse gets
    // the message with no path: slots 1 and 2 the point of the position after the frame, 10 the mouse point (a pair),
    // 3 the event word, 5 the formatting state, 6 the cursor, 7 the owner's key, 8 the read-only flag. A press builds
    // the frame's on-screen controls for the view; while they exist every event goes through them. The answer's low 16
    // bits are the controls' status, the higher ones the frame's.
    int HandleMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                    const CPositionPath* anchor, CCommandMessage& message, uint16_t style) override;
    int TrackMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                   const CPositionPath* anchor, CCommandMessage& message, uint16_t style) override;
    int StartPointerEvent(CCommandMessage& message, uint16_t style);
    int HandlePointerEvent(CCommandMessage& message, uint16_t style);
    // The controls of the view whose editor has the key; null when the frame is not active there.
    CControlRoot* FindViewItem(uint32_t key) const;
    // Removes the controls of the view; the answer tells the caller to repaint the frame's line and that the caret
    // leaves the frame.
    int DropActiveItem(LayoutKey view);
    // A command while the controls exist ends them (the frame beside the caret gets it with no path).
    int ViewMessage(LayoutKey view, const CPositionPath* path, CCommandMessage& message) override;
    void DropViewState(LayoutKey view, const CPositionPath* path) override;
    // The frame beside the caret is selected in the view while its controls stand there.
    bool HasViewState(LayoutKey view, const CPositionPath* path) override;
    // The controls exist in some view.
    bool HasViewItems() const { return !m_roots.empty(); }
    uint16_t GetInteractionState() const { return m_interaction; }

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
    // The frame's reference to the files the block's file entries name, in the graphics store of the paragraph's
    // document (by alias, else by path), into `reference`; and the file it shows: the temporary copy when `temp`,
    // else the file. Without a store a file name is taken as written; an alias not found gives nothing.
    static std::string TakeEntryFiles(CParagraph* owner, const std::vector<CPropertyValue>& entries, bool temp,
                                      CGraphicRef& reference);
    // The frame's ruled outline.
    void DrawOutline(CFormatState& state, DevicePoint origin, const CFrameBox& box);
    // Option bits the frame's controls take: 1 the frame keeps its proportions.
    virtual uint16_t GetPlacementTraits() const;
    // The record the frame's properties sheet answers with, filled as the sheet found it, for a change made with the
    // mouse; the kinds add what their pages edit. The object selector of that answer.
    virtual std::unique_ptr<CFramePlacement> MakeAnswerRecord() const;
    virtual int32_t GetAnswerSelector() const;
    // The frame's tools over its contents: whether it offers the pan of its contents, the rotation of a space and
    // the zoom of a plane; the records its controls read of the contents (the base: the inner rectangle as the area
    // panned); what a pan or zoom of that area to `moved`, or a turn to the view angles (16.16 degrees, the polar
    // angle first), makes of the sheet's record (false: nothing changed); the point tool's click or move over the
    // contents (flag 1 to keep the point).
    virtual bool WantsPrimaryTool() const { return false; }
    virtual bool WantsSpaceTool() const { return false; }
    virtual bool WantsPlaneTools() const { return false; }
    virtual void AddContentRecords(CParamRecord& event, const CFrameBox& box);
    virtual bool MoveContents(const CFrameBox&, const CParamRect&, CFramePlacement&) const { return false; }
    virtual bool TurnContents(int32_t, int32_t, CFramePlacement&) const { return false; }
    virtual void HandleContentClick(const CFrameBox&, CParamRecord&, uint8_t) {}
    // Hands the view a change made with the mouse as the sheet's answer, so that it is one undo step: the record
    // applies (command 13) once the mouse event is over. False, the record dropped, when no view takes it.
    static bool SendDragAnswer(CAppServices* app, std::unique_ptr<CFramePlacement> record, int32_t selector);

    CDimension m_width;
    CDimension m_height;
    CDimension m_depth;
    CDimension m_contentWidth;
    CDimension m_contentHeight;
    uint32_t m_flags = 0;
    // The settings store of the document the frame was made or read in, whose graphics options give the display mode
    // of USEDEF; null while it has none.
    CSettingsStore* m_settings = nullptr;
    // The resource library of that document's application, which names frames without a name of their own; null
    // while it has none.
    const CResourceModule* m_resources = nullptr;

private:
    void ReadSize(const CCharString& text, int n);
    void ReadCaptions(CParagraph* owner, std::string_view text, CTextScanner& scanner);
    // The label argument; the keyword catalogue names the commands of counted content in it.
    void ReadLabel(CParagraph* owner, const CCharString& text, const CResourceCatalog* keywords);
    // Lays the frame out for the line being built (none: the frame is taken in line).
    void LayoutFrame(CFormatState& state, CFrameBox& box, const CLineSpacingState* line);
    // Whether the frame stands on a line of its own as wide as the line: displayed or floating, outside math, in a
    // paragraph's lines.
    bool TakesLineWidth(const CLineSpacingState* line) const;
    void DrawName(CFormatState& state, DevicePoint origin, const CFrameBox& box);
    // The controls of one view (frame_view_item.cpp).
    std::unique_ptr<CParamRecord> MakeItemEvent(CCommandMessage& message);
    void CreateViewItem(CParamRecord& event, uint32_t& result);
    std::unique_ptr<CControlDesc> BuildLayoutTree(CParamRecord& event);
    // The application takes the answer of a drag (SendDragAnswer).
    void FinishItemEvent(CControlRoot*& root, CParamRecord& event, uint32_t& result, CAppServices* app);
    uint32_t ApplyItemResize(CParamRecord& event, CAppServices* app);
    // The contents rectangle from the frame's box, relative to its origin on the baseline.
    static CParamRect ContentsRect(const CFrameBox& box);
    // Appends the bounds a drag may not leave.
    void AddClipRect(CParamRecord& event, const CFrameBox& box);
    // Destroys the view's controls; the view repaints without them.
    void RemoveViewItem(CControlRoot* root);
    static void RepaintView(const CControlRoot& root);
    // Draws the controls of the view over the frame just drawn.
    void DrawViewItems(CFormatState& state, DevicePoint origin);
    bool ShowsBorderAndContents() const { return (GetDisplayFlags(true) & FRAME_DISPLAY_MODE) == FRAME_DISPLAY_MODE; }

    std::unique_ptr<CFramePlacementCode> m_placement;
    std::unique_ptr<CFrameCaption> m_above;
    std::unique_ptr<CFrameCaption> m_below;
    CCharString m_key;
    CCharString m_name;
    // The text of a size argument that TeX could not take, written back in its place while that size stays unset.
    std::string m_sizeTexts[3];
    // The on-screen controls, one root for each view in which the frame is active.
    std::vector<std::unique_ptr<CControlRoot>> m_roots;
    // 0x8000 and 0x0400 while controls exist, 0x0800 while a drag hides the frame's own drawing.
    uint16_t m_interaction = 0;
    // The event state word carried from one mouse event to the next.
    uint16_t m_eventState = 0;
    // A side handle was grabbed: the frame stops keeping its proportions with the size the drag gives.
    bool m_dropsAspect = false;
};
