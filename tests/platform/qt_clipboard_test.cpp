/*
 * Exercises the program's clipboard against Qt's: what a copy offers to others, and what a paste
 * makes of text or a picture. The tests fill Qt's clipboard directly to stand for another program,
 * then read through CQtClipboard, or copy through it and inspect Qt's data. A copy, a paste or a
 * direct read is followed by Close. Failed pastes are judged by the messages that reach the
 * fixture's presenter.
 */
#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"
#include "platform/clipboard/qt_clipboard.h"
#include "support/fake_app.h"
#include "support/message_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>
#include <string>

namespace {

// The program's clipboard over Qt's, with the message texts of a paste.
class QtClipboardTest : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        m_module.SetString(MSG_NOTHING_TO_PASTE, "nothing to paste");
        m_module.SetString(MSG_TOO_MUCH_TO_PASTE, "too much to paste");
        // Qt's clipboard is one for the whole process, so text from an earlier test would
        // otherwise still be there.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        // A failed ASSERT leaves a test before its Close; this keeps the clipboard from staying
        // open.
        m_clipboard.CloseIfOpen();
        MessageFixture::TearDown();
    }

    static void PutText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    // What a paste of the kind gives: the text, or "" when it fails.
    std::string Paste(int& kind, bool report) {
        // The kind goes in as the format asked for and comes back as the format delivered, or 0
        // when there was nothing to paste. The result is built with the buffer's length, so a zero
        // byte would not cut it short.
        CByteBuffer buffer;
        const bool pasted = m_clipboard.GetText(buffer, kind, report, &Messages(), &m_app);
        m_clipboard.Close();
        return pasted ? std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()) : "";
    }

    CFakeApp m_app;
    // Declared after m_app, whose address it holds, so that it is destroyed first.
    CQtClipboard m_clipboard{&m_app};
};

} // namespace

TEST_F(QtClipboardTest, ACopyOffersTheOwnFormatAndPlainTextWithTheSameText) {
    CByteBuffer copied("skip\\alpha caf\xe9");
    // The last argument is the offset where the copied text starts: 4 passes over "skip" and
    // begins at the backslash. An offset equal to the length leaves nothing, and the put fails.
    ASSERT_TRUE(m_clipboard.PutText(copied, CClipboard::PUT_OWN_AND_TEXT, 4));
    m_clipboard.Close();
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->data(QStringLiteral("application/x-vmrtex")), QByteArray("\\alpha caf\xe9"));
    EXPECT_EQ(held->data(QStringLiteral("text/plain")), QByteArray("\\alpha caf\xc3\xa9")) << "UTF-8 for the others";
    EXPECT_EQ(m_clipboard.BestAvailableKind(), CClipboard::KIND_OWN);

    int kind = CClipboard::FORMAT_OWN;
    EXPECT_EQ(Paste(kind, true), "\\alpha caf\xe9");
    EXPECT_EQ(kind, CClipboard::FORMAT_OWN);
    EXPECT_FALSE(m_clipboard.PutText(copied, CClipboard::PUT_OWN_AND_TEXT, copied.GetLength())) << "nothing to put";
}

TEST_F(QtClipboardTest, TextUpToTheLimitPastes) {
    struct Case {
        int length;
        bool report;
        bool pasted;
        std::vector<std::string> shown;
    };
    // 66558 characters is the longest text that pastes. One more fails with or without the report
    // flag, which decides only whether the message is shown.
    const Case cases[] = {
        {66558, true, true, {}},
        {66559, false, false, {}},
        {66559, true, false, {"too much to paste"}},
    };
    for (const Case& c : cases) {
        m_presenter.m_shown.clear();
        PutText(QString(c.length, QLatin1Char('a')));
        int kind = CClipboard::FORMAT_TEXT;
        EXPECT_EQ(Paste(kind, c.report).size(), c.pasted ? static_cast<size_t>(c.length) : 0u) << c.length;
        EXPECT_EQ(Shown(), c.shown) << c.length;
    }
}

TEST_F(QtClipboardTest, AnImageAloneIsAPictureAndNoText) {
    auto* data = new QMimeData;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    data->setImageData(image);
    // Qt's clipboard takes ownership of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(m_clipboard.BestAvailableKind(), CClipboard::KIND_PICTURE);
    int kind = CClipboard::FORMAT_UNICODE;
    EXPECT_EQ(Paste(kind, false), "");
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"nothing to paste"}) << "whatever the report flag";
}

TEST_F(QtClipboardTest, PastedTextBecomesMarkup) {
    PutText(QStringLiteral("a\r\nb\u00e9"));
    int kind = CClipboard::FORMAT_UNICODE;
    const std::string markup = Paste(kind, true);
    EXPECT_EQ(kind, CClipboard::FORMAT_UNICODE);
    EXPECT_EQ(markup.substr(0, 4), "a\r\nb") << "CR LF stays CR LF";
    EXPECT_GT(markup.size(), 4u) << "the accented letter as markup";
    EXPECT_EQ(m_clipboard.BestAvailableKind(), CClipboard::KIND_TEXT);

    // Asked as plain text the same text comes in the input code page: the same markup.
    kind = CClipboard::FORMAT_TEXT;
    EXPECT_EQ(Paste(kind, true), markup);
    EXPECT_EQ(kind, CClipboard::FORMAT_TEXT);
}

TEST_F(QtClipboardTest, PlainTextIsReadInTheInputCodePage) {
    PutText(QStringLiteral("\u03b1\u20ac\u4e2d"));
    struct Case {
        int codePage;
        QByteArray bytes;
    };
    // The euro sign is byte 0x80 in both code pages. Alpha is 0xe1 in 1253 but has no place in
    // 1252, where it becomes a question mark like the Chinese character.
    const Case cases[] = {
        {1253, QByteArray("\xe1\x80?")}, // Greek alpha and the euro sign; no Chinese character
        {1252, QByteArray("?\x80?")},
    };
    for (const Case& c : cases) {
        m_app.m_inputCodePage = c.codePage;
        // ReadText is called without GetText, so the test opens the clipboard itself and sees the
        // code page's bytes before they become markup.
        ASSERT_TRUE(m_clipboard.Open());
        CByteBuffer buffer;
        ASSERT_TRUE(m_clipboard.ReadText(CClipboard::FORMAT_TEXT, buffer, false));
        m_clipboard.Close();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()), c.bytes)
            << c.codePage;
    }
}
