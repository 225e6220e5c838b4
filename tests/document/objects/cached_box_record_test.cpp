/*
 * Checks that cloning a record built in levels gives a record of the same outermost class with the
 * values of each level. CLayoutRecord adds a struct of values to a base record, and here two such
 * levels stand on CListBox. Clone returns a base pointer, so the tests cast it back before they
 * compare the values.
 */
#include "layout_key.h"

#include "document/objects/cached_box_record.h"
#include "document/objects/list_box.h"

#include <gtest/gtest.h>
#include <vector>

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
    // A null here means that some lower level made the copy, which would have lost the values of
    // the levels above it.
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
    // Flags 0x05 and validity 1 were set on the source, so these zeros show that Clone left them
    // out and not that they were never there.
    EXPECT_EQ(clone->GetFlags(), 0);
    EXPECT_EQ(clone->GetValid(), 0);
    EXPECT_EQ(clone->GetNext(), nullptr);
}

TEST(LayoutRecord, AClassNamingItselfClonesToItsOwnClass) {
    CListBox record(KEY);
    // A value other than the default, so that a copy made without its extras would be noticed.
    record.SetExtra2(-6);
    std::unique_ptr<CCachedBox> copy = record.Clone();
    auto* clone = dynamic_cast<CListBox*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetExtra2(), -6);
}

} // namespace
