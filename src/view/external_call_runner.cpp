/*
 * Starts an outside program that a document asks for by name. RunExternalCall unpacks the request
 * and gathers the application's lists, settings, dialogs and launcher; StartExternalCall looks up
 * the program, builds its arguments, asks the user and launches. Since everything it uses arrives
 * in CExternalCallServices, StartExternalCall itself does not touch the application's globals for
 * lists or settings. Unknown names may be defined on the way, which changes those lists even if
 * the launch is then declined.
 */
#include "view/external_call_runner.h"

#include "app/app_message_boxes.h"
#include "app/command_line.h"
#include "app/dialog_registry.h"
#include "app/program_lists.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/view_shell.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/list_settings.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "view/view_dialog_keys.h"

#include <string>

namespace {

constexpr char kFilePlaceholder[] = "%f";

// The entry of the name; when it is missing, the user is asked whether to define it and the entry editor adds it
// to the list (saved at once). Null when the name is still missing.
const std::vector<CCharString>* FindOrDefine(CListSettings& list, const CCharString& name, unsigned question,
                                             const std::function<bool(CListEntryInput&)>& editor,
                                             CSettingsStore* settings) {
    auto found = list.m_lists.find(name);
    // The editor is tested before the question, so the user is not asked about a name that could
    // not be defined.
    if (found == list.m_lists.end() && editor && ShowMessage(MSG_YESNO, question, name.GetString()) == ANSWER_YES) {
        CListEntryInput entry;
        entry.name = name;
        entry.nameFixed = true;
        // An entry is added only under a name the list does not have yet, so existing definitions
        // are not overwritten.
        if (editor(entry) && !entry.name.IsEmpty() && list.m_lists.count(entry.name) == 0) {
            list.m_lists[entry.name] = {entry.first, entry.second};
            if (settings)
                SaveListSettings(list, *settings);
        }
        // Looked up again by the name asked for: an entry saved under another name still gives
        // null. The pointer returned leads into the list itself, not to a copy.
        found = list.m_lists.find(name);
    }
    return found == list.m_lists.end() ? nullptr : &found->second;
}

CCharString ItemOf(const std::vector<CCharString>& items, size_t n) {
    return n < items.size() ? items[n] : CCharString();
}

// The folder of the location, empty for none.
CCharString LocationFolder(const CExternalCall& call, CExternalCallServices& services) {
    if (call.location.IsEmpty())
        return CCharString();
    // Compared before the list is searched, so a list entry with this same name is never used.
    if (call.location == ResString(STRING_DOCUMENT_FOLDER_LOCATION))
        return services.documentFolder.GetOsText();
    if (!services.locations)
        return CCharString();
    const std::vector<CCharString>* entry = FindOrDefine(*services.locations, call.location, MSG_DEFINE_LOCATION,
                                                         services.editLocationEntry, services.settings);
    return entry ? ItemOf(*entry, 0) : CCharString();
}

} // namespace

std::vector<CCharString> ExpandArgumentTemplate(const CCharString& argumentTemplate, const CCharString& file) {
    // Split first and filled in afterwards, so spaces in the file cannot make new arguments: "-p
    // %f" with "a b.txt" gives "-p" and "a b.txt".
    std::vector<CCharString> arguments = SplitCommandLine(argumentTemplate);
    const std::string reference(file.GetString(), static_cast<size_t>(file.GetLength()));
    for (CCharString& argument : arguments) {
        std::string text(argument.GetString(), static_cast<size_t>(argument.GetLength()));
        // The search goes on after the inserted text. A file name that itself holds "%f" is
        // therefore not expanded again, which would never end.
        for (size_t at = text.find(kFilePlaceholder); at != std::string::npos;
             at = text.find(kFilePlaceholder, at + reference.size()))
            text.replace(at, 2, reference);
        argument = CCharString(text.data(), static_cast<int>(text.size()));
    }
    return arguments;
}

bool StartExternalCall(const CExternalCall& call, CExternalCallServices& services) {
    if (!services.programs)
        return false;
    const std::vector<CCharString>* entry = FindOrDefine(*services.programs, call.program, MSG_DEFINE_PROGRAM,
                                                         services.editProgramEntry, services.settings);
    if (!entry)
        return false;
    // An entry's first item is the program and its second the argument template; a missing item
    // reads as empty.
    const CCharString program = ItemOf(*entry, 0);
    const CCharString argumentTemplate = ItemOf(*entry, 1);
    CCharString reference;
    // The location is resolved only when the template uses the file, so an unneeded location never
    // raises the question of defining it.
    if (argumentTemplate.Find(kFilePlaceholder) >= 0) {
        const CCharString folder = LocationFolder(call, services);
        if (folder.IsEmpty()) {
            reference = call.file;
        } else {
            CPathName path = CPathName::FromNative(folder);
            path.AddTrailingSeparator();
            path.Append(CPathName::FromNative(call.file));
            reference = path.GetOsText();
        }
    }
    const std::vector<CCharString> arguments = ExpandArgumentTemplate(argumentTemplate, reference);
    // A document can come from anyone: nothing runs before the user has seen what would run and agreed.
    CCharString shown = program;
    for (const CCharString& argument : arguments)
        shown += " " + argument;
    const CCharString question = FormatResString(MSG_CONFIRM_EXTERNAL_CALL, shown.GetString());
    // Any answer but yes ends here, before the launcher is called.
    if (MessageBoxByType(nullptr, MSG_YESNO_WARN_DEFNO, question) != ANSWER_YES)
        return false;
    // A missing launcher counts as not started.
    return services.launch && services.launch(program, arguments);
}

bool RunExternalCall(const CCommandMessage& request, CViewShell* shell, CDocServices* viewDocument) {
    CExternalCall call;
    request.GetString(0, call.program);
    request.GetString(1, call.location);
    request.GetString(2, call.file);
    CExternalCallServices services;
    // Pointers to the application's own lists, so that a name defined during the call stays known
    // afterwards.
    services.programs = &GetProgramList();
    services.locations = &GetLocationList();
    services.settings = g_Settings.get();
    CDocServices* document = shell && shell->GetActiveDocument() ? shell->GetActiveDocument() : viewDocument;
    if (document)
        services.documentFolder = document->GetPathName().GetFolder();
    services.editProgramEntry = InstalledDialog<ProgramEntryDialog>();
    services.editLocationEntry = InstalledDialog<LocationEntryDialog>();
    // The shell may be null; the launch then fails, but the lookup and the question still take
    // place.
    services.launch = [shell](const CCharString& program, const std::vector<CCharString>& arguments) {
        return shell && shell->LaunchProgram(program, arguments, 0);
    };
    return StartExternalCall(call, services);
}
