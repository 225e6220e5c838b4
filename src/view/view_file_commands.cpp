// Moving material between the document and files: Insert File reads a file of a document type through its filter
// at the caret; the fragment commands read and write ".frg" files of the fragments folder. Each runs the program's
// file dialog, remembers its choices in the settings only after OK, and ends in one command message.

#include "app/app_file_dlg.h"
#include "app/file_type_list.h"
#include "app/tesvik_app.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/path_name.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <fstream>

namespace {

// Argument 3 of a paste that reads a file through the style filter of argument 4.
constexpr unsigned kPasteThroughFilter = 2;
// Document flag: pasted text keeps to the caret's paragraph.
constexpr unsigned kFilePasteKeepsParagraph = 0x1;
constexpr char kFragmentExtension[] = "frg";

CCharString ReadRemembered(int section, int key) {
    CCharString text;
    if (g_Settings)
        g_Settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE);
    return text;
}

void WriteRemembered(int section, int key, const CCharString& text) {
    if (g_Settings)
        g_Settings->SetString(section, key, text, SETTINGS_LEVEL_USER);
}

// An RTF document begins with "{\rtf", whatever its name.
bool IsRtfDocument(const CCharString& path) {
    std::ifstream file(path.GetString(), std::ios::binary);
    char head[5] = {};
    return file.read(head, sizeof head) && std::string_view(head, sizeof head) == "{\\rtf";
}

// The filter text of the types ("description (*.ext)|*.ext|...|") and the position (from 0) of the entry with the
// id.
CCharString TypeFilterText(const CFileTypeList& types, int id, int& position) {
    CByteBuffer pairs;
    int found = 0;
    const int count = types.BuildFilter(pairs, id, found);
    position = found - 1;
    CCharString text;
    const char* pair = reinterpret_cast<const char*>(pairs.GetData());
    for (int i = 0; i < 2 * count; ++i) {
        const CCharString part(pair);
        text += part + "|";
        pair += part.GetLength() + 1;
    }
    return text;
}

// The extension of field 5 (".tex") without its dot.
CCharString ExtensionOf(const CFileTypeEntry* entry) {
    CCharString extension;
    if (entry && entry->GetField(5, extension) && extension.GetLength() > 0 && extension[0] == '.')
        extension = extension.Mid(1);
    return extension;
}

// The fragment dialog over the fragments folder.
CCharString FragmentFilterText() {
    return ResString(STRING_FRAGMENT_FILTER) + "|";
}

} // namespace

void CTesvikView::OnInsertFile() {
    if (!g_App)
        return;
    const CFileTypeList& types = g_App->GetOpenTypes();
    int id = -1;
    if (!types.FindByField(ReadRemembered(SECTION_DOCUMENT_FILES, KEY_DOCUMENT_FILES_OPEN_TYPE), 1, id))
        types.NthEntry(1, id);
    int position = 0;
    const CCharString filter = TypeFilterText(types, id, position);
    CAppFileDlg dialog(true, ExtensionOf(types.FindById(id)), ReadRemembered(SECTION_APPLICATION, KEY_APPLICATION_INSERT_FOLDER),
                       filter, this);
    dialog.SetTitle(STRING_INSERT_FILE_TITLE);
    dialog.SelectFilter(position);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    CPathName path = CPathName::FromNative(dialog.GetPathName());
    if (IsRtfDocument(path.GetOsText())) {
        path = g_App->ConvertText(path);
        if (path.IsEmpty())
            return;
    }
    UpdateViewWindow();
    int typeId = -1;
    const CFileTypeEntry* type = types.NthEntry(dialog.GetFilterIndex() + 1, typeId);
    if (!type)
        type = types.FindById(id);
    CCharString typeName;
    CCharString filterName;
    if (!type || !type->GetField(1, typeName) || !type->GetField(2, filterName))
        return;
    CCommandMessage message(CMD_PASTE, GetDocumentEngine());
    message.SetString(0, path.GetOsText());
    message.SetUnsigned(1, GetDocumentFlags() & kFilePasteKeepsParagraph);
    message.SetUnsigned(3, kPasteThroughFilter);
    message.SetString(4, filterName);
    ExecuteRequest(message);
    WriteRemembered(SECTION_DOCUMENT_FILES, KEY_DOCUMENT_FILES_OPEN_TYPE, typeName);
    WriteRemembered(SECTION_APPLICATION, KEY_APPLICATION_INSERT_FOLDER, dialog.GetFolder());
}

void CTesvikView::OnInsertFragment() {
    CAppFileDlg dialog(true, kFragmentExtension, ReadRemembered(SECTION_PROGRAMS, KEY_PROGRAMS_FRAGMENT_FOLDER),
                       FragmentFilterText(), this);
    dialog.SetTitle(STRING_INSERT_FRAGMENT_TITLE);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    CCommandMessage message(CMD_PASTE, GetDocumentEngine());
    message.SetUnsigned(1, GetDocumentFlags() & kFilePasteKeepsParagraph);
    message.SetString(0, dialog.GetPathName());
    ExecuteRequest(message);
}

void CTesvikView::OnSaveFragment() {
    CAppFileDlg dialog(false, kFragmentExtension, ReadRemembered(SECTION_PROGRAMS, KEY_PROGRAMS_FRAGMENT_FOLDER),
                       FragmentFilterText(), this);
    dialog.SetForbiddenCharacters(STRING_FRAGMENT_NAME_FORBIDDEN);
    dialog.SetTitle(STRING_SAVE_FRAGMENT_TITLE);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    CCommandMessage message(CMD_COPY, GetDocumentEngine());
    message.SetString(0, dialog.GetPathName());
    ExecuteRequest(message);
}
