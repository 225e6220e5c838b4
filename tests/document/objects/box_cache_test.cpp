/*
 * Checks the per-layout store of measured boxes: the box arithmetic, a single record's flags and
 * cloning, the owner's chain of records, and records stacked from several classes. An owner keeps
 * at most one record for a key, newest first, and hands out raw pointers to records that it owns,
 * so a pointer is good only until its key is removed. The null key has two meanings: creating and
 * finding give nothing for it, while removing and setting validity take it as all layouts. Cloning
 * carries the measured values over and leaves behind what ties a record to its place in a chain.
 */
#include "layout_key.h"

#include "document/objects/box_cache_owner.h"
#include "document/objects/cached_box_record.h"
#include "document/objects/list_box.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Two layouts (views) and the keys they give.
int layoutA;
int layoutB;
// Only the addresses count: a key is a pointer to a layout, so two separate ints give two keys
// that can't be equal.
const LayoutKey KEY_A = &layoutA;
const LayoutKey KEY_B = &layoutB;

// A record class with the three extra values, as the list record keeps them.
class CExtraBox : public CCachedBox {
public:
    using CCachedBox::CCachedBox;
    std::unique_ptr<CCachedBox> Clone() const override {
        auto clone = std::make_unique<CExtraBox>(GetKey());
        // CopyBoxInto brings over the box and the constructor the key, but the base knows nothing
        // of the extras. Without the two lines that follow, the clone would answer 0 for both.
        CopyBoxInto(*clone);
        clone->m_extra1 = m_extra1;
        clone->m_extra2 = m_extra2;
        return clone;
    }
    int32_t GetExtra1() const override { return m_extra1; }
    int32_t GetExtra2() const override { return m_extra2; }
    void SetExtra1(int32_t value) override { m_extra1 = value; }
    void SetExtra2(int32_t value) override { m_extra2 = value; }

private:
    int32_t m_extra1 = 0;
    int32_t m_extra2 = 0;
};

class CExtraBoxOwner : public CBoxCacheOwner {
public:
    // Naming the record class here decides what new records are; the base owner's version would
    // not make a CExtraBox, and the cast in the last owner test would give null.
    CCachedBox* GetOrCreateBox(LayoutKey key) override { return GetOrCreateBoxOf<CExtraBox>(key); }
};

// Counts up to the null that ends the chain, so a record linked twice would show as a wrong length
// or as a loop without end.
int ChainLength(const CBoxCacheOwner& owner) {
    int length = 0;
    for (CCachedBox* record = owner.GetBoxChain(); record; record = record->GetNext())
        ++length;
    return length;
}

} // namespace

TEST(Box, JoinsOnTheRight) {
    CBox box{10, 2, 5};
    box.JoinHorizontal(CBox{4, 7, 3});
    // The first two values take the larger of each pair, max(10, 4) = 10 and max(2, 7) = 7, and
    // the third adds up, 5 + 3 = 8.
    EXPECT_EQ(box, (CBox{10, 7, 8}));
    box.Clear();
    EXPECT_EQ(box, CBox());
}

TEST(CachedBox, FlagsChangeOnlyThroughModify) {
    CCachedBox record(KEY_A);
    record.ModifyFlags(0x13, 0);
    // The first argument sets bits and the second clears them: 0x13 | 0x04 = 0x17, and taking out
    // 0x11 leaves 0x06.
    record.ModifyFlags(0x04, 0x11);
    EXPECT_EQ(record.GetFlags(), 0x06);
    record.ModifyFlags(0x01, 0x01); // clear wins over set
    EXPECT_EQ(record.GetFlags(), 0x06);
}

TEST(CachedBox, CloneKeepsBoxKeyAndExtrasButNotState) {
    CExtraBox record(KEY_A);
    record.SetBox(CBox{3, 1, 9}, 1);
    record.ModifyFlags(0x10, 0);
    record.SetExtra1(11);
    record.SetExtra2(-4);
    std::unique_ptr<CCachedBox> clone = record.Clone();
    EXPECT_EQ(*clone->GetBox(), (CBox{3, 1, 9}));
    EXPECT_EQ(clone->GetKey(), KEY_A);
    EXPECT_EQ(clone->GetExtra1(), 11);
    EXPECT_EQ(clone->GetExtra2(), -4);
    // The flags fall from 0x10 to 0 and the valid mark from 1 to 0: a clone keeps the numbers but
    // has to be declared valid anew, and it is linked to no chain.
    EXPECT_EQ(clone->GetFlags(), 0);
    EXPECT_EQ(clone->GetValid(), 0);
    EXPECT_EQ(clone->GetNext(), nullptr);
}

TEST(BoxCacheOwner, ANewOwnerHasNoRecord) {
    CBoxCacheOwner owner;
    EXPECT_EQ(owner.GetBoxChain(), nullptr);
    EXPECT_EQ(owner.FindBox(KEY_A), nullptr);
}

TEST(BoxCacheOwner, OneRecordPerKey) {
    CBoxCacheOwner owner;
    CCachedBox* first = owner.GetOrCreateBox(KEY_A);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(owner.GetOrCreateBox(KEY_A), first);
    EXPECT_EQ(*first->GetBox(), CBox());
    // A zero box alone could be a real measurement, so the valid mark is what tells a caller that
    // this record still has to be filled.
    EXPECT_EQ(first->GetValid(), 0);
    CCachedBox* second = owner.GetOrCreateBox(KEY_B);
    EXPECT_NE(second, first);
    EXPECT_EQ(owner.GetBoxChain(), second) << "the newest record stands first";
    EXPECT_EQ(ChainLength(owner), 2);
}

TEST(BoxCacheOwner, TheNullKeyNamesNoRecord) {
    CBoxCacheOwner owner;
    EXPECT_EQ(owner.GetOrCreateBox(nullptr), nullptr);
    owner.GetOrCreateBox(KEY_A);
    EXPECT_EQ(owner.FindBox(nullptr), nullptr);
}

TEST(BoxCacheOwner, RemovingOneKeyKeepsTheOtherLayout) {
    CBoxCacheOwner owner;
    owner.GetOrCreateBox(KEY_A)->SetBox(CBox{1, 1, 1}, 1);
    owner.GetOrCreateBox(KEY_B)->SetBox(CBox{2, 2, 2}, 1);
    owner.GetOrCreateBox(KEY_A); // no second record of A
    owner.RemoveBoxes(KEY_A);
    EXPECT_EQ(owner.FindBox(KEY_A), nullptr);
    CCachedBox* kept = owner.FindBox(KEY_B);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetValid(), 1);
    EXPECT_EQ(*kept->GetBox(), (CBox{2, 2, 2}));
    EXPECT_EQ(ChainLength(owner), 1);
    // For removal the null key stands for all layouts, so the record of B that was kept above goes
    // too.
    owner.RemoveBoxes(nullptr);
    EXPECT_EQ(owner.GetBoxChain(), nullptr);
}

TEST(BoxCacheOwner, RemovingTheMiddleRecordKeepsTheOrder) {
    int viewC = 0;
    CBoxCacheOwner owner;
    owner.GetOrCreateBox(KEY_A);
    owner.GetOrCreateBox(KEY_B);
    CCachedBox* c = owner.GetOrCreateBox(&viewC);
    CCachedBox* a = owner.FindBox(KEY_A);
    // The chain runs C, B, A at this point, so taking out B must join C to A without touching
    // either end.
    owner.RemoveBoxes(KEY_B);
    EXPECT_EQ(owner.GetBoxChain(), c);
    EXPECT_EQ(c->GetNext(), a);
    EXPECT_EQ(a->GetNext(), nullptr);
}

TEST(BoxCacheOwner, AddingALinkedRecordChangesNothing) {
    CBoxCacheOwner owner;
    CCachedBox* a = owner.GetOrCreateBox(KEY_A);
    owner.GetOrCreateBox(KEY_B);
    // The chain already owns this record, so the temporary pointer is a second owner of it. AddBox
    // must let go of it without deleting, or the chain walked on the next line would hold a dead
    // record.
    EXPECT_EQ(owner.AddBox(std::unique_ptr<CCachedBox>(a)), a);
    EXPECT_EQ(ChainLength(owner), 2);
    EXPECT_NE(owner.GetBoxChain(), a);
    EXPECT_EQ(owner.AddBox(nullptr), nullptr);
}

TEST(BoxCacheOwner, ValidityIsSetPerKeyOrForAll) {
    CBoxCacheOwner owner;
    CCachedBox* a = owner.GetOrCreateBox(KEY_A);
    CCachedBox* b = owner.GetOrCreateBox(KEY_B);
    EXPECT_EQ(owner.SetBoxesValid(KEY_A, 1), 0);
    EXPECT_EQ(a->GetValid(), 1);
    EXPECT_EQ(b->GetValid(), 0);
    // The call for A left B at 0; the null key now reaches B as well.
    owner.SetBoxesValid(nullptr, 1);
    EXPECT_EQ(b->GetValid(), 1);
}

TEST(BoxCacheOwner, ACopyStartsWithoutRecords) {
    CBoxCacheOwner owner;
    owner.GetOrCreateBox(KEY_A);
    // The chain owns its records, so a copy that took over the links would leave two owners for
    // each of them.
    CBoxCacheOwner copy(owner);
    EXPECT_EQ(copy.GetBoxChain(), nullptr);
    EXPECT_NE(owner.GetBoxChain(), nullptr);
}

TEST(BoxCacheOwner, ClassesMakeTheirOwnRecordsAndKeepPointsInThem) {
    CExtraBoxOwner owner;
    SetCachedPoint(owner, KEY_A, DevicePoint{5, 6}); // no record: nothing happens
    EXPECT_EQ(owner.FindBox(KEY_A), nullptr);
    CCachedBox* record = owner.GetOrCreateBox(KEY_A);
    ASSERT_NE(dynamic_cast<CExtraBox*>(record), nullptr);
    // With a record in place the point lands in the extras, 5 in the first and 6 in the second.
    SetCachedPoint(owner, KEY_A, DevicePoint{5, 6});
    EXPECT_EQ(record->GetExtra1(), 5);
    EXPECT_EQ(record->GetExtra2(), 6);
}

namespace {

struct CInnerValues {
    int32_t m_inner = 0;
};
struct COuterValues {
    int32_t m_outer = 0;
    std::vector<int32_t> m_list;
};
// A record on a record on a class of its own: each level's values must reach the clone.
using CInnerRecord = CLayoutRecord<CInnerValues, CListBox>;
using COuterRecord = CLayoutRecord<COuterValues, CInnerRecord>;

TEST(LayoutRecord, CloneCopiesItsValuesAndEveryBaseRecordsButNotState) {
    COuterRecord record(KEY);
    record.SetBox(CBox{7, 2, 30}, 1);
    record.ModifyFlags(0x05, 0);
    record.SetExtra1(11);
    record.SetExtra2(12);
    record.SetExtra3(13);
    record.m_inner = 4;
    record.m_outer = 9;
    record.m_list = {1, 2, 3};

    std::unique_ptr<CCachedBox> copy = record.Clone();
    // The cast fails if Clone was inherited from a lower level, since the copy would then be of
    // that level's class, without m_outer and m_list.
    auto* clone = dynamic_cast<COuterRecord*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetKey(), KEY);
    EXPECT_EQ(*clone->GetBox(), (CBox{7, 2, 30}));
    EXPECT_EQ(clone->GetExtra1(), 11);
    EXPECT_EQ(clone->GetExtra2(), 12);
    EXPECT_EQ(clone->GetExtra3(), 13);
    EXPECT_EQ(clone->m_inner, 4);
    EXPECT_EQ(clone->m_outer, 9);
    EXPECT_EQ(clone->m_list, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(clone->GetFlags(), 0);
    EXPECT_EQ(clone->GetValid(), 0);
    EXPECT_EQ(clone->GetNext(), nullptr);
}

// A record class used directly, without further levels on top, must also copy to its own class
// when cloned through the base pointer.
TEST(LayoutRecord, AClassNamingItselfClonesToItsOwnClass) {
    CListBox record(KEY);
    record.SetExtra2(-6);
    std::unique_ptr<CCachedBox> copy = record.Clone();
    auto* clone = dynamic_cast<CListBox*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetExtra2(), -6);
}

} // namespace
