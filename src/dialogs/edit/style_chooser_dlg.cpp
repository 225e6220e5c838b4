/*
 * Lets the user pick another style file from the folder of the document's class and reports what
 * the document must do next. The constructor works out the folder, checks that the current style
 * lies in it and fills the list. accept compares the choice with the current style, asks before a
 * change and writes the new name into the preamble. Choose runs the dialog modally and returns the
 * answer, which stays 0 unless accept sets it. The input is held by reference and must outlive the
 * dialog.
 */
#include "dialogs/edit/style_chooser_dlg.h"

#include "app/document_dialog_keys.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "foundation/app_services.h"
#include "foundation/dir_enum.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"
#include "storage/doc_class_record.h"
#include "storage/preamble.h"
#include "storage/style_folder.h"
#include "storage/style_table.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace {

// The class whose styles cannot be exchanged.
constexpr const char* FIXED_CLASS = "sebase";

} // namespace

CStyleChooserDlg::CStyleChooserDlg(StyleChooserInput& input, QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_input(input), m_styles(&GetControl<QListWidget>(CONTROL_STYLES)) {
    // The class name comes from the class record: this preamble's slot 31 names the style folder.
    char name[128] = {};
    if (m_input.record && m_input.record->GetField(CDocClassRecord::FIELD_CLASS_NAME, name, sizeof name))
        m_className = name;
    // Without a style table the name from the class record is dropped as well, and the fallback
    // below applies.
    if (m_input.styles == nullptr)
        m_className.Empty();
    if (m_className.IsEmpty())
        m_className = "article";
    // A class's styles lie in the document's style folder inside the program's.
    m_classFolder = GetStyleFolder(g_Settings.get(), g_App);
    if (!m_input.styleFolder.IsEmpty())
        m_classFolder = JoinPath(m_classFolder, m_input.styleFolder);
    const auto* styles = dynamic_cast<const CDocStyleTable*>(m_input.styles);
    const CPathName current = styles ? styles->GetStyleFile() : CPathName();
    GetControl<QLabel>(CONTROL_CURRENT).setText(FromAnsi(current.GetOsText()));
    // The fallback keeps the class name from being empty, so there is a first letter to raise:
    // article becomes Article.
    QString title = FromAnsi(m_className);
    title[0] = title[0].toUpper();
    auto& classLabel = GetControl<QLabel>(CONTROL_CLASS_LABEL);
    classLabel.setText(title + ResText(STRING_STYLE_CHOOSER_LABEL));

    // The class test: the current style lies in the class's folder.
    const bool classFolder =
        !current.IsEmpty() && JoinPath(m_classFolder, current.GetFileName(false).GetOsText()) == current.GetOsText();
    // The test rebuilds the path from the folder and the bare file name, so a style in a subfolder
    // fails it. The list then stays empty and disabled.
    if (classFolder) {
        std::vector<QString> names;
        CDirEnum entries;
        CCharString entry;
        for (bool more = entries.First(CPathName(m_classFolder.GetString()), "*.cst", entry); more;
             more = entries.Next(entry)) {
            // The list shows plain.cst as plain; accept puts the extension back.
            const int dot = entry.Find('.');
            names.push_back(FromAnsi(dot >= 0 ? entry.Left(dot) : entry));
        }
        std::sort(names.begin(), names.end());
        for (const QString& style : names)
            m_styles->addItem(style);
        const auto found = m_styles->findItems(FromAnsi(current.GetFileName(true).GetText()), Qt::MatchExactly);
        if (!found.isEmpty())
            m_styles->setCurrentItem(found.front());
    } else {
        classLabel.hide();
    }
    // For the fixed class the list is still filled and the current style selected, so OK can apply
    // that style again although no other can be picked.
    m_styles->setEnabled(classFolder && !(m_className == FIXED_CLASS));
    // The selection made above came before the signal is connected, so the button's first state is
    // set by hand.
    GetOkButton().setEnabled(m_styles->currentItem() != nullptr);
    QObject::connect(m_styles, &QListWidget::currentRowChanged, this,
                     [this] { GetOkButton().setEnabled(m_styles->currentItem() != nullptr); });
    QObject::connect(m_styles, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void CStyleChooserDlg::accept() {
    const QListWidgetItem* item = m_styles->currentItem();
    if (item == nullptr)
        return;
    const CCharString file = ToAnsi(item->text()) + ".cst";
    const CCharString path = JoinPath(m_classFolder, file);
    const auto* styles = dynamic_cast<const CDocStyleTable*>(m_input.styles);
    // Choosing the current style again needs no question and leaves the preamble untouched.
    if (styles && path == styles->GetStyleFile().GetOsText()) {
        m_answer = STYLE_APPLY;
        CDescribedDlg::accept();
        return;
    }
    CPreamble* preamble = m_input.preamble;
    const bool keepsCopy = preamble && (preamble->GetFlags() & CPreamble::FLAG_KEEP_WORKING_COPY);
    // A refused question leaves the preamble as it was.
    if (ShowMessageFor(this, MSG_OKCANCEL, keepsCopy ? MSG_CHANGE_STYLE_PICTURES : MSG_CHANGE_STYLE) != ANSWER_OK) {
        // Refusing closes the whole dialog instead of going back to the list.
        m_answer = STYLE_CANCEL;
        QDialog::reject();
        return;
    }
    if (preamble) {
        // Only the file name with its extension is stored, not the folder.
        preamble->SetSlotRaw(CPreamble::SLOT_STYLE_FILE_NAME, file.GetString(), file.GetLength());
        // Both flags are cleared together, but only if the working copy flag was set;
        // FLAG_NO_LATEX on its own stays.
        if (keepsCopy)
            preamble->SetFlags(preamble->GetFlags() & ~(CPreamble::FLAG_KEEP_WORKING_COPY | CPreamble::FLAG_NO_LATEX));
    }
    m_answer = STYLE_APPLY_AND_RELOAD;
    CDescribedDlg::accept();
}

int CStyleChooserDlg::Choose(StyleChooserInput& input) {
    // The active window is taken before the dialog opens, since the dialog itself becomes active
    // while it runs.
    QWidget* owner = QApplication::activeWindow();
    CStyleChooserDlg dialog(input, owner);
    RunModal(dialog);
    if (owner)
        owner->activateWindow();
    return dialog.GetAnswer();
}
