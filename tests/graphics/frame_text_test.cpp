#include "graphics/pictures/graphics_manager.h"
#include "store_fixture.h"

#include <string>

namespace {

using FrameTextTest = StoreFixture;

TEST_F(FrameTextTest, ImportGivesAliasesAndExportGivesThePathsBack) {
    WriteFile("doc/pic.png");
    const std::string given = Frame("filename 'pic.png';file-properties \"XNPEU\";");
    const std::string imported = Rewrite(given, false, GRAPHICS_MODE_LOADING);
    EXPECT_EQ(imported, Frame("file_alias \"1\";file-properties \"XNPEU\";"));
    m_store->AttachPendingEntries(RECORD_A);
    EXPECT_FALSE(m_store->IsModified());
    EXPECT_EQ(m_store->FindByAlias("1")->record, RECORD_A);
    // The path goes back as the document gave it, relative to the document's folder, and says so.
    const std::string exported = Frame("filename 'pic.png';file-properties \"XNPEUR\";");
    EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_TYPESETTING), exported);
    EXPECT_NE(m_store->FindByAlias("1")->GetSlot(GRAPHIC_SLOT_TYPESET), nullptr);
    EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_SAVING), exported);
}

TEST_F(FrameTextTest, AnAbsolutePathGoesBackWhole) {
    WriteFile("pics/pic.png");
    const std::string given = Frame("filename '" + Path("pics/pic.png") + "';");
    const std::string imported = Rewrite(given, false, GRAPHICS_MODE_LOADING);
    EXPECT_EQ(imported, Frame("file_alias \"1\";"));
    EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_TYPESETTING), given);
}

TEST_F(FrameTextTest, TheClipboardGetsPathsAndAUseOfThePictureWithoutASlotReference) {
    WriteFile("doc/pic.png");
    g_GraphicsManager = std::make_unique<CGraphicsManager>(CPathName(Path("").c_str()), Path(""), CGraphicsPlatform{});
    const std::string imported = Rewrite(Frame("filename 'pic.png';"), false, GRAPHICS_MODE_LOADING);
    m_store->AttachPendingEntries(RECORD_A);
    const CGraphicEntry* entry = m_store->FindByAlias("1");
    const int picture = entry->GetSlot(GRAPHIC_SLOT_STORED)->picture;
    ASSERT_NE(picture, 0);
    m_store->SetSlotMode(GRAPHICS_MODE_CLIPBOARD_BEGIN, nullptr);
    EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_CLIPBOARD), Frame("filename 'pic.png';"));
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_CLIPBOARD), nullptr);
    EXPECT_EQ(g_GraphicsManager->FindPicture(picture)->GetUses(GRAPHIC_SLOT_CLIPBOARD), 1);
    m_store->EndClipboardMode();
    m_store.reset();
    g_GraphicsManager.reset();
}

TEST_F(FrameTextTest, OfAFileNameAndAnAliasImportKeepsTheNameAndExportTheAlias) {
    WriteFile("doc/pic.png");
    WriteFile("doc/old.png");
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    m_store->AddFilePair("old.png", 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    for (const char* entries : {"filename 'pic.png';file_alias \"1\";", "file_alias \"1\";filename 'pic.png';"}) {
        EXPECT_EQ(Rewrite(Frame(entries), false, GRAPHICS_MODE_LOADING).find("\"1\""), std::string::npos) << entries;
        EXPECT_EQ(Rewrite(Frame(entries), true, GRAPHICS_MODE_SAVING), Frame("filename 'old.png';")) << entries;
    }
}

TEST_F(FrameTextTest, BlocksOfAnotherKindOrLanguageAndUnknownAliasesStayAsTheyAre) {
    for (const std::string& text :
         {std::string("\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\special{language \"Other\";type \"GRAPHIC\";file_alias "
                      "\"1\";}}"),
          std::string("\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\special{language \"Lumetra\";type \"TEXT\";filename "
                      "'a.png';}}"),
          Frame("file_alias \"Q\";"), std::string("\\FRAMEX{a}{b}{c}{d}{e}{f}{g}{\\special{" +
                                                  std::string("language \"Lumetra\";type \"GRAPHIC\";filename 'a';}}"))}) {
        EXPECT_EQ(Rewrite(text, false, GRAPHICS_MODE_LOADING), text);
        EXPECT_EQ(Rewrite(text, true, GRAPHICS_MODE_SAVING), text);
    }
    EXPECT_EQ(m_store->GetCount(), 0);
}

TEST_F(FrameTextTest, AnAliasPastedIntoAnotherRecordGetsANewEntryWithNewAliases) {
    WriteFile("doc/pic.png");
    const std::string imported = Rewrite(Frame("filename 'pic.png';"), false, GRAPHICS_MODE_LOADING);
    m_store->AttachPendingEntries(RECORD_A);
    const std::string pasted = Rewrite(imported, false, 0x40001, RECORD_B);
    EXPECT_EQ(pasted, Frame("file_alias \"3\";"));
    EXPECT_EQ(m_store->FindByAlias("3")->record, RECORD_B);
    EXPECT_EQ(m_store->FindByAlias("3")->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("doc/pic.png"));
}

} // namespace
