/*
 * Fills a combo box with the titles of the fragment files in one folder and pastes the chosen one
 * into the active document. The combo calls Refill through the callback given in the constructor,
 * and a user's choice calls OnFragmentChosen. Both ask GetFolder afresh, so a changed folder
 * setting takes effect without rebuilding the bar.
 */
#include "app/fragment_bar.h"

#include "app/main_frame.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "editing/fragment_files.h"
#include "foundation/command_ids.h"
#include "foundation/doc_services.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/view_services.h"
#include "platform/code_pages/ansi_text.h"

#include <QStringList>
#include <filesystem>
#include <system_error>

namespace {

enum : int { FRAGMENT_CAPTION = 4104, FRAGMENT_BAR_WIDTH = 210, FRAGMENT_COMBO_WIDTH = 160 };
const CButtonDialogBar::Bitmaps kFragmentBitmaps = {40, 41, 80, 81};
const char kExtension[] = ".frg";

} // namespace

CFragmentBar::CFragmentBar(QMainWindow& frame)
    : CButtonDialogBar(frame, BAR_ID, FRAGMENT_CAPTION, FRAGMENT_BAR_WIDTH, ID_SAVE_FRAGMENT, kFragmentBitmaps) {
    CRefillCombo* combo = AddCombo(FRAGMENTS, FRAGMENT_COMBO_WIDTH, [this] { Refill(); });
    // QComboBox sends activated only for a choice by the user, so the clearing and adding in
    // Refill pastes nothing.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this] { OnFragmentChosen(); });
}

CCharString CFragmentBar::GetFolder() {
    CCharString folder;
    if (!g_Settings ||
        !g_Settings->GetString(SECTION_PROGRAMS, KEY_PROGRAMS_FRAGMENT_FOLDER, folder, SETTINGS_LEVEL_USER_MACHINE) ||
        folder.IsEmpty())
        folder = ".";
    // Callers may append a file name directly: an unset folder gives "./" and "frag" gives
    // "frag/". The text is never empty here, so the index is valid.
    if (folder[folder.GetLength() - 1] != '/')
        folder += "/";
    return folder;
}

void CFragmentBar::Refill() {
    CRefillCombo* combo = GetCombo(FRAGMENTS);
    combo->setUpdatesEnabled(false);
    combo->clear();
    QStringList titles;
    std::error_code error;
    // The error_code forms do not throw: a folder that cannot be opened just leaves the list
    // empty.
    for (std::filesystem::directory_iterator entry(GetFolder().GetString(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        if (path.extension() == kExtension && entry->is_regular_file(error))
            titles.append(FromAnsi(CCharString(path.stem().string().c_str())));
    }
    // The folder's order is the file system's: the list is sorted so that it reads the same every time.
    titles.sort();
    combo->addItems(titles);
    combo->setUpdatesEnabled(true);
}

void CFragmentBar::OnFragmentChosen() {
    CViewServices* view = g_App ? g_App->GetActiveView() : nullptr;
    CDocServices* document = view ? g_App->GetActiveDocument() : nullptr;
    if (document == nullptr)
        return;
    const CRefillCombo* combo = GetCombo(FRAGMENTS);
    if (combo->currentIndex() >= 0) {
        // The entry is a file's title, which may hold dots of its own: the fragment file is named whole.
        CCharString folder = GetFolder();
        // Refill dropped only the last extension, so "intro.v2.frg" is listed as "intro.v2" and
        // gets its ".frg" back here.
        LoadFragmentFile(ToAnsi(combo->currentText()) + kExtension, folder, document->GetDocumentHost());
    }
    if (g_App->GetMainFrame())
        g_App->GetMainFrame()->RestoreViewFocus();
}
