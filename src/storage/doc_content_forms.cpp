/*
 * Keeps the form field table in step with the paragraphs and sends the form's values off.
 * Paragraph notices enter through FormFieldEvent, which turns the field's attributes into a
 * CFormFieldData and hands it to the register, update, replace, remove or click method; these find
 * the paragraph's record through m_cache and then work on m_forms. m_currentOperation tells a real
 * edit from a paragraph being loaded or moved into an undo step. The same table is written to and
 * read from the store in chunks, handed to undo steps record by record, and read by SubmitForm
 * once the loaded paragraphs have refreshed it.
 */
#include "document/objects/attribute_list.h"
#include "document/objects/input_field.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/message_service.h"
#include "foundation/number_format.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/text_utilities.h"
#include "foundation/wait_cursor.h"
#include "storage/doc_content.h"
#include "storage/form_library.h"
#include "storage/style_folder.h"
#include "storage/typed_record_stream.h"

#include <string>
#include <vector>

// The document's form: the input fields its paragraphs report, kept in the form field table, their clicks, and the
// submission of their values.

namespace {

// A setting of the form section; the schema's default (a string resource) when there are no settings.
CCharString FormSetting(CSettingsStore* settings, const CResourceModule* resources, int key, unsigned fallback) {
    CCharString text;
    // A GetString that fails leads to the fallback as well, so a caller cannot tell a failed
    // lookup from absent settings.
    if (!settings || !settings->GetString(SECTION_FORMS, key, text, SETTINGS_LEVEL_USER_MACHINE))
        LoadResString(resources, text, fallback);
    return text;
}

} // namespace

// The gate to the form: fields of a print copy, of an invalid reference or of a scratch record are
// neither registered, reattached nor clicked.
bool CDocContent::HoldsForms(const CRecordRef& reference) const {
    return !m_printCopy && reference.IsValid() && !IsScratchRecord(reference);
}

// Returns FORM_REGISTER_FAILED when an added field could not be entered, the click's result for a
// click, and 0 otherwise, also when the notice carries no field.
int CDocContent::FormFieldEvent(int what, const COwnerNotice& notice, CParagraph& paragraph) {
    if (!notice.field)
        return 0;
    CFormFieldData data = CFormFieldData::FromAttributes(*notice.field);
    switch (what) {
    case NOTICE_ADDED:
        if (m_currentOperation == OP_LOAD_PARAGRAPH)
            return RegisterLoadedField(data, &paragraph) ? 0 : FORM_REGISTER_FAILED;
        if (!RegisterFormField(data, &paragraph))
            return FORM_REGISTER_FAILED;
        // RegisterFormField takes data by reference, so what the insertion changed in it is
        // carried back to the paragraph's own field here.
        data.ApplyTo(*notice.field);
        return 0;
    case NOTICE_CHANGED: {
        const CFormFieldData old = notice.oldField ? CFormFieldData::FromAttributes(*notice.oldField) : data;
        if (UpdateFormField(data, notice.oldField ? &old : nullptr, &paragraph))
            data.ApplyTo(*notice.field);
        return 0;
    }
    case NOTICE_REATTACHED:
        ReplaceFormField(data, &paragraph);
        return 0;
    case NOTICE_REMOVED:
        // The fields of records going into an undo step are the step's.
        if (m_currentOperation != OP_UNDO_STEP)
            UnregisterFormField(data, &paragraph);
        return 0;
    case NOTICE_CLICKED:
        return ClickFormField(*notice.field, notice.point, paragraph);
    default:
        return 0;
    }
}

// The paragraph must be in the cache, as its record is found only there. The final true sets this
// insertion apart from those for loading, reading and undo, which pass false and do not copy data
// back to a field.
bool CDocContent::RegisterFormField(CFormFieldData& data, CParagraph* paragraph) {
    CRecordRef reference;
    if (!paragraph || !m_cache.FindReference(paragraph, reference) || !HoldsForms(reference))
        return false;
    return m_forms.Insert(ResourcesOf(GetAppServices()), reference, data, true);
}

bool CDocContent::RegisterLoadedField(CFormFieldData& data, CParagraph* paragraph) {
    // A loaded record's fields were registered when the document was read; one the reading did not report comes in
    // as it stands, so that every field shown takes part in the form.
    CRecordRef reference;
    if (!paragraph || !m_cache.FindReference(paragraph, reference) || !HoldsForms(reference))
        return false;
    return m_forms.Find(data, &reference, true) ||
           m_forms.Insert(ResourcesOf(GetAppServices()), reference, data, false);
}

bool CDocContent::UnregisterFormField(const CFormFieldData& data, CParagraph* paragraph) {
    CRecordRef reference;
    // A paragraph the cache does not know gives no record to name, so the removal goes by the
    // field's data alone.
    const bool loaded = paragraph && m_cache.FindReference(paragraph, reference);
    return m_forms.Remove(data, loaded ? &reference : nullptr);
}

// True comes only from registering the field anew and makes FormFieldEvent copy data back to the
// field. After an update in place the result is false, as the field already holds the values just
// stored.
bool CDocContent::UpdateFormField(CFormFieldData& data, const CFormFieldData* old, CParagraph* paragraph) {
    // Chains are looked up by name and kind, so a field whose kind changed cannot stay in its
    // node: a checkbox turned into a radio button leaves the checkbox chain and is inserted among
    // the radio buttons.
    if (old && old->kind != data.kind) {
        UnregisterFormField(*old, paragraph);
        return RegisterFormField(data, paragraph);
    }
    CRecordRef reference;
    const bool loaded = paragraph && m_cache.FindReference(paragraph, reference);
    CFormFieldNode* node = nullptr;
    if (old) {
        node = m_forms.Find(*old, loaded ? &reference : nullptr, false);
    } else if (CFormFieldTable::Chain* chain = m_forms.GetChain(data.name, data.kind)) {
        // Without the old values the field cannot be told from others of its name and kind, so the
        // first of the chain is taken. front() is called unchecked and needs a chain with at least
        // one node.
        node = &chain->front();
    }
    if (!node)
        return false;
    node->data = data;
    m_forms.SetModified();
    return false;
}

bool CDocContent::ReplaceFormField(const CFormFieldData& data, CParagraph* paragraph) {
    CRecordRef reference;
    if (!paragraph || !m_cache.FindReference(paragraph, reference) || !HoldsForms(reference))
        return false;
    // Searched without a record, because the reference the node holds is the one about to be
    // replaced.
    CFormFieldNode* node = m_forms.Find(data, nullptr, false);
    if (!node)
        return false;
    node->reference = reference;
    m_forms.SetModified();
    return true;
}

// FORM_FIELD_CHANGED tells the caller that the field's state changed. Submit and image fields
// return 0 whether or not the submission succeeded.
int CDocContent::ClickFormField(CFieldAttributes& field, const DevicePoint& point, CParagraph& paragraph) {
    CRecordRef reference;
    if (!m_cache.FindReference(&paragraph, reference) || !HoldsForms(reference))
        return 0;
    const CFormFieldData clicked = CFormFieldData::FromAttributes(field);
    switch (clicked.kind) {
    case CInputField::TYPE_RADIO: {
        if (clicked.checked)
            return 0;
        // Radio buttons sharing a name form one group. With three of them and the second checked,
        // a click on the third sets the third node to 1, sets the second to 0 and has its
        // paragraph cleared, and leaves the first alone.
        if (CFormFieldTable::Chain* chain = m_forms.GetChain(clicked.name, clicked.kind)) {
            for (CFormFieldNode& node : *chain) {
                if (node.data.IsSameField(clicked)) {
                    node.data.checked = 1;
                } else if (node.data.checked) {
                    node.data.checked = 0;
                    ClearRadioButtons(node.reference);
                }
            }
        }
        // Set after the loop, so that a clear notice sent to this same paragraph for another
        // button of the group cannot undo it.
        field.checked = 1;
        m_forms.SetModified();
        return FORM_FIELD_CHANGED;
    }
    case CInputField::TYPE_CHECKBOX:
        field.checked = field.checked ? 0 : 1;
        // The data in clicked was taken before the toggle, so the node is looked up by the state
        // the field had until now and then given the new one.
        if (CFormFieldNode* node = m_forms.Find(clicked, &reference, false))
            node->data.checked = field.checked;
        m_forms.SetModified();
        return FORM_FIELD_CHANGED;
    case CInputField::TYPE_SUBMIT:
        SubmitForm(&paragraph, nullptr, nullptr);
        return 0;
    case CInputField::TYPE_IMAGE:
        // The click point goes along, since the submission reports where in the image the click
        // fell.
        SubmitForm(&paragraph, &point, &clicked);
        return 0;
    default:
        return 0;
    }
}

void CDocContent::ClearRadioButtons(const CRecordRef& reference) {
    // A record that is not loaded shows its buttons as the table has them when it is loaded next.
    CRecordRef at = reference;
    // The paragraph got here is given back by the Unpin at the end; any new return in between must
    // unpin it too.
    CParagraph* paragraph = m_cache.GetParagraph(at);
    if (!paragraph)
        return;
    int changed = 0;
    paragraph->NotifyContent(GetDocumentHost(), PARAGRAPH_CLEAR_RADIO_BUTTONS, changed, nullptr);
    // The paragraph reports through changed whether it altered anything; otherwise its record is
    // not marked and need not be written back.
    if (changed)
        m_cache.MarkModified(at);
    m_cache.Unpin(at);
}

// A kind of 0 lists every kind. Names are added to what out already holds, and a name used by
// several fields appears, and is counted, once for each.
int CDocContent::ListFormFieldNames(CByteBuffer& out, int kind, CEditController* editor) const {
    const CRecordTable* table = GetEditorTable(editor);
    if (!table)
        return 0;
    int count = 0;
    m_forms.ForEach([&](const CFormFieldNode& node) {
        if ((kind != 0 && node.data.kind != kind) || node.reference.GetTable() != table)
            return;
        out.AppendSz(node.data.name.GetString());
        ++count;
    });
    return count;
}

// Fills one chunk from node number next on, and leaves next at the first node not written. The
// caller keeps next between calls, and the node list is rebuilt each time, so the table must not
// change until the last chunk is out; an empty chunk returns false.
bool CDocContent::WriteFormFields(CByteBuffer& buffer, size_t& next) const {
    buffer.SetLength(0);
    std::vector<const CFormFieldNode*> nodes;
    m_forms.ForEach([&nodes](const CFormFieldNode& node) { nodes.push_back(&node); });
    CByteBuffer item;
    // Nodes are registered one by one, so a chunk may end anywhere; the node that does not fit opens the next.
    for (; next < nodes.size(); ++next) {
        item.SetLength(0);
        nodes[next]->data.Write(item);
        AppendRefText(nodes[next]->reference, item);
        // The first item goes in whatever its size, so each chunk makes progress. Reaching the
        // limit counts as not fitting: were it 100, 60 bytes held and an item of 40 would end the
        // chunk.
        if (buffer.GetLength() > 0 && buffer.GetLength() + item.GetLength() >= CHUNK_LIMIT)
            break;
        buffer.Append(item.GetData(), static_cast<int>(item.GetLength()));
    }
    return buffer.GetLength() > 0;
}

// Expects what WriteFormFields lays down, the field's data followed by its reference text. A print
// copy reports success without registering anything.
bool CDocContent::ReadFormFields(const CByteBuffer& buffer, uint32_t position) {
    if (m_printCopy)
        return true;
    CFormFieldData data;
    CCharString referenceText;
    while (data.Read(buffer, position) && BufferNextString(buffer, position, referenceText)) {
        const char* text = referenceText.GetString();
        uint32_t remaining = static_cast<uint32_t>(referenceText.GetLength());
        CRecordRef reference;
        // A field of a table that is no longer there is dropped.
        if (ParseRefText(text, remaining, reference) && HoldsForms(reference))
            m_forms.Insert(ResourcesOf(GetAppServices()), reference, data, false);
    }
    return true;
}

bool CDocContent::WriteFormFieldRecords() {
    if (!m_store)
        return false;
    // Declared outside the lambda so that each chunk goes on where the one before stopped.
    size_t next = 0;
    return WriteTypedStream(*m_store, CRecordStore::TYPED_FORM_FIELDS,
                            [&](CByteBuffer& chunk, int) { return WriteFormFields(chunk, next); });
}

bool CDocContent::ReadFormFieldRecords() {
    return m_store && ReadTypedStream(*m_store, CRecordStore::TYPED_FORM_FIELDS,
                                      [this](const CByteBuffer& chunk, int) { return ReadFormFields(chunk, 0); }) > 0;
}

// Registers a field from its attribute text, without a paragraph. A text without TYPE, a type
// matching no known kind (0) or a field without a name is passed over.
void CDocContent::RegisterInputFieldText(const CCharString& text, const CRecordRef& reference) {
    CAttributeList attributes;
    attributes.Parse(text);
    if (!attributes.Has("TYPE"))
        return;
    const int32_t kind =
        static_cast<int32_t>(MatchNamedKind(ResourcesOf(GetAppServices()), attributes.Get("TYPE").GetString()));
    CFormFieldData data(kind, attributes.Get("NAME"), CCharString());
    // An image field has its source as its value. CHECKED counts by being present, whatever is
    // assigned to it.
    data.value = attributes.Get(kind == CInputField::TYPE_IMAGE ? "SRC" : "VALUE");
    data.checked = attributes.Has("CHECKED") ? 1 : 0;
    if (data.kind != 0 && !data.name.IsEmpty())
        m_forms.Insert(ResourcesOf(GetAppServices()), reference, data, false);
}

// Each field is followed by the reference text of the record's undo copy, which lets one step hold
// the fields of several records and RestoreFieldsOfRecord pick out its own.
void CDocContent::CollectFieldsOfRecord(const CRecordRef& record, const std::string& undoCopy, CUndoStep& step) {
    for (const CFormFieldNode& node : m_forms.TakeNodesOf(record)) {
        node.data.Write(step.fields);
        step.fields.AppendSz(undoCopy.c_str());
    }
}

void CDocContent::RestoreFieldsOfRecord(const std::string& undoCopy, const CRecordRef& record, const CUndoStep& step) {
    uint32_t position = 0;
    CFormFieldData data;
    CCharString savedAt;
    while (data.Read(step.fields, position) && BufferNextString(step.fields, position, savedAt)) {
        // Fields saved for other records are read all the same, since only reading them moves the
        // position to the next.
        if (undoCopy == savedAt.GetString())
            m_forms.Insert(ResourcesOf(GetAppServices()), record, data, false);
    }
}

// The checks run from the library to the form's slot in the preamble to its METHOD and ACTION, and
// nothing is opened until all are passed. Returns whether an answer came.
bool CDocContent::SubmitForm(CParagraph* paragraph, const DevicePoint* point, const CFormFieldData* field) {
    CFormLibrary library(GetMessageService());
    CAppServices* app = GetAppServices();
    const CCharString extra = FormSetting(m_settings, ResourcesOf(app), KEY_FORMS_FORM_OPTIONS, 0);
    if (!library.Load(JoinPath(AppFolder(app, CAppServices::FOLDER_PROGRAM_TOO),
                               FormSetting(m_settings, ResourcesOf(app), KEY_FORMS_FORM_LIBRARY, STRING_FORM_LIBRARY))))
        return false;
    const CWaitCursor wait(AppServicesOf(m_host));
    CCharString attributesText;
    if (!m_preamble.GetSlotRawText(CPreamble::SLOT_FORM, attributesText)) {
        ShowMessage(GetMessageService(), MSG_INFO, MSG_NOT_A_FORM);
        return false;
    }
    CAttributeList attributes;
    attributes.Parse(attributesText);
    const CCharString method = attributes.Get("METHOD");
    const CCharString action = attributes.Get("ACTION");
    if (method.IsEmpty() || action.IsEmpty()) {
        ShowMessage(GetMessageService(), MSG_INFO, MSG_FORM_INCOMPLETE, attributesText.GetString());
        return false;
    }
    // The loaded paragraphs bring their fields' values up to date.
    CRecordRef walker;
    // Must come before the fields are sent, as those are taken from the table and not from the
    // paragraphs. Without a cached paragraph the table's values go out as they stand.
    if (paragraph && m_cache.FindReference(paragraph, walker)) {
        int counter = 0;
        while (CParagraph* loaded = m_cache.NextOfTable(counter, walker)) {
            int changed = 0;
            loaded->NotifyContent(GetDocumentHost(), PARAGRAPH_UPDATE_FIELDS, changed, nullptr);
        }
    }
    const intptr_t handle = library.Open(method, action, extra);
    if (!handle) {
        // The library is closed after a failed Open too, with 0 in place of the handle.
        library.Close(0);
        return false;
    }
    // A click at 12, 30 on an image field named "map" is sent as map.x = 12 and map.y = 30.
    if (point && field && !field->name.IsEmpty()) {
        library.AddField(handle, field->name + ".x", IntToString(point->x));
        library.AddField(handle, field->name + ".y", IntToString(point->y));
    }
    m_forms.ForEach([&](const CFormFieldNode& node) {
        const CFormFieldData& data = node.data;
        const bool checkable = data.kind == CInputField::TYPE_CHECKBOX || data.kind == CInputField::TYPE_RADIO;
        // Unchecked boxes and radio buttons send nothing, and an image field contributes only the
        // coordinates added above. Nodes are not filtered by table, so the fields of the whole
        // document take part.
        if ((checkable && !data.checked) || data.kind == CInputField::TYPE_IMAGE)
            return;
        if (!data.name.IsEmpty() && !data.value.IsEmpty())
            library.AddField(handle, data.name, data.value);
        if (data.math) {
            library.AddField(handle, data.name, data.secondValue);
            library.AddField(handle, data.name + "TEX", data.value);
        }
    });
    CCharString answer;
    const bool answered = library.GetAnswer(handle, answer);
    library.Close(handle);
    if (answered && app)
        app->DocumentPathOp(answer, CAppServices::DOCUMENT_OP_OPEN_TEXT);
    return answered;
}
