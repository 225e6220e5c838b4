/*
 * Binds the document's commands to its methods and pairs each with an update handler that decides
 * whether the command is enabled. The typeset and link commands are registered as id ranges, with
 * their tests in helpers of their own. The rest serves the document's views: it finds the active
 * one among m_views, records views for the workspace and brings a view's window to the front.
 */
#include "app/dialog_registry.h"
#include "app/document_dialog_keys.h"
#include "app/document_view.h"
#include "app/master_document.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/format_string.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/view_services.h"
#include "storage/preamble.h"

#include <QWidget>
#include <algorithm>

void CTesvikDoc::AddDocumentCommands() {
    m_commands.SetHandler(ID_FILE_SAVE, [this] { OnFileSave(); });
    // Asking for the state also changes it: the modified flag is brought in line with the content
    // before CanSave() is asked, and for a read-only document it is set to false.
    m_commands.SetUpdateHandler(ID_FILE_SAVE, [this](CCommandState& state) {
        SetModifiedFlag(!IsReadOnly() && IsContentModified());
        state.m_enabled = CanSave();
    });
    // Close asks about unsaved changes first; a Cancel keeps the document open.
    m_commands.SetHandler(ID_FILE_CLOSE, [this] {
        if (SaveModified())
            OnCloseDocument();
    });
    m_commands.SetUpdateHandler(ID_FILE_CLOSE, [](CCommandState& state) { state.m_enabled = true; });
    m_commands.SetHandler(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    m_commands.SetUpdateHandler(ID_FILE_SAVE_AS,
                                [this](CCommandState& state) { state.m_enabled = !(GetInfoFlags() & INFO_NO_SAVE); });
    m_commands.SetHandler(ID_FILE_SEND_MAIL, [this] { OnFileSendMail(); });
    m_commands.SetUpdateHandler(ID_FILE_SEND_MAIL,
                                [this](CCommandState& state) { state.m_enabled = !GetPathName().IsUrl(); });

    // The commands below open dialogs of other layers: each is disabled while its dialog is not installed.
    m_commands.SetHandler(ID_CHOOSE_STYLE, [this] { OnChooseStyle(); });
    m_commands.SetUpdateHandler(ID_CHOOSE_STYLE, [](CCommandState& state) {
        state.m_enabled = static_cast<bool>(InstalledDialog<StyleChooserDialog>());
    });
    m_commands.SetHandler(ID_CLASS_OPTIONS, [this] { OnClassOptions(); });
    m_commands.SetUpdateHandler(ID_CLASS_OPTIONS, [this](CCommandState& state) {
        state.m_enabled = InstalledDialog<ClassOptionsDialog>() && !IsReadOnly();
    });
    m_commands.SetHandler(ID_TAG_APPEARANCE, [this] { OnTagProperties(); });
    m_commands.SetUpdateHandler(ID_TAG_APPEARANCE, [](CCommandState& state) {
        state.m_enabled = static_cast<bool>(InstalledDialog<TagAppearanceDialog>());
    });
    // The range includes both ends. Each lambda copies its id, since the loop variable is gone
    // when the command runs, and looks up the installed command at that moment, not at
    // registration.
    for (unsigned id = ID_TYPESET_PREVIEW; id <= ID_TYPESET_OPTIONS; ++id) {
        m_commands.SetHandler(id, [this, id] {
            if (const auto& typeset = InstalledDialog<TypesetCommand>(id))
                typeset(*this, id);
        });
        m_commands.SetUpdateHandler(id, [this, id](CCommandState& state) {
            state.m_enabled = InstalledDialog<TypesetCommand>(id) && IsTypesetCommandEnabled(id);
        });
    }
    for (unsigned id = ID_DOCUMENT_LINK_FIRST; id <= ID_DOCUMENT_LINK_LAST; ++id) {
        m_commands.SetHandler(id, [this, id] { OnOpenDocumentLink(id); });
        m_commands.SetUpdateHandler(id, [this, id](CCommandState& state) { state.m_enabled = HasLinkOfCommand(id); });
    }
}

// Ids of the range that are not named here depend only on their command being installed.
bool CTesvikDoc::IsTypesetCommandEnabled(unsigned id) {
    const CPathName path = GetPathName();
    switch (id) {
    case ID_TYPESET_PREVIEW:
    case ID_TYPESET_PRINT:
        return !path.IsUrl();
    case ID_TYPESET_COMPILE:
        // Only a saved document of its own, in a folder the compiler can write its files into.
        return !path.IsEmpty() && !CanSave() && m_bFolderWritable && !path.IsUrl() &&
               !(GetInfoFlags() & INFO_SUB_DOCUMENT);
    default:
        return true;
    }
}

// Link types are bits, so one shared bit is enough. A true result also means that GetPreamble() is
// not null, which OnOpenDocumentLink() relies on.
bool CTesvikDoc::HasLinkOfCommand(unsigned id) const {
    const CPreamble* preamble = GetPreamble();
    return preamble && (preamble->GetLinkTypes() & LinkTypeOfCommand(id)) != 0;
}

int CTesvikDoc::ClassifyLinkTarget(const CCharString& text) {
    return ClassifyLinkTargetOf(GetPathName(), m_bUntitled, text);
}

// Null when no view is active, when the active view is of another class, or when it belongs to
// another document.
CDocumentView* CTesvikDoc::ActiveViewHere() const {
    auto* active = g_App ? dynamic_cast<CDocumentView*>(g_App->GetActiveView()) : nullptr;
    return std::find(m_views.begin(), m_views.end(), active) != m_views.end() ? active : nullptr;
}

// Returns false with both counters untouched when the document is not recorded. With entryCounter
// at 5, WORKSPACE_EVERY_VIEW set and three views of which the second is active, the views get
// entries 5, 6 and 7, the counter ends at 8 and the record holds the path followed by 6,5,7.
bool CTesvikDoc::WriteWorkspaceRecord(int flags, int documentNumber, int& entryCounter, int& extraCounter) {
    // Only documents that reopen from a working file of their own are worth recording: read-only ones and those
    // that keep one beside them.
    if (m_bUntitled || (!IsReadOnly() && !(GetInfoFlags() & INFO_KEEPS_WORK_FILE)) || !g_Settings)
        return false;
    const bool everyView = (flags & WORKSPACE_EVERY_VIEW) != 0;
    CDocumentView* active = ActiveViewHere();
    const int first = entryCounter;
    int activeEntry = first;
    if (active && !everyView) {
        active->WriteWorkspaceEntry(entryCounter, extraCounter);
        ++entryCounter;
    } else {
        for (CDocumentView* view : m_views) {
            if (view == active)
                activeEntry = entryCounter;
            view->WriteWorkspaceEntry(entryCounter, extraCounter);
            ++entryCounter;
            // Without WORKSPACE_EVERY_VIEW the loop runs only when no view here is active, so the
            // first view stands for the document.
            if (!everyView)
                break;
        }
    }
    CCharString keyName;
    LoadResString(keyName, KEY_WORKSPACE_DOCUMENT);
    CSettingsKey key(SECTION_WORKSPACE, 0);
    key.SetKeyName(keyName + FormatString("%d", documentNumber));
    // The fields are the path, the active entry, the first entry and the last one, which is
    // included; entryCounter already points past it.
    const CCharString record =
        FormatString("%s,%d,%d,%d", m_openInfo.m_path.GetOsText().GetString(), activeEntry, first, entryCounter - 1);
    g_Settings->WriteValue(key, record, SETTINGS_LEVEL_USER);
    return true;
}

void CTesvikDoc::ActivateView(int n) {
    if (n >= 0 && n < static_cast<int>(m_views.size()))
        ActivateFrameOf(m_views[n]);
}

void CTesvikDoc::ActivateFrameOf(CDocumentView* view) {
    QWidget* widget = view->GetWidget();
    if (!widget)
        return;
    // The focus activates the child window the view sits in.
    widget->setFocus();
    // window() gives the top-level window around the widget. It is shown first because a hidden
    // window cannot be activated.
    if (QWidget* frame = widget->window()) {
        frame->show();
        frame->activateWindow();
    }
}

// The position goes to the first view, whichever is active. Its window comes forward even when the
// request yields 0; false means that there was no view or that the result was 0.
bool CTesvikDoc::SendPositionToView(const char* bytes, int length) {
    CDocumentView* view = FirstView();
    if (!view)
        return false;
    CCommandMessage message(CMD_GOTO_POSITION, GetDocumentHost());
    message.SetBytes(0, bytes, length);
    const int result = view->ExecuteRequest(message);
    ActivateFrameOf(view);
    return result != 0;
}
