#pragma once

#include <cstdint>
#include <memory>

class CDocObject;
class CObjectList;
struct CEditContext;

// The pending input state that removing `removed` next to `neighbour` from `list` implies: a MATH run makes math
// pending, a TEXT run text, a TAGDRUN its tag; the removed object, its neighbour and the list it left (when that is a
// run) all count, the removed object deciding between text and math, then the neighbour. Any of them may be null.
void CollectRunAttributes(CDocObject* removed, CDocObject* neighbour, CDocObject* list, CEditContext& context);

// Wraps a new object made in `objectStyle` for the list whose children receive `listStyle`: math in text goes into
// a MATH run, text in math into a TEXT run, and a pending tag that the list does not carry into a TAGDRUN (the tag
// is consumed). `modeRun` tells whether a run of the other mode was needed.
std::unique_ptr<CDocObject> WrapNewObjectForPlace(std::unique_ptr<CDocObject> object, CObjectList& list,
                                                  uint16_t listStyle, uint16_t objectStyle, CEditContext& context,
                                                  bool& modeRun);
