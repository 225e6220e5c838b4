/*
 * Holds a form control in the text as two things that must agree: a settings record, which the
 * form handling is given, and, for text boxes, a content list that can be edited. Settings arrive
 * as markup through ReadLatex or as a message through ApplyMessage. Both store the record before
 * they build a content, because the record's math flag picks the content's style. Edits run the
 * other way: HandleCommand and ReplaceInRange pass them to the content, and KeepValueInStep then
 * writes the content back into the record's value. WriteLatex saves a text box from its content
 * and other fields from the record.
 */
#include "document/objects/input_field.h"

#include "document/objects/attribute_list.h"
#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/paste_record.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "document/objects/style_table.h"
#include "document/objects/word.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/format_string.h"
#include "foundation/hex_bytes.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/number_format.h"
#include "foundation/resource_strings.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "foundation/text_utilities.h"
#include "foundation/value_pair.h"

#include <algorithm>

namespace {

CCharString MessageText(const CCommandMessage& message, int n) {
    CCharString text;
    message.GetString(n, text);
    return text;
}

CCharString BytesOf(const CByteBuffer& buffer) {
    // The length is passed along, so the buffer needs no terminating zero.
    return CCharString(reinterpret_cast<const char*>(buffer.GetData()), static_cast<int>(buffer.GetLength()));
}

// A hex-coded value: these short values were never encoded and stay as they are.
bool IsUnencodedValue(const CCharString& value) {
    return value.IsEmpty() || value == " " || value == "  ";
}

} // namespace

CInputField::CInputField(uint16_t mode) : CDocObject(VMR_INPUT, mode) {}

CInputField::CInputField(CTexParagraph* paragraph, uint16_t mode, const CCommandMessage& message)
    : CDocObject(VMR_INPUT, mode) {
    // There is no record yet at this point, so ApplyMessage announces the field as added, not as
    // changed.
    ApplyMessage(message, paragraph);
}

// The record and the content are copied deeply, so a change to the copy leaves the source alone;
// the resource library is shared by pointer.
CInputField::CInputField(const CInputField& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_picture(source.m_picture), m_resources(source.m_resources) {
    if (source.m_attributes)
        m_attributes = std::make_unique<CFieldAttributes>(*source.m_attributes);
    if (source.m_content)
        m_content = std::make_unique<CObjectList>(*source.m_content, paragraph);
    // Announced last, when the copy has its content. A source that never got its settings has
    // nothing to announce.
    if (m_attributes)
        Announce(paragraph, NOTICE_ADDED);
}

// Defined here because the header only forward-declares CObjectList, and the unique_ptr needs the
// complete type to delete it.
CInputField::~CInputField() = default;

std::unique_ptr<CDocObject> CInputField::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CInputField>(*this, paragraph);
}

CObjectList* CInputField::GetBodyList() {
    return m_content.get();
}

CDocObject* CInputField::GetChildAt(int index) {
    // The content is child 1, not 0. ReplaceInRange and FindNextField rely on the same index in
    // their position paths.
    return index == 1 ? m_content.get() : nullptr;
}

bool CInputField::IsEmpty() {
    return m_picture.GetPicture() != nullptr || !m_content || m_content->GetChildCount() == 0;
}

uint16_t CInputField::GetChildStyle(uint16_t style) {
    // Only a math field asked in text mode changes the style: the low byte becomes the math mode
    // and 768 adds 3 to the high byte, so a high byte of 1 becomes 4. A style that is not text
    // mode passes through unchanged.
    if (m_attributes && m_attributes->math && (style & 0xFF) == MODE_TEXT)
        return static_cast<uint16_t>(((style & 0xFF00) | MODE_MATH) + 768);
    return style;
}

bool CInputField::ContainsKind(int32_t kind, const CPositionPath* start, const CPositionPath* end, bool deep) {
    if (CDocObject::ContainsKind(kind, start, end, deep))
        return true;
    // The content is asked only for a deep search over the whole field; with either end of a range
    // given, the base class answer stands.
    return !start && !end && deep && m_content && m_content->ContainsKind(kind, nullptr, nullptr, deep);
}

// A true answer also guarantees that the record exists, which KeepValueInStep and WriteLatex count
// on when they use it without a further check.
bool CInputField::IsTextBox() const {
    return m_attributes && (m_attributes->type == TYPE_TEXT || m_attributes->type == TYPE_PASSWORD);
}

void CInputField::Announce(CParagraph* paragraph, int kind, const CFieldAttributes* before) const {
    // The notice carries plain pointers to the current record and to the earlier one, so both must
    // stay alive until this call returns.
    InvokeOptional(paragraph, NOTICE_CHANNEL_FORMS, kind, COwnerNotice(m_attributes.get(), before));
}

void CInputField::ReadContent(const CCharString& text, CTextScanner* outer, CAppServices* app) {
    // GetChildStyle looks at the math flag of the record, so the record must be in place before
    // this runs. An old content is replaced even when the new text is empty.
    m_content = std::make_unique<CObjectList>(TEXT_INPUT_LIST, GetChildStyle(GetMode()));
    int start = 0;
    int length = text.GetLength();
    // Math content is written between dollar signs; the content list is math itself.
    if ((m_content->GetMode() & MODE_MATH) && length >= 2 && text[0] == '$' && text[length - 1] == '$') {
        start = 1;
        length -= 2;
    }
    // The list stays, just without children. This covers an empty value and also "$$" in a math
    // field, where length 2 shrinks to 0; "$x$" goes on with start 1 and length 1.
    if (length <= 0)
        return;
    const char* data = text.GetString() + start;
    CTextScanner scanner =
        outer ? CTextScanner(data, static_cast<uint32_t>(length), *outer)
              : CTextScanner(data, static_cast<uint32_t>(length), nullptr, KeywordCatalogOf(app), PictureMakerOf(app));
    m_content->ReadLatex(nullptr, m_content->GetMode(), scanner);
}

CCharString CInputField::ContentText(const CResourceCatalog* keywords) const {
    // An empty math content gives an empty string, not a bare "$$".
    if (!m_content || m_content->GetChildCount() == 0)
        return CCharString();
    CByteBuffer buffer;
    buffer.Reserve(1024);
    const bool math = (m_content->GetMode() & MODE_MATH) != 0;
    if (math)
        buffer.AppendByte('$');
    // The content is written with a state of its own, so writing it does not disturb the state of
    // a writer that is in the middle of the surrounding text.
    CTexWriterState state(keywords);
    m_content->WriteLatex(buffer, state, nullptr, nullptr);
    if (math)
        buffer.AppendByte('$');
    return BytesOf(buffer);
}

void CInputField::ApplyMessage(const CCommandMessage& message, CParagraph* paragraph) {
    unsigned type = 0;
    message.GetUnsigned(1, type);
    // The type is written with its name in the library of the paragraph's document, where there is one.
    if (const CResourceModule* resources = ResourcesOf(AppServicesOf(paragraph)))
        m_resources = resources;
    CFieldAttributes record;
    record.name = MessageText(message, 2);
    record.type = static_cast<int32_t>(type);
    switch (record.type) {
    case TYPE_IMAGE:
        // A picture field takes only its path; its value stays empty.
        record.source = MessageText(message, 4);
        break;
    case TYPE_PASSWORD:
    case TYPE_TEXT: {
        record.value = MessageText(message, 3);
        unsigned size = 0;
        // Without slot 5 the size stays 0, which stands for the default width.
        if (message.GetUnsigned(5, size))
            record.size = static_cast<int32_t>(size);
        break;
    }
    default:
        record.value = MessageText(message, 3);
        // A radio button set from a message starts out checked; a check box or a button does not.
        record.checked = record.type == TYPE_RADIO;
        break;
    }
    // Decided before the old record is moved out below, since m_attributes is null after that and
    // every field would look new.
    const int kind = m_attributes ? NOTICE_CHANGED : NOTICE_ADDED;
    // The picture follows the new type and source when the field is next laid out.
    m_picture.Clear();
    // Keeps the old settings alive until the end of the method, because the notice points to them.
    std::unique_ptr<CFieldAttributes> before = std::move(m_attributes);
    m_attributes = std::make_unique<CFieldAttributes>(record);
    if (IsTextBox())
        ReadContent(record.value, nullptr, AppServicesOf(paragraph));
    else
        m_content.reset();
    Announce(paragraph, kind, before.get());
}

int CInputField::CollectDependents(int mode, CParagraph* paragraph) {
    int flags = 0;
    // The content goes first and its result bits are kept for the answer, whatever the field
    // itself does afterwards. Any bit set means the content's layout may no longer fit, so the
    // field's layout is dropped too.
    if (m_content && (flags = m_content->CollectDependents(mode, paragraph)) != 0)
        InvalidateLayout(nullptr, 0, false);
    if (!m_attributes)
        return flags;
    switch (mode) {
    case 1:
        Announce(paragraph, NOTICE_REMOVED);
        return flags;
    case 2:
        Announce(paragraph, NOTICE_ADDED);
        return flags;
    case 3:
    case 4:
        Announce(paragraph, NOTICE_REATTACHED);
        return flags;
    case 5:
        // Only a radio button that is checked is cleared and reported; an unchecked one, or a
        // check box, returns just the content's bits.
        if (m_attributes->type != TYPE_RADIO || !m_attributes->checked)
            return flags;
        m_attributes->checked = 0;
        InvalidateLayout(0, 0, false);
        return flags | 0x100;
    case 10:
        // Grading comes before the notice so that the receiver finds the new answer text in the
        // record.
        Grade(paragraph);
        Announce(paragraph, NOTICE_CHANGED);
        return flags;
    default:
        return flags;
    }
}

// Needs a record, which CollectDependents has checked. The value is read into a temporary list, so
// the field's own content is not touched, and the engine's text for that list goes into
// answerText. Only submit buttons and plain text boxes with the grade flag take part.
void CInputField::Grade(CParagraph* paragraph) {
    const int32_t type = m_attributes->type;
    if (!m_attributes->grade || (type != TYPE_SUBMIT && type != TYPE_TEXT))
        return;
    CObjectList value(LIST, MODE_TEXT);
    const CCharString& text = m_attributes->value;
    CAppServices* app = AppServicesOf(paragraph);
    CTextScanner scanner(text.GetString(), static_cast<uint32_t>(text.GetLength()), nullptr, KeywordCatalogOf(app),
                         PictureMakerOf(app));
    // The value is read in text mode with its dollar signs still on, unlike ReadContent, which
    // strips them because its list is already math.
    value.ReadLatex(paragraph, MODE_TEXT, scanner);
    CCasSession* session = paragraph ? paragraph->GetCasSession() : nullptr;
    if (type == TYPE_SUBMIT)
        ObjectToOperationText(session, m_attributes->answerText, value, paragraph, OPERATION_GRADE);
    else
        ObjectToEngineText(session, m_attributes->answerText, value, paragraph);
}

bool CInputField::KeepValueInStep(CParagraph* paragraph) {
    if (!IsTextBox())
        return false;
    // The comparison is made on markup: the content is written out just as it would be saved,
    // dollar signs included, before any hex coding or escaping.
    const CCharString text = ContentText(KeywordCatalogOf(AppServicesOf(paragraph)));
    if (text == m_attributes->value && text.GetLength() == m_attributes->value.GetLength())
        return false;
    m_attributes->value = text;
    // The answer was computed from the old value, so it must not outlive it; the next grading pass
    // fills it again.
    m_attributes->answerText.Empty();
    Announce(paragraph, NOTICE_CHANGED);
    return true;
}

bool CInputField::ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste,
                                 CTexParagraph* paragraph) {
    // Both ends must lie in the content. A range that has one end on the field itself is left to
    // the base class.
    const bool inContent = start && end && start->GetIndex() == 1 && end->GetIndex() == 1 && m_content;
    if (!inContent)
        return CDocObject::ReplaceInRange(start, end, paste, paragraph);
    if (!m_content->ReplaceInRange(start->GetDeeper(), end->GetDeeper(), paste, paragraph))
        return false;
    // The content worked with paths one level down, so the paste record is given this field and
    // child 1, the step that GetDeeper took off above.
    paste.WrapAt(this, 1);
    InvalidateLayout(nullptr, 0, false);
    KeepValueInStep(paragraph);
    return true;
}

int CInputField::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                               CEditContext& context) {
    int answer = 0;
    // The content gets the command first when the path leads into it. If it answers 0, the command
    // falls through to the field's own handling below.
    if (mode == 3 && path && path->GetDeeper() && m_content) {
        answer = m_content->HandleCommand(message, mode, path->GetDeeper(), GetChildStyle(style), context);
        if (answer && context.changed) {
            InvalidateLayout(0, 0, false);
            KeepValueInStep(context.paragraph);
        }
        if (answer)
            return answer;
    }
    switch (message.GetCode()) {
    case CMD_ACTIVATE_AT_POINT: {
        // A text box does not react as a button does, so the command is answered as not handled.
        if (!m_attributes || IsTextBox())
            return 0;
        DevicePoint point;
        const bool hasPoint = message.GetInt(0, point.x) && message.GetInt(1, point.y);
        CFormatState* state = context.pending;
        // A click with a point off the field's laid-out box does nothing.
        if (hasPoint && state && !ContainsPoint(point, *state, path))
            return 1;
        COwnerNotice notice(m_attributes.get());
        notice.point = point;
        // With an output device the notice carries the point in device coordinates; without one it
        // keeps the point as the message gave it, or the default point if there was none.
        if (COutputDevice* device = state ? state->GetOutputDevice() : nullptr) {
            state->SelectTagFont();
            notice.point = device->LogicalToDevice(state->GetView(), point);
        }
        const int reply = InvokeOptional(context.paragraph, NOTICE_CHANNEL_FORMS, NOTICE_CLICKED, notice);
        // A reply of 4 is passed on as 256, the same bit CollectDependents returns for a cleared
        // radio button; any other reply counts as an ordinary change.
        context.changed = reply == 4 ? 256 : 1;
        InvalidateLayout(0, 0, false);
        return 1;
    }
    case CMD_PROPERTIES: {
        std::unique_ptr<CCommandMessage> properties = BuildPropertiesMessage(nullptr, nullptr);
        if (!properties)
            return 0;
        DispatchEditMessage(AppServicesOf(context.paragraph), *properties, false);
        return 1;
    }
    case CMD_DECORATE: {
        CValuePair selector;
        // Slot 0 must hold the pair (22, 1). Other decorate commands are refused before
        // ApplyMessage can overwrite the settings.
        if (!message.GetPair(0, selector) || selector.m_first != SELECTOR || selector.m_second != 1)
            return 0;
        ApplyMessage(message, context.paragraph);
        InvalidateLayout(0, 0, false);
        context.changed = 1;
        return 1;
    }
    case CMD_DELETE_LEFT:
    case CMD_DELETE_RIGHT:
        // A delete at the field's edge leaves the field alone.
        return mode == 3 ? 1 : 0;
    default:
        return 0;
    }
}

std::unique_ptr<CCommandMessage> CInputField::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    if (!m_attributes)
        return nullptr;
    auto message = std::make_unique<CCommandMessage>(CMD_INPUT_FIELD_PROPERTIES, nullptr);
    // The message borrows the record, which the field still owns. The pointer goes stale once
    // ApplyMessage or ReadLatex puts a new record in place.
    message->SetPointer(0, m_attributes.get());
    return message;
}

int CInputField::FindNextField(CCommandMessage& message, std::unique_ptr<CPositionPath>& start,
                               std::unique_ptr<CPositionPath>& end) {
    unsigned state = 0;
    message.GetUnsigned(3, state);
    unsigned mask = 0;
    message.GetUnsigned(1, mask);
    int reached = 0;
    // A range already set, or the 0x8000 bit in slot 3, makes the field clear the state and answer
    // 0, so it does not stop the search here.
    if (start || end || (state & 0x8000)) {
        state = 0;
    } else if (mask & FIELD_MASK) {
        state |= FIELD_MASK;
        reached = 1;
        // The selection runs from child 0 to the child count, so a content of three children is
        // selected from 0 to 3. A field without content is still reached, but with both paths
        // null.
        if (m_content) {
            start = std::make_unique<CPositionPath>(this, 1);
            start->SetDeeper(std::make_unique<CPositionPath>(m_content.get(), 0));
            end = std::make_unique<CPositionPath>(this, 1);
            end->SetDeeper(std::make_unique<CPositionPath>(m_content.get(), m_content->GetChildCount()));
        } else {
            start.reset();
            end.reset();
        }
    }
    message.SetUnsigned(3, state);
    return reached;
}

// Each refusal returns READ_LIST_END before the scanner is moved and before m_attributes is set.
// Only a complete field moves the position past the group.
uint16_t CInputField::ReadLatex(CParagraph* owner, uint16_t, CTextScanner& scanner) {
    const uint32_t position = scanner.GetPosition();
    if (position >= scanner.GetLength() || scanner.GetData()[position] != '{')
        return READ_LIST_END;
    CCharString group;
    const int taken = TakeClosedGroup(scanner.GetData() + position, scanner.GetLength() - position,
                                      scanner.GetKeywordCatalog(), group);
    if (taken < 0)
        return READ_LIST_END;
    CAttributeList attributes;
    attributes.Parse(group);
    // Must be set before the loop, because the TYPE attribute is matched against the names in this
    // library.
    m_resources = ResourcesOf(scanner.GetStyleTable());
    auto record = std::make_unique<CFieldAttributes>();
    // Attributes are applied in the order written, so SRC empties a VALUE that came before it,
    // while a VALUE after SRC is kept beside the path. Unknown keys are skipped.
    for (const CAttributePair& pair : attributes.GetPairs()) {
        const CCharString& key = pair.key;
        if (key.CompareNoCase("NAME") == 0) {
            record->name = pair.value;
        } else if (key.CompareNoCase("VALUE") == 0) {
            record->value = pair.value;
            record->answerText.Empty();
        } else if (key.CompareNoCase("SIZE") == 0) {
            record->size = StringToDecimal(pair.value.GetString());
        } else if (key.CompareNoCase("SRC") == 0) {
            record->source = pair.value;
            record->value.Empty();
        } else if (key.CompareNoCase("TYPE") == 0) {
            record->type = static_cast<int32_t>(MatchNamedKind(m_resources, pair.value.GetString()));
        } else if (key.CompareNoCase("CHECKED") == 0) {
            // The presence of the key is enough here, as it is for GRADE and MATH; the value given
            // with it is not looked at.
            record->checked = 1;
        } else if (key.CompareNoCase("GRADE") == 0) {
            record->grade = 1;
        } else if (key.CompareNoCase("MATH") == 0) {
            record->math = 1;
        }
    }
    // A field the form handling could not name is kept as it was written.
    if (record->type == 0 || record->name.IsEmpty())
        return READ_LIST_END;
    // Stored before the content is read, as the content's style depends on the math flag.
    m_attributes = std::move(record);
    if (m_attributes->type == TYPE_TEXT) {
        if (!IsUnencodedValue(m_attributes->value))
            m_attributes->value = HexToBytes(m_attributes->value);
        ReadContent(m_attributes->value, &scanner, nullptr);
    } else if (m_attributes->type == TYPE_PASSWORD) {
        // A password is not taken over from the markup: the field gets an empty content.
        // ReadContent returns before it needs a scanner, so it can do without one and without the
        // application.
        m_attributes->value.Empty();
        ReadContent(CCharString(), nullptr, nullptr);
    }
    scanner.Token().m_consumed = 1;
    scanner.SetPosition(position + static_cast<uint32_t>(taken));
    Announce(owner, NOTICE_ADDED);
    return READ_OK;
}

int CInputField::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*, const CPositionPath*) {
    if (!m_attributes)
        return 0;
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, KEYWORD_FORMFIELD);
    CCharString keyword;
    KeywordIdToString(state.m_keywords, KEYWORD_INPUT, keyword);
    const CCharString typeName = ResString(m_resources, static_cast<unsigned>(m_attributes->type));
    const CCharString name = EscapeAttributeValue(m_attributes->name);
    CCharString text;
    if (IsTextBox()) {
        text = FormatString("{<%s TYPE=\"%s\" NAME=\"%s\" VALUE=\"", keyword.GetString(), typeName.GetString(),
                            name.GetString());
        // Taken from the content itself, not from the record's value. A text field's markup is hex
        // coded, which ReadLatex undoes; a password's is only escaped.
        const CCharString content = ContentText(state.m_keywords);
        text += m_attributes->type == TYPE_TEXT ? BytesToHex(content) : EscapeAttributeValue(content);
        CCharString flags;
        if (m_attributes->checked)
            flags += " CHECKED ";
        if (m_attributes->grade)
            flags += " GRADE";
        if (m_attributes->math)
            flags += " MATH";
        // The flags follow the size directly and bring their own leading spaces: size 0 with grade
        // and math set ends in SIZE=0 GRADE MATH>}.
        text += FormatString("\" SIZE=%u%s>}", static_cast<unsigned>(m_attributes->size), flags.GetString());
    } else {
        const bool image = m_attributes->type == TYPE_IMAGE;
        const CCharString value = EscapeAttributeValue(image ? m_attributes->source : m_attributes->value);
        const char* word = image ? "SRC" : "VALUE";
        const bool checkable = m_attributes->type == TYPE_CHECKBOX || m_attributes->type == TYPE_RADIO;
        if (checkable && m_attributes->checked)
            text = FormatString("{<%s TYPE=\"%s\" NAME=\"%s\" %s=\"%s\" %s>}", keyword.GetString(),
                                typeName.GetString(), name.GetString(), word, value.GetString(), "CHECKED");
        else
            text = FormatString("{<%s TYPE=\"%s\" NAME=\"%s\" %s=\"%s\">}", keyword.GetString(), typeName.GetString(),
                                name.GetString(), word, value.GetString());
    }
    buffer.Append(text.GetString(), text.GetLength());
    state.m_controlWordMark = 0;
    // The answer is the number of bytes added, the leading keyword included.
    return static_cast<int>(buffer.GetLength() - before);
}
