#pragma once

#include <cstdint>
#include <memory>

class CAppServices;
class CByteBuffer;
class CCommandMessage;
class CDocObject;
class CFormatState;
class CObjectList;
class CPositionPath;
struct CEditContext;
struct CTexWriterState;

// In mode 3 the child holding the path gets the command first: its answer, with the owner's layout invalidated when
// the child changed something; 0 when it did not handle the command (or the mode is another).
int ForwardToChildAt(CDocObject& owner, CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context);

// Editing and markup steps that several math structures share.

// A list of the kind holding the source's content (the source itself when it has that kind already).
std::unique_ptr<CObjectList> WithKind(std::unique_ptr<CObjectList> list, int32_t kind);
// The structure asks to be replaced by one of its lists: the list (turned into the kind) is detached into the
// context's replacement with the caret at its start (side 1) or end (side 2). Answers EDIT_REPLACE_ME.
int HandOverList(std::unique_ptr<CObjectList>& list, int32_t kind, int side, CEditContext& context);
// A path {owner, index} into the child at its start (side 1) or end (side 2).
std::unique_ptr<CPositionPath> PathIntoChild(CDocObject& owner, int index, CDocObject& child, int side);
// Builds the object's properties request and dispatches it deferred through the application; EDIT_HANDLED, or 0
// without a request.
int DispatchProperties(CDocObject& object, CAppServices* app);
// Whether a request's slot 0 holds the object selector pair {selector, 1}.
bool HasObjectSelector(const CCommandMessage& message, int selector);
// A range with both ends inside one child is written by that child: true, with the bytes it wrote in `written`.
bool WriteRangeInChild(CDocObject& owner, CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                       const CPositionPath* end, int& written);
// Ends a keyword written last with the blank that ends it, which the state notes, so that what follows does not take
// the blank for a space of its own.
void EndKeywordWithBlank(CByteBuffer& buffer, CTexWriterState& state);
// Moves the caret from the child at the path to the same horizontal place in the child `targetIndex`, whose origin
// lies `shift` left of the current child's: to the target's start when that place lies before it or the target is
// empty, to its end beyond its width, else where the target's hit test puts it. False (nothing moved) without a
// formatting state or a target.
bool MoveToSamePlace(CDocObject& owner, CPositionPath& path, int targetIndex, int32_t shift, CFormatState* state);
