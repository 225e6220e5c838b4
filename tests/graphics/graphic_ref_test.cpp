/*
 * Checks how one picture reference writes its file entry under three slot modes: a short alias for
 * the stored record, the whole path for typesetting and the clipboard. The store's slots are
 * inspected afterwards.
 */
#include "store_fixture.h"

#include "graphics/frames/graphic_ref.h"

#include <string>

namespace {

using GraphicRefTest = StoreFixture;

std::string Text(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

TEST_F(GraphicRefTest, FileEntriesAreAliasesInTheRecordsAndWholePathsForTypesetting) {
    // A path of some 4,096 bytes.
    std::string name = "doc";
    // Each folder name stays at 200 characters because file systems commonly cap one at 255.
    // Twenty rounds of 201 take the 3 starting characters to 4,023.
    while (name.size() < 4000)
        name += "/" + std::string(200, 'd');
    name += "/picture.png";
    WriteFile(name);
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.SetFile(Path(name), false, false));
    const struct {
        uint32_t word;
        std::string entries;
    } cases[] = {{GRAPHIC_SLOT_STORED, "file_alias \"1\";"},
                 {GRAPHICS_MODE_TYPESETTING, "filename '" + Path(name) + "';"},
                 {GRAPHICS_MODE_CLIPBOARD, "filename '" + Path(name) + "';"}};
    for (const auto& c : cases) {
        m_store->SetSlotMode(c.word, RECORD_A);
        CByteBuffer out;
        reference.WriteFileProperties(out);
        EXPECT_EQ(Text(out), c.entries) << std::hex << c.word;
    }
    EXPECT_NE(m_store->GetEntry(reference.GetHandle())->GetSlot(GRAPHIC_SLOT_STORED), nullptr);
    EXPECT_NE(m_store->GetEntry(reference.GetHandle())->GetSlot(GRAPHIC_SLOT_TYPESET), nullptr);
    // The clipboard mode wrote the same text as typesetting, yet leaves no slot behind.
    EXPECT_EQ(m_store->GetEntry(reference.GetHandle())->GetSlot(GRAPHIC_SLOT_CLIPBOARD), nullptr);
}

} // namespace
