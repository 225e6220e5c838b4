/*
 * Checks how a message type is turned into a box and the pressed button into an answer.
 * MessageBoxByType picks icon, buttons, default button and caption from the type, passes the box
 * to the presenter and translates the button that comes back. The scripted presenter records each
 * box in m_shown and takes its replies from m_answers, so no window opens. A beep takes another
 * path, through the message service to its presenter.
 */
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "support/scripted_presenter.h"

#include <gtest/gtest.h>

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The three captions that boxes with an owner look up in the module.
        m_module.SetString(4147, "Error");
        m_module.SetString(4148, "Warning");
        m_module.SetString(4149, "Information");
    }

    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    // Only the address is used, as an opaque owner; the value plays no part.
    int m_owner = 0;
};

} // namespace

TEST_F(MessageBoxTest, EachTypeHasItsIconButtonsDefaultAndCaption) {
    // The two last rows show that an unknown type becomes a plain information box. Immediate is a
    // property of the type, not of its buttons: MSG_YESNO has it, while MSG_YESNO_DEFNO, with the
    // same two buttons, has not.
    const struct {
        int type;
        MessageIcon icon;
        MessageButtons buttons;
        MessageButton defaultButton;
        const char* caption;
        bool immediate;
    } cases[] = {
        {MSG_ERROR, ICON_STOP, BUTTONS_OK, BUTTON_OK, "Error", true},
        {MSG_WARNING, ICON_EXCLAMATION, BUTTONS_OK, BUTTON_OK, "Warning", false},
        {MSG_INFO, ICON_INFORMATION, BUTTONS_OK, BUTTON_OK, "Information", false},
        {MSG_YESNO_WARN, ICON_EXCLAMATION, BUTTONS_YES_NO, BUTTON_YES, "Warning", false},
        {MSG_YESNO_WARN_DEFNO, ICON_EXCLAMATION, BUTTONS_YES_NO, BUTTON_NO, "Warning", false},
        {MSG_OKCANCEL, ICON_QUESTION, BUTTONS_OK_CANCEL, BUTTON_OK, "Warning", true},
        {MSG_OKCANCEL_DEFCANCEL, ICON_QUESTION, BUTTONS_OK_CANCEL, BUTTON_CANCEL, "Warning", false},
        {MSG_YESNO, ICON_QUESTION, BUTTONS_YES_NO, BUTTON_YES, "Information", true},
        {MSG_YESNO_DEFNO, ICON_QUESTION, BUTTONS_YES_NO, BUTTON_NO, "Information", false},
        {MSG_YESNOCANCEL, ICON_QUESTION, BUTTONS_YES_NO_CANCEL, BUTTON_YES, "Warning", true},
        {MSG_YESNOCANCEL_DEFNO, ICON_QUESTION, BUTTONS_YES_NO_CANCEL, BUTTON_NO, "Warning", false},
        {MSG_YESNOCANCEL_DEFCANCEL, ICON_QUESTION, BUTTONS_YES_NO_CANCEL, BUTTON_CANCEL, "Warning", false},
        {12, ICON_INFORMATION, BUTTONS_OK, BUTTON_OK, "Information", false},
        {-1, ICON_INFORMATION, BUTTONS_OK, BUTTON_OK, "Information", false},
    };
    for (const auto& c : cases) {
        // Each row must find exactly one box, at index 0, so the boxes of earlier rows are cleared
        // first.
        m_presenter.m_shown.clear();
        MessageBoxByType(&m_presenter, &m_module, &m_owner, c.type, "text");
        ASSERT_EQ(m_presenter.m_shown.size(), 1u);
        const CMessageBox& box = m_presenter.m_shown[0];
        EXPECT_EQ(box.m_owner, &m_owner);
        EXPECT_EQ(box.m_text, "text");
        EXPECT_EQ(box.m_icon, c.icon) << "type " << c.type;
        EXPECT_EQ(box.m_buttons, c.buttons) << "type " << c.type;
        EXPECT_EQ(box.m_defaultButton, c.defaultButton) << "type " << c.type;
        EXPECT_EQ(box.m_caption, c.caption) << "type " << c.type;
        EXPECT_EQ(IsImmediateMessageType(c.type), c.immediate) << "type " << c.type;
    }
}

TEST_F(MessageBoxTest, TheApplicationsOwnBoxBuildsItsCaptionItself) {
    MessageBoxByType(&m_presenter, &m_module, nullptr, MSG_ERROR, "text");
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(m_presenter.m_shown[0].m_owner, nullptr);
    // Without an owner the caption stays empty even though the module holds "Error"; filling it in
    // is left to the presenter.
    EXPECT_TRUE(m_presenter.m_shown[0].m_caption.IsEmpty());
}

TEST_F(MessageBoxTest, AnswersFollowThePressedButton) {
    // OK counts as ANSWER_OK only where Cancel was the alternative; on a plain OK box it gives
    // ANSWER_OTHER. Cancel and no button at all also give ANSWER_OTHER, so a caller cannot tell
    // from the answer how a question was declined.
    const struct {
        int type;
        MessageButton pressed;
        int answer;
    } cases[] = {
        {MSG_YESNO, BUTTON_YES, ANSWER_YES},         {MSG_YESNO, BUTTON_NO, ANSWER_NO},
        {MSG_YESNO, BUTTON_NONE, ANSWER_OTHER},      {MSG_OKCANCEL, BUTTON_OK, ANSWER_OK},
        {MSG_OKCANCEL, BUTTON_CANCEL, ANSWER_OTHER}, {MSG_YESNOCANCEL, BUTTON_CANCEL, ANSWER_OTHER},
        {MSG_YESNOCANCEL, BUTTON_NO, ANSWER_NO},     {MSG_ERROR, BUTTON_OK, ANSWER_OTHER},
        {MSG_WARNING, BUTTON_OK, ANSWER_OTHER},      {MSG_INFO, BUTTON_OK, ANSWER_OTHER},
    };
    for (const auto& c : cases) {
        m_presenter.m_answers = {c.pressed};
        EXPECT_EQ(MessageBoxByType(&m_presenter, &m_module, nullptr, c.type, "?"), c.answer)
            << "type " << c.type << " button " << c.pressed;
    }
}

TEST_F(MessageBoxTest, BeepsGoToThePresenterOfTheService) {
    CMessageService service(&m_presenter, &m_module);
    SoundBeep(&service);
    EXPECT_EQ(m_presenter.m_beeps, 1);
}
