#include "plot_pages_fixture.h"

#include "app/tesvik_doc.h"
#include "dialogs/framework/framed_sheet.h"
#include "dialogs/plots/plot_properties_sheet.h"
#include "dialogs/plots/plot_view_page.h"
#include "dialogs/properties/plot_obj_frame_page.h"
#include "foundation/cas_operations.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/setting_ids.h"
#include "foundation/unit_value.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/frame_placement.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "view/object_dialog_keys.h"

#include <QApplication>
#include <QTabWidget>
#include <cstring>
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
        OpenPlot("docs/a.tex", "plot_snapshots FALSE;");
        ASSERT_NE(m_view, nullptr);
    }
    // A document of one plot frame whose block holds the snapshot entries given.
    void OpenPlot(const std::string& name, const std::string& snapshot) {
        m_name = name;
        m_view = OpenView("Text \\FRAME{itbpF}{3in}{2in}{0in}{}{}{}{\\special{language \"Lumetra\";type "
                          "\"MAPLEPLOT\";width 3in;height 2in;depth 0in;display \"FULL\";" +
                              snapshot + "plottype 4;xmin \"-5\";xmax \"5\";function \\TEXUX{$x^{2}$};}} here.",
                          name);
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
        DispatchEditMessage(m_app.get(), properties, false);
        Settle();
        return Sheet();
    }
    std::string SaveAndRead() {
        static_cast<CTesvikDoc*>(m_view->GetSource().owner)->OnFileSave();
        return ReadFile(m_name);
    }
    bool Undo() {
        QApplication::setActiveWindow(m_view->window());
        m_view->setFocus();
        const bool ran = m_app->GetCommandRoute().Execute(ID_EDIT_UNDO);
        Settle();
        return ran;
    }

    // The file as the program writes it: a letter typed and taken back, then saved.
    std::string TouchAndSave() {
        QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(m_view, "x");
        QTest::keyClick(m_view, Qt::Key_Backspace);
        return SaveAndRead();
    }
    static void ShowPage(CPlotPropertiesSheet& sheet, int page) {
        sheet.findChild<QTabWidget*>()->setCurrentIndex(page);
        Settle();
    }

    CTesvikView* m_view = nullptr;
    CFramePlacement* m_record = nullptr;
    std::string m_name;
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
    const std::string original = TouchAndSave();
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

// The view page shows the snapshot the frame lends with its request and deletes it: the saved block no longer names
// it nor keeps snapshots, and one undo gives the file back; a snapshot made again is kept from then on.
TEST_F(PlotFrameAnswerTest, TheViewPageShowsAndDeletesTheFramesSnapshotInOneUndoStep) {
    WriteFile("docs/snap.pdf", "%PDF-1.4\n");
    OpenPlot("docs/b.tex", "plot_snapshots TRUE;valid_file \"F\";filename 'snap.pdf';");
    ASSERT_NE(m_view, nullptr);
    const std::string original = TouchAndSave();
    ASSERT_NE(original.find("plot_snapshots TRUE;"), std::string::npos) << original;
    ASSERT_NE(original.find("filename 'snap.pdf';"), std::string::npos) << original;
    std::string deleted;
    {
        SCOPED_TRACE("delete");
        CPlotPropertiesSheet* sheet = AskProperties();
        ASSERT_NE(sheet, nullptr);
        ShowPage(*sheet, CPlotPropertiesSheet::VIEW_PAGE);
        const QWidget& page = *sheet->GetPage(CPlotPropertiesSheet::VIEW_PAGE);
        EXPECT_EQ(Find<QLabel>(page, CPlotViewPage::SNAPSHOT_NAME_ID)->text(), QStringLiteral("snap.pdf"));
        ASSERT_TRUE(Find<QPushButton>(page, CPlotViewPage::DELETE_SNAPSHOT_ID)->isEnabled());
        Find<QPushButton>(page, CPlotViewPage::DELETE_SNAPSHOT_ID)->click();
        EXPECT_EQ(Find<QLabel>(page, CPlotViewPage::SNAPSHOT_NAME_ID)->text(),
                  Find<QLabel>(page, CPlotViewPage::NO_SNAPSHOT_TEXT_ID)->text());
        EXPECT_FALSE(Find<QPushButton>(page, CPlotViewPage::DELETE_SNAPSHOT_ID)->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(page, CPlotViewPage::MAKE_SNAPSHOT_ID)->isEnabled());
        sheet->accept();
        Settle();
        deleted = SaveAndRead();
        EXPECT_EQ(deleted.find("snap.pdf"), std::string::npos) << deleted;
        EXPECT_EQ(deleted.find("valid_file"), std::string::npos) << deleted;
        EXPECT_NE(deleted.find("plot_snapshots FALSE;"), std::string::npos) << deleted;
        EXPECT_NE(deleted.find("\\FRAME{itbpF}{3in}{2in}{0in}"), std::string::npos) << deleted;
        // The file stays for the undo.
        EXPECT_FALSE(ReadFile("docs/snap.pdf").empty());
        ASSERT_TRUE(Undo());
        EXPECT_EQ(SaveAndRead(), original);
    }
    {
        SCOPED_TRACE("delete and make again");
        CPlotPropertiesSheet* sheet = AskProperties();
        ASSERT_NE(sheet, nullptr);
        ShowPage(*sheet, CPlotPropertiesSheet::VIEW_PAGE);
        const QWidget& page = *sheet->GetPage(CPlotPropertiesSheet::VIEW_PAGE);
        Find<QPushButton>(page, CPlotViewPage::DELETE_SNAPSHOT_ID)->click();
        Find<QPushButton>(page, CPlotViewPage::MAKE_SNAPSHOT_ID)->click();
        EXPECT_FALSE(Find<QPushButton>(page, CPlotViewPage::MAKE_SNAPSHOT_ID)->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(page, CPlotViewPage::DELETE_SNAPSHOT_ID)->isEnabled());
        sheet->accept();
        Settle();
        const std::string made = SaveAndRead();
        // The picture is made when the engine next draws the plot; until then the frame names none.
        EXPECT_NE(made.find("plot_snapshots TRUE;"), std::string::npos) << made;
        EXPECT_EQ(made.find("snap.pdf"), std::string::npos) << made;
        ASSERT_TRUE(Undo());
        EXPECT_EQ(SaveAndRead(), original);
    }
}

// What the frame page chooses to print is saved in the frame's letters as typesetting reads them (X a ruled border, w
// no contents) and shown again when the saved file is opened.
TEST_F(PlotFrameAnswerTest, WhatIsPrintedRoundTripsThroughTheSavedFile) {
    const struct {
        int button;
        const char* letters;
    } cases[] = {{0, "X"}, {2, "Xw"}, {3, "w"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        const std::string name = std::string("docs/printed-") + std::to_string(c.button);
        OpenPlot(name + ".tex", "plot_snapshots FALSE;");
        ASSERT_NE(m_view, nullptr);
        CPlotPropertiesSheet* sheet = AskProperties();
        ASSERT_NE(sheet, nullptr);
        ShowPage(*sheet, CPlotPropertiesSheet::FRAME_PAGE);
        const QWidget& page = *sheet->GetPage(CPlotPropertiesSheet::FRAME_PAGE);
        // The document's frame has neither letter: the plot is printed without a border.
        EXPECT_TRUE(Find<QRadioButton>(page, CPlotObjFramePage::PRINTED_FIRST_ID + 1)->isChecked());
        Find<QRadioButton>(page, CPlotObjFramePage::PRINTED_FIRST_ID + c.button)->click();
        sheet->accept();
        Settle();
        const std::string saved = SaveAndRead();
        const size_t frame = saved.find("\\FRAME{");
        ASSERT_NE(frame, std::string::npos) << saved;
        const std::string letters = saved.substr(frame + 7, saved.find('}', frame) - frame - 7);
        EXPECT_EQ(letters.find('X') != std::string::npos, std::strchr(c.letters, 'X') != nullptr) << letters;
        EXPECT_EQ(letters.find('w') != std::string::npos, std::strchr(c.letters, 'w') != nullptr) << letters;
        // Opened again, the page shows the position chosen.
        WriteFile(name + "-saved.tex", saved);
        CTesvikDoc* reopened = Open(name + "-saved.tex");
        ASSERT_NE(reopened, nullptr);
        m_view = static_cast<CTesvikView*>(reopened->FirstView()->GetWidget());
        QApplication::setActiveWindow(m_view->window());
        m_view->setFocus();
        sheet = AskProperties();
        ASSERT_NE(sheet, nullptr);
        ShowPage(*sheet, CPlotPropertiesSheet::FRAME_PAGE);
        EXPECT_TRUE(Find<QRadioButton>(*sheet->GetPage(CPlotPropertiesSheet::FRAME_PAGE),
                                       CPlotObjFramePage::PRINTED_FIRST_ID + c.button)
                        ->isChecked());
        sheet->CancelAll();
        Settle();
        reopened->OnCloseDocument();
        Settle();
    }
}

// A plot command plots the formula selected: x^2 as a rectangular plot.
class InsertedPlotSheetTest : public PlotFrameAnswerTest {
protected:
    void SetUp() override {
        PlotFrameAnswerTest::SetUp();
        m_name = "docs/insert.tex";
        m_view = OpenView("Text $x^{2}$ here.", m_name);
        ASSERT_NE(m_view, nullptr);
    }
    // The general defaults list: the third item opens the sheet of a new plot at once.
    static void OpenSheetAtOnce(bool open) { SetSetting(KEY_PLOT_DEFAULTS_PLOT_GENERAL, open ? "0,0,1" : "0,0,0"); }
    void PlotTheFormula() {
        QTest::keyClick(m_view, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(m_view, Qt::Key_Right);
        // Over x, into the superscript and over its 2.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_view, Qt::Key_Right, Qt::ShiftModifier);
        CCommandMessage plot(CMD_PLOT, m_view->GetDocumentEngine());
        plot.SetUnsigned(4, static_cast<unsigned>(OPERATION_PLOT_BASE) + PT_RECTANGULAR_2D);
        m_view->ExecuteRequest(plot);
        Settle();
    }
    // With the default the new plot's sheet opens at once, told that the plot was just inserted: its view page offers
    // no snapshot of a plot not made yet.
    CPlotPropertiesSheet* SheetOfNewPlot() {
        CPlotPropertiesSheet* sheet = Sheet();
        if (!sheet || !m_record)
            return nullptr;
        ShowPage(*sheet, CPlotPropertiesSheet::VIEW_PAGE);
        EXPECT_FALSE(
            Find<QPushButton>(*sheet->GetPage(CPlotPropertiesSheet::VIEW_PAGE), CPlotViewPage::MAKE_SNAPSHOT_ID)
                ->isEnabled());
        return sheet;
    }
    static size_t Frames(const std::string& file) {
        size_t count = 0;
        for (size_t at = file.find("\\FRAME{"); at != std::string::npos; at = file.find("\\FRAME{", at + 1))
            ++count;
        return count;
    }
};

// Without the default the plot goes in as one undo step and no sheet opens.
TEST_F(InsertedPlotSheetTest, ANewPlotIsOneUndoStep) {
    OpenSheetAtOnce(false);
    const std::string original = TouchAndSave();
    PlotTheFormula();
    EXPECT_EQ(Sheet(), nullptr);
    const std::string plotted = SaveAndRead();
    EXPECT_EQ(Frames(plotted), 1u) << plotted;
    EXPECT_NE(plotted.find("function \\TEXUX{$x^{2}$};"), std::string::npos) << plotted;
    ASSERT_TRUE(Undo());
    EXPECT_EQ(SaveAndRead(), original);
}

// Cancel takes the plot out again, also while another document's window is active with its text selected: the file
// is saved as before the command, the other one is untouched; the deletion is the last step, and Undo gives the plot
// back as it went in.
TEST_F(InsertedPlotSheetTest, CancelTakesTheNewPlotOutAgain) {
    OpenSheetAtOnce(true);
    const std::string original = TouchAndSave();
    PlotTheFormula();
    CPlotPropertiesSheet* sheet = SheetOfNewPlot();
    ASSERT_NE(sheet, nullptr);
    const std::string inserted = SaveAndRead();
    ASSERT_EQ(Frames(inserted), 1u) << inserted;

    CTesvikView* plotView = m_view;
    m_view = OpenView("Other words.", "docs/other.tex");
    ASSERT_NE(m_view, nullptr);
    m_name = "docs/other.tex";
    const std::string other = TouchAndSave();
    QTest::keyClick(m_view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    m_view->OnActivateView(true);
    ASSERT_EQ(m_app->GetActiveView(), static_cast<CViewServices*>(m_view));
    sheet->CancelAll();
    Settle();
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_EQ(SaveAndRead(), other);
    m_view = plotView;
    m_name = "docs/insert.tex";
    EXPECT_EQ(SaveAndRead(), original);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(SaveAndRead(), inserted);
}

// A plot the engine refuses (its answer names more variables than a curve takes) goes not in: no frame and no sheet,
// the document unmodified, its file as before, and Undo takes back the edit before the command. An engine whose answer
// names nothing is no refusal: the plot goes in, to be made when drawn.
TEST_F(InsertedPlotSheetTest, APlotTheEngineRefusesInsertsNothing) {
    OpenSheetAtOnce(true);
    PlotTheFormula();
    const std::vector<std::string> asked = m_script.Logged("run vmrindets(");
    ASSERT_FALSE(asked.empty());
    if (CPlotPropertiesSheet* sheet = Sheet())
        sheet->CancelAll();
    Settle();
    // The command without "run " and its terminator and NUL.
    m_script.answers[asked[0].substr(4, asked[0].size() - 6)] = "{a, b}";

    const std::string original = TouchAndSave();
    auto* document = static_cast<CTesvikDoc*>(m_view->GetSource().owner);
    ASSERT_FALSE(document->IsModified());
    PlotTheFormula();
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(SaveAndRead(), original);
    ASSERT_TRUE(Undo());
    const std::string undone = SaveAndRead();
    EXPECT_EQ(Frames(undone), 0u) << undone;
    EXPECT_NE(undone, original) << "Undo took back the edit before the plot";
}

// OK keeps the plot. An OK that changed nothing keeps it as it went in and leaves the insertion the last step: Undo
// takes the plot out. A change on a page is a step of its own over the insertion: Undo gives the plot as it went in.
TEST_F(InsertedPlotSheetTest, OkKeepsTheNewPlot) {
    OpenSheetAtOnce(true);
    const std::string original = TouchAndSave();
    for (const bool widened : {false, true}) {
        SCOPED_TRACE(widened ? "OK after the width changed" : "OK without a change");
        PlotTheFormula();
        CPlotPropertiesSheet* sheet = SheetOfNewPlot();
        ASSERT_NE(sheet, nullptr);
        const std::string inserted = SaveAndRead();
        ASSERT_EQ(Frames(inserted), 1u) << inserted;
        if (widened) {
            ShowPage(*sheet, CPlotPropertiesSheet::FRAME_PAGE);
            Type(Find<QLineEdit>(*sheet->GetPage(CPlotPropertiesSheet::FRAME_PAGE), CPlotObjFramePage::WIDTH_ID), "4");
        }
        sheet->accept();
        Settle();
        EXPECT_EQ(Sheet(), nullptr);
        const std::string kept = SaveAndRead();
        EXPECT_EQ(Frames(kept), 1u) << kept;
        EXPECT_NE(kept.find("function \\TEXUX{$x^{2}$};"), std::string::npos) << kept;
        EXPECT_EQ(kept.find("{4in}{2in}") != std::string::npos, widened) << kept;
        if (!widened) {
            EXPECT_EQ(kept, inserted);
        }
        ASSERT_TRUE(Undo());
        EXPECT_EQ(SaveAndRead(), widened ? inserted : original);
    }
}

// A paste onto the frame selected alone adds the mathematics as a new item of the plot, in one undo step; other
// material changes nothing, and the frame stays.
TEST_F(PlotFrameAnswerTest, APasteOntoTheSelectedFrameAddsAnItemInOneUndoStep) {
    const std::string original = TouchAndSave();
    const auto paste = [this](const char* material) {
        QTest::keyClick(m_view, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(m_view, Qt::Key_Right);
        QTest::keyClick(m_view, Qt::Key_Right, Qt::ShiftModifier);
        CCommandMessage message(CMD_PASTE, m_view->GetDocumentEngine());
        message.SetInt(3, 1);
        message.SetString(4, CCharString(material));
        const bool pasted = m_view->ExecuteRequest(message) != 0;
        Settle();
        return pasted;
    };
    EXPECT_FALSE(paste("nine"));
    EXPECT_EQ(SaveAndRead(), original);
    EXPECT_TRUE(paste("$9$"));
    const std::string pasted = SaveAndRead();
    EXPECT_NE(pasted.find("function \\TEXUX{$x^{2}$};"), std::string::npos) << pasted;
    EXPECT_NE(pasted.find("function \\TEXUX{$9$};"), std::string::npos) << pasted;
    EXPECT_NE(pasted.find("Text \\FRAME{itbpF}{3in}{2in}{0in}"), std::string::npos) << pasted;
    EXPECT_NE(pasted.find("}} here."), std::string::npos) << pasted;
    ASSERT_TRUE(Undo());
    EXPECT_EQ(SaveAndRead(), original);
}

} // namespace
