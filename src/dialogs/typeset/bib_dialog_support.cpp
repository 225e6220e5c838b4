/*
 * Gives the bibliography dialogs their common helpers for modal runs, settings texts, file lists
 * and captions.
 */
#include "dialogs/typeset/bib_dialog_support.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/text_utilities.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"

#include <QDialog>
#include <QDir>
#include <QListWidget>

int RunModalOver(QDialog& dialog, QWidget* owner) {
    const int result = RunModal(dialog);
    if (owner)
        owner->activateWindow();
    return result;
}

CCharString BibSettingText(int section, int key) {
    CCharString text;
    // A missing store and a failed read both give an empty text, so callers need no check of their
    // own.
    if (!g_Settings || !g_Settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE))
        return CCharString();
    return text;
}

int FillListWithFiles(const CCharString& folder, unsigned extensionId, QListWidget& list) {
    list.clear();
    if (folder.IsEmpty())
        return -1;
    const QStringList names =
        QDir(FromAnsi(folder)).entryList({"*" + FromAnsi(ResString(extensionId))}, QDir::Files, QDir::Name);
    list.addItems(names);
    // The last index doubles as the no-match result: three files give 2, and none gives -1.
    return list.count() - 1;
}

void OnListDoubleClickOK(QListWidget& list, QDialog& dialog) {
    // accept is called virtually, so a dialog's own checks run on a double-click too.
    QObject::connect(&list, &QListWidget::itemDoubleClicked, &dialog, [&dialog] { dialog.accept(); });
}

QString CaptionVariant(unsigned id, bool editing, int length) {
    // For a caption such as "New|Change", editing picks "Change"; the length limit applies after
    // the split.
    return FromAnsi(PipeField(ResString(id).GetString(), editing ? 1 : 0)).left(length);
}
