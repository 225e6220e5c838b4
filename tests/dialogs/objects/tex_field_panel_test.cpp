#include "request_panels_fixture.h"

#include "dialogs/controls/display_icon_ctrl.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/objects/request_panel_parts.h"
#include "dialogs/objects/tex_field_options_dlg.h"
#include "dialogs/objects/tex_field_panel.h"
#include "dialogs/objects/tex_field_viewer.h"
#include "document/objects/style_properties.h"
#include "storage/style_table.h"
#include "view/view_source.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>

namespace {

// The header of the content pane's paragraphs.
constexpr char TEX_FIELD_RECORD_HEADER[] = "038<p type=\"texpara\" tag=\"Body Text\" >";

// A paragraph record of the content pane holding the text.
std::string Para(const std::string& text) {
    return "\\PARA{" + std::string(TEX_FIELD_RECORD_HEADER) + text + "}";
}

class TexFieldPanelTest : public RequestPanelsTest {
protected:
    // Types the text into the panel's pane.
    static void Type(CTexFieldPanel& panel, int pane, const char* text) {
        CTesvikView* view = panel.Panes().GetPaneView(pane);
        ASSERT_NE(view, nullptr);
        view->setFocus();
        QTest::keyClicks(view, text);
        Settle();
    }
    static void TypeNumber(CSpinEdit& field, const char* text) {
        field.selectAll();
        QTest::keyClicks(&field, text);
    }
    CTexFieldPanel* InsertPanel() {
        QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
        if (!Run(ID_INSERT_TEX_COMMAND))
            return nullptr;
        return OpenPanel<CTexFieldPanel>();
    }
    // The properties of the field after the caret's first step, as a double click asks for them.
    template <typename Panel>
    Panel* OpenFieldProperties() {
        CCommandMessage right(CMD_MOVE_RIGHT, m_view->GetDocumentEngine());
        m_view->ExecuteRequest(right);
        CCommandMessage properties(CMD_PROPERTIES, m_view->GetDocumentEngine());
        m_view->ExecuteRequest(properties);
        return OpenPanel<Panel>();
    }
    // A field tag of the document's style, with the picture named when given.
    void AddFieldTag(const char* name, const char* picture) {
        CDocStyleTable* styles = m_view->GetSource().styles;
        ASSERT_NE(styles, nullptr);
        const int tag = styles->NewTag();
        ASSERT_TRUE(styles->SetTagPropertyText(tag, false, PROP_NAME, name));
        styles->SetTagProperty(static_cast<uint16_t>(tag), PROP_KIND, 12, 0);
        if (picture) {
            ASSERT_TRUE(styles->SetTagPropertyText(tag, false, kPictureProperty, picture));
        }
    }
    // The saved file of the view's document, and its body.
    std::string Saved() {
        CTesvikDoc* document = static_cast<CTesvikDoc*>(m_view->GetSource().owner);
        document->OnFileSave();
        return ReadFile(m_name);
    }
    std::string Body() {
        const std::string saved = Saved();
        const std::string begin = "\\begin{document}\n";
        const size_t from = saved.find(begin);
        const size_t to = saved.rfind("\n\\end{document}");
        if (from == std::string::npos || to == std::string::npos)
            return saved;
        return saved.substr(from + begin.size(), to - from - begin.size());
    }
    bool OpenBody(const std::string& body, const std::string& name = "docs/a.tex", bool readOnly = false) {
        m_name = name;
        m_view = OpenView(body, name, readOnly);
        return m_view != nullptr;
    }

    static constexpr int kPictureProperty = 5564;
    std::string m_name;
};

// Insert > TeX Field makes a numbered field of what is typed, one undo step that gives the file back byte for byte.
TEST_F(TexFieldPanelTest, AFieldInsertedFromTheMenuIsSavedAndUndoneByteForByte) {
    ASSERT_TRUE(OpenBody("Alpha beta."));
    const std::string original = Saved();
    QPointer<CTexFieldPanel> panel = InsertPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetHostFrame()->windowTitle(), "Insert TeX Field");
    EXPECT_TRUE(panel->Types()->isEnabled());
    EXPECT_EQ(panel->Types()->currentText(), "Numbered field");
    EXPECT_TRUE(panel->OptionsButton()->isEnabled());
    EXPECT_FALSE(panel->OkButton()->isEnabled());
    Type(*panel, CTexFieldPanel::PANE_CONTENT, "x+1");
    EXPECT_TRUE(panel->OkButton()->isEnabled());
    Click(*panel, CTexFieldPanel::CONTROL_OK);
    EXPECT_FALSE(panel);
    EXPECT_EQ(Body(), "Alpha beta.\\NUMBEREDFIELD{b}{" + Para("x+1") + "}");
    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(Saved(), original);
}

// An existing field keeps its type and, for the numbered type, its number and letter; its content opens in the
// pane and an edit of it is one undo step. A face text the field has stays under a type without a picture: the
// panel shows it and sends it back.
TEST_F(TexFieldPanelTest, AnEditedFieldKeepsItsTypeAndFaceAndIsUndoneByteForByte) {
    const struct {
        const char* type;
        const char* caption;
        const char* field;
    } cases[] = {
        {"Text field", "TeX Field Properties - Text field", "\\TEXTFIELD{"},
        {"Numbered field", "TeX Field Properties - Top", "\\NUMBEREDFIELD[4]{t}{"},
        {"plain", "TeX Field Properties - plain", "\\COMMANDFIELD[face]{plain}{"},
    };
    for (const auto& c : cases) {
        // The field at the end, the last one made with its face from the selected word.
        ASSERT_TRUE(OpenBody("Alpha face.", "docs/" + std::to_string(&c - cases) + ".tex"));
        AddFieldTag("plain", nullptr);
        QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
        const bool faced = &c == &cases[2];
        if (faced) {
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(m_view, Qt::Key_Left);
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(m_view, Qt::Key_Right, Qt::ShiftModifier);
            Settle();
        }
        ASSERT_TRUE(Run(ID_INSERT_TEX_COMMAND)) << c.type;
        QPointer<CTexFieldPanel> panel = OpenPanel<CTexFieldPanel>();
        ASSERT_TRUE(panel) << c.type;
        panel->Types()->setCurrentIndex(panel->Types()->findText(c.type));
        if (&c == &cases[1]) {
            m_answer = [](QDialog& dialog) {
                auto* options = dynamic_cast<CTexFieldOptionsDlg*>(&dialog);
                options->UseNumber()->click();
                TypeNumber(*options->NumberField(), "4");
                Item<QRadioButton>(dialog, CTexFieldOptionsDlg::CONTROL_LETTER_FIRST + 1)->click();
                return PressOk(dialog);
            };
            Click(*panel, CTexFieldPanel::CONTROL_OPTIONS);
            m_answer = nullptr;
        }
        EXPECT_EQ(PanePlace(*panel, CTexFieldPanel::PANE_FACE)->isVisible(), faced) << c.type;
        Type(*panel, CTexFieldPanel::PANE_CONTENT, "old");
        Click(*panel, CTexFieldPanel::CONTROL_OK);
        ASSERT_FALSE(panel) << c.type;
        const std::string inserted = Saved();
        const std::string field = c.field + Para("old") + "}";
        ASSERT_NE(inserted.find(field), std::string::npos) << inserted;

        // The caret stays after the new field: its properties.
        CCommandMessage properties(CMD_PROPERTIES, m_view->GetDocumentEngine());
        m_view->ExecuteRequest(properties);
        panel = OpenPanel<CTexFieldPanel>();
        ASSERT_TRUE(panel) << c.type;
        EXPECT_EQ(panel->GetHostFrame()->windowTitle(), c.caption);
        EXPECT_FALSE(panel->Types()->isEnabled()) << c.type;
        EXPECT_EQ(panel->Types()->currentText(), c.type);
        EXPECT_EQ(PanePlace(*panel, CTexFieldPanel::PANE_FACE)->isVisible(), faced) << c.type;
        CTesvikView* content = panel->Panes().GetPaneView(CTexFieldPanel::PANE_CONTENT);
        ASSERT_NE(content, nullptr);
        content->setFocus();
        QTest::keyClick(content, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(content, "z");
        Click(*panel, CTexFieldPanel::CONTROL_OK);
        EXPECT_FALSE(panel) << c.type;
        std::string edited = inserted;
        edited.replace(inserted.find(field), field.size(), c.field + Para("oldz") + "}");
        EXPECT_EQ(Saved(), edited);
        ASSERT_TRUE(Run(ID_EDIT_UNDO));
        EXPECT_EQ(Saved(), inserted) << c.type;
    }
}

// The options: no number shows 1 unchecked and disabled, the letter's button checked; a bad number is reported and
// keeps the dialog; the letter chosen goes into the caption. Changing to a type without number and letter answers
// without them.
TEST_F(TexFieldPanelTest, TheOptionsSetNumberAndLetterOnlyForTheNumberedType) {
    ASSERT_TRUE(OpenBody("Alpha."));
    QPointer<CTexFieldPanel> panel = InsertPanel();
    ASSERT_TRUE(panel);
    bool opened = false;
    m_answer = [&](QDialog& dialog) {
        auto* options = dynamic_cast<CTexFieldOptionsDlg*>(&dialog);
        if (!options)
            return int(QDialog::Rejected);
        opened = true;
        EXPECT_FALSE(options->UseNumber()->isChecked());
        EXPECT_FALSE(options->NumberField()->isEnabled());
        EXPECT_EQ(options->NumberField()->text(), "1");
        EXPECT_TRUE(Item<QRadioButton>(dialog, CTexFieldOptionsDlg::CONTROL_LETTER_FIRST + 2)->isChecked());
        options->UseNumber()->click();
        EXPECT_TRUE(options->NumberField()->isEnabled());
        TypeNumber(*options->NumberField(), "0");
        EXPECT_EQ(PressOk(dialog), int(QDialog::Rejected));
        EXPECT_EQ(Shown().size(), 1u);
        TypeNumber(*options->NumberField(), "12");
        Item<QRadioButton>(dialog, CTexFieldOptionsDlg::CONTROL_LETTER_FIRST + 1)->click();
        return PressOk(dialog);
    };
    Click(*panel, CTexFieldPanel::CONTROL_OPTIONS);
    m_answer = nullptr;
    ASSERT_TRUE(opened);
    EXPECT_EQ(panel->GetNumber(), 12);
    EXPECT_EQ(panel->GetLetter(), 't');
    EXPECT_EQ(panel->GetHostFrame()->windowTitle(), "Insert TeX Field - Top");
    Type(*panel, CTexFieldPanel::PANE_CONTENT, "a");
    Click(*panel, CTexFieldPanel::CONTROL_OK);
    EXPECT_FALSE(panel);
    EXPECT_EQ(Body(), "Alpha.\\NUMBEREDFIELD[12]{t}{" + Para("a") + "}");

    // The same choices under the text type: neither number nor letter is written.
    panel = InsertPanel();
    ASSERT_TRUE(panel);
    m_answer = [](QDialog& dialog) {
        auto* options = dynamic_cast<CTexFieldOptionsDlg*>(&dialog);
        options->UseNumber()->click();
        TypeNumber(*options->NumberField(), "7");
        Item<QRadioButton>(dialog, CTexFieldOptionsDlg::CONTROL_LETTER_FIRST)->click();
        return PressOk(dialog);
    };
    Click(*panel, CTexFieldPanel::CONTROL_OPTIONS);
    m_answer = nullptr;
    EXPECT_EQ(panel->GetHostFrame()->windowTitle(), "Insert TeX Field - Middle");
    // Letter 'm' needs no content.
    EXPECT_TRUE(panel->OkButton()->isEnabled());
    panel->Types()->setCurrentIndex(1);
    EXPECT_EQ(panel->GetKind(), CTexFieldPanel::KIND_TEXT);
    EXPECT_FALSE(panel->OptionsButton()->isEnabled());
    EXPECT_FALSE(panel->OkButton()->isEnabled());
    Type(*panel, CTexFieldPanel::PANE_CONTENT, "b");
    Click(*panel, CTexFieldPanel::CONTROL_OK);
    EXPECT_FALSE(panel);
    EXPECT_EQ(Body(), "Alpha.\\NUMBEREDFIELD[12]{t}{" + Para("a") + "}\\TEXTFIELD{" + Para("b") + "}");
}

// A field tag of the style is a type; with a picture its face is the picture or, after the face button, a face text
// that must not be empty. A type without a picture hides the face and makes the panel shorter.
TEST_F(TexFieldPanelTest, AStyleTagsPictureIsTheFaceOrAFaceTextIsSent) {
    ASSERT_TRUE(OpenBody("Alpha."));
    AddFieldTag("note", "notepicture");
    AddFieldTag("plain", nullptr);
    QPointer<CTexFieldPanel> panel = InsertPanel();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->Types()->count(), 4);
    Type(*panel, CTexFieldPanel::PANE_CONTENT, "c");
    EXPECT_FALSE(panel->FaceButton()->isVisible());
    EXPECT_FALSE(PanePlace(*panel, CTexFieldPanel::PANE_FACE)->isVisible());
    const int shortHeight = panel->height();

    panel->Types()->setCurrentIndex(panel->Types()->findText("note"));
    EXPECT_EQ(panel->GetKind(), CTexFieldPanel::KIND_TAG);
    EXPECT_FALSE(panel->OptionsButton()->isEnabled());
    ASSERT_NE(panel->Holder().GetPicture(), nullptr);
    EXPECT_TRUE(panel->FaceButton()->isVisible());
    EXPECT_EQ(panel->FaceButton()->text(), "Show a face &text");
    EXPECT_TRUE(panel->PictureShown()->isVisible());
    EXPECT_FALSE(PanePlace(*panel, CTexFieldPanel::PANE_FACE)->isVisible());
    EXPECT_GT(panel->height(), shortHeight);
    EXPECT_TRUE(panel->OkButton()->isEnabled());

    Click(*panel, CTexFieldPanel::CONTROL_FACE);
    EXPECT_EQ(panel->FaceButton()->text(), "Show the &picture");
    EXPECT_FALSE(panel->PictureShown()->isVisible());
    EXPECT_TRUE(PanePlace(*panel, CTexFieldPanel::PANE_FACE)->isVisible());
    EXPECT_FALSE(panel->OkButton()->isEnabled());
    Type(*panel, CTexFieldPanel::PANE_FACE, "f");
    EXPECT_TRUE(panel->OkButton()->isEnabled());

    panel->Types()->setCurrentIndex(panel->Types()->findText("plain"));
    EXPECT_EQ(panel->Holder().GetPicture(), nullptr);
    EXPECT_FALSE(panel->FaceButton()->isVisible());
    panel->Types()->setCurrentIndex(panel->Types()->findText("note"));
    Click(*panel, CTexFieldPanel::CONTROL_OK);
    EXPECT_FALSE(panel);
    EXPECT_EQ(Body(), "Alpha.\\COMMANDFIELD[f]{note}{" + Para("c") + "}");
}

// On a read-only document, and for a request that asks for it, the field's content opens in the viewer under the
// type's name; closing it changes nothing.
TEST_F(TexFieldPanelTest, TheViewerShowsTheFieldOnAReadOnlyDocument) {
    const struct {
        const char* name;
        bool readOnly;
        unsigned ask;
        unsigned kind;
        const char* caption;
    } cases[] = {
        {"docs/a.tex", true, 1, CTexFieldPanel::KIND_TEXT, "Text field"},
        {"docs/b.tex", false, 2, CTexFieldPanel::KIND_TAG, "TeX field"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(OpenBody("Alpha.", c.name, c.readOnly)) << c.name;
        const std::string original = ReadFile(c.name);
        CCommandMessage request = Request(CMD_TEX_COMMAND_FIELD_PROPERTIES);
        request.SetUnsigned(0, c.ask);
        request.SetUnsigned(1, c.kind);
        request.SetString(4, Para("seen").c_str());
        QPointer<CTexFieldViewer> viewer = OpenRequest<CTexFieldViewer>(request);
        ASSERT_TRUE(viewer) << c.name;
        EXPECT_EQ(viewer->GetHostFrame()->windowTitle(), c.caption);
        EXPECT_FALSE(viewer->Panes().IsPaneEmpty(0));
        Click(*viewer, CTexFieldViewer::CONTROL_OK);
        EXPECT_FALSE(viewer) << c.name;
        EXPECT_EQ(OpenPanel<CTexFieldPanel>(), nullptr);
        EXPECT_EQ(ReadFile(c.name), original);
    }
}

} // namespace
