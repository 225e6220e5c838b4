#pragma once

// What the editing engine keeps in a search state from one pass of a walk to the next: the state owns it and can
// only delete it; the engine that made it takes it up again.
class CSearchWalkRecord {
public:
    virtual ~CSearchWalkRecord() = default;

protected:
    CSearchWalkRecord() = default;
    CSearchWalkRecord(const CSearchWalkRecord&) = default;
    CSearchWalkRecord& operator=(const CSearchWalkRecord&) = default;
};
