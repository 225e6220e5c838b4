#pragma once

#include <cstdint>

class CDocObject;

// What a search over the object tree looks for (CDocObject::FindNext, CDocObject::ContainsMatch).
class ObjectMatcher {
public:
    ObjectMatcher() = default;
    ObjectMatcher(const ObjectMatcher&) = delete;
    ObjectMatcher& operator=(const ObjectMatcher&) = delete;
    virtual ~ObjectMatcher() = default;

    virtual bool Accept(CDocObject& object) = 0;
};

// Accepts objects of one kind, and of one subtype and atom class unless those are ANY.
class CKindMatcher : public ObjectMatcher {
public:
    enum : int { ANY = -1 };

    CKindMatcher(int32_t kind, int subtype, int atomClass) : m_kind(kind), m_subtype(subtype), m_atomClass(atomClass) {}
    bool Accept(CDocObject& object) override;

private:
    int32_t m_kind;
    int m_subtype;
    int m_atomClass;
};
