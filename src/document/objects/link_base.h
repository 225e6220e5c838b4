#pragma once

#include "document/objects/dimension_box.h"
#include "document/objects/list_box.h"
#include "document/objects/object_list.h"
#include "document/objects/picture_argument.h"
#include "foundation/char_string.h"

#include <memory>
#include <string>

class CTagHandle;
class CTextScanner;

// The record of a link: the list's amounts and the margin on each side of a picture.
struct CLinkBoxValues {
    int32_t m_margin = 0;
};
using CLinkBox = CLayoutRecord<CLinkBoxValues, CListBox>;

// The base of links and external calls: a list whose children are the text the reader acts on, or, for a picture
// link, a picture shown in their place. A picture link is one indivisible item: the list behaviour is suspended.
class CLinkBase : public CObjectList {
public:
    // The message slot of the picture holder (a CGraphicHolder the sender keeps) in requests and answers.
    enum : int { PICTURE_SLOT = 5 };

    CLinkBase(int32_t kind, uint16_t mode);
    CLinkBase(const CLinkBase& source, CTexParagraph* paragraph);
    ~CLinkBase() override;

    bool IsPictureLink() const { return m_picture.GetPicture() != nullptr; }
    CPictureArgument* GetPictureArgument() override { return &m_picture; }

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    // Over the whole link, properties and the dialog's answer apply to the link.
    int HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                           CEditContext& context) override;
    bool SpansSingleItem(const CPositionPath* start, const CPositionPath* end) override;
    bool CanTakeScriptAt(const CPositionPath* path) override;
    // Inside the box; a picture's margins do not count.
    bool ContainsPoint(DevicePoint point, CFormatState& state, const CPositionPath* path) override;
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end) override;
    bool IsEmpty() override;
    // Tab navigation stops at links (mask bit 1) and external calls (bit 4) as a whole.
    int FindNextField(CCommandMessage& message, std::unique_ptr<CPositionPath>& start,
                      std::unique_ptr<CPositionPath>& end) override;
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    int GetContentMode() override { return MODE_TEXT; }
    // The picture's margin in the key's layout.
    int32_t GetFirstArgumentWidth(LayoutKey key) override;
    CDocObject* GetChild(int index) override;
    CDocObject* GetChildAt(int index) override;
    int GetChildCount() override;
    int GetSubtype() const override;
    bool IsStandaloneItem() const override { return true; }
    bool IsListKind() const override { return !IsPictureLink(); }
    bool IsList() const override { return !IsPictureLink(); }
    bool HasMark() const override { return IsPictureLink(); }
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    // Over the link the pointer takes the field shape and shows the description; off it the description clears.
    int TrackMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                   const CPositionPath* anchor, CCommandMessage& message, uint16_t style) override;
    bool MoveCaret(CPositionPath& path, int direction, int flags, CTexParagraph* paragraph) override;
    bool FitToMath(CTexParagraph*, std::unique_ptr<CDocObject>*, bool) override { return false; }
    bool FitToText(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag) override;
    CTagHandle* GetTag() override { return m_tag.get(); }
    std::unique_ptr<CTagHandle> SetTag(std::unique_ptr<CTagHandle> tag) override;
    // The link gets its style tag first. A picture link is one box: the picture's size with a margin on each side.
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    using CObjectList::AppendBoxTo;
    void AppendBoxTo(LayoutKey key, CLineSpacingState& line, int32_t& endMark, const CPositionPath* start,
                     const CPositionPath* end) override;
    void SetMinimumBox(LayoutKey key, const CBox& box) override;
    // A picture link is hit before or after, by its left margin.
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;
    // A picture link is one item: the list's positions, searches and edits are closed to it (link_queries.cpp).
    int GetChildCountCached() override;
    bool ContainsKind(int32_t kind, const CPositionPath* start, const CPositionPath* end, bool deep) override;
    int32_t GetCaretX(const CPositionPath* path, int32_t x, int side, CFormatState& state, uint16_t style,
                      int flag) override;
    // A picture link's range covers its box; a text link's is the list's.
    FixRect GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position, int32_t endX,
                           CFormatState& state) override;
    void LiftRangeEnds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    // The second part goes into a copy of the link.
    std::unique_ptr<CDocObject> SplitAt(const CPositionPath& path, CTexParagraph* paragraph, int mode) override;
    bool IsValidPosition(int index) override;
    bool GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) override;
    int GetItemRangeAt(DevicePoint point, const CPositionPath* path, CFormatState& state, uint16_t style,
                       std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) override;
    // A word scan takes a text link as one word.
    void FindWordBounds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end,
                        CWordScanState& scan, int direction, uint16_t style) override;
    bool NormalizeRange(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end, int flags) override;
    // Links match links of their kind: pictures by their picture, text links by their text.
    int FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start, const CPositionPath* limit,
                 std::unique_ptr<CPositionPath>* matchStart, std::unique_ptr<CPositionPath>* matchEnd) override;
    bool ReplaceRange(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                      CTexParagraph* paragraph) override;
    // The source's copy becomes the whole text; whether there was a source.
    bool CopyContentFrom(const CDocObject* source, CTexParagraph* paragraph) override;
    // The size the picture command gives (width, height, depth); null when it gives none.
    const CDimensionBox* GetPictureSize() const { return m_picture.GetSize(); }

    // Takes the values of an insert, properties or decorate message; false when it cannot.
    virtual bool ApplyMessage(const CCommandMessage& message, CTexParagraph* paragraph) = 0;

protected:
    // Reads the visible part from a scanner over its group: a picture command, or the children. 47 when the
    // children cannot be read or do not take the whole group.
    uint16_t ReadVisiblePart(CParagraph* owner, uint16_t style, CTextScanner& scanner);
    // Writes the picture command or the children.
    void WriteVisiblePart(CByteBuffer& buffer, CTexWriterState& state);
    // A plain list (LIST) holding a copy of the text, for a properties dialog.
    std::unique_ptr<CObjectList> MakePlainCopy() const;
    // The selector pair of the link's kind in a decorate message.
    virtual unsigned GetSelector() const = 0;
    // The string resource naming the style of the link's text.
    virtual unsigned GetStyleNameString() const = 0;
    // The properties request (carrying the picture with `withPicture`) and the dialog's answer, which apply to the
    // whole link; 0 for other commands.
    int HandleLinkCommand(CCommandMessage& message, CPositionPath* path, CEditContext& context, bool withPicture);
    // Takes the picture holder of an answer given in the paragraph, with the path prefix of its document's library (a
    // holder without a picture makes a text link); an answer without the slot leaves the picture alone. Whether the
    // picture changed.
    bool TakeMessagePicture(const CCommandMessage& message, const CParagraph* paragraph);
    // Whether a click at the message's point (slots 0 and 1) lies off the link; a click without a point or a
    // formatting state is on it.
    bool IsClickOutside(const CCommandMessage& message, CFormatState* state, const CPositionPath* path);
    void SetDescription(const CCharString& text) { m_description = std::make_unique<CCharString>(text); }
    const CCharString* GetDescription() const { return m_description.get(); }

private:
    // The tag of the style name, else of "sc", when the link has none yet.
    void MakeTag(CFormatState& state);
    // The picture's margin: a thin space of the current font for a picture, else 0; kept in the record.
    int32_t MeasureFirstArgument(CFormatState& state, CLinkBox& record);

    std::unique_ptr<CTagHandle> m_tag;
    CPictureArgument m_picture;
    std::unique_ptr<CCharString> m_description;
};
