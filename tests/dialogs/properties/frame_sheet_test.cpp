/*
 * Opens the frame property sheet in two settings and checks what its OK and Cancel hand back.
 * FrameSheetTest opens it directly on a hand-made picture record, edits the picture page and reads
 * the sizes, flags and m_changeMask from that record. DocumentFrameSheetTest loads a document that
 * begins with a frame, opens the sheet by a properties request and mostly judges the outcome by
 * the saved file and a single Undo. The tests let Settle run after a successful ApplyAll or a
 * CancelAll before they read the record or the file.
 */
#include "../dialogs_fixture.h"

#include "app/command_route.h"
#include "app/program_resources.h"
#include "app/tesvik_doc.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/properties/frame_prop_sheet.h"
#include "dialogs/properties/pict_prop_page.h"
#include "dialogs/properties/plot_obj_frame_page.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_placement.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <memory>

namespace {

// Twips of the page as the record's 16.16 TeX points.
int32_t TwipsInTexPoints(int32_t twips) {
    // The factor turns twips into 256ths of a twip, which the conversion takes. A twip is 1/1440
    // inch, so 200 twips come to 200 / 1440 * 72.27 = 10.0375 points.
    return FineTwipsToTexPoints(twips * 256);
}

// The caption of a picture frame's sheet.
constexpr int kPictureCaption = 4278;

enum : int { SCALE_X = 4, SCALE_Y = 5, SIZE_X = 6, SIZE_Y = 7 };

// A picture frame's record, as the frame fills it, for a picture 200 by 100 twips at its natural size, and the
// sheet opened on it as the view opens it.
class FrameSheetTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        m_view = OpenView("Some text.");
        ASSERT_NE(m_view, nullptr);
        m_record = std::make_unique<CFramePlacement>(nullptr, CFramePlacement::KIND_PICTURE, nullptr);
        m_record->m_naturalWidth = TwipsInTexPoints(200);
        m_record->m_naturalHeight = TwipsInTexPoints(100);
        SetShown(200, 100);
        // In this unit a typed 15 stands for 300 twips, 20 to the unit; the widths typed in the
        // tests rely on it.
        m_record->m_unit = 4;
    }
    void SetShown(int32_t width, int32_t height) {
        m_record->m_width = m_record->m_shownWidth = TwipsInTexPoints(width);
        m_record->m_height = m_record->m_shownHeight = TwipsInTexPoints(height);
    }
    CFramePropSheet* Open() {
        CCommandMessage request(CMD_FRAME_PROPERTIES, nullptr);
        request.SetPointer(1, m_record.get());
        request.SetPointer(7, m_record.get());
        EXPECT_TRUE(CFramePropSheet::Open(*m_view, m_record.get(), request, kPictureCaption));
        // CFramePropSheet::Open reports success but not the sheet, so the sheet is looked up among
        // the top-level windows. The visibility test passes over frame windows that are hidden.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* frame = dynamic_cast<CPSFrameWnd*>(widget); frame && frame->GetSheet() && frame->isVisible())
                return static_cast<CFramePropSheet*>(frame->GetSheet());
        return nullptr;
    }
    // Finds the page by its type, whatever its tab position, and as a side effect brings it to the
    // front, so its fields can be edited as a user would. Null when the sheet has no such page.
    static CPictPropPage* PicturePage(CFramePropSheet& sheet) {
        for (int n = 0; n < sheet.GetPageCount(); ++n)
            if (auto* page = dynamic_cast<CPictPropPage*>(sheet.GetPage(n))) {
                sheet.findChild<QTabWidget*>()->setCurrentIndex(n);
                return page;
            }
        return nullptr;
    }
    static void Leave(QWidget& field) {
        // Sent straight to the field, the event is handled before sendEvent returns and does not
        // depend on the test window really having the focus.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(&field, &out);
    }
    static int32_t Value(CSpinEdit& field) {
        // The -1 shows through if GetValue leaves its argument alone.
        int32_t value = -1;
        field.GetValue(value);
        return value;
    }

    CTesvikView* m_view = nullptr;
    // The sheet works on this record through a plain pointer, so the tests close the sheet and let
    // Settle run before the fixture frees it.
    std::unique_ptr<CFramePlacement> m_record;
};

TEST_F(FrameSheetTest, APercentageThatFitsAppliesWhileTypedOneThatDoesNotWhenTheFieldIsLeft) {
    CFramePropSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CPictPropPage* page = PicturePage(*sheet);
    ASSERT_NE(page, nullptr);
    // Half of the natural 200 twips is 100. No focus change is needed: setting the text already
    // moves the axis and the size field.
    page->GetLength(SCALE_X)->setText("50");
    EXPECT_EQ(page->GetAxis(false).GetExtent(), 100);
    EXPECT_EQ(page->GetAxis(false).GetVisible(), 100);
    EXPECT_EQ(Value(*page->GetLength(SIZE_X)), 100);
    // 5 % would be 10 twips, below the smallest size: nothing changes while typing.
    page->GetLength(SCALE_X)->setText("5");
    EXPECT_EQ(page->GetAxis(false).GetExtent(), 100);
    // Leaving the field settles on the smallest size, 20 twips, and the text is corrected to
    // match: 20 of 200 is 10 %.
    Leave(*page->GetLength(SCALE_X));
    EXPECT_EQ(page->GetAxis(false).GetExtent(), 20);
    EXPECT_EQ(page->GetLength(SCALE_X)->text(), "10");
    // A percentage past the 16.16 range is the largest size, not the smallest.
    page->GetLength(SCALE_X)->setText("99999999");
    Leave(*page->GetLength(SCALE_X));
    EXPECT_EQ(page->GetAxis(false).GetExtent(), page->GetAxis(false).GetMax());
    sheet->CancelAll();
    Settle();
}

TEST_F(FrameSheetTest, KeepingTheAspectTakesTheSmallerScaleAndMovesBothAxes) {
    // Against the natural 200 by 100 this is 160 / 200 = 80 % across and 120 / 100 = 120 % down,
    // so turning the aspect on brings both to 80 %.
    SetShown(160, 120);
    CFramePropSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CPictPropPage* page = PicturePage(*sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetAxis(false).GetPercent(), 80);
    EXPECT_EQ(page->GetAxis(true).GetPercent(), 120);
    page->findChild<QCheckBox*>(QString::number(CPictPropPage::ASPECT_ID))->click();
    EXPECT_EQ(page->GetAxis(false).GetPercent(), 80);
    EXPECT_EQ(page->GetAxis(true).GetPercent(), 80);
    EXPECT_EQ(page->GetLength(SCALE_Y)->text(), "80");
    // With the aspect kept a new width changes the height and both percentages.
    page->GetLength(SIZE_X)->setText("15");
    Leave(*page->GetLength(SIZE_X));
    // The typed 15 is 300 twips, 150 % of 200, so the height follows to 150 % of 100.
    EXPECT_EQ(Value(*page->GetLength(SIZE_Y)), 150);
    EXPECT_EQ(page->GetLength(SCALE_X)->text(), "150");
    EXPECT_EQ(page->GetLength(SCALE_Y)->text(), "150");
    ASSERT_TRUE(sheet->ApplyAll());
    Settle();
    EXPECT_TRUE(m_record->m_displayFlags & 0x4);
    EXPECT_EQ(m_record->m_shownHeight, TwipsInTexPoints(150));
}

TEST_F(FrameSheetTest, CancelAnswersOnlyThatItAnsweredAndOkSaysWhatChanged) {
    CFramePropSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    PicturePage(*sheet)->GetLength(SIZE_X)->setText("15");
    sheet->CancelAll();
    Settle();
    // Bit 0x0001 comes back from Cancel as well as from OK, so it tells that the sheet was
    // answered and not that anything changed. The typed 15 is dropped and the width is still 200
    // twips.
    EXPECT_EQ(m_record->m_changeMask, 0x0001);
    EXPECT_EQ(m_record->m_shownWidth, TwipsInTexPoints(200));

    m_record->m_changeMask = 0;
    sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CPictPropPage* page = PicturePage(*sheet);
    page->GetLength(SIZE_X)->setText("15");
    ASSERT_TRUE(sheet->ApplyAll());
    Settle();
    // OK adds 0x0002 and the size bits 0x000C. The field was never left, yet its 15 counts as 300
    // twips; the height stays because the aspect is not kept.
    EXPECT_EQ(m_record->m_changeMask, 0x0003 | 0x000C);
    EXPECT_EQ(m_record->m_shownWidth, TwipsInTexPoints(300));
    EXPECT_EQ(m_record->m_width, TwipsInTexPoints(300));
    EXPECT_EQ(m_record->m_shownHeight, TwipsInTexPoints(100));
}

TEST_F(FrameSheetTest, APictureFileNameIsCheckedBeforeThePageIsLeft) {
    m_record->m_requiredExtension = ".png";
    CFramePropSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CPictPropPage* page = PicturePage(*sheet);
    auto* file = page->findChild<QLineEdit*>(QString::number(CPictPropPage::FILE_ID));
    ASSERT_NE(file, nullptr);
    const size_t before = Shown().size();
    file->setText("a#b.png");
    // setText clears the modified flag of a QLineEdit, so it is set again to make the name count
    // as typed.
    file->setModified(true);
    EXPECT_FALSE(sheet->ApplyAll());
    ASSERT_EQ(Shown().size(), before + 1);
    EXPECT_EQ(Shown().back(), ResText(MSG_INVALID_KEY).toStdString());

    const std::string folder = Path("docs/pictures/new");
    file->setText(QString::fromStdString(folder + "/pic.jpg"));
    file->setModified(true);
    // The wrong extension is put right in the field, but this OK is still refused; the next one
    // takes the corrected name as it stands.
    EXPECT_FALSE(sheet->ApplyAll());
    ASSERT_EQ(Shown().size(), before + 2);
    EXPECT_NE(Shown().back().find(".png"), std::string::npos);
    EXPECT_EQ(file->text().toStdString(), folder + "/pic.png");

    // The missing folder is asked about; Yes makes it.
    m_presenter->m_answers.push_back(BUTTON_YES);
    ASSERT_TRUE(sheet->ApplyAll());
    Settle();
    EXPECT_EQ(Shown().size(), before + 3);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).isDir());
    EXPECT_EQ(m_record->GetFilePath(), folder + "/pic.png");
    EXPECT_TRUE(m_record->m_changeMask & 0x0080);
}

// A frame of a document, its sheet opened by its properties request as a double click opens it.
class DocumentFrameSheetTest : public DialogsTest {
protected:
    static constexpr const char* kFrame =
        "\\FRAME{ftbpFU}{2in}{1.5in}{0pt}{\\Qcb{A red square}}{\\Qlb{fig:red}}{red.png}{\\special{language "
        "\"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";valid_file \"F\";width 2in;height 1.5in;depth 0pt;"
        "original-width 0pt;original-height 0pt;cropleft \"0\";croptop \"1\";cropright \"1\";cropbottom \"0\";"
        "filename 'red.png';}}\n";

    void SetUp() override {
        DialogsTest::SetUp();
        m_view = OpenView(std::string(kFrame) + "\nSee the square.");
        ASSERT_NE(m_view, nullptr);
        m_document = static_cast<CTesvikDoc*>(m_view->GetDocument());
    }
    CFramePropSheet* OpenSheet() {
        // The frame is the first thing in the document, so from the start one Shift+Right selects
        // it as a single object for the properties request.
        QTest::keyClick(m_view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(m_view, Qt::Key_Right, Qt::ShiftModifier);
        CCommandMessage properties(CMD_PROPERTIES, m_document->GetDocumentHost());
        m_view->ExecuteRequest(properties);
        QCoreApplication::processEvents();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* frame = dynamic_cast<CPSFrameWnd*>(widget); frame && frame->GetSheet() && frame->isVisible())
                return static_cast<CFramePropSheet*>(frame->GetSheet());
        return nullptr;
    }
    std::string Saved() {
        m_document->OnFileSave();
        return ReadFile("docs/a.tex");
    }
    void Undo() {
        EXPECT_TRUE(m_app->GetCommandRoute().Execute(57643));
        QCoreApplication::processEvents();
    }
    static CSpinEdit* Field(QWidget& page, int id) { return page.findChild<CSpinEdit*>(QString::number(id)); }
    // The document edited while the sheet stays open (the sheet holds the keyboard: the edits come as commands).
    void Run(CCommandMessage message) {
        m_view->ExecuteRequest(message);
        QCoreApplication::processEvents();
    }
    void ToDocumentEdge(bool start) {
        // Parameter 0 picks the edge: 1 is the start of the document, 2 its end.
        CCommandMessage edge(CMD_DOCUMENT_END, m_document->GetDocumentHost());
        edge.SetUnsigned(0, start ? 1 : 2);
        Run(edge);
    }

    CTesvikView* m_view = nullptr;
    CTesvikDoc* m_document = nullptr;
};

TEST_F(DocumentFrameSheetTest, OkIsOneUndoStepThatGivesTheFileBackByteForByte) {
    // The file as the program writes it: a character typed and taken back.
    QTest::keyClick(m_view, Qt::Key_X);
    QTest::keyClick(m_view, Qt::Key_Backspace);
    const std::string original = Saved();
    CFramePropSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<CPlotObjFramePage*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    CSpinEdit* width = Field(*page, CPlotObjFramePage::WIDTH_ID);
    ASSERT_NE(width, nullptr);
    width->setText("3in");
    width->setModified(true);
    // The caption page stores its pane's text when it is left; the record's caption is what OK hands back.
    ASSERT_TRUE(sheet->ApplyAll());
    Settle();
    const std::string changed = Saved();
    EXPECT_NE(changed, original);
    // One step has to be enough: had OK recorded two, the file would still differ from the
    // original.
    Undo();
    EXPECT_EQ(Saved(), original) << "Undo gives the frame back";
}

// The sheet goes with the frame's document: nothing is answered, and the ends it kept around the frame let go of
// the document's content before it goes (the sanitizers see any later touch).
TEST_F(DocumentFrameSheetTest, TheSheetGoesWithItsDocumentAndAnswersNothing) {
    // A QPointer turns null when its object is destroyed, so the last check sees that the sheet is
    // really gone and not just hidden.
    QPointer<CFramePropSheet> sheet = OpenSheet();
    ASSERT_TRUE(sheet);
    m_document->OnCloseDocument();
    m_document = nullptr;
    Settle();
    EXPECT_FALSE(sheet);
}

// The sheet answers the frame it was opened for, wherever the caret went meanwhile: a letter typed before the frame
// and the caret at the document's end leave OK changing that frame in one undo step.
TEST_F(DocumentFrameSheetTest, OkAfterTheCaretLeftTheFrameChangesThatFrame) {
    QTest::keyClick(m_view, Qt::Key_X);
    QTest::keyClick(m_view, Qt::Key_Backspace);
    CFramePropSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // The letter goes in front of the frame and moves it one place on, so a sheet that remembered
    // just the old position would miss it. The caret then goes to the far end and cannot lead back
    // to the frame either.
    ToDocumentEdge(true);
    CCommandMessage letter(CMD_INSERT_OBJECT, m_document->GetDocumentHost());
    letter.SetPair(0, CValuePair(u'A', 0));
    Run(letter);
    ToDocumentEdge(false);
    const std::string typed = Saved();
    ASSERT_NE(typed.find("A\\FRAME{ftbpFU}{2in}"), std::string::npos) << typed;
    CSpinEdit* width = Field(*sheet->GetPage(0), CPlotObjFramePage::WIDTH_ID);
    ASSERT_NE(width, nullptr);
    width->setText("3in");
    width->setModified(true);
    ASSERT_TRUE(sheet->ApplyAll());
    Settle();
    const std::string changed = Saved();
    EXPECT_NE(changed.find("A\\FRAME{ftbpFU}{3in}{1.5in}{0pt}"), std::string::npos) << changed;
    EXPECT_NE(changed.find("See the square."), std::string::npos);
    // The width alone is taken back. The A typed while the sheet was open stays, since the
    // comparison is with the text saved after it.
    Undo();
    EXPECT_EQ(Saved(), typed) << "the change was one undo step";
}

// A frame deleted while its sheet is open takes nothing: OK says so, and the document stays as the deletion left it.
TEST_F(DocumentFrameSheetTest, OkForAFrameThatIsGoneChangesNothingAndSaysSo) {
    CFramePropSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // Opening the sheet selected the frame. Going to the start puts the caret just before it, so
    // deleting to the right removes the frame.
    ToDocumentEdge(true);
    Run(CCommandMessage(CMD_DELETE_RIGHT, m_document->GetDocumentHost()));
    const std::string deleted = Saved();
    ASSERT_EQ(deleted.find("\\FRAME{"), std::string::npos) << deleted;
    CSpinEdit* width = Field(*sheet->GetPage(0), CPlotObjFramePage::WIDTH_ID);
    width->setText("3in");
    width->setModified(true);
    const size_t before = Shown().size();
    // ApplyAll succeeds even so: the lost frame is reported by one message and not by a refusal.
    ASSERT_TRUE(sheet->ApplyAll());
    Settle();
    ASSERT_EQ(Shown().size(), before + 1);
    EXPECT_EQ(Shown().back(), ResText(MSG_FRAME_GONE).toStdString());
    EXPECT_EQ(Saved(), deleted);
}

TEST_F(DocumentFrameSheetTest, TheFramePageWritesOnlyWhatWasTypedAndInTexPoints) {
    QTest::keyClick(m_view, Qt::Key_X);
    QTest::keyClick(m_view, Qt::Key_Backspace);
    const std::string original = Saved();
    struct Case {
        const char* typed; // into the width field, none for a visit of every page
        const char* saved; // the frame's sizes as saved
    };
    // The saved sizes are in inches whatever was typed. 5cm is 5 / 2.54 = 1.9685in. A typed pt
    // counts 72 to the inch, so 72pt gives 1in, where 72.27 to the inch would give 0.9963in.
    const Case cases[] = {
        {nullptr, "\\FRAME{ftbpFU}{2in}{1.5in}{0pt}"},
        {"3in", "\\FRAME{ftbpFU}{3in}{1.5in}{0pt}"},
        {"5cm", "\\FRAME{ftbpFU}{1.9685in}{1.5in}{0pt}"},
        {"72pt", "\\FRAME{ftbpFU}{1in}{1.5in}{0pt}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "visit");
        CFramePropSheet* sheet = OpenSheet();
        ASSERT_NE(sheet, nullptr);
        auto* tabs = sheet->findChild<QTabWidget*>();
        // Going through the tabs leaves one page after another, so a page that wrote back rounded
        // sizes without a change would show in the saved text.
        for (int n = 0; n < sheet->GetPageCount(); ++n)
            tabs->setCurrentIndex(n);
        tabs->setCurrentIndex(0);
        if (c.typed) {
            CSpinEdit* width = Field(*sheet->GetPage(0), CPlotObjFramePage::WIDTH_ID);
            width->setText(c.typed);
            width->setModified(true);
        }
        ASSERT_TRUE(sheet->ApplyAll());
        Settle();
        const std::string saved = Saved();
        EXPECT_NE(saved.find(c.saved), std::string::npos) << saved.substr(saved.find("\\FRAME{"), 60);
        // A visit alone must leave the file as it was, so nothing is undone. A typed width is
        // undone so that the next case starts from 2in again.
        if (!c.typed)
            EXPECT_EQ(saved, original);
        else
            Undo();
    }
}

TEST_F(DocumentFrameSheetTest, TheCaptionLabelsMnemonicLeadsToThePane) {
    CFramePropSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // The page has to be in front, or the check that the buddy is visible would fail.
    sheet->findChild<QTabWidget*>()->setCurrentIndex(1);
    QLabel* caption = nullptr;
    for (QLabel* label : sheet->GetPage(1)->findChildren<QLabel*>())
        if (label->text() == ResText(STRING_FRAME_CAPTION_TEXT))
            caption = label;
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(caption->buddy(), nullptr) << "a label without a buddy shows its \"&\"";
    EXPECT_TRUE(caption->buddy()->isVisible());
    sheet->CancelAll();
    Settle();
}

} // namespace
