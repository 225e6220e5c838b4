#include "store_fixture.h"

#include "graphics/pictures/graphics_manager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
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

// A picture in or below the document's folder is saved named relative to it, whatever named it.
TEST_F(FrameTextTest, APathInTheDocumentsFolderGoesBackRelative) {
    WriteFile("doc/figs/pic.png");
    const std::string imported =
        Rewrite(Frame("filename '" + Path("doc/figs/pic.png") + "';"), false, GRAPHICS_MODE_LOADING);
    EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_SAVING), Frame("filename 'figs/pic.png';"));
}

// The clipboard's text of a frame, as one copy gives it, and the path of the file the copy names.
struct CopiedFrame {
    std::string text;
    std::string file;
};

class FrameClipboardTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        std::filesystem::create_directories(Path("temp"));
        m_manager = std::make_unique<CGraphicsManager>(CPathName(Path("").c_str()), Path("temp"), CGraphicsPlatform{},
                                                       nullptr, &Messages());
        // The store of the document over the manager.
        m_store = std::make_unique<CGraphicsStore>(m_manager.get(), nullptr, &Messages(), nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
    }
    void TearDown() override {
        m_store.reset();
        m_manager.reset();
        StoreFixture::TearDown();
    }
    CopiedFrame Copy(const std::string& imported) {
        m_store->SetSlotMode(GRAPHICS_MODE_CLIPBOARD_BEGIN, nullptr);
        CopiedFrame copied{Rewrite(imported, true, GRAPHICS_MODE_CLIPBOARD), std::string()};
        m_store->EndClipboardMode();
        const size_t start = copied.text.find("filename '");
        if (start != std::string::npos) {
            const size_t from = start + 10;
            copied.file = copied.text.substr(from, copied.text.find('\'', from) - from);
        }
        return copied;
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<CGraphicsManager> m_manager;
};

TEST_F(FrameClipboardTest, TheClipboardGetsACopyOfThePictureAndAUseOfItWithoutASlotReference) {
    WriteFile("doc/pic.png", "the picture");
    const std::string imported = Rewrite(Frame("filename 'pic.png';"), false, GRAPHICS_MODE_LOADING);
    m_store->AttachPendingEntries(RECORD_A);
    const CGraphicEntry* entry = m_store->FindByAlias("1");
    const int picture = entry->GetSlot(GRAPHIC_SLOT_STORED)->picture;
    ASSERT_NE(picture, 0);
    // The copy may go into another document and outlive this one: it names a copy of the file, under its name, in
    // the program's temporary folder.
    const CopiedFrame copied = Copy(imported);
    EXPECT_EQ(copied.text, Frame("filename '" + copied.file + "';"));
    EXPECT_EQ(copied.file.rfind(Path("temp/"), 0), 0u) << copied.file;
    EXPECT_EQ(std::filesystem::path(copied.file).filename(), "pic.png");
    EXPECT_EQ(Bytes(copied.file), "the picture");
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_CLIPBOARD), nullptr);
    EXPECT_EQ(m_manager->FindPicture(picture)->GetUses(GRAPHIC_SLOT_CLIPBOARD), 1);
    // A second copy of the unchanged file names the same copy.
    EXPECT_EQ(Copy(imported).file, copied.file);
    // Pasted into another record, the frame gets an entry of its own for the same picture, kept relative to the
    // document's folder as the first one is.
    EXPECT_EQ(Rewrite(copied.text, false, GRAPHICS_MODE_PASTING, RECORD_B), Frame("file_alias \"3\";"));
    const CGraphicEntry* pasted = m_store->FindByAlias("3");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->record, RECORD_B);
    EXPECT_EQ(pasted->GetSlot(GRAPHIC_SLOT_STORED)->picture, picture);
    EXPECT_EQ(Rewrite(Frame("file_alias \"3\";"), true, GRAPHICS_MODE_SAVING, RECORD_B), Frame("filename 'pic.png';"));
}

// The document copied from is deleted, folder and all, before the paste: the pasted frame shows the clipboard's copy,
// which saving brings into the other document's folder; the clipboard's copy stays for the next paste.
TEST_F(FrameClipboardTest, AFramePastesWholeAfterItsDocumentsFolderIsDeleted) {
    WriteFile("doc/pics/pic.png", "the picture");
    const std::string imported = Rewrite(Frame("filename 'pics/pic.png';"), false, GRAPHICS_MODE_LOADING);
    m_store->AttachPendingEntries(RECORD_A);
    const CopiedFrame copied = Copy(imported);
    m_store.reset();
    std::filesystem::remove_all(Path("doc"));

    m_store = std::make_unique<CGraphicsStore>(m_manager.get(), nullptr, &Messages(), nullptr);
    std::filesystem::create_directories(Path("other"));
    m_store->SetDocumentFolders(Path("other/new.tex").c_str(), nullptr);
    const std::string pasted = Rewrite(copied.text, false, GRAPHICS_MODE_PASTING, RECORD_B);
    EXPECT_EQ(pasted, Frame("file_alias \"1\";"));
    EXPECT_TRUE(m_store->GetMissingFiles().empty());
    m_store->SyncForSave();
    EXPECT_EQ(Rewrite(pasted, true, GRAPHICS_MODE_SAVING, RECORD_B), Frame("filename 'pic.png';"));
    EXPECT_EQ(Bytes(Path("other/pic.png")), "the picture");
    EXPECT_EQ(Bytes(copied.file), "the picture");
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
          Frame("file_alias \"Q\";"),
          std::string("\\FRAMEX{a}{b}{c}{d}{e}{f}{g}{\\special{" +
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
    const std::string pasted = Rewrite(imported, false, GRAPHICS_MODE_PASTING, RECORD_B);
    EXPECT_EQ(pasted, Frame("file_alias \"3\";"));
    EXPECT_EQ(m_store->FindByAlias("3")->record, RECORD_B);
    EXPECT_EQ(m_store->FindByAlias("3")->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("doc/pic.png"));
}

} // namespace

namespace {

// The name written between "filename '" and the next quote.
std::string NameIn(const std::string& text) {
    const size_t start = text.find("filename '") + 10;
    return text.substr(start, text.find('\'', start) - start);
}

} // namespace

// The marks TeX takes for commands in a picture's name (a backslash is a separator of older documents' paths):
// typesetting names a copy beside the file TeX reads, one
// copy for the picture however often it is exported; saving keeps the name as the document gave it.
TEST_F(FrameTextTest, ANameTeXCannotReadIsTypesetFromOneCopy) {
    std::filesystem::create_directories(Path("typeset"));
    m_store->SetTypesetFolder(Path("typeset").c_str());
    for (const std::string name : {"50% done.png", "a#b.png", "a{b}.png", "a^b~c$d&e.png"}) {
        SCOPED_TRACE(name);
        WriteFile("doc/" + name, name);
        const std::string imported = Rewrite(Frame("filename '" + name + "';"), false, GRAPHICS_MODE_LOADING);
        m_store->AttachPendingEntries(RECORD_A);
        EXPECT_TRUE(m_store->NamesFilesTexCannotRead());
        const std::string copy = NameIn(Rewrite(imported, true, GRAPHICS_MODE_TYPESETTING));
        EXPECT_NE(copy, name);
        EXPECT_EQ(copy.find_first_of("%#{}\\^~$& /"), std::string::npos) << copy;
        std::ifstream copied(Path("typeset/" + copy), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), name);
        EXPECT_EQ(NameIn(Rewrite(imported, true, GRAPHICS_MODE_TYPESETTING)), copy);
        EXPECT_EQ(NameIn(Rewrite(imported, true, GRAPHICS_MODE_SAVING)), name);
        m_store = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
        m_store->SetTypesetFolder(Path("typeset").c_str());
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("typeset")), {}), 4);
}
