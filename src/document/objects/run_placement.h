#pragma once

class CDocObject;
struct CEditContext;

// The pending input state that removing `removed` next to `neighbour` from `list` implies: a MATH run makes math
// pending, a TEXT run text, a TAGDRUN its tag; the removed object, its neighbour and the list it left (when that is a
// run) all count, the removed object deciding between text and math, then the neighbour. Any of them may be null.
void CollectRemovedRunAttributes(CDocObject* removed, CDocObject* neighbour, CDocObject* list, CEditContext& context);
