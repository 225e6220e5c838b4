#pragma once

#include "document/objects/object_list.h"
#include "document/objects/position_path.h"

#include <memory>
#include <utility>

// Small concrete objects for the tests of the object base, lists and paths.

// A leaf of any kind; counts its destruction when given a counter.
class CTestLeaf : public CDocObject {
public:
    explicit CTestLeaf(int32_t kind = SPACE, uint16_t mode = MODE_TEXT, int* destroyed = nullptr)
        : CDocObject(kind, mode), m_destroyed(destroyed) {}
    CTestLeaf(const CTestLeaf& source, CTexParagraph* paragraph)
        : CDocObject(source, paragraph), m_destroyed(source.m_destroyed) {}
    ~CTestLeaf() override {
        if (m_destroyed)
            ++*m_destroyed;
    }
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override {
        return std::make_unique<CTestLeaf>(*this, paragraph);
    }

private:
    int* m_destroyed;
};

// A leaf with inner positions, as a word of `length` characters has: 1 to length - 1.
class CTestWord : public CDocObject {
public:
    explicit CTestWord(int length) : CDocObject(WORD, MODE_TEXT), m_length(length) {}
    bool IsValidPosition(int index) override { return index > 0 && index < m_length; }
    bool NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath*, bool forward,
                      CTexParagraph*) override {
        const int index = path ? path->GetIndex() + (forward ? 1 : -1) : (forward ? 1 : m_length - 1);
        if (!IsValidPosition(index))
            return false;
        if (path)
            path->SetIndex(index);
        else
            path = std::make_unique<CPositionPath>(this, index);
        return true;
    }

private:
    int m_length;
};

// A structure with two optional sub-lists as children 1 and 2 (a fraction's NUM and DENOM, a script's SUPER and
// SUB, ...).
class CTestStructure : public CDocObject {
public:
    CTestStructure(int32_t kind, std::unique_ptr<CObjectList> first, std::unique_ptr<CObjectList> second,
                   uint16_t mode = MODE_MATH)
        : CDocObject(kind, mode), m_first(std::move(first)), m_second(std::move(second)) {}
    CDocObject* GetChild(int index) override {
        return index == 1 ? m_first.get() : index == 2 ? m_second.get() : nullptr;
    }
    CDocObject* GetChildAt(int index) override { return GetChild(index); }

private:
    std::unique_ptr<CObjectList> m_first;
    std::unique_ptr<CObjectList> m_second;
};

inline std::unique_ptr<CObjectList> MakeList(int32_t kind, uint16_t mode = MODE_TEXT) {
    return std::make_unique<CObjectList>(kind, mode);
}

// Appends an object to a list and answers it, borrowed.
template <class TObject>
TObject* Append(CObjectList& list, std::unique_ptr<TObject> object) {
    TObject* added = object.get();
    std::unique_ptr<CDocObject> child = std::move(object);
    list.InsertChild(child, list.GetChildCount() + 1, nullptr);
    return added;
}

// A list of the kind holding `count` leaves of kind SPACE.
inline std::unique_ptr<CObjectList> MakeListOfLeaves(int32_t kind, int count) {
    auto list = MakeList(kind);
    for (int i = 0; i < count; ++i)
        Append(*list, std::make_unique<CTestLeaf>());
    return list;
}
