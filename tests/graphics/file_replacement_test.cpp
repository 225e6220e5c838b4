#include "store_fixture.h"

#include "graphics/frames/graphic_ref.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using FileReplacementTest = StoreFixture;

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A frame's stored file and a live frame's file replaced by another: the entry keeps its aliases, the records and
// the saved LaTeX name the new file, and the user's old file stays where it was, as it was, through a save that
// brings the pictures along into another folder.
TEST_F(FileReplacementTest, AReplacedFileKeepsTheAliasAndLeavesTheOldFileAlone) {
    WriteFile("doc/old.png", "old");
    WriteFile("pics/new.png", "new");
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    const int stored = m_store->AddFilePair("old.png", 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    ASSERT_TRUE(m_store->ReplaceFile(stored, Path("pics/new.png"), 0, GRAPHIC_SLOT_STORED, false));
    const CGraphicEntry* entry = m_store->GetEntry(stored);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->fileAlias, "1");
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("pics/new.png"));
    EXPECT_EQ(entry->relativeFlags & 1, 0);
    EXPECT_EQ(Rewrite(Frame("file_alias \"1\";"), true, GRAPHICS_MODE_SAVING),
              Frame("filename '" + Path("pics/new.png") + "';"));
    CByteBuffer record;
    ASSERT_TRUE(m_store->WriteChunk(record, 0, CGraphicsStore::RECORD_VERSION, false));
    const std::string bytes(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
    EXPECT_NE(bytes.find(Path("pics/new.png")), std::string::npos);
    EXPECT_EQ(bytes.find("old.png"), std::string::npos);

    // A live frame's reference re-pointed through the frame.
    m_store->SetSlotMode(GRAPHICS_MODE_NONE, RECORD_B);
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.SetFile("old.png", false, false));
    const int live = reference.GetHandle();
    ASSERT_TRUE(reference.SetFile(Path("pics/new.png"), false, false));
    EXPECT_EQ(reference.GetHandle(), live);
    EXPECT_EQ(m_store->GetEntry(live)->GetSlot(GRAPHIC_SLOT_LIVE)->file, Path("pics/new.png"));

    // Saved into another folder with the pictures brought along.
    std::filesystem::create_directories(Path("moved"));
    m_store->SetDocumentFolders(Path("moved/paper.tex").c_str(), Path("doc/paper.tex").c_str());
    m_store->SetPicturesTravel(PICTURES_TRAVEL);
    m_store->SyncForSave();
    EXPECT_EQ(Contents(Path("moved/new.png")), "new");
    EXPECT_EQ(Contents(Path("pics/new.png")), "new");
    EXPECT_EQ(Contents(Path("doc/old.png")), "old");
    EXPECT_FALSE(std::filesystem::exists(Path("moved/old.png")));
}

TEST_F(FileReplacementTest, NothingIsReplacedWithoutAReferenceInTheSlot) {
    WriteFile("doc/old.png", "old");
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    const int stored = m_store->AddFilePair("old.png", 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    EXPECT_FALSE(m_store->ReplaceFile(stored, Path("doc/old.png"), 0, GRAPHIC_SLOT_LIVE, false));
    EXPECT_FALSE(m_store->ReplaceFile(stored + 1, Path("doc/old.png"), 0, GRAPHIC_SLOT_STORED, false));
    EXPECT_FALSE(m_store->ReplaceFile(stored, "", 0, GRAPHIC_SLOT_STORED, false));
    EXPECT_EQ(m_store->GetEntry(stored)->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("doc/old.png"));
}

} // namespace
