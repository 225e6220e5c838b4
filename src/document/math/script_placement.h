#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/device_types.h"

#include <cstdint>

class CDocObject;
class CFormatState;

// TeX's placement of a lower and an upper attachment against a nucleus: as scripts to its right, or as limits
// centred below and above it. The attachment lists must have been measured for the formatting state's layout key.
// `mode` is the nucleus's mode word; scripts are measured in their own style (the list's child style), whose font
// is selected while its parameters are read and left again before returning. The nucleus box becomes the box of
// the nucleus with its attachments; an offset is the attachment's origin relative to the nucleus's origin, its y a
// raise (positive up). A limit wider than the nucleus widens the nucleus box: the caller centres the nucleus in it.

// A subscript, or a lower limit. The italic correction of the nucleus moves a subscript left and narrows the
// result by as much.
void PlaceLowerPart(DevicePoint& offset, bool asLimit, CBox& nucleus, CDocObject& lower, CFormatState& state,
                    uint16_t mode, int32_t italicCorrection, bool nucleusIsCharacter);
// A superscript, or an upper limit.
void PlaceUpperPart(DevicePoint& offset, bool asLimit, CBox& nucleus, CDocObject& upper, CFormatState& state,
                    uint16_t mode, bool nucleusIsCharacter);
// Both at once: the subscript moves down (and both up when needed) to keep twice the rule thickness between them;
// both limits are centred on the widest of the three.
void PlaceScriptPair(bool asLimit, CBox& nucleus, CDocObject& lower, CDocObject& upper, CFormatState& state,
                     uint16_t mode, int32_t italicCorrection, DevicePoint& lowerOffset, DevicePoint& upperOffset,
                     bool nucleusIsCharacter);
