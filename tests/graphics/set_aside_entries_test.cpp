#include "store_fixture.h"

#include <string>

namespace {

// A record of another table.
constexpr const char* kAbstractRecord = "ABSTRACT;2;ab;5;0;";

// A frame's picture whose record holds it by alias, as a loaded document keeps it.
class SetAsideEntriesTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        WriteFile("doc/a.png");
        m_named = Rewrite(Frame("filename 'a.png';"), false, GRAPHICS_MODE_LOADING, nullptr);
        m_store->SetSlotMode(GRAPHICS_MODE_LOADING, nullptr);
        m_store->AttachPendingEntries(RECORD_A);
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, nullptr);
    }
    // The record text of the frame and the text of a paragraph without it.
    static CByteBuffer Text(const std::string& text) { return CByteBuffer(text.c_str()); }
    // The record keys of the graphics records' items, in order.
    std::string WrittenRecords() {
        std::string keys;
        CByteBuffer chunk;
        for (int index = 0; m_store->WriteChunk(chunk, index, CGraphicsStore::RECORD_VERSION, false); ++index) {
            const std::string bytes(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
            for (const char* record : {RECORD_A, RECORD_B}) {
                if (bytes.find(record) != std::string::npos)
                    keys += record;
            }
        }
        return keys;
    }
    const CGraphicEntry* Entry() const { return m_store->FindByAlias("1"); }

    std::string m_named;
};

TEST_F(SetAsideEntriesTest, AFrameLeavingItsRecordIsSetAsideAndComesBackUnderItsAlias) {
    ASSERT_NE(m_named.find("file_alias \"1\";"), std::string::npos) << m_named;
    ASSERT_EQ(WrittenRecords(), RECORD_A);
    const struct {
        const char* name;
        const char* record;
        std::string text;
        bool setAside;
        const char* written;
    } steps[] = {
        {"the frame deleted from its paragraph", RECORD_A, "before after", true, ""},
        {"another paragraph written", RECORD_B, "other", true, ""},
        {"the deletion undone", RECORD_A, m_named, false, RECORD_A},
        {"the paragraph deleted whole", RECORD_A, "", true, ""},
        {"the paragraph brought back as another record", RECORD_B, m_named, false, RECORD_B},
        {"the frame moved on by a split", RECORD_A, m_named, false, RECORD_A},
        {"the paragraph it left written", RECORD_B, "after", false, RECORD_A},
        {"a copy in another table's record", kAbstractRecord, m_named, false, RECORD_A},
        {"the frame deleted again", RECORD_A, "", true, ""},
        {"a set-aside frame in another table's record", kAbstractRecord, m_named, true, ""},
    };
    for (const auto& step : steps) {
        m_store->FollowRecordText(step.record, Text(step.text));
        EXPECT_EQ(m_store->HasSetAside(), step.setAside) << step.name;
        EXPECT_EQ(WrittenRecords(), step.written) << step.name;
        ASSERT_NE(Entry(), nullptr) << step.name;
        EXPECT_EQ(Entry()->fileAlias, "1") << step.name;
    }
}

TEST_F(SetAsideEntriesTest, ASaveIntoAnotherFolderDoesNotAskAboutASetAsidePicture) {
    const std::string elsewhere = Path("elsewhere");
    EXPECT_TRUE(m_store->HasPicturesOutside(elsewhere.c_str()));
    m_store->FollowRecordText(RECORD_A, Text("before after"));
    EXPECT_FALSE(m_store->HasPicturesOutside(elsewhere.c_str()));
    EXPECT_FALSE(m_store->NamesFilesTexCannotRead());
}

TEST_F(SetAsideEntriesTest, SetAsidePicturesAreDroppedWithTheirTablesUndoUnlessAParagraphHoldsThemAgain) {
    m_store->FollowRecordText(RECORD_A, Text(""));
    m_store->DropSetAside("ABSTRACT", Text(""));
    EXPECT_TRUE(m_store->HasSetAside());
    // A paragraph not yet written holds the frame again.
    m_store->DropSetAside("MAIN", Text("before " + m_named));
    EXPECT_TRUE(m_store->HasSetAside());
    m_store->DropSetAside(nullptr, Text("before after"));
    EXPECT_FALSE(m_store->HasSetAside());
    EXPECT_EQ(Entry(), nullptr);
    // A text that names the dropped alias finds nothing to bring back.
    m_store->FollowRecordText(RECORD_A, Text(m_named));
    EXPECT_EQ(WrittenRecords(), "");
}

TEST_F(SetAsideEntriesTest, ASetAsidePictureIsStillShownAndExportedByItsAlias) {
    m_store->FollowRecordText(RECORD_A, Text(""));
    EXPECT_NE(Rewrite(m_named, true, GRAPHICS_MODE_TYPESETTING).find("filename 'a.png';"), std::string::npos);
}

} // namespace
