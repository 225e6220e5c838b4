#pragma once

#include "document/math/structure_box.h"
#include "document/math/structure_editing.h"
#include "document/objects/atom_spacing.h"
#include "document/objects/cached_box.h"
#include "document/objects/doc_object.h"

#include <cstdint>
#include <memory>

class CAppServices;
class CCommandMessage;
class CObjectList;
struct CEditContext;

// The base of the math structures that own sub-lists (fractions, scripts, radicals, fences): measuring through the
// cached box of the layout key, and the pieces of reading, writing and editing that they all do alike.
class CMathStructure : public CDocObject {
public:
    using CDocObject::CDocObject;

    // Children 1 and 2 are the structure's sub-lists, each of which may be missing.
    CDocObject* GetChild(int index) override;
    CDocObject* GetChildAt(int index) override { return GetChild(index); }
    // Every list there is is empty.
    bool IsEmpty() override;
    // Within one list the list's depth, else the deeper list's, one more for the structure.
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end) override;

    // A valid box laid out in the same mode word only adds its width to the line; otherwise the structure is laid
    // out anew. The result then carries the box as an ord atom with no italic correction.
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    int GetContentMode() override { return MODE_MATH; }
    // Mode 3: the list at the path first. Then the structure's own handling.
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    // From one position to another (null: the structure's start, and its end): within one child the child's
    // answer; otherwise the difference of the two positions' offsets, each the child's place plus the offset inside.
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    // A range inside one child is that child's, about the child's own baseline; any other covers the structure.
    FixRect GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position, int32_t endX,
                           CFormatState& state) override;
    // Steps inside the current list; at its edge on to the next list in the direction (its first position going
    // forward, its last going back); from outside into the first list in the direction. False when leaving.
    bool NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                      CTexParagraph* paragraph) override;

protected:
    // A copy with copies of the source's lists.
    CMathStructure(const CMathStructure& source, CTexParagraph* paragraph);

    // Sub-list 1 or 2.
    std::unique_ptr<CObjectList>& List(int index) { return m_lists[index == 2 ? 1 : 0]; }
    // Handles a command that no list inside took; the changed flag makes the structure drop its layout.
    // CMD_MODIFY_OBJECT and, inside, CMD_INSERT_OBJECT are answered alike for every structure.
    virtual int HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context,
                                 bool& changed) = 0;
    // Lays the structure out into the key's record (which the caller marks valid afterwards).
    virtual void Layout(CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState) = 0;
    // Where child `index` stands in the layout of the key: its x and raise from the structure's origin.
    virtual DevicePoint GetChildPlace(LayoutKey key, int index) = 0;
    // The mode word of the last layout.
    uint16_t GetLayoutMode() const { return m_layoutMode; }
    void SetLayoutMode(uint16_t mode) { m_layoutMode = mode; }
    // The properties request, dispatched deferred through the application; EDIT_HANDLED.
    int DispatchProperties(CAppServices* app);
    // Mode 3: the child at the path's index gets the command first, in the style it receives. Its answer, 0 when it
    // did not handle the command.
    int ForwardCommand(CCommandMessage& message, CPositionPath* path, uint16_t style, CEditContext& context);
    // A hit in child `index` wrapped in this object's level; null when the child gave no position.
    std::unique_ptr<CPositionPath> WrapChildPath(int index, std::unique_ptr<CPositionPath> childPath);
    // The item range under the point (from the structure's origin) inside child `index`, wrapped in this object's
    // level; -1 when that list is missing or empty or finds nothing, so that the structure is selected whole.
    int ItemRangeInChild(int index, DevicePoint point, CFormatState& state, uint16_t style,
                         std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd);
    // Moves the caret at the path into child `target` at the same horizontal place: the list's hit test inside its
    // width, its start or end beyond it (its start when no layout is at hand).
    void MoveCaretAcross(CPositionPath& path, int target, CEditContext& context);

private:
    std::unique_ptr<CObjectList> m_lists[2];
    uint16_t m_layoutMode = 0;
};

// A new sub-list of the kind for a structure that hands `childStyle` to its children.
std::unique_ptr<CObjectList> NewSubList(int32_t kind, uint16_t childStyle);
// The position of the next byte of markup that is not blank.
uint32_t NextMarkupByte(const CTextScanner& scanner);
// Reads a sub-list's markup in the list's own style: one argument, or with `multiItem` everything up to its
// terminator. The list reader's code.
uint16_t ReadSubList(CObjectList& list, CParagraph* owner, CTextScanner& scanner, bool multiItem);
// "{" + the list's content + "}" (nothing between the braces for an empty or missing list).
void WriteArgument(CByteBuffer& buffer, CTexWriterState& state, CObjectList* list);
// What every structure leaves in the writer state: no range wrapping once two paths were given, no control word
// pending at the end.
void EndStructureMarkup(CTexWriterState& state, const CPositionPath* start, const CPositionPath* end);
// Measures a sub-list (or any child) in the style with its own measure result; its cached box afterwards.
CBox MeasureChild(CDocObject& child, CFormatState& state, uint16_t style, CLineSpacingState* lineState);
// Draws a child at the offset from the origin with its cached width.
void DrawChild(CDocObject& child, CFormatState& state, const DevicePoint& origin, int32_t x, int32_t raise);
// The box of a delimiter or the root sign built in the current font to cover the request.
CBox MeasureBuiltGlyph(CFormatState& state, unsigned glyph, const CBox& request);
// Draws a glyph built to a size: its vertical centre at the point, `centre` half its total height.
void DrawBuiltGlyph(CFormatState& state, unsigned glyph, DevicePoint point, int32_t centre, int32_t width);
// Sets the path at this level to child `index` at the list's start or end.
void PlaceCaretIn(CPositionPath& path, int index, CObjectList& list, bool atEnd);
// The structure asks to be replaced by the list's content: the list goes to the context with the caret at `caret`
// in it. EDIT_REPLACE_ME.
int ReplaceByContent(std::unique_ptr<CObjectList> list, int caret, CEditContext& context);
