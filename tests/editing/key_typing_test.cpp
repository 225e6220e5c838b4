#include "edit_controller_fixture.h"

#include "document/objects/input_state.h"
#include "editing/key_translator.h"
#include "support/fake_document.h"
#include "support/recording_document_host.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The active document hands every command of an action to the view's controller, as the document will.
class CControllerDocument : public CFakeDocument {
public:
    int HandleCommandMessage(int mode, CCommandMessage& message) override {
        CFakeDocument::HandleCommandMessage(mode, message);
        return m_controller && m_controller->ProcessMessage(message);
    }
    CEditController* m_controller = nullptr;
};

// Keys pressed on the keyboard reach the paragraphs: the translator finds the action, the action sends its command,
// the controller applies it at the caret.
class KeyTypingTest : public EditControllerFixture {
protected:
    void SetUp() override {
        EditControllerFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_host.m_app = &m_app;
        m_document.m_host = m_target;
        m_document.m_controller = m_controller.get();
        m_app.m_activeDocument = &m_document;
        m_app.m_inputState = &m_input;
        m_translator = std::make_unique<CKeyTranslator>(&m_module);
    }
    void TearDown() override {
        m_app.m_activeDocument = nullptr;
        m_app.m_inputState = nullptr;
        EditControllerFixture::TearDown();
    }
    bool Press(int key, int modifiers = 0) {
        CKeyStroke stroke(key, m_target);
        stroke.SetCtrl(modifiers & MOD_CTRL);
        stroke.SetShift(modifiers & MOD_SHIFT);
        return m_translator->TranslateKey(stroke);
    }
    bool TypeCharacter(char16_t character) {
        CKeyStroke stroke(character, m_target);
        stroke.m_characterKey = character >= u'a' && character <= u'z' ? LetterKey(char(character - 32)) : 0;
        return m_translator->TranslateKey(stroke);
    }

    CRecordingDocumentHost m_host;
    CDocumentHost* m_target = &m_host;
    CControllerDocument m_document;
    CInputState m_input;
    std::unique_ptr<CKeyTranslator> m_translator;
};

TEST_F(KeyTypingTest, TypedKeysEditTheParagraphAtTheCaret) {
    for (const char16_t character : std::u16string(u"new "))
        EXPECT_TRUE(TypeCharacter(character));
    EXPECT_EQ(Body(1), "new alpha beta gamma");
    // Backspace takes the space back; Ctrl+End goes to the document's end, where Backspace deletes the last letter
    // and Delete finds nothing to delete.
    EXPECT_TRUE(Press(KEY_BACKSPACE));
    EXPECT_EQ(Body(1), "newalpha beta gamma");
    EXPECT_TRUE(Press(KEY_END, MOD_CTRL));
    EXPECT_TRUE(Press(KEY_BACKSPACE));
    Press(KEY_DELETE);
    EXPECT_EQ(Text(), "newalpha beta gamma|delta epsilon|zeta eta theta|iota kapp");
}

} // namespace
