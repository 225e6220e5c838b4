#include "foundation/resource_module.h"
#include "platform/file_dialogs/file_dialogs.h"
#include "platform/modal/modal_seam.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

enum : unsigned { FILTER_LATEX = 1, FILTER_ALL = 2, FILTER_PICTURES = 4 };

const FileFilterEntry kTable[] = {
    {FILTER_LATEX, 200},
    {FILTER_ALL, 201},
    {FILTER_PICTURES, 202},
    {0, 0},
};

// The filter texts of the table, and whatever the dialogs were shown with.
class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_module.SetString(200, "LaTeX|*.tex|");
        m_module.SetString(201, "All files|*.*|");
        m_module.SetString(202, "Pictures|*.png;*.jp*|");
    }
    void TearDown() override { SetModalAnswerer(nullptr); }

    // Dialogs are answered by choosing the path (OK) or, for an empty path, by Cancel.
    void Answer(const QString& chosen) {
        SetModalAnswerer([this, chosen](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            m_filters = files.nameFilters();
            m_suffix = files.defaultSuffix();
            m_mode = files.fileMode();
            m_title = files.windowTitle();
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
        CCharString extension("stale");
        const CCharString text = BuildFileFilter(&m_module, kTable, c.defaultMask, c.allMask, extension);
        EXPECT_STREQ(text.GetString(), c.text);
        EXPECT_STREQ(extension.GetString(), c.extension) << c.text;
        EXPECT_EQ(QtFileFilters(text), c.filters) << c.text;
    }
}

TEST_F(FileDialogsTest, TheFileDialogTakesTheChosenPath) {
    Answer(QStringLiteral("/tmp/chosen.tex"));
    CCharString path("/tmp/start.tex");
    EXPECT_EQ(RunFileDialog(&m_module, false, kTable, FILTER_LATEX, FILTER_ALL, path), QDialog::Accepted);
    EXPECT_STREQ(path.GetString(), "/tmp/chosen.tex");
    EXPECT_EQ(m_suffix, QStringLiteral("tex"));
    EXPECT_EQ(m_filters.size(), 2);

    Answer(QString());
    EXPECT_EQ(RunFileDialog(&m_module, true, kTable, FILTER_ALL, FILTER_ALL, path), QDialog::Rejected);
    EXPECT_STREQ(path.GetString(), "/tmp/chosen.tex") << "a cancelled dialog leaves the path";
    EXPECT_TRUE(m_suffix.isEmpty());
}

TEST_F(FileDialogsTest, TheFolderDialogChoosesFolders) {
    QTemporaryDir start, chosen;
    ASSERT_TRUE(start.isValid() && chosen.isValid());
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
    EXPECT_STREQ(field.GetPath().GetString(), "/tmp/typed.tex");
    Answer(QStringLiteral("/tmp/new.tex"));
    EXPECT_EQ(field.Browse(), QDialog::Accepted);
    EXPECT_EQ(edit.text(), QStringLiteral("/tmp/new.tex"));
}
