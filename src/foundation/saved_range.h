#pragma once

// A position of the editing engine that a record of a lower layer holds for it: the record owns it and can only
// delete it; the engine that made it turns it back into its own range.
class CSavedRange {
public:
    virtual ~CSavedRange() = default;

protected:
    CSavedRange() = default;
    CSavedRange(const CSavedRange&) = default;
    CSavedRange& operator=(const CSavedRange&) = default;
};
