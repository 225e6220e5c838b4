/*
 * Lets the user browse a style's tags, edit their looks group by group and write the changes to a
 * style file. Open() finds the tag at the caret and runs the dialog; choosing a tag selects it in
 * m_session, which holds the look being edited and the list of changed tags. OpenGroup() hands
 * that look to a smaller dialog and takes its result back only on OK, then ShowModified() brings
 * the list and buttons up to date. OK and Cancel pass through the session, while Save and Save as
 * write the listed tags with the dialog still open. The tag lists are filled with signals blocked,
 * so code that fills one must call OnTagChanged() itself.
 */
#include "dialogs/properties/tag_properties_dlg.h"

#include "app/document_dialog_keys.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "dialogs/controls/style_file_write.h"
#include "dialogs/properties/tag_font_dlg.h"
#include "dialogs/properties/tag_math_dlg.h"
#include "dialogs/properties/tag_next_dlg.h"
#include "dialogs/properties/tag_paragraph_dlg.h"
#include "dialogs/properties/tag_second_font_dlg.h"
#include "dialogs/properties/tag_third_font_dlg.h"
#include "dialogs/shell/app_file_dlg.h"
#include "document/objects/input_state.h"
#include "foundation/byte_buffer.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/format_string.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"
#include "storage/doc_class_record.h"
#include "storage/preamble.h"
#include "storage/style_folder.h"
#include "storage/style_table.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <vector>

namespace {

// The kinds each entry of the kind filter lists, each list ended by 0.
const std::vector<std::vector<int>> FILTER_KINDS = {
    {1, 3, 4, 5, 6, 7, 9, 8, 12, 0}, {1, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 6, 7, 9, 0}, {7, 0}, {9, 0}, {8, 0}, {12, 0}};

// The part of the kind names that names a tag kind; 0 for kinds without a name.
int KindNamePart(int kind) {
    // The result is a position in the comma-separated kind names, which also supply the filter's
    // entries. Position 0 belongs to the filter entry that lists all the kinds, so it is free to
    // mean "no name". The order is not that of the kinds: 9 comes before 8.
    switch (kind) {
    case 1:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 5;
    case 7:
        return 6;
    case 9:
        return 7;
    case 8:
        return 8;
    case 12:
        return 9;
    default:
        return 0;
    }
}

// The groups a tag kind offers.
std::vector<int> GroupsOfKind(int kind) {
    using D = CTagPropertiesDlg;
    // The order here is the order of the rows in the group list. Kind 3 is the one that also
    // offers GROUP_FIELD. An unlisted kind gets an empty list, and OpenGroup() then finds no
    // current row and does nothing.
    if (kind == 1 || kind == 12)
        return {D::GROUP_FONT, D::GROUP_NEXT};
    if (kind == 3)
        return {D::GROUP_FONT, D::GROUP_PARAGRAPH, D::GROUP_LABEL, D::GROUP_MATH, D::GROUP_FIELD, D::GROUP_NEXT};
    if (kind >= 4 && kind <= 9)
        return {D::GROUP_FONT, D::GROUP_PARAGRAPH, D::GROUP_LABEL, D::GROUP_MATH, D::GROUP_NEXT};
    return {};
}

QStringList Parts(unsigned id) {
    // Empty parts are kept, so each name's position stays fixed; the callers use the position as a
    // number.
    return ResText(id).split(',');
}

// The editor's display unit, kept between runs.
int16_t ReadEditorUnit() {
    int value = 0;
    // Inches are used when there is no settings store, no stored value or one outside 1 to 4. The
    // store is tested first because the next test calls through it.
    if (g_Settings == nullptr ||
        !g_Settings->GetInt(SECTION_STYLES, KEY_STYLES_TAG_UNIT, value, SETTINGS_LEVEL_USER_MACHINE) || value < 1 ||
        value > 4)
        return TagLook::UNIT_INCH;
    return static_cast<int16_t>(value);
}

} // namespace

template <typename Dialog>
bool CTagPropertiesDlg::RunGroupDialog(TagLook& result, const TagLook& defaults, const TagLook& edit) {
    // Serves the dialogs built from defaults, edited look and parent. The paragraph and next-tag
    // dialogs take other arguments, so OpenGroup() runs those itself. On Cancel the result is left
    // untouched.
    Dialog dialog(defaults, edit, this);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    result = dialog.GetResult();
    return true;
}

CTagPropertiesDlg::CTagPropertiesDlg(CDocStyleTable& styles, std::shared_ptr<CTagDlgState>& state,
                                     CCharString& pendingNames, bool& pendingFlag, const CCharString& currentTag,
                                     CTesvikDoc* document, QWidget* parent)
    : QDialog(parent), m_session(styles, state, pendingNames, pendingFlag, ReadEditorUnit()), m_document(document),
      m_preamble(document ? document->GetPreamble() : nullptr), m_currentTag(currentTag),
      m_kindFilter(new QComboBox(this)), m_tags(new QListWidget(this)), m_kindName(new QLabel(this)),
      m_groups(new QListWidget(this)), m_modified(new QListWidget(this)), m_path(new QLabel(this)),
      m_save(new QPushButton(ResText(STRING_TAG_SAVE), this)),
      m_saveAs(new QPushButton(ResText(STRING_TAG_SAVE_AS), this)),
      m_discard(new QPushButton(ResText(STRING_TAG_DISCARD), this)) {
    setWindowTitle(ResText(STRING_TAG_PROPERTIES_TITLE));
    m_kindFilter->setObjectName(QString::number(KIND_FILTER_ID));
    m_tags->setObjectName(QString::number(TAGS_ID));
    m_kindName->setObjectName(QString::number(KIND_NAME_ID));
    m_groups->setObjectName(QString::number(GROUPS_ID));
    m_modified->setObjectName(QString::number(MODIFIED_ID));
    m_path->setObjectName(QString::number(PATH_ID));
    m_save->setObjectName(QString::number(SAVE_ID));
    m_saveAs->setObjectName(QString::number(SAVE_AS_ID));
    m_discard->setObjectName(QString::number(DISCARD_ID));
    auto* openGroup = new QPushButton(ResText(STRING_TAG_OPEN_GROUP), this);
    openGroup->setObjectName(QString::number(OPEN_GROUP_ID));
    // In a dialog, push buttons take over the Enter key when they get the focus. Turning this off
    // keeps Enter from saving or discarding by accident.
    for (QPushButton* button : {m_save, m_saveAs, m_discard, openGroup})
        button->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    auto* tagsLabel = new QLabel(ResText(STRING_TAG_LIST), this);
    tagsLabel->setBuddy(m_tags);
    auto* groupsLabel = new QLabel(ResText(STRING_TAG_GROUP_LIST), this);
    groupsLabel->setBuddy(m_groups);
    auto* modifiedLabel = new QLabel(ResText(STRING_TAG_MODIFIED), this);
    modifiedLabel->setBuddy(m_modified);
    grid->addWidget(m_kindFilter, 0, 0);
    grid->addWidget(tagsLabel, 1, 0);
    grid->addWidget(m_tags, 2, 0, 3, 1);
    grid->addWidget(m_kindName, 0, 1);
    grid->addWidget(groupsLabel, 1, 1);
    grid->addWidget(m_groups, 2, 1);
    grid->addWidget(openGroup, 3, 1);
    grid->addWidget(modifiedLabel, 1, 2);
    grid->addWidget(m_modified, 2, 2);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_save);
    fileRow->addWidget(m_saveAs);
    fileRow->addWidget(m_discard);
    grid->addLayout(fileRow, 3, 2);
    grid->addWidget(m_path, 5, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept so that AfterSave() can change its text.
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 6, 0, 1, 3);

    const QString entryFormat = ResText(STRING_TAG_KIND_ENTRY);
    // replace() alters the string it is called on, so each entry starts from a fresh copy of the
    // format.
    for (const QString& part : Parts(STRING_TAG_KINDS))
        m_kindFilter->addItem(QString(entryFormat).replace(QStringLiteral("%s"), part));
    ShowModified();
    FillTags();
    const auto current = m_tags->findItems(FromAnsi(m_currentTag), Qt::MatchExactly);
    // When the caret's tag is not in the list, the first row is chosen.
    m_tags->setCurrentRow(current.isEmpty() ? 0 : m_tags->row(current.front()));
    // The row signal is not connected yet, so the first tag must be selected in the session by
    // hand.
    OnTagChanged();
    m_path->setText(FromAnsi(styles.GetStyleFile().GetOsText()));
    // The class name comes from the class record: this preamble's slot 31 holds the style folder.
    CCharString className;
    if (const CDocClassRecord* record = m_preamble ? m_preamble->GetClassRecord() : nullptr)
        if (char name[128] = {}; record->GetField(CDocClassRecord::FIELD_CLASS_NAME, name, sizeof name))
            className = name;
    // Save as needs a style file to copy and is not offered for the class "sebase". Without a
    // document or class record the name stays empty, and the style file alone decides.
    m_saveAs->setEnabled(!(className == "sebase") && !styles.GetStyleFile().IsEmpty());

    QObject::connect(m_kindFilter, &QComboBox::currentIndexChanged, this, [this] {
        FillTags();
        // The session still knows the tag chosen under the old filter, because FillTags() sends no
        // signals. It is looked for in the new list so that the choice survives a change of filter
        // where possible; otherwise row 0 is taken.
        const QString current = FromAnsi(m_session.GetTagName());
        int row = 0;
        for (int i = 0; i < m_tags->count(); ++i) {
            if (m_tags->item(i)->text().startsWith(current, Qt::CaseInsensitive)) {
                row = i;
                break;
            }
        }
        m_tags->setCurrentRow(m_tags->count() > 0 ? row : -1);
        // Called directly as well, since a filter that lists no tags leaves the row at -1 and
        // brings no row signal. The groups and the session's tag would then still be those of the
        // old choice.
        OnTagChanged();
    });
    QObject::connect(m_tags, &QListWidget::currentRowChanged, this, [this] { OnTagChanged(); });
    QObject::connect(m_groups, &QListWidget::itemDoubleClicked, this, [this] { OpenGroup(); });
    QObject::connect(openGroup, &QPushButton::clicked, this, [this] { OpenGroup(); });
    QObject::connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    QObject::connect(m_saveAs, &QPushButton::clicked, this, [this] { OnSaveAs(); });
    QObject::connect(m_discard, &QPushButton::clicked, this, [this] { OnDiscard(); });
}

QPushButton& CTagPropertiesDlg::GetButton(int id) {
    // The id must be SAVE_ID, SAVE_AS_ID, DISCARD_ID or OPEN_GROUP_ID, the buttons given a number
    // as their name. For another id nothing is found and the dereference is invalid.
    return *findChild<QPushButton*>(QString::number(id));
}

void CTagPropertiesDlg::FillTags() {
    // Clearing the list would otherwise report a change of row, and OnTagChanged() would make the
    // session drop the current tag before the caller could look it up again.
    m_tags->blockSignals(true);
    m_tags->clear();
    const int filter = m_kindFilter->currentIndex();
    if (filter >= 0 && filter < static_cast<int>(FILTER_KINDS.size())) {
        CByteBuffer lines;
        std::vector<int> handles;
        m_session.GetStyles().ListTagsOfKinds(FILTER_KINDS[static_cast<size_t>(filter)].data(),
                                              CDocStyleTable::LIST_EDITOR, lines, &handles);
        const char* line = reinterpret_cast<const char*>(lines.GetData());
        // The names lie one after another in the buffer, each with its own zero byte, and the
        // count of handles tells when to stop.
        for (size_t i = 0; i < handles.size(); ++i, line += std::strlen(line) + 1)
            m_tags->addItem(FromAnsi(line));
    }
    m_tags->blockSignals(false);
}

void CTagPropertiesDlg::OnTagChanged() {
    const QListWidgetItem* item = m_tags->currentItem();
    // Cleared before the early return below, so that no groups of the previous tag remain when
    // nothing is selected.
    m_groups->clear();
    m_kindName->clear();
    // Without a current row the session is given an empty name, and a tag of 0 then means that
    // there is nothing to edit.
    m_session.SelectTag(item ? ToAnsi(item->text()) : CCharString());
    if (m_session.GetTag() == 0)
        return;
    const int kind = m_session.GetStyles().GetTagKind(m_session.GetTag());
    const QStringList kinds = Parts(STRING_TAG_KINDS);
    if (const int part = KindNamePart(kind); part > 0 && part < kinds.size())
        m_kindName->setText(kinds[part]);
    const QStringList groups = Parts(STRING_TAG_GROUPS);
    // The group numbers are positions in the group names; one beyond the end of that text is left
    // out.
    for (int group : GroupsOfKind(kind)) {
        if (group < groups.size())
            m_groups->addItem(groups[group]);
    }
    // Choosing a row at once lets the open button work without a click in the list first.
    if (m_groups->count() > 0)
        m_groups->setCurrentRow(0);
}

void CTagPropertiesDlg::ShowModified() {
    m_modified->clear();
    for (const CCharString& name : m_session.GetListed())
        m_modified->addItem(FromAnsi(name));
    // Save and Discard act on the listed tags, so they are off while there are none. Save as does
    // not depend on the list, as it can also make a plain copy of the style file.
    const bool any = m_modified->count() > 0;
    m_save->setEnabled(any);
    m_discard->setEnabled(any);
}

void CTagPropertiesDlg::OpenGroup() {
    const QListWidgetItem* item = m_groups->currentItem();
    if (item == nullptr || m_session.GetTag() == 0)
        return;
    // The row number cannot serve as the group, because kinds leave groups out: for kind 1 the
    // second row is GROUP_NEXT. The name is therefore looked up among all the group names. A name
    // that is not found gives -1 and ends in the default case.
    const int group = static_cast<int>(Parts(STRING_TAG_GROUPS).indexOf(item->text().section('.', 0, 0)));
    // A reference into the session, so an assignment to it changes the look being edited. The
    // dialogs fill a separate result, which leaves this look alone when the user cancels.
    TagLook& edit = m_session.GetEdit();
    const TagLook& defaults = m_session.GetAccess().GetDefaults();
    TagLook result;
    bool accepted = false;
    switch (group) {
    case GROUP_FONT:
        accepted = RunTagFontDialog(result, 1, defaults, edit, this);
        break;
    case GROUP_PARAGRAPH: {
        CTagParagraphDlg dialog(edit, this);
        accepted = RunModal(dialog) == QDialog::Accepted;
        if (accepted)
            result = dialog.GetResult();
        break;
    }
    case GROUP_LABEL:
        accepted = RunGroupDialog<CTagSecondFontDlg>(result, defaults, edit);
        break;
    case GROUP_MATH:
        accepted = RunGroupDialog<CTagMathDlg>(result, defaults, edit);
        break;
    case GROUP_FIELD:
        accepted = RunGroupDialog<CTagThirdFontDlg>(result, defaults, edit);
        break;
    case GROUP_NEXT: {
        CTagNextDlg dialog(m_session.GetStyles(), m_session.GetTag(), edit, this);
        accepted = RunModal(dialog) == QDialog::Accepted;
        if (accepted)
            result = dialog.GetResult();
        break;
    }
    default:
        return;
    }
    if (accepted)
        edit = result;
    // Also reached after a cancelled dialog, when the look is as it was before.
    m_session.NoteEdit();
    ShowModified();
}

bool CTagPropertiesDlg::Confirm(unsigned text) {
    // Any answer but OK counts as a refusal.
    return ShowMessageFor(this, MSG_OKCANCEL, MSG_TEXT, ToAnsi(ResText(text)).GetString()) == ANSWER_OK;
}

void CTagPropertiesDlg::accept() {
    // The session may ask for confirmation through the callback. When it returns false the dialog
    // stays open and the unit is not stored.
    if (!m_session.Ok([this] { return Confirm(STRING_TAG_CONFIRM_OK); }))
        return;
    // The unit is remembered on OK only. It is written at the user's level, while ReadEditorUnit()
    // reads with the level that covers user and machine.
    if (g_Settings)
        g_Settings->SetInt(SECTION_STYLES, KEY_STYLES_TAG_UNIT, m_session.GetAccess().GetUnit(), SETTINGS_LEVEL_USER);
    QDialog::accept();
}

void CTagPropertiesDlg::reject() {
    // Qt also sends Escape and the window's close button through reject(), so the session hears of
    // these too.
    m_session.Cancel();
    QDialog::reject();
}

bool CTagPropertiesDlg::SaveListed() {
    // The false result tells the callers to skip AfterSave(), so the dialog does not claim a save
    // that failed.
    if (m_session.SaveListedTags())
        return true;
    ShowMessageFor(this, MSG_WARNING, MSG_STYLE_FILE_NOT_WRITTEN,
                   m_session.GetStyles().GetStyleFile().GetOsText().GetString());
    return false;
}

void CTagPropertiesDlg::AfterSave() {
    // Tags already written are not taken back by leaving the dialog, so Cancel now reads Close.
    // The flag makes Open() report a change even if the user leaves that way.
    m_saved = true;
    ShowModified();
    if (m_cancel)
        m_cancel->setText(ResText(STRING_CLOSE));
}

void CTagPropertiesDlg::OnSave() {
    // An empty list is tested first, so the user is not asked to confirm a save of nothing.
    if (m_session.GetListed().empty() || !Confirm(STRING_TAG_CONFIRM_SAVE))
        return;
    const CPathName path = m_session.GetStyles().GetStyleFile();
    const StyleFileWrite write = PrepareStyleFileWrite(this, path, MSG_OKCANCEL);
    if (write == STYLE_WRITE_STOP)
        return;
    // The outcome is held in a variable because the read-only state must be restored after a
    // failed write too.
    const bool saved = SaveListed();
    if (write == STYLE_WRITE_GO_RESTORE)
        RestoreStyleFileReadOnly(path);
    if (saved)
        AfterSave();
}

void CTagPropertiesDlg::OnSaveAs() {
    CDocStyleTable& styles = m_session.GetStyles();
    const CPathName current = styles.GetStyleFile();
    CAppFileDlg dialog(false, "cst", current.GetFolder().GetOsText(), ToAnsi(ResText(STRING_STYLE_FILE_FILTER)) + "|",
                       g_MessageService.get(), this);
    dialog.selectFile(FromAnsi(current.GetOsText()));
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const CPathName chosen = CPathName::FromNative(dialog.GetPathName().GetString());
    // The copy stays in the style file's folder, where the style chooser looks for the class's styles.
    const CCharString name = chosen.GetFileName(false).GetOsText();
    // Of the user's choice only the file name is used: picking "new.cst" in another folder still
    // gives "new.cst" beside the current style file.
    const CPathName target = CPathName::FromNative(JoinPath(current.GetFolder().GetOsText(), name).GetString());
    bool restore = false;
    // A file that already exists is not replaced by a copy; the listed tags are saved into it as
    // it stands. If it does not exist, the current style file is copied and the copy made
    // writable.
    if (PathExists(target)) {
        if (!GetFileAttrFlag(target, 0)) {
            const StyleFileWrite write = PrepareStyleFileWrite(this, target, MSG_OKCANCEL);
            if (write == STYLE_WRITE_STOP)
                return;
            restore = write == STYLE_WRITE_GO_RESTORE;
        }
    } else if (!CopyPathItem(current, target) || !SetFileAttrs(target, FILE_ATTR_WRITABLE)) {
        // Returning here leaves the style table and the document with the old file.
        ShowMessageFor(this, MSG_WARNING, MSG_STYLE_FILE_NOT_WRITTEN, target.GetOsText().GetString());
        return;
    }
    // Must come before SaveListed(), which writes to the style table's current file and names that
    // file in its message.
    styles.SetStyleFile(target);
    const bool listed = !m_session.GetListed().empty();
    // With no tags listed there is nothing to write, which counts as success. For that reason
    // AfterSave() below asks for both listed and saved.
    const bool saved = !listed || SaveListed();
    if (restore)
        RestoreStyleFileReadOnly(target);
    if (m_preamble) {
        // The document stores the bare name without a folder. It is then marked as modified so
        // that the new name is not lost when the document is closed.
        m_preamble->SetSlotRaw(CPreamble::SLOT_STYLE_FILE_NAME, name.GetString(), name.GetLength());
        if (m_document)
            m_document->MarkContentModified();
    }
    m_path->setText(FromAnsi(target.GetOsText()));
    if (listed && saved)
        AfterSave();
}

void CTagPropertiesDlg::OnDiscard() {
    if (!Confirm(STRING_TAG_CONFIRM_DISCARD))
        return;
    m_session.Discard();
    ShowModified();
}

bool CTagPropertiesDlg::Open(TagAppearanceInput& input) {
    // The input holds a more general type; when it is not a CDocStyleTable, nothing is opened and
    // the answer is false.
    auto* styles = dynamic_cast<CDocStyleTable*>(input.styles);
    if (styles == nullptr)
        return false;
    // The caret's tag: the paragraph's, else the environment's, else the item's.
    CCharString current;
    if (const CInputState* state = g_App ? g_App->GetCurrentInputState() : nullptr) {
        for (int entry : {0, 2, 1}) {
            const int32_t tag = state->GetAltValue(entry);
            // GetTagName() takes 16 bits, so the range is tested before the cast: 65537 would
            // otherwise pass as tag 1. The first entry that yields a name ends the search.
            if (tag > 0 && tag <= 0xFFFF && styles->GetTagName(static_cast<uint16_t>(tag), current, true))
                break;
        }
    }
    // Taken before the dialog opens, since the dialog itself would be the active window
    // afterwards. It is null when no window of the program is active.
    QWidget* owner = QApplication::activeWindow();
    CTagPropertiesDlg dialog(*styles, input.state, input.text, input.option, current, input.document, owner);
    const bool accepted = RunModal(dialog) == QDialog::Accepted;
    if (owner)
        owner->activateWindow();
    // A save made inside the dialog has already changed the style file, so the caller is told true
    // even when the dialog was then closed without OK.
    return accepted || dialog.WasSaved();
}
