#include "edit_range_edit_fixture.h"

#include "editing/key_translator.h"
#include "support/fake_document.h"
#include "support/recording_document_host.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A document whose view hands every editing message to one edit range, as the editor controller does with the
// messages that an edit range carries out.
class CRangeDocument : public CFakeDocument {
public:
    int HandleCommandMessage(int mode, CCommandMessage& message) override {
        CFakeDocument::HandleCommandMessage(mode, message);
        return m_range->ApplyEdit(message, *m_layout) ? 1 : 0;
    }

    CEditRange* m_range = nullptr;
    CLayoutUpdates* m_layout = nullptr;
};

// Keystrokes through the key translator and the editor actions into the paragraphs of a real document.
class ActionEditRangeTest : public EditRangeEditFixture {
protected:
    void SetUp() override {
        EditRangeEditFixture::SetUp();
        m_range = EdgeAt(3, false);
        m_host.m_app = &m_app;
        m_document.m_host = Target();
        m_document.m_range = m_range.get();
        m_document.m_layout = &m_layout;
        m_app.m_activeDocument = &m_document;
        m_translator = std::make_unique<CKeyTranslator>(&m_module);
    }
    void TearDown() override {
        // The range lets its paragraph go before the document closes.
        m_range.reset();
        EditRangeEditFixture::TearDown();
    }

    CDocumentHost* Target() { return &m_host; }
    bool Type(char16_t c, int key) {
        CKeyStroke stroke(c, Target());
        stroke.m_characterKey = key;
        return m_translator->TranslateKey(stroke);
    }
    bool Press(int key, int modifiers = 0) {
        CKeyStroke stroke(key, Target());
        stroke.SetAlt(modifiers & MOD_ALT);
        stroke.SetCtrl(modifiers & MOD_CTRL);
        stroke.SetShift(modifiers & MOD_SHIFT);
        return m_translator->TranslateKey(stroke);
    }

    std::unique_ptr<CEditRange> m_range;
    CRangeDocument m_document;
    std::unique_ptr<CKeyTranslator> m_translator;
    CRecordingDocumentHost m_host;
};

TEST_F(ActionEditRangeTest, TypingDeletingAndEnterEditTheParagraphs) {
    ASSERT_TRUE(Type(u'x', LetterKey('X')));
    ASSERT_TRUE(Type(u'y', LetterKey('Y')));
    EXPECT_EQ(Body(3), "abcdefxy");
    ASSERT_TRUE(Press(KEY_BACKSPACE));
    EXPECT_EQ(Body(3), "abcdefx");
    ASSERT_TRUE(Press(KEY_ENTER));
    EXPECT_EQ(RecordCount(), 11);
    ASSERT_TRUE(Type(u'z', LetterKey('Z')));
    EXPECT_EQ(Body(3), "abcdefx");
    EXPECT_EQ(Body(4), "z");
    EXPECT_EQ(Body(5), "middle");
}

TEST_F(ActionEditRangeTest, TheParagraphKeysMoveToTheNextAndPreviousParagraph) {
    const int all = MOD_CTRL | MOD_ALT | MOD_SHIFT;
    ASSERT_TRUE(Press(FunctionKey(11), all));
    EXPECT_EQ(Ordinal(*m_range), 4);
    ASSERT_TRUE(Type(u'w', LetterKey('W')));
    EXPECT_EQ(Body(4), "wmiddle");
    ASSERT_TRUE(Press(FunctionKey(12), all));
    ASSERT_TRUE(Press(FunctionKey(12), all));
    EXPECT_EQ(Ordinal(*m_range), 2);
    ASSERT_TRUE(Type(u'v', LetterKey('V')));
    EXPECT_EQ(Body(2), "vp1");
}

TEST_F(ActionEditRangeTest, AnAccentKeyDecoratesTheLetterBeforeTheCaret) {
    ASSERT_TRUE(Type(u'e', LetterKey('E')));
    ASSERT_TRUE(Press(PunctuationKey('\''), MOD_CTRL));
    ASSERT_TRUE(Press(KEY_CTRL));
    // The paragraph's plain text names characters beyond ASCII by their code.
    EXPECT_EQ(Body(3), "abcdef\\U{e9}");
}

TEST_F(ActionEditRangeTest, AGreekSequenceInsertsItsLetter) {
    ASSERT_TRUE(Press(LetterKey('G'), MOD_CTRL));
    ASSERT_TRUE(Press(KEY_CTRL));
    ASSERT_TRUE(Press(LetterKey('Y'), MOD_SHIFT));
    // A Greek letter typed in text goes into math.
    EXPECT_EQ(Body(3), "abcdef$\\U{398}$");
}

} // namespace
