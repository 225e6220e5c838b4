/*
 * Tests the file and folder dialogs and the message boxes without a user, by way of the modal
 * seam. SetModalAnswerer installs a function that receives a dialog in place of the user and
 * returns its result code; the fixture's version also records how the dialog was set up. While a
 * CUnwatchedScope lives, that function is bypassed: dialogs get a default answer and are noted in
 * the scope. The answerer is shared by the whole process, so a test that sets one has to remove it
 * at its end.
 */
#include "foundation/message_box.h"
#include "foundation/resource_module.h"
#include "platform/file_dialogs/file_dialogs.h"
#include "platform/modal/modal_seam.h"
#include "platform/modal/qt_message_box_presenter.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// The values are single bits, so that a mask can name several table entries at once.
enum : unsigned { FILTER_LATEX = 1, FILTER_ALL = 2, FILTER_PICTURES = 4 };

// Pairs a filter bit with the id of its text, which SetUp stores under the same number. The entry
// of zeros ends the table, as the table is passed without a length.
const FileFilterEntry kTable[] = {
    {FILTER_LATEX, 200},
    {FILTER_ALL, 201},
    {FILTER_PICTURES, 202},
    {0, 0},
};

// The filter texts of the table, and whatever the dialogs were shown with.
class FileDialogsTest : public ::testing::Test {
protected:
    // A text is a name and its patterns, both closed by a bar. Texts can so be joined as they are,
    // and one more bar ends the whole list.
    void SetUp() override {
        m_module.SetString(200, "LaTeX|*.tex|");
        m_module.SetString(201, "All files|*.*|");
        m_module.SetString(202, "Pictures|*.png;*.jp*|");
    }
    // The answerer captures the fixture, so it must not outlive the test.
    void TearDown() override { SetModalAnswerer(nullptr); }

    // Dialogs are answered by choosing the path (OK) or, for an empty path, by Cancel.
    void Answer(const QString& chosen) {
        // The path is captured by value because the dialog runs long after Answer has returned.
        // The cast to a reference throws when another kind of dialog arrives, so a wrong dialog
        // cannot pass unnoticed.
        SetModalAnswerer([this, chosen](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            m_filters = files.nameFilters();
            m_suffix = files.defaultSuffix();
            m_mode = files.fileMode();
            m_title = files.windowTitle();
            // This is read before the choice below changes it, so it is the folder in which the
            // dialog opened.
            m_directory = files.directory().absolutePath();
            if (chosen.isEmpty())
                return static_cast<int>(QDialog::Rejected);
            // A user choosing a folder goes into it; a file is picked by its name.
            if (files.fileMode() == QFileDialog::Directory)
                files.setDirectory(chosen);
            else
                files.selectFile(chosen);
            return static_cast<int>(QDialog::Accepted);
        });
    }

    CResourceModule m_module;
    QStringList m_filters;
    QString m_suffix, m_title, m_directory;
    QFileDialog::FileMode m_mode = QFileDialog::AnyFile;
};

} // namespace

TEST_F(FileDialogsTest, FilterTextsBecomeQtFilters) {
    struct Case {
        unsigned defaultMask, allMask;
        const char* text;
        const char* extension;
        QStringList filters;
    };
    // In the third case the default mask is 1|4 = 5, and text 202 stands later in the table than
    // 200, so Pictures leads. The other mask is 2|1 = 3 but adds only All files: LaTeX, whose bit
    // is in both masks, is not listed. Two empty masks still give the closing bar, which yields no
    // Qt filters.
    const Case cases[] = {
        {FILTER_LATEX,
         FILTER_LATEX | FILTER_ALL,
         "LaTeX|*.tex|All files|*.*||",
         "tex",
         {QStringLiteral("LaTeX (*.tex)"), QStringLiteral("All files (*)")}},
        {FILTER_ALL, FILTER_ALL, "All files|*.*||", "", {QStringLiteral("All files (*)")}},
        // The last default entry leads; the others follow in table order.
        // The default extension is the first pattern's: a list of patterns is no extension.
        {FILTER_LATEX | FILTER_PICTURES,
         FILTER_ALL | FILTER_LATEX,
         "Pictures|*.png;*.jp*|All files|*.*||",
         "png",
         {QStringLiteral("Pictures (*.png *.jp*)"), QStringLiteral("All files (*)")}},
        {0, 0, "|", "", {}},
    };
    for (const Case& c : cases) {
        // Starting from a filled value shows that the extension is overwritten even when there is
        // none to give, as for *.* alone.
        CCharString extension("stale");
        const CCharString text = BuildFileFilter(&m_module, kTable, c.defaultMask, c.allMask, extension);
        EXPECT_STREQ(text.GetString(), c.text);
        EXPECT_STREQ(extension.GetString(), c.extension) << c.text;
        // The pattern *.* turns into *, which in Qt also matches names without a dot.
        EXPECT_EQ(QtFileFilters(text), c.filters) << c.text;
    }
}

TEST_F(FileDialogsTest, TheFileDialogTakesTheChosenPath) {
    Answer(QStringLiteral("/tmp/chosen.tex"));
    CCharString path("/tmp/start.tex");
    EXPECT_EQ(RunFileDialog(&m_module, false, kTable, FILTER_LATEX, FILTER_ALL, path), QDialog::Accepted);
    EXPECT_STREQ(path.GetString(), "/tmp/chosen.tex");
    EXPECT_EQ(m_suffix, QStringLiteral("tex"));
    // One filter comes from the default mask and one from the other mask.
    EXPECT_EQ(m_filters.size(), 2);

    // The answerer records the dialog before it cancels, so the empty suffix below belongs to this
    // second dialog, whose leading filter is *.*, and is not left over from the first.
    Answer(QString());
    EXPECT_EQ(RunFileDialog(&m_module, true, kTable, FILTER_ALL, FILTER_ALL, path), QDialog::Rejected);
    EXPECT_STREQ(path.GetString(), "/tmp/chosen.tex") << "a cancelled dialog leaves the path";
    EXPECT_TRUE(m_suffix.isEmpty());
}

TEST_F(FileDialogsTest, TheFolderDialogChoosesFolders) {
    QTemporaryDir start, chosen;
    ASSERT_TRUE(start.isValid() && chosen.isValid());
    // Two separate folders are used so that the folder in which the dialog opens and the one it
    // returns cannot be confused.
    Answer(chosen.path());
    CCharString folder(start.path().toUtf8().constData());
    EXPECT_EQ(OpenFolderDialog(folder, true, "Style folder"), QDialog::Accepted);
    EXPECT_EQ(m_mode, QFileDialog::Directory);
    EXPECT_EQ(m_title, QStringLiteral("Style folder"));
    EXPECT_EQ(m_directory, start.path()) << "it starts in the folder";
    EXPECT_STREQ(folder.GetString(), chosen.path().toUtf8().constData());

    Answer(QString());
    EXPECT_EQ(OpenFolderDialog(folder, false, ""), QDialog::Rejected);
    EXPECT_STREQ(folder.GetString(), chosen.path().toUtf8().constData()) << "a cancelled dialog leaves the folder";
}

TEST_F(FileDialogsTest, AFieldBrowsesFromItsText) {
    QLineEdit edit;
    CFileNameField field;
    field.Attach(&m_module, "/tmp/old.tex", &edit, false, kTable, FILTER_LATEX, FILTER_LATEX);
    EXPECT_EQ(edit.text(), QStringLiteral("/tmp/old.tex"));
    edit.setText(QStringLiteral("/tmp/typed.tex"));
    // The path is taken from the line edit and not from the text given to Attach, so typing counts
    // at once; Browse puts the chosen path back into the same edit.
    EXPECT_STREQ(field.GetPath().GetString(), "/tmp/typed.tex");
    Answer(QStringLiteral("/tmp/new.tex"));
    EXPECT_EQ(field.Browse(), QDialog::Accepted);
    EXPECT_EQ(edit.text(), QStringLiteral("/tmp/new.tex"));
}

TEST(ModalSeam, MessageBoxesAreAnsweredThroughTheSeam) {
    CQtMessageBoxPresenter presenter;
    QString seenText;
    QMessageBox::StandardButtons seenButtons;
    SetModalAnswerer([&](QDialog& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        seenText = box.text();
        seenButtons = box.standardButtons();
        // The answerer returns Qt's button value, and the presenter translates it into the
        // program's own BUTTON_NO.
        return static_cast<int>(QMessageBox::No);
    });
    CMessageBox box;
    // The single byte E9 is é in the ANSI code page and has to arrive as U+00E9; read as UTF-8 it
    // would be malformed.
    box.m_text = "Save caf\xe9?";
    box.m_buttons = BUTTONS_YES_NO_CANCEL;
    box.m_icon = ICON_QUESTION;
    EXPECT_EQ(presenter.Present(box), BUTTON_NO);
    EXPECT_EQ(seenText, QStringLiteral("Save caf\u00e9?")) << "texts are ANSI";
    EXPECT_EQ(seenButtons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The answerer refers to local variables of this test, and without a fixture no TearDown
    // removes it.
    SetModalAnswerer(nullptr);
}

TEST(ModalSeam, NobodyWatchingADialogAnswersItsDefaultAndNotesWhatItWouldHaveSaid) {
    CQtMessageBoxPresenter presenter;
    int answered = 0;
    // This answerer says Yes to everything and counts its calls, so a dialog that slips past the
    // scope shows up both in the count and in the rows that expect another button.
    SetModalAnswerer([&](QDialog&) {
        ++answered;
        return static_cast<int>(QMessageBox::Yes);
    });
    // A box with only an OK button leaves nothing to decide, so it is noted as not asked; the
    // boxes with a choice are noted as asked, with the label of the default button as the answer.
    const struct {
        MessageButtons buttons;
        MessageButton defaultButton;
        MessageButton expected;
        bool asked;
        const char* answer;
    } cases[] = {
        {BUTTONS_OK, BUTTON_OK, BUTTON_OK, false, "OK"},
        {BUTTONS_YES_NO, BUTTON_NO, BUTTON_NO, true, "No"},
        {BUTTONS_YES_NO_CANCEL, BUTTON_YES, BUTTON_YES, true, "Yes"},
        {BUTTONS_OK_CANCEL, BUTTON_CANCEL, BUTTON_CANCEL, true, "Cancel"},
    };
    for (const auto& row : cases) {
        // A fresh scope for each row starts with an empty list, so exactly one note is expected
        // and it belongs to this row's box.
        const CUnwatchedScope unwatched;
        EXPECT_FALSE(AreDialogsWatched());
        EXPECT_FALSE(presenter.IsWatched());
        CMessageBox box;
        box.m_text = "Replace caf\xe9.tex?";
        box.m_buttons = row.buttons;
        box.m_defaultButton = row.defaultButton;
        EXPECT_EQ(presenter.Present(box), row.expected);
        ASSERT_EQ(unwatched.GetUnshown().size(), 1u);
        const CUnshownDialog& noted = unwatched.GetUnshown().front();
        EXPECT_EQ(noted.m_text, QStringLiteral("Replace caf\u00e9.tex?"));
        EXPECT_TRUE(noted.m_messageBox);
        EXPECT_EQ(noted.m_asked, row.asked);
        EXPECT_EQ(noted.m_answer, QString::fromLatin1(row.answer));
    }
    EXPECT_EQ(answered, 0) << "no dialog reaches the answerer while nobody watches";
    // Any other dialog is cancelled; the innermost scope takes the note.
    {
        const CUnwatchedScope outer;
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Save As"));
        {
            const CUnwatchedScope inner;
            // A plain dialog has no default button to fall back on, so it is rejected, and its
            // window title serves as the text of the note.
            EXPECT_EQ(RunModal(dialog), QDialog::Rejected);
            ASSERT_EQ(inner.GetUnshown().size(), 1u);
            EXPECT_EQ(inner.GetUnshown().front().m_text, QStringLiteral("Save As"));
            EXPECT_FALSE(inner.GetUnshown().front().m_messageBox);
        }
        // The note went to the inner scope alone; it is not passed on to the outer one when the
        // inner one ends.
        EXPECT_TRUE(outer.GetUnshown().empty());
    }
    // Once the scopes are gone, dialogs reach the user (here the answerer) again.
    EXPECT_TRUE(AreDialogsWatched());
    QDialog dialog;
    // The answerer's number comes back from RunModal unchanged, even though it is a message box
    // button and this is a plain dialog. The count of 1 also shows that the answerer was in place
    // all along and only the scopes kept dialogs from it.
    EXPECT_EQ(RunModal(dialog), static_cast<int>(QMessageBox::Yes));
    EXPECT_EQ(answered, 1);
    SetModalAnswerer(nullptr);
}
