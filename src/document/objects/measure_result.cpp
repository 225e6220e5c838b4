/*
 * Overwrites four of the record's five fields with one object's measured results.
 */
#include "document/objects/measure_result.h"

void CMeasureResult::Set(const CBox& measured, int32_t italic, int32_t atomClass, bool isCharacter) {
    box = measured;
    italicCorrection = italic;
    prevClass = atomClass;
    lastIsCharacter = isCharacter;
}
