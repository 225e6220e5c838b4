#include "foundation/byte_buffer.h"
#include "foundation/clipboard.h"
#include "foundation/string_ids.h"
#include "support/fake_app.h"
#include "support/memory_clipboard.h"
#include "support/message_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class ClipboardTextTest : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        m_module.SetString(MSG_NOTHING_TO_PASTE, "nothing to paste");
        m_module.SetString(MSG_TOO_MUCH_TO_PASTE, "too much to paste");
    }
    // The text of a paste of the kind ("" when it fails) and the kind taken, for the application given.
    std::pair<std::string, int> Paste(int kind, CAppServices* app = nullptr) {
        CByteBuffer buffer;
        const bool pasted = m_clipboard.GetText(buffer, kind, true, &Messages(), app);
        m_clipboard.CloseIfOpen();
        return {pasted ? std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()) : "", kind};
    }

    CMemoryClipboard m_clipboard;
};

} // namespace

TEST_F(ClipboardTextTest, FormatsAreTakenInTheirOrder) {
    m_clipboard.PutForeign(CClipboard::MASK_OWN, std::string("own\0rest", 8));
    m_clipboard.PutUnicode(u"uni");
    m_clipboard.PutForeign(CClipboard::MASK_TEXT, "plain");
    using Result = std::pair<std::string, int>;
    EXPECT_EQ(Paste(CClipboard::FORMAT_OWN), Result("own", CClipboard::FORMAT_OWN)) << "up to the first NUL";
    EXPECT_EQ(Paste(CClipboard::FORMAT_UNICODE), Result("uni", CClipboard::FORMAT_UNICODE));
    EXPECT_EQ(Paste(CClipboard::FORMAT_TEXT), Result("plain", CClipboard::FORMAT_TEXT));

    // Without the own format a request for it takes Unicode text, read as text and not as raw bytes.
    m_clipboard.m_formats.erase(CClipboard::MASK_OWN);
    EXPECT_EQ(Paste(CClipboard::FORMAT_OWN), Result("uni", CClipboard::FORMAT_UNICODE));
    m_clipboard.m_formats.erase(CClipboard::MASK_UNICODE);
    EXPECT_EQ(Paste(CClipboard::FORMAT_UNICODE), Result("plain", CClipboard::FORMAT_TEXT)) << "plain text at last";
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ClipboardTextTest, PlainTextIsWidenedInTheInputCodePage) {
    CFakeApp app;
    app.m_inputCodePage = 1253;
    m_clipboard.PutForeign(CClipboard::MASK_TEXT, "\xe1\r\n");
    const char16_t alpha[] = {0x03B1};
    // The markup of a Greek alpha, as Unicode text would give it.
    m_clipboard.PutUnicode(std::u16string(alpha, 1) + u"\r\n");
    const std::string fromUnicode = Paste(CClipboard::FORMAT_UNICODE, &app).first;
    EXPECT_EQ(Paste(CClipboard::FORMAT_TEXT, &app).first, fromUnicode);
    EXPECT_EQ(fromUnicode.substr(fromUnicode.size() - 2), "\r\n");
    EXPECT_NE(fromUnicode, "\xe1\r\n");
}

TEST_F(ClipboardTextTest, RefusalsAndTheirMessages) {
    EXPECT_EQ(Paste(CClipboard::FORMAT_TEXT), std::make_pair(std::string(), 0));
    EXPECT_EQ(Shown(), std::vector<std::string>{"nothing to paste"});
    m_presenter.m_shown.clear();

    m_clipboard.PutForeign(CClipboard::MASK_TEXT, "");
    EXPECT_EQ(Paste(CClipboard::FORMAT_TEXT).first, "") << "an empty block";
    // 66058 units of Unicode text are 132116 bytes: refused before they are read.
    m_clipboard.PutUnicode(std::u16string(66058, u'a'));
    EXPECT_TRUE(Paste(CClipboard::FORMAT_UNICODE).first.empty());
    // Text that fits the limit but grows beyond it as markup: Greek letters are control words.
    m_clipboard.PutUnicode(std::u16string(40000, u'\u03b1'));
    EXPECT_TRUE(Paste(CClipboard::FORMAT_UNICODE).first.empty());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"too much to paste", "too much to paste"}));
}

TEST_F(ClipboardTextTest, TheRefusalsShowTheTextsOfTheEnglishLibrary) {
    CResourceModule english;
    CCharString error;
    ASSERT_TRUE(english.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
    Messages().SetResources(&english);
    Paste(CClipboard::FORMAT_TEXT);
    m_clipboard.PutForeign(CClipboard::MASK_TEXT, std::string(66559, 'a'));
    Paste(CClipboard::FORMAT_TEXT);
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "The clipboard holds nothing that can be pasted.",
                           "The clipboard holds too much text to be pasted: a paste holds at most 66,558 bytes."}));
}
