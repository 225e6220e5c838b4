/*
 * Binds object kinds to construction functions: FRAME goes to CGraphicFrame::Construct and
 * GEOSPACE to CGeoSpace::Construct, in a single call.
 */
#include "graphics/frames/frame_objects.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/object_constructors.h"
#include "graphics/frames/geo_space.h"
#include "graphics/frames/graphic_frame.h"

void RegisterFrameObjects() {
    SetObjectConstructor(FRAME, CGraphicFrame::Construct);
    SetObjectConstructor(GEOSPACE, CGeoSpace::Construct);
}
