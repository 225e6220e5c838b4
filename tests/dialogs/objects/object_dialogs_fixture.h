/*
 * Gives the object dialog tests their shared tools: lookup of a control by its numeric id, access
 * to user-level settings as text, and a fixture whose document views record their answers. A test
 * opens the view with OpenText, runs a command or request, then reads the recorded messages
 * through Slot.
 */
#pragma once

#include "../../app/documents/answer_recording_view.h"
#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "foundation/command_message.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>
#include <gtest/gtest.h>
#include <string>

// A control's object name is its id in decimal; the result is null when no child has both that
// name and type T.
template <typename T>
inline T* Control(QWidget& dialog, int id) {
    return dialog.findChild<T*>(QString::number(id));
}

// "(none)" tells a value that is not stored from one stored as empty text.
inline std::string StoredText(int section, int key) {
    CCharString text;
    if (!g_Settings->ReadValue(CSettingsKey(section, key), text, SETTINGS_LEVEL_USER))
        return "(none)";
    return text.GetString();
}

// A failed ASSERT here returns from this helper only; the calling test is marked failed but runs
// on.
inline void Store(int section, int key, const char* text) {
    ASSERT_TRUE(g_Settings->WriteValue(CSettingsKey(section, key), CCharString(text), SETTINGS_LEVEL_USER));
}

// The object dialogs as the program registers them, over a document window; the answers the view executes are noted.
class ObjectDialogsTest : public AnsweredDialogsTest {
protected:
    // The factory has to be in place before a view is opened, or OpenText's cast would give null.
    void SetUp() override {
        AnsweredDialogsTest::SetUp();
        Documents().SetViewFactory(MakeAnswerRecordingViewFactory(*m_app));
    }
    CAnswerRecordingView* OpenText() { return dynamic_cast<CAnswerRecordingView*>(OpenView("Text.")); }
    // A missing slot reads as 0xDEAD, which lets a test assert that a slot was left out.
    static unsigned Slot(const CCommandMessage& message, int n) { return message.GetUnsignedOr(n, 0xDEAD); }
    static QPushButton* OkButton(QDialog& dialog) {
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }
};
