#pragma once

#include "foundation/byte_buffer.h"

#include <cstdint>
#include <memory>

// What the document content keeps of the editing engine's undo record (the engine's CUndoRecord), beside the records
// the edit removed.
class CUndoStepRecord {
public:
    virtual ~CUndoStepRecord() = default;
    // The first word of the record: the kind of edit it undoes.
    virtual int32_t GetKind() const = 0;
};

// The pending undo step of a paragraph table: the undo record, while the whole paragraphs the step removed wait in
// the table's undo companion. A held step is kept when a new one begins, so that one edit made of several steps
// keeps every paragraph it removed.
struct CUndoStep {
    std::unique_ptr<CUndoStepRecord> record;
    // The keys the removed records held, each as three NUL-terminated texts: the key, the reference text of the
    // record's copy in the undo companion and the kind in decimal.
    CByteBuffer keys;
    // The form fields of the removed records, each as its stored data and the reference text of the record's copy.
    CByteBuffer fields;
    bool held = false;
};
