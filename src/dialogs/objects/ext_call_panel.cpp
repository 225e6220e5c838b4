/*
 * Edits an external call, made of a program, a location, a file name and a face that is either
 * typed in the pane or a picture. With a request the fields come from LoadRequest, otherwise from
 * the initial object and a default location. The program and location boxes mirror the shared
 * lists, which the manager dialogs and SelectOrDefine can extend, so the boxes are refilled after
 * each such change and the choice is set again. UpdateOk and UpdateBrowse keep the buttons in step
 * with the fields, and Send turns the fields into the answer.
 */
#include "dialogs/objects/ext_call_panel.h"

#include "app/program_lists.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "dialogs/controls/display_icon_ctrl.h"
#include "dialogs/objects/list_entry_dlg.h"
#include "dialogs/objects/list_manager_dlg.h"
#include "dialogs/objects/pipe_caption.h"
#include "dialogs/objects/request_panel_parts.h"
#include "dialogs/shell/app_file_dlg.h"
#include "document/objects/link_base.h"
#include "document/objects/object_list.h"
#include "foundation/list_settings.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"
#include "view/tesvik_view.h"
#include "view/view_source.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

namespace {

// The external call's object selector.
constexpr int kExtCallSelector = 21;
constexpr int kExtCallPaneKind = 503;
constexpr int kExtCallCaptionLimit = 50;

void FillNames(QComboBox& combo, const CListSettings& list) {
    combo.clear();
    for (const auto& entry : list.m_lists)
        combo.addItem(FromAnsi(entry.first));
}

// Case counts, so names that differ only in case are separate entries. Gives -1 when the name is
// not in the box.
int FindExact(const QComboBox& combo, const CCharString& name) {
    return combo.findText(FromAnsi(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace

CExtCallPanel::CExtCallPanel(CTesvikView& owner, const CCommandMessage* request, std::unique_ptr<CDocObject> initial)
    : CDlgView(TEMPLATE_ID, owner, 1), m_editing(request != nullptr), m_initial(std::move(initial)) {
    setObjectName(QString::number(TEMPLATE_ID));
    // Copied, because the panel goes on using the request after the call that delivered it has
    // returned. A null request means a new call and leaves m_editing false.
    if (request)
        m_request = *request;
}

CExtCallPanel::~CExtCallPanel() = default;

std::unique_ptr<CModelessDialog> CExtCallPanel::Make(CTesvikView& view, ModelessDialogInput& input) {
    auto panel = std::make_unique<CExtCallPanel>(view, input.request, std::unique_ptr<CDocObject>(input.initialObject));
    // The panel owns the object from here on; clearing the input's pointer keeps a second owner
    // from deleting it.
    input.initialObject = nullptr;
    panel->DeclarePane(0, input.panes.empty() ? kExtCallPaneKind : input.panes[0].kind, nullptr);
    return panel;
}

bool CExtCallPanel::CreateFramed(int showFlag, const CCharString* caption) {
    // The base gets 0 instead of the caller's flag. The stored placement is applied only when
    // showing was asked for and the creation succeeded.
    if (!CDlgView::CreateFramed(0, caption))
        return false;
    if (showFlag)
        RestorePlacement(SECTION);
    return true;
}

// False without an owner view, without a document, or while the document's path is empty, as then
// there is no folder to offer.
bool CExtCallPanel::HasDocumentPath() const {
    const CTesvikView* owner = GetOwnerView();
    const CTesvikDoc* document = owner ? owner->GetSource().owner : nullptr;
    return document && !document->GetPathName().IsEmpty();
}

CZJCustomDlg::InitResult CExtCallPanel::OnInitDialog() {
    SetPipeCaption(*this, STRING_EXTCALL_TITLE, m_editing ? 1 : 0, kExtCallCaptionLimit);
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakePanePlace(this, 0, 280, 40), 0, 0, 1, 3);
    // The picture takes the text's place while the call shows one.
    auto* display = Identified(new CDisplayIconCtrl(this), CONTROL_PICTURE_SHOWN);
    display->setMinimumSize(280, 40);
    grid->addWidget(display, 0, 0, 1, 3);
    m_programs = Identified(new QComboBox(this), CONTROL_PROGRAM);
    m_locations = Identified(new QComboBox(this), CONTROL_LOCATION);
    m_file = Identified(new QLineEdit(this), CONTROL_FILE);
    // The order of the rows fixes the button indexes used below: 0 manages programs, 1 manages
    // locations and 2 browses.
    const struct {
        unsigned label;
        QWidget* field;
        int buttonId;
        unsigned buttonText;
    } rows[] = {{STRING_EXTCALL_PROGRAM, m_programs, CONTROL_PROGRAMS, STRING_EXTCALL_PROGRAMS},
                {STRING_EXTCALL_LOCATION, m_locations, CONTROL_LOCATIONS, STRING_EXTCALL_LOCATIONS},
                {STRING_EXTCALL_FILE, m_file, CONTROL_BROWSE, STRING_EXTCALL_BROWSE}};
    QPushButton* rowButtons[3] = {};
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(ResText(rows[row].label), this);
        label->setBuddy(rows[row].field);
        grid->addWidget(label, row + 1, 0);
        grid->addWidget(rows[row].field, row + 1, 1);
        rowButtons[row] = MakePanelButton(this, rows[row].buttonText, rows[row].buttonId);
        grid->addWidget(rowButtons[row], row + 1, 2);
    }
    m_browse = rowButtons[2];
    QPushButton* cancel = nullptr;
    QPushButton* picture = nullptr;
    grid->addLayout(MakePictureButtonRow(this, CONTROL_PICTURE, picture, m_ok, cancel), 4, 0, 1, 3);
    m_picture.Attach(*this, picture, display);
    // A picture alone is enough of a face, so choosing one can enable OK while the pane is empty.
    connect(picture, &QPushButton::clicked, this, [this] {
        m_picture.Choose();
        UpdateOk();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { Send(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(rowButtons[0], &QPushButton::clicked, this, [this] { ManagePrograms(); });
    connect(rowButtons[1], &QPushButton::clicked, this, [this] { ManageLocations(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { Browse(); });

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    // The boxes must be filled before a choice is made, since both branches below look their
    // entries up by text.
    FillPrograms();
    FillLocations();
    if (m_editing) {
        // Fails when the user declines to define a program or location that the lists lack, and
        // the panel then does not open.
        if (!LoadRequest())
            return INIT_FAILED;
    } else {
        if (m_initial)
            Panes().PutPaneList(0, dynamic_cast<CObjectList*>(m_initial.get()));
        m_initial.reset();
        m_locations->setCurrentIndex(
            m_locations->findText(ResText(HasDocumentPath() ? STRING_DOCUMENT_FOLDER_SHOWN : STRING_NO_LOCATION)));
    }
    m_picture.Show();
    // Connected after the fields are loaded, so the first state of the buttons is set by the two
    // calls below and not by each step of the filling.
    connect(m_programs, &QComboBox::currentIndexChanged, this, [this] { UpdateOk(); });
    connect(m_locations, &QComboBox::currentIndexChanged, this, [this] { UpdateBrowse(); });
    UpdateOk();
    UpdateBrowse();
    if (CTesvikView* pane = Panes().GetPaneView(0))
        pane->setFocus();
    return INIT_FOCUS_SET;
}

void CExtCallPanel::FillPrograms() {
    FillNames(*m_programs, GetProgramList());
}

// The named locations come first and the entry for no location is always last; LoadRequest relies
// on that place when it inserts the document's folder.
void CExtCallPanel::FillLocations() {
    FillNames(*m_locations, GetLocationList());
    if (HasDocumentPath())
        m_locations->addItem(ResText(STRING_DOCUMENT_FOLDER_SHOWN));
    m_locations->addItem(ResText(STRING_NO_LOCATION));
}

// Selects the name in the box. One that is missing can be defined on the spot, with the name fixed
// to the wanted one. Returns false, with the selection not made, when the user declines or the
// name is still missing afterwards.
bool CExtCallPanel::SelectOrDefine(QComboBox& combo, const CCharString& name, bool program) {
    if (FindExact(combo, name) < 0) {
        if (ShowMessage(MSG_YESNO, program ? MSG_DEFINE_PROGRAM : MSG_DEFINE_LOCATION, name.GetString()) != ANSWER_YES)
            return false;
        CListEntryInput entry;
        entry.name = name;
        entry.nameFixed = true;
        std::unique_ptr<CListEntryDlg> editor;
        if (program)
            editor = std::make_unique<CProgramEntryDlg>(entry, this);
        else
            editor = std::make_unique<CLocationEntryDlg>(entry, this);
        if (RunModal(*editor) != QDialog::Accepted)
            return false;
        CListSettings& list = program ? GetProgramList() : GetLocationList();
        // An entry already in the list is not overwritten.
        if (!entry.name.IsEmpty() && list.m_lists.count(entry.name) == 0) {
            // The order of the values matters: for a location LocationFolder reads the first as
            // the folder and Browse reads the second as the file extension.
            list.m_lists[entry.name] = {entry.first, entry.second};
            if (g_Settings)
                SaveListSettings(list, *g_Settings);
        }
        // Refilling empties the box and loses its selection, which is why the index is looked up
        // again and set at the end.
        if (program)
            FillPrograms();
        else
            FillLocations();
        if (FindExact(combo, name) < 0)
            return false;
    }
    combo.setCurrentIndex(FindExact(combo, name));
    return true;
}

bool CExtCallPanel::LoadRequest() {
    CCharString program, location, file;
    m_request.GetString(1, program);
    m_request.GetString(3, location);
    m_request.GetString(4, file);
    // Comes first, so that a refusal ends the loading before the pane or the picture is touched.
    if (!SelectOrDefine(*m_programs, program, true))
        return false;
    CObjectList* face = nullptr;
    m_request.GetPointer(2, face);
    // The request's face is the object's until the panel is made, which is while the request is being answered.
    Panes().PutPaneList(0, face);
    // m_request lives as long as the panel, so the pointer to the face is taken out once it has
    // been used.
    m_request.ClearSlot(2);
    m_picture.Load(m_request, CLinkBase::PICTURE_SLOT);
    m_request.ClearSlot(CLinkBase::PICTURE_SLOT);
    if (location == ResString(STRING_DOCUMENT_FOLDER_LOCATION)) {
        // The document's folder, whether or not the document has one yet.
        const QString shown = ResText(STRING_DOCUMENT_FOLDER_SHOWN);
        // Goes in just before the last entry. With two named locations and the one for no location
        // the count is 3, and the folder is inserted at 2.
        if (m_locations->findText(shown) < 0)
            m_locations->insertItem(m_locations->count() - 1, shown);
        m_locations->setCurrentIndex(m_locations->findText(shown));
    } else if (location.IsEmpty()) {
        m_locations->setCurrentIndex(m_locations->findText(ResText(STRING_NO_LOCATION)));
    } else if (!SelectOrDefine(*m_locations, location, false)) {
        return false;
    }
    m_file->setText(FromAnsi(file));
    return true;
}

// The reverse of the choice in LoadRequest: no location becomes an empty string, the document's
// folder its stored marker, and a named location its own name.
CCharString CExtCallPanel::StoredLocation() const {
    const QString shown = m_locations->currentText();
    if (shown == ResText(STRING_NO_LOCATION))
        return CCharString();
    if (shown == ResText(STRING_DOCUMENT_FOLDER_SHOWN))
        return ResString(STRING_DOCUMENT_FOLDER_LOCATION);
    return ToAnsi(shown);
}

// Empty both for a name that is not in the list and for an entry without values.
CCharString CExtCallPanel::LocationFolder(const CCharString& name) const {
    const auto found = GetLocationList().m_lists.find(name);
    return found != GetLocationList().m_lists.end() && !found->second.empty() ? found->second[0] : CCharString();
}

void CExtCallPanel::OnPaneChanged(int) {
    UpdateOk();
}

// OK needs a program and a face, which may be a picture or a pane that is not empty. The pointer
// tests let a pane change arrive before the controls exist.
void CExtCallPanel::UpdateOk() {
    if (m_ok && m_programs)
        m_ok->setEnabled((m_picture.HasPicture() || !Panes().IsPaneEmpty(0)) && !m_programs->currentText().isEmpty());
}

void CExtCallPanel::UpdateBrowse() {
    const CCharString location = StoredLocation();
    // The document's folder needs no look at the disk, while a named location must lead to an
    // existing directory. The error argument makes is_directory return false for a path it cannot
    // read instead of throwing.
    bool enabled = !location.IsEmpty();
    if (enabled && location != ResString(STRING_DOCUMENT_FOLDER_LOCATION)) {
        std::error_code error;
        const CCharString folder = LocationFolder(location);
        enabled = !folder.IsEmpty() && std::filesystem::is_directory(folder.GetString(), error);
    }
    m_browse->setEnabled(enabled);
}

void CExtCallPanel::Browse() {
    const CCharString location = StoredLocation();
    CCharString folder;
    CCharString filter;
    if (location == ResString(STRING_DOCUMENT_FOLDER_LOCATION)) {
        const CTesvikView* owner = GetOwnerView();
        if (const CTesvikDoc* document = owner ? owner->GetSource().owner : nullptr)
            folder = document->GetPathName().GetFolder().GetOsText();
    } else {
        folder = LocationFolder(location);
        const auto found = GetLocationList().m_lists.find(location);
        const CCharString extension =
            found != GetLocationList().m_lists.end() && found->second.size() > 1 ? found->second[1] : CCharString();
        // For a location "Data" with the extension "dat" this gives "Data (*.dat) |*.dat|", and
        // the filter for all files follows it. Without an extension only the latter is offered.
        if (!extension.IsEmpty())
            filter = location + " (*." + extension + ") |*." + extension + "|";
    }
    filter += ResString(STRING_TYPESET_ALL_FILES_FILTER) + "|";
    CAppFileDlg dialog(true, CCharString(), folder, filter, g_MessageService.get(), this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The location already stands for the folder, so the field takes just the file name.
    m_file->setText(FromAnsi(CPathName::FromNative(dialog.GetPathName()).GetFileName(false).GetOsText()));
}

void CExtCallPanel::ManagePrograms() {
    const CCharString previous = ToAnsi(m_programs->currentText());
    CProgramListDlg dialog(previous, this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    FillPrograms();
    // A program that was removed gives -1, which clears the box; its empty text then makes
    // UpdateOk disable OK.
    m_programs->setCurrentIndex(FindExact(*m_programs, previous));
    UpdateOk();
}

void CExtCallPanel::ManageLocations() {
    const CCharString stored = StoredLocation();
    // The document's folder and no location are entries of the box and not of the list, so the
    // dialog starts without a name for them.
    const bool named = !stored.IsEmpty() && stored != ResString(STRING_DOCUMENT_FOLDER_LOCATION);
    const QString previous = m_locations->currentText();
    CLocationListDlg dialog(named ? stored : CCharString(), this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    FillLocations();
    const int line = m_locations->findText(previous, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A location removed in the dialog is replaced by no location, and Browse is then disabled.
    m_locations->setCurrentIndex(line >= 0 ? line : m_locations->findText(ResText(STRING_NO_LOCATION)));
    UpdateBrowse();
}

// Saves the placement as Send does, but closes without an answer.
void CExtCallPanel::Cancel() {
    SavePlacement(SECTION);
    OnOK();
}

void CExtCallPanel::Send() {
    // Tests the button as well, so a call that does not come from a click still needs a program
    // and a face.
    if (IsClosing() || !m_ok->isEnabled())
        return;
    SavePlacement(SECTION);
    // The answer holds only a raw pointer to the face, so this owner must stay alive until
    // SendPanelAnswer has returned.
    std::unique_ptr<CObjectList> face = Panes().GetPaneText(0);
    CCommandMessage answer = MakePanelAnswer(*this, m_editing, kExtCallSelector);
    answer.SetString(1, ToAnsi(m_programs->currentText()));
    answer.SetPointer(2, face.get());
    // Sends the stored form of the location, which LoadRequest can read back, and not the text
    // shown in the box.
    answer.SetString(3, StoredLocation());
    answer.SetString(4, ToAnsi(m_file->text()));
    m_picture.PutInto(answer, CLinkBase::PICTURE_SLOT);
    SendPanelAnswer(*this, answer);
    OnOK();
}
