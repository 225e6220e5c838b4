#include "plot_pages_fixture.h"

#include "app/tesvik_doc.h"
#include "dialogs/framework/framed_sheet.h"
#include "dialogs/plots/plot_properties_sheet.h"
#include "dialogs/properties/plot_obj_frame_page.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/unit_value.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/frame_placement.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "view/object_dialog_keys.h"

#include <QApplication>
#include <string>

namespace {

// A plot frame of a document asked for its properties: the record it hands to the sheet, and the sheet's answer
// applied to the document.
class PlotFrameAnswerTest : public PlotPagesTest {
protected:
    void SetUp() override {
        PlotPagesTest::SetUp();
        ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
        // The program's sheet, watched for the record it is given.
        CDialogRegistry dialogs;
        dialogs.Register<PlotPropertiesSheet>(
            [this](CTesvikView& view, void* record, CCommandMessage& request, int caption) {
                m_record = static_cast<CFramePlacement*>(record);
                return CPlotPropertiesSheet::Open(view, record, request, caption);
            });
        m_app->GetDialogs() = dialogs;
        m_view = OpenView("Text \\FRAME{itbpF}{3in}{2in}{0in}{}{}{}{\\special{language \"Lumetra\";type "
                          "\"MAPLEPLOT\";width 3in;height 2in;depth 0in;display \"FULL\";plot_snapshots FALSE;"
                          "plottype 4;xmin \"-5\";xmax \"5\";function \\TEXUX{$x^{2}$};}} here.");
        ASSERT_NE(m_view, nullptr);
    }
    void TearDown() override {
        if (CPlotPropertiesSheet* sheet = Sheet())
            sheet->CancelAll();
        Settle();
        m_session->SelectEngine(CCasSession::ENGINE_NONE);
        PlotPagesTest::TearDown();
    }
    static CPlotPropertiesSheet* Sheet() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* frame = dynamic_cast<CPSFrameWnd*>(widget); frame && frame->IsLive())
                if (auto* sheet = dynamic_cast<CPlotPropertiesSheet*>(frame->GetSheet()))
                    return sheet;
        return nullptr;
    }
    // Selects the frame and asks it for its properties, as a double click does; the sheet that opened.
    CPlotPropertiesSheet* AskProperties() {
        m_record = nullptr;
        QTest::keyClick(m_view, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(m_view, Qt::Key_Right);
        QTest::keyClick(m_view, Qt::Key_Right, Qt::ShiftModifier);
        CCommandMessage properties(CMD_PROPERTIES, m_view->GetDocumentEngine());
        DispatchEditMessage(properties, false);
        Settle();
        return Sheet();
    }
    std::string SaveAndRead() {
        static_cast<CTesvikDoc*>(m_view->GetSource().owner)->OnFileSave();
        return ReadFile("docs/a.tex");
    }
    bool Undo() {
        QApplication::setActiveWindow(m_view->window());
        m_view->setFocus();
        const bool ran = m_app->GetCommandRoute().Execute(ID_EDIT_UNDO);
        Settle();
        return ran;
    }

    CTesvikView* m_view = nullptr;
    CFramePlacement* m_record = nullptr;
};

TEST_F(PlotFrameAnswerTest, ThePropertiesRequestCarriesTheFrameAndACopyOfItsPlot) {
    CPlotPropertiesSheet* sheet = AskProperties();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(m_record, nullptr);
    EXPECT_EQ(m_record->m_recordKind, CFramePlacement::KIND_PLOT);
    EXPECT_EQ(m_record->GetPlacementLetters(), "itbpF");
    // 3in and 2in in the frame's 16.16 TeX points, 72.27 to the inch.
    EXPECT_NEAR(m_record->m_width, 216.81 * 0x10000, 1);
    EXPECT_NEAR(m_record->m_height, 144.54 * 0x10000, 1);
    EXPECT_EQ(m_record->m_depth, 0);
    EXPECT_EQ(m_record->m_unit, UNIT_INCH);
    EXPECT_EQ(m_record->m_displayFlags & FRAME_DISPLAY_MODE, 3u);
    EXPECT_TRUE(m_record->m_floatAllowed);
    ASSERT_NE(m_record->m_plot, nullptr);
    EXPECT_EQ(m_record->m_plot->GetPlotType(), PT_RECTANGULAR_2D);
    EXPECT_EQ(m_record->m_plot->GetItemCount(), 1);
}

// Cancel, and OK without a change, leave the file as it was; a change is one undo step.
TEST_F(PlotFrameAnswerTest, OkAppliesTheRecordInOneUndoStepAndCancelChangesNothing) {
    // The file as the program writes it.
    QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m_view, "x");
    QTest::keyClick(m_view, Qt::Key_Backspace);
    const std::string original = SaveAndRead();
    {
        SCOPED_TRACE("Cancel after a change");
        CPlotPropertiesSheet* sheet = AskProperties();
        ASSERT_NE(sheet, nullptr);
        Type(Find<QLineEdit>(*sheet->GetPage(CPlotPropertiesSheet::FRAME_PAGE), CPlotObjFramePage::WIDTH_ID), "4");
        sheet->CancelAll();
        Settle();
        EXPECT_EQ(Sheet(), nullptr);
        EXPECT_EQ(SaveAndRead(), original);
    }
    {
        SCOPED_TRACE("OK without a change");
        CPlotPropertiesSheet* sheet = AskProperties();
        ASSERT_NE(sheet, nullptr);
        sheet->accept();
        Settle();
        EXPECT_EQ(Sheet(), nullptr);
        EXPECT_EQ(SaveAndRead(), original);
    }
    {
        SCOPED_TRACE("OK after the width changed");
        CPlotPropertiesSheet* sheet = AskProperties();
        ASSERT_NE(sheet, nullptr);
        Type(Find<QLineEdit>(*sheet->GetPage(CPlotPropertiesSheet::FRAME_PAGE), CPlotObjFramePage::WIDTH_ID), "4");
        sheet->accept();
        Settle();
        EXPECT_EQ(Sheet(), nullptr);
        const std::string applied = SaveAndRead();
        EXPECT_NE(applied.find("\\FRAME{itbpF}{4in}{2in}{0in}"), std::string::npos) << applied;
        EXPECT_NE(applied.find("width 4in;"), std::string::npos) << applied;
        EXPECT_NE(applied.find("function \\TEXUX{$x^{2}$};"), std::string::npos) << applied;
        ASSERT_TRUE(Undo());
        EXPECT_EQ(SaveAndRead(), original);
    }
}

} // namespace
