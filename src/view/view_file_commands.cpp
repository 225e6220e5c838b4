// Moving material between the document and files: Insert File reads a file of a document type through its filter
// at the caret; Import Picture's dialog asks for a picture frame holding a picture file and Export Picture writes the
// selection's picture to one through the graphics manager. Each runs the program's file dialog and remembers its
// choices in the settings only after OK.

#include "app/accepted_drives.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/view_shell.h"
#include "dialogs/shell/app_file_dlg.h"
#include "document/objects/object_factory.h"
#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/file_type_list.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/text_functions.h"
#include "foundation/value_pair.h"
#include "foundation/wait_cursor.h"
#include "graphics/pictures/graphics_manager.h"
#include "view/opener_settings.h"
#include "view/tesvik_view.h"
#include "view/view_picture.h"
#include "view/view_pictures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

// Argument 3 of a paste that reads a file through the style filter of argument 4.
constexpr unsigned kPasteThroughFilter = 2;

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

// The extension of a path with its dot (".png"); empty without one.
CCharString DottedExtension(const CPathName& path) {
    return path.GetExtension().GetText();
}

// The folder a picture dialog starts in: the remembered one, else the program's resource folder.
CCharString PictureFolder(CAppServices* app, const CCharString& remembered) {
    return remembered.IsEmpty() ? AppFolder(app, CAppServices::FOLDER_RESOURCES) : remembered;
}

// The width of the text on the narrowest page of LaTeX's standard classes (345pt, article at 10pt on letter or A4
// paper), in view units: a new frame no wider fits any of them.
constexpr int64_t kTextWidthUnits = int64_t{345} * CGraphicsManager::VIEW_UNITS_PER_INCH * 100 / 7227;

// A picture's size clamped to the text width, its aspect kept.
DeviceSize FittedFrameSize(DeviceSize size) {
    if (size.width <= kTextWidthUnits)
        return size;
    return {static_cast<int32_t>(kTextWidthUnits),
            static_cast<int32_t>(std::max<int64_t>(1, size.height * kTextWidthUnits / size.width))};
}

// The import filter's last folder is a value of the import section named for the filter.
CSettingsKey ImportFolderKey(const CCharString& filterName) {
    CSettingsKey key(SECTION_PICTURE_IMPORT, 0);
    key.SetKeyName(filterName);
    return key;
}

} // namespace

void CTesvikView::OnInsertFile() {
    if (!m_shell)
        return;
    const CFileTypeList& types = m_shell->GetOpenTypes();
    int id = -1;
    if (!types.FindByField(RememberedText(SECTION_DOCUMENT_FILES, KEY_DOCUMENT_FILES_OPEN_TYPE), 1, id))
        types.NthEntry(1, id);
    int position = 0;
    const CCharString filter = TypeFilterText(types, id, position);
    CAppFileDlg dialog(true, ExtensionOf(types.FindById(id)),
                       RememberedText(SECTION_APPLICATION, KEY_APPLICATION_INSERT_FOLDER), filter,
                       g_MessageService.get(), this);
    dialog.SetTitle(STRING_INSERT_FILE_TITLE);
    dialog.SelectFilter(position);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    CPathName path = CPathName::FromNative(dialog.GetPathName());
    if (IsRtfDocument(path.GetOsText())) {
        path = m_shell->ConvertText(path);
        if (path.IsEmpty())
            return;
    }
    m_painter->UpdateViewWindow();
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
    message.SetUnsigned(1, GetDocumentFlags() & CTesvikView::DOC_PASTE_KEEPS_PARAGRAPH);
    message.SetUnsigned(3, kPasteThroughFilter);
    message.SetString(4, filterName);
    ExecuteRequest(message);
    RememberText(SECTION_DOCUMENT_FILES, KEY_DOCUMENT_FILES_OPEN_TYPE, typeName);
    RememberText(SECTION_APPLICATION, KEY_APPLICATION_INSERT_FOLDER, dialog.GetFolder());
}

bool CTesvikView::MakePictureFrameMessage(const CPathName& path, int picture, CCommandMessage& message) {
    // The frame takes the picture's own size: within 80 per cent of the view, and no wider than the text of a page,
    // its aspect kept. The picture's own size is recorded beside it. One that cannot be read is refused, its
    // failure told once.
    const int64_t perInch = CGraphicsManager::VIEW_UNITS_PER_INCH;
    const DeviceSize area{static_cast<int32_t>(width() * perInch / std::max(1, logicalDpiX())),
                          static_cast<int32_t>(height() * perInch / std::max(1, logicalDpiY()))};
    const DeviceSize natural = GetGraphicsManager()->GetNaturalSize(picture, area, false);
    if (natural.width <= 0 || natural.height <= 0)
        return false;
    const DeviceSize shown = FittedFrameSize(GetGraphicsManager()->GetNaturalSize(picture, area, true));
    const auto inches = [](int32_t units) {
        char text[32];
        snprintf(text, sizeof text, "%.5fin", static_cast<double>(units) / perInch);
        return std::string(text);
    };
    const std::string sizes[5] = {inches(shown.width), inches(shown.height), "0in", inches(natural.width),
                                  inches(natural.height)};
    message = CCommandMessage(CMD_INSERT_OBJECT, GetDocumentEngine());
    message.SetPair(0, CValuePair(SELECT_FRAME, 1));
    message.SetPointer(1, nullptr);
    for (int slot = 2; slot <= 6; ++slot)
        message.SetString(slot, sizes[slot - 2].c_str());
    std::string name = path.GetFileName(false).GetText().GetString();
    LowerCaseInPlace(name.data());
    message.SetString(7, CCharString(name.c_str()));
    message.SetString(8, path.GetOsText());
    return true;
}

bool CTesvikView::ChooseImportedPicture(CCommandMessage& message) {
    if (!GetGraphicsManager())
        return false;
    const CFileTypeList& filters = GetGraphicsManager()->GetImportFilters();
    const CCharString allPictures = ResString(STRING_ALL_PICTURES);
    // Every kind of picture the filters read, unless another filter was chosen last.
    const CCharString remembered = RememberedText(SECTION_PICTURE_IMPORT, KEY_PICTURE_IMPORT_FILTER);
    int id = -1;
    const bool startWithAll = remembered == allPictures || !filters.FindByField(remembered, 5, id);
    if (startWithAll)
        filters.NthEntry(1, id);
    const CFileTypeEntry* current = filters.FindById(id);
    CCharString currentName = allPictures;
    if (!startWithAll && current)
        current->GetField(1, currentName);
    // The folder last used for this document's pictures, else the document's own, else the one last used with the
    // filter.
    CCharString folder(m_importFolder.c_str());
    if (const CDocServices* document = GetDocument();
        folder.IsEmpty() && document && !document->GetPathName().IsEmpty()) {
        const std::string path = document->GetPathName().GetOsText().GetString();
        folder = CCharString(path.substr(0, path.find_last_of('/') + 1).c_str());
    }
    if (folder.IsEmpty() && g_Settings)
        g_Settings->ReadValue(ImportFolderKey(currentName), folder, SETTINGS_LEVEL_USER_MACHINE);
    if (const char* home = std::getenv("HOME"); folder.IsEmpty() && home)
        folder = home;

    // The all-pictures entry first, then every filter.
    CCharString patterns;
    filters.BuildPatternList(patterns);
    int position = 0;
    const CCharString typeText = TypeFilterText(filters, id, position);
    // Last, every file: a frame may hold a file of another program, drawn as its icon and opened with its program.
    const int allFilesIndex =
        1 + static_cast<int>(std::count(typeText.GetString(), typeText.GetString() + typeText.GetLength(), '|')) / 2;
    const CCharString filterText =
        allPictures + "|" + patterns + "|" + typeText + ResString(STRING_TYPESET_ALL_FILES_FILTER) + "|";
    CAppFileDlg dialog(true, ExtensionOf(current), folder, filterText, g_MessageService.get(), this);
    dialog.SetTitle(STRING_IMPORT_PICTURE_TITLE);
    dialog.SelectFilter(startWithAll ? 0 : position + 1);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;

    const CPathName path = CPathName::FromNative(dialog.GetPathName());
    // The user chose the file: a location remembered as unreachable is asked again.
    GetGraphicsManager()->ForgetUnreachable(path.GetOsText().GetString());
    // A file that holds no picture the manager reads is refused as its extension would be.
    bool vector = false;
    const CCharString extension = DottedExtension(path);
    int found = -1;
    const bool anyFile = dialog.GetFilterIndex() == allFilesIndex;
    if ((!GetGraphicsManager()->CheckFileType(path, vector) || !filters.FindByField(extension, 5, found)) && !anyFile) {
        ShowMessage(MSG_WARNING, MSG_NO_PICTURE_FILTER, extension.GetString());
        return false;
    }
    // A picture that cannot be read is refused with the reason, nothing inserted.
    const int picture = GetGraphicsManager()->AcquirePicture(std::string(), 0, path.GetOsText().GetString(), 0, 0);
    if (!GetGraphicsManager()->LoadForDisplay(picture, false)) {
        const int error = GetGraphicsManager()->GetImportError(picture);
        GetGraphicsManager()->ReleaseUse(picture, 0, false, false);
        ShowMessage(MSG_WARNING,
                    error == MSG_PICTURE_TOO_LARGE ? MSG_PICTURE_TOO_LARGE_TO_IMPORT : MSG_PICTURE_NOT_IMPORTED,
                    path.GetOsText().GetString());
        return false;
    }
    const bool made = MakePictureFrameMessage(path, picture, message);
    GetGraphicsManager()->ReleaseUse(picture, 0, false, false);
    if (!made)
        return false;

    // The choice remembered is the dialog's filter: the all-pictures entry, or the filter that takes the file.
    const bool usedAll = dialog.GetFilterIndex() == 0;
    CCharString choice = allPictures;
    CCharString choiceName = allPictures;
    if (!usedAll && filters.FindById(found)) {
        filters.FindById(found)->GetField(5, choice);
        filters.FindById(found)->GetField(1, choiceName);
    }
    RememberText(SECTION_PICTURE_IMPORT, KEY_PICTURE_IMPORT_FILTER, choice);
    m_importFolder = dialog.GetFolder().GetString();
    if (IsOnAcceptedDrive(path) && g_Settings)
        g_Settings->WriteValue(ImportFolderKey(choiceName), dialog.GetFolder(), SETTINGS_LEVEL_USER);
    return true;
}

bool CTesvikView::PasteClipboardPicture(CCommandMessage& request) {
    if (!GetGraphicsManager())
        return false;
    // The picture's file goes where the document keeps its pictures' copies: its own folder when files can be made
    // there, else the program's temporary folder.
    // Named after the document ("paper-1.png") beside it.
    std::string folder;
    std::string stem;
    if (const CDocServices* document = GetDocument(); document && !document->GetPathName().IsEmpty()) {
        folder = document->GetPathName().GetOsText().GetString();
        stem = document->GetPathName().GetFileName(true).GetText().GetString();
        folder = folder.substr(0, folder.find_last_of('/') + 1);
        if (access(folder.c_str(), W_OK) != 0)
            folder.clear();
    }
    std::string made;
    const int picture = GetGraphicsManager()->PasteClipboardPicture(folder, made, stem);
    if (!picture)
        return false;
    CCommandMessage message(GetDocumentEngine());
    const bool inserted = MakePictureFrameMessage(CPathName::FromNative(CCharString(made.c_str())), picture, message) &&
                          m_executor.RunOnEditor(message);
    GetGraphicsManager()->ReleaseUse(picture, 0, false, false);
    if (!inserted)
        unlink(made.c_str());
    request.SetCode(message.GetCode());
    return inserted;
}

void CTesvikView::OnExportPicture() {
    if (!GetGraphicsManager())
        return;
    // The filters offered: those the manager can write.
    CFileTypeList offered(0);
    const CFileTypeList& filters = GetGraphicsManager()->GetExportFilters();
    int entryId = -1;
    for (int n = 1; const CFileTypeEntry* entry = filters.NthEntry(n, entryId); ++n)
        if (GetGraphicsManager()->IsExportTarget(*entry))
            offered.AddEntry(*entry, true);
    if (offered.IsEmpty())
        return;
    int id = -1;
    if (!offered.FindByField(RememberedText(SECTION_PICTURE_EXPORT, KEY_PICTURE_EXPORT_FILTER), 5, id))
        offered.NthEntry(1, id);
    int position = 0;
    const CCharString filterText = TypeFilterText(offered, id, position);
    const CCharString extension = ExtensionOf(offered.FindById(id));
    CAppFileDlg dialog(false, extension,
                       PictureFolder(m_shell, RememberedText(SECTION_PICTURE_EXPORT, KEY_PICTURE_EXPORT_FOLDER)),
                       filterText, g_MessageService.get(), this);
    dialog.SetTitle(STRING_EXPORT_PICTURE_TITLE);
    dialog.SelectFilter(position);
    dialog.selectFile(QString::fromLatin1("*.") + QString::fromLatin1(extension.GetString()));
    if (dialog.DoModal() != QDialog::Accepted)
        return;

    const CPathName path = CPathName::FromNative(dialog.GetPathName());
    const CCharString chosenExtension = DottedExtension(path);
    int found = -1;
    if (!offered.FindByField(chosenExtension, 5, found)) {
        ShowMessage(MSG_WARNING, MSG_NO_PICTURE_FILTER, chosenExtension.GetString());
        return;
    }
    const CFileTypeEntry& filter = *offered.FindById(found);
    CCharString field;
    filter.GetField(5, field);
    RememberText(SECTION_PICTURE_EXPORT, KEY_PICTURE_EXPORT_FILTER, field);
    if (IsOnAcceptedDrive(path))
        RememberText(SECTION_PICTURE_EXPORT, KEY_PICTURE_EXPORT_FOLDER, dialog.GetFolder());
    int format = CViewPicture::KIND_ENHANCED;
    switch (GetGraphicsManager()->GetExportSourceForm(filter)) {
    case CPictureFilter::EXPORT_METAFILE:
        format = CViewPicture::KIND_METAFILE;
        break;
    case CPictureFilter::EXPORT_HELD:
    case CPictureFilter::EXPORT_HELD_SCALED:
        format = CViewPicture::KIND_HELD;
        break;
    default:
        break;
    }
    const CWaitCursor wait(GetAppServices());
    // The picture has been written to the file; the handle goes with it.
    m_pictures->CopySelectionAsPicture(format, path.GetOsText());
}
