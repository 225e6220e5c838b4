/*
 * Lets the user pick the folder and name of a sub-document and turns the answer into a checked
 * CSubdocumentChoice. The constructor splits an existing field's text into its state and name, and
 * the folder button and the drop-down list narrow the choice. accept makes the final checks in
 * order: the name, the path, then the link of a file that already exists. The dialog writes into
 * the choice while it runs, so Choose hands it a copy and copies back only on OK.
 */
#include "dialogs/typeset/subdocument_dlg.h"

#include "app/app_message_boxes.h"
#include "app/master_document.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/subdocument_choice.h"
#include "app/tesvik_app.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/typeset/subdocument_check.h"
#include "foundation/file_system.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/tex_path_check.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/file_dialogs/file_dialogs.h"
#include "platform/modal/modal_seam.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// The combo fills its list with the folder's sub-documents when it drops down.
class CSubdocumentCombo : public QComboBox {
public:
    CSubdocumentCombo(QWidget* parent, std::function<void()> fill) : QComboBox(parent), m_fill(std::move(fill)) {}
    void showPopup() override {
        // The list is filled before the base class opens it, so the popup shows the present
        // contents of the chosen folder.
        m_fill();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_fill;
};

// One of the two variants of the caption, "new|edited".
QString CaptionVariant(bool editing) {
    // A caption without "|" serves both cases, since index 1 is used only when a second variant
    // exists.
    const QStringList variants = ResText(STRING_SUBDOCUMENT_TITLE).split('|');
    return variants.value(editing && variants.size() > 1 ? 1 : 0);
}

QString FolderText(CPathName folder) {
    folder.RemoveTrailingSeparator();
    return QString::fromUtf8(folder.GetOsText().GetString());
}

bool EndsWithNoCase(const CCharString& text, const CCharString& end) {
    return text.GetLength() >= end.GetLength() && text.Right(end.GetLength()).CompareNoCase(end.GetString()) == 0;
}

} // namespace

CSubDocumentDlg::CSubDocumentDlg(CSubdocumentChoice& choice, QWidget* parent)
    : QDialog(parent), m_choice(choice), m_name(new CSubdocumentCombo(this, [this] { FillNames(); })),
      m_exclude(new QCheckBox(ResText(STRING_SUBDOCUMENT_EXCLUDE), this)), m_folder(new QLabel(this)),
      m_included(new QLabel(ResText(STRING_SUBDOCUMENT_INCLUDED), this)),
      m_excluded(new QLabel(ResText(STRING_SUBDOCUMENT_EXCLUDED), this)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(CaptionVariant(choice.editing));
    m_included->setObjectName(QString::number(INCLUDED_ID));
    m_excluded->setObjectName(QString::number(EXCLUDED_ID));
    m_included->hide();
    m_excluded->hide();
    m_name->setObjectName(QString::number(NAME_ID));
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_exclude->setObjectName(QString::number(EXCLUDE_ID));
    m_folder->setObjectName(QString::number(FOLDER_ID));

    // A field's display text is its prefix, a blank and the file name.
    const CCharString excludedPrefix = ToAnsi(m_excluded->text());
    const CCharString includedPrefix = ToAnsi(m_included->text());
    CCharString shown;
    // Without a display text the exclude state given by the caller stands and the name starts
    // empty.
    if (!choice.displayText.IsEmpty()) {
        m_choice.exclude = choice.displayText.Left(excludedPrefix.GetLength()) == excludedPrefix;
        // The two hidden labels supply the prefixes. If the prefix were "Not", the text "Not
        // part1" would give length 3, and Mid(4) skips the blank to leave "part1". A text no
        // longer than its prefix holds no name.
        const int prefixLength = (m_choice.exclude ? excludedPrefix : includedPrefix).GetLength();
        shown =
            choice.displayText.GetLength() > prefixLength ? choice.displayText.Mid(prefixLength + 1) : CCharString();
        if (!EndsWithNoCase(shown, ResString(STRING_SUBDOCUMENT_EXT)))
            shown += ResString(STRING_SUBDOCUMENT_EXT);
    }
    m_exclude->setChecked(m_choice.exclude);
    // The top folder must be known before the next step, because the relative folder of an edited
    // field is resolved against it and not against the master's folder. An absolute folder is
    // kept, and a new sub-document starts beside the master.
    m_choice.topFolder = SubdocumentTopFolder(choice.masterPath);
    if (choice.editing && !choice.folder.IsAbsolute())
        m_choice.folder = CPathName(m_choice.topFolder, choice.folder);
    else if (!choice.editing)
        m_choice.folder = choice.masterPath.GetFolder();
    m_choice.folder.AddTrailingSeparator();

    auto* master = new QLabel(QString::fromUtf8(choice.masterPath.GetOsText().GetString()), this);
    master->setObjectName(QString::number(MASTER_ID));
    auto* folderButton = new QPushButton(ResText(STRING_BUTTON_FOLDER), this);
    folderButton->setObjectName(QString::number(FOLDER_BUTTON_ID));
    // Without this, Enter in the name field could press the folder button instead of OK.
    folderButton->setAutoDefault(false);
    QObject::connect(folderButton, &QPushButton::clicked, this, [this] { ChooseFolder(); });
    auto* nameLabel = new QLabel(ResText(STRING_SUBDOCUMENT_NAME_LABEL), this);
    nameLabel->setBuddy(m_name);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(ResText(STRING_SUBDOCUMENT_MASTER_LABEL), this), 0, 0);
    grid->addWidget(master, 0, 1, 1, 2);
    grid->addWidget(new QLabel(ResText(STRING_SUBDOCUMENT_FOLDER_LABEL), this), 1, 0);
    grid->addWidget(m_folder, 1, 1);
    grid->addWidget(folderButton, 1, 2);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(m_name, 2, 1, 1, 2);
    grid->addWidget(m_exclude, 3, 0, 1, 3);
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    ShowFolder();
    m_name->setEditText(FromAnsi(shown));
    m_name->lineEdit()->selectAll();
    m_name->setFocus();
}

void CSubDocumentDlg::ShowFolder() {
    m_folder->setText(FolderText(m_choice.folder));
}

void CSubDocumentDlg::ChooseFolder() {
    // `folder` goes in as the starting place, which is the master's folder even if another was
    // chosen before, and comes back as the user's choice.
    CCharString folder = m_choice.masterPath.GetFolder().GetOsText();
    if (OpenFolderDialog(folder, true, ResString(STRING_SUBDOCUMENT_FOLDER_TITLE), this) != 1)
        return;
    const CPathName chosen = CPathName::FromNative(folder);
    // A folder outside the master's tree is refused with a message, and the earlier folder stays
    // in force.
    if (!IsInMasterTree(chosen, m_choice.masterPath)) {
        CPathName masterFolder = m_choice.masterPath.GetFolder();
        masterFolder.RemoveTrailingSeparator();
        ShowMessageFor(this, MSG_WARNING, MSG_SUBDOCUMENT_OUTSIDE, masterFolder.GetOsText().GetString());
        return;
    }
    m_choice.folder = chosen;
    m_choice.folder.AddTrailingSeparator();
    ShowFolder();
}

void CSubDocumentDlg::FillNames() {
    // Clearing and refilling the list changes the edit field of the combo, so the typed text is
    // saved here and put back at the end.
    const QString text = m_name->currentText();
    m_name->clear();
    const QString extension = ResText(STRING_SUBDOCUMENT_EXT);
    const QDir folder(FolderText(m_choice.folder));
    for (const QString& file : folder.entryList({"*" + extension}, QDir::Files, QDir::Name)) {
        bool relink = false;
        const CPathName path(m_choice.folder, CPathName::FromNative(ToAnsi(file)));
        // Files whose link names the master by another path are listed too; `relink` is ignored
        // here, and accept asks about it.
        if (IsSubdocumentOf(m_choice.masterPath, path, relink))
            m_name->addItem(file);
    }
    m_name->setEditText(text);
}

void CSubDocumentDlg::Refuse() {
    m_name->setFocus();
    m_name->lineEdit()->selectAll();
}

void CSubDocumentDlg::accept() {
    const CCharString entered = ToAnsi(m_name->currentText());
    CCharString name;
    // An empty name gets only the beep; a malformed one also gets a message. Every refusal in this
    // method keeps the dialog open with the name selected for retyping.
    if (!SubdocumentNameOf(entered, m_choice.masterPath, name)) {
        SoundBeep();
        if (!entered.IsEmpty())
            ShowMessageFor(this, MSG_INFO, MSG_SUBDOCUMENT_BAD_NAME);
        Refuse();
        return;
    }
    // The name has to be stored first, because GetSubPath builds the path from the choice.
    m_choice.name = name;
    const CPathName path = m_choice.GetSubPath();
    const CCharString shown = path.GetOsText();
    if (IsUnsafeTexPath(shown.GetString())) {
        ShowMessageFor(this, MSG_INFO, MSG_SUBDOCUMENT_UNSAFE_PATH, shown.GetString());
        Refuse();
        return;
    }
    // An earlier attempt may have set this and then been refused at the relink question, so it
    // starts afresh for each OK.
    m_choice.rewriteMarker = false;
    // A path with no file yet skips the link checks, since there is no link that could disagree
    // with this master.
    if (PathExists(path, AppUrlFileHook())) {
        CCharString link;
        bool current = false;
        bool relink = false;
        // IsSubdocumentOf reads the link again and would fail as well; this separate read lets a
        // file without a link get its own message.
        if (!ReadMasterLink(path, link, current)) {
            ShowMessageFor(this, MSG_WARNING, MSG_SUBDOCUMENT_NO_LINK, shown.GetString());
            Refuse();
            return;
        }
        if (!IsSubdocumentOf(m_choice.masterPath, path, relink)) {
            ShowMessageFor(this, MSG_WARNING, MSG_SUBDOCUMENT_OTHER_MASTER, shown.GetString());
            Refuse();
            return;
        }
        m_choice.rewriteMarker = relink;
        // The question appears only when the link needs rewriting. No returns to the dialog, and
        // any other answer goes on with rewriteMarker set.
        if (relink && ShowMessageFor(this, MSG_YESNO, MSG_SUBDOCUMENT_RELINK, shown.GetString()) == ANSWER_NO) {
            Refuse();
            return;
        }
    }
    m_choice.exclude = m_exclude->isChecked();
    // The prefix comes from the same labels the constructor compares against, so a display text
    // built from it is recognised when the field is edited again.
    m_choice.prefix = ToAnsi((m_choice.exclude ? m_excluded : m_included)->text());
    QDialog::accept();
}

bool CSubDocumentDlg::Choose(CSubdocumentChoice& choice) {
    QWidget* owner = QApplication::activeWindow();
    // The constructor and refused attempts change the choice they are given; the copy keeps those
    // changes from the caller on Cancel.
    CSubdocumentChoice working = choice;
    CSubDocumentDlg dialog(working, owner);
    const bool accepted = RunModal(dialog) == QDialog::Accepted;
    if (owner)
        owner->activateWindow();
    if (accepted)
        choice = working;
    return accepted;
}
