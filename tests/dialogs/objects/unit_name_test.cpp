/*
 * Asks the main frame for the unit chooser with a request that names a unit, then presses its
 * insert button and reads the command the view recorded. The recording view stands in for the
 * normal one, so the answer can be inspected in m_answers.
 */
#include "../../app/documents/answer_recording_view.h"
#include "../dialogs_fixture.h"

#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// The main frame's unit name chooser as the program registers it.
class UnitNameTest : public DialogsTest {
protected:
    // The factory is replaced after the base set-up and before a test opens a view; otherwise the
    // cast to CAnswerRecordingView in the test would give null.
    void SetUp() override {
        DialogsTest::SetUp();
        Documents().SetViewFactory(MakeAnswerRecordingViewFactory(*m_app));
    }
    // The chooser is recognised as an unnamed top-level widget that contains the list "6061"; null
    // when there is none.
    static QWidget* Chooser() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName().isEmpty() && widget->findChild<QListWidget*>("6061"))
                return widget;
        return nullptr;
    }
};

TEST_F(UnitNameTest, AUnitAskedForSelectsItsCategoryAndInsertWritesAUnitName) {
    auto* view = dynamic_cast<CAnswerRecordingView*>(OpenView("Text."));
    ASSERT_NE(view, nullptr);
    // A unit of the magnetic flux, as a unit name's request names it.
    CCommandMessage request(CMD_FUNCTION_PROPERTIES, nullptr);
    request.SetString(1, CCharString("mWb"));
    // The number sent in slot 2 is expected back unchanged in slot 2 of the answer.
    request.SetUnsigned(2, 0xF700);
    ASSERT_TRUE(m_app->GetMainFrame()->ShowFunctionPanel(&request));
    QWidget* chooser = Chooser();
    ASSERT_NE(chooser, nullptr);
    auto* categories = chooser->findChild<QListWidget*>("6061");
    auto* units = chooser->findChild<QListWidget*>("6062");
    ASSERT_TRUE(categories->currentItem() && units->currentItem());
    EXPECT_EQ(categories->currentItem()->text().toStdString(), "Magnetic flux");
    EXPECT_EQ(units->currentItem()->text().toStdString(), "mWb");

    chooser->findChild<QPushButton*>("6064")->click();
    ASSERT_FALSE(view->m_answers.empty());
    const CCommandMessage& answer = view->m_answers[0];
    CValuePair selector;
    answer.GetPair(0, selector);
    CCharString name;
    answer.GetString(1, name);
    EXPECT_EQ(answer.GetCode(), CMD_INSERT_OBJECT);
    EXPECT_EQ(selector, CValuePair(7, 1));
    EXPECT_STREQ(name.GetString(), "mWb");
    EXPECT_EQ(answer.GetUnsignedOr(2), 0xF700u);
}

} // namespace
