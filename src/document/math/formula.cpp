/*
 * Keeps a source list, an operation number and the result list that stands for them on the page;
 * measuring and drawing go through the result. Recompute sends source and operation to the
 * session's engine and reads the answer's markup into the result, and when that gives nothing
 * usable ShowWithoutEngine builds a result from markup at hand. It runs when a formula is made
 * from a request, on a recompute notice and when a command changes the source or operation.
 * SetSource drops the result, so a Recompute should follow once the operation is set too.
 * ReadLatex and WriteLatex carry source, result and operation name as three braced groups in that
 * order.
 */
#include "document/math/formula.h"

#include "document/math/structure_box.h"
#include "document/math/structure_editing.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_command.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "document/objects/style_properties.h"
#include "document/objects/style_table.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <string>

namespace {

// Marks a colour that came from the style property, so that a property value of 0 stays distinct
// from COLOUR_NONE.
constexpr uint32_t COLOUR_FROM_PROPERTY = 0x40000000;
constexpr uint32_t COLOUR_NONE = 0x80000000;
constexpr int FILL_FORMULA = 5;
// The margin around a formula's result while the view shows guide lines.
constexpr int32_t MARGIN = 10;
constexpr uint32_t DISPLAY_FLAG_GUIDES = 2;
// What a formula shows when it has nothing to show.
constexpr char PLACEHOLDER[] = "?@!#?";
// The dependents notices that ask computations to compute again, and the answer that the layout must be redone.
constexpr int DEPENDENTS_RECOMPUTE = 7;
constexpr int DEPENDENTS_RECOMPUTE_ALL = 8;
constexpr int DEPENDENTS_RELAYOUT = 0x100;

// Each call starts with a fresh buffer and writer state, so the text does not depend on what was
// written before. CMD_DECORATE relies on this when it compares two sources by their markup.
std::string Markup(const CResourceCatalog* keywords, CDocObject& object) {
    CByteBuffer buffer;
    CTexWriterState state(keywords);
    object.WriteLatex(buffer, state, nullptr, nullptr);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

CCasSession* SessionOf(const CParagraph* paragraph) {
    return paragraph ? paragraph->GetCasSession() : nullptr;
}

// The application whose keyword catalogue and picture maker read the formula's markup: its paragraph's, else the one
// the formula was made or read with (a formula read outside a document keeps none).
CAppServices* ReadingApp(const CParagraph* owner, CAppServices* own) {
    CAppServices* app = AppServicesOf(owner);
    return app ? app : own;
}

// Reads markup into the (empty) list; false when the reader reports an error.
bool ReadInto(CObjectList& list, CParagraph* owner, const char* markup, size_t length, CStyleTable* styles,
              const CResourceCatalog* keywords, PictureMaker pictures) {
    CTextScanner scanner(markup, static_cast<uint32_t>(length), styles, keywords, pictures);
    const uint16_t code = list.ReadLatex(owner, list.GetMode(), scanner);
    // The scanner holds this markup and nothing else, so reaching the end of the text is a normal
    // finish. After a failure the list may already hold part of the content.
    return code == READ_OK || code == READ_END_OF_TEXT;
}

// The next braced group of the scanner's text; false (the scanner unmoved) when none follows.
bool TakeGroup(CTextScanner& scanner, CCharString& group) {
    if (!TakeScannerGroup(scanner, Blanks::SPACE, group))
        return false;
    // The token is marked as consumed only once a group was really taken.
    scanner.Token().m_consumed = 1;
    return true;
}

} // namespace

CFormula::CFormula(uint16_t mode) : CDocObject(FORMULA, mode) {}

// Both lists are copied, so the two formulas share no content. The application is the new
// paragraph's where it has one, else the source's.
CFormula::CFormula(const CFormula& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_app(AppServicesOf(paragraph) ? AppServicesOf(paragraph) : source.m_app),
      m_source(source.m_source ? std::make_unique<CObjectList>(*source.m_source, paragraph) : nullptr),
      m_result(source.m_result ? std::make_unique<CObjectList>(*source.m_result, paragraph) : nullptr),
      m_operation(source.m_operation), m_unknownOperationName(source.m_unknownOperationName) {}

CFormula::~CFormula() = default;

std::unique_ptr<CDocObject> CFormula::Construct(int32_t, uint16_t mode, const CObjectRequest* request) {
    auto formula = std::make_unique<CFormula>(mode);
    if (request) {
        // Must be set before Recompute below, which gets no paragraph and therefore reads the
        // engine's answer with this application. Source and operation have to be in place by then
        // as well.
        formula->m_app = AppServicesOf(request->owner);
        formula->SetSource(request->source, nullptr);
        formula->m_operation = static_cast<int32_t>(request->values[2]);
        // Computed in the session of the document it goes into, before it stands in a paragraph.
        formula->Recompute(SessionOf(request->owner), nullptr);
    }
    return formula;
}

// The cast lets this const method call GetChildStyle, which needs a non-const object.
std::unique_ptr<CObjectList> CFormula::NewList() const {
    return std::make_unique<CObjectList>(FORMULALIST, const_cast<CFormula*>(this)->GetChildStyle(GetMode()));
}

void CFormula::SetSource(const CDocObject* source, CTexParagraph* paragraph) {
    m_source = NewList();
    // The old result has to go: ShowWithoutEngine prefers an existing result to the source, and
    // would otherwise keep showing the old content for the new source.
    m_result.reset();
    m_unknownOperationName.clear();
    m_dirty = 1;
    // A null source leaves an empty list, not a null one.
    if (!source)
        return;
    std::unique_ptr<CDocObject> copy = source->Clone(paragraph);
    if (!copy)
        return;
    // A list's content is taken over directly, so no list ends up nested in the source list;
    // another kind of object becomes its first child.
    if (auto* list = dynamic_cast<CObjectList*>(copy.get()); list && list->IsList())
        m_source->AppendContentOf(*list, paragraph, false);
    else
        m_source->InsertChild(copy, 1, paragraph);
}

// Answers null for each way of failing: no session, an engine that is not running, no source, a
// command that could not be written, or an answer that is unreadable or empty. It changes no
// member, so the caller can still fall back on the present result.
std::unique_ptr<CObjectList> CFormula::ComputeWithEngine(CCasSession* session, CParagraph* owner) const {
    if (!session || !session->IsEngineRunning() || !m_source)
        return nullptr;
    CObjectCommand command(session, *m_source, owner, static_cast<unsigned>(m_operation));
    if (!command.IsWritten())
        return nullptr;
    const CByteBuffer& answer = command.GetText();
    std::unique_ptr<CObjectList> result = NewList();
    CAppServices* app = ReadingApp(owner, m_app);
    if (!ReadInto(*result, owner, reinterpret_cast<const char*>(answer.GetData()), answer.GetLength(), nullptr,
                  KeywordCatalogOf(app), PictureMakerOf(app)) ||
        result->IsEmpty())
        return nullptr;
    return result;
}

// Tries the present result, then the source, then the placeholder. The choice is written out as
// markup and read into a new list, so it goes through the same reader as an engine's answer.
void CFormula::ShowWithoutEngine(CParagraph* owner) {
    std::string markup;
    if (m_result && !m_result->IsEmpty())
        markup = Markup(KeywordCatalogOf(AppServicesOf(owner)), *m_result);
    else if (m_source && !m_source->IsEmpty())
        markup = Markup(KeywordCatalogOf(AppServicesOf(owner)), *m_source);
    else
        markup = PLACEHOLDER;
    // Replaced only after its markup was taken above, since the old result may be the text that is
    // read back.
    m_result = NewList();
    CAppServices* app = ReadingApp(owner, m_app);
    if (!ReadInto(*m_result, owner, markup.data(), markup.size(), nullptr, KeywordCatalogOf(app),
                  PictureMakerOf(app))) {
        // The failed read may have left content behind, so the placeholder goes into another new
        // list. The size less one leaves out the closing zero: 6 bytes become 5 characters.
        m_result = NewList();
        ReadInto(*m_result, owner, PLACEHOLDER, sizeof PLACEHOLDER - 1, nullptr, KeywordCatalogOf(app),
                 PictureMakerOf(app));
    }
}

// Leaves a result list in place on either path, which other methods may count on afterwards. The
// dirty mark is cleared even when no engine answered.
void CFormula::Recompute(CCasSession* session, CParagraph* owner) {
    if (std::unique_ptr<CObjectList> result = ComputeWithEngine(session, owner))
        m_result = std::move(result);
    else
        ShowWithoutEngine(owner);
    m_dirty = 0;
    InvalidateLayout(nullptr, 0, false);
}

int CFormula::CollectDependents(int mode, CParagraph* paragraph) {
    int flags = 0;
    if (mode == DEPENDENTS_RECOMPUTE || mode == DEPENDENTS_RECOMPUTE_ALL) {
        m_dirty = 1;
        Recompute(SessionOf(paragraph), paragraph);
        flags = DEPENDENTS_RELAYOUT;
    }
    // Asked after the recomputing, so the notice reaches the objects of the new result and not
    // those just replaced. Any flags from them also drop this formula's layout.
    if (const int resultFlags = m_result ? m_result->CollectDependents(mode, paragraph) : 0) {
        flags |= resultFlags;
        InvalidateLayout(nullptr, 0, false);
    }
    return flags;
}

CCachedBox* CFormula::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CStructureBox>(key);
}

std::unique_ptr<CDocObject> CFormula::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CFormula>(*this, paragraph);
}

// Judged by the result alone: a formula with a source but no result counts as empty, which is what
// makes Measure fill it in.
bool CFormula::IsEmpty() {
    return !m_result || m_result->IsEmpty();
}

// Only the result is reachable as a child; the source is not.
CDocObject* CFormula::GetChild(int index) {
    return index == 1 ? m_result.get() : nullptr;
}

// Each group may be missing, and the answer is READ_OK even then. A missing group leaves the
// scanner where it was, so the later ones find none either. The stored result is read as it
// stands, without asking the engine.
uint16_t CFormula::ReadLatex(CParagraph* owner, uint16_t, CTextScanner& scanner) {
    m_app = AppServicesOf(owner);
    CCharString group;
    if (TakeGroup(scanner, group)) {
        m_source = NewList();
        ReadInto(*m_source, owner, group.GetString(), static_cast<size_t>(group.GetLength()), scanner.GetStyleTable(),
                 scanner.GetKeywordCatalog(), scanner.GetPictureMaker());
    }
    if (TakeGroup(scanner, group)) {
        m_result = NewList();
        ReadInto(*m_result, owner, group.GetString(), static_cast<size_t>(group.GetLength()), scanner.GetStyleTable(),
                 scanner.GetKeywordCatalog(), scanner.GetPictureMaker());
    }
    if (TakeGroup(scanner, group)) {
        int value = 0;
        m_operation =
            m_app ? m_app->LookupNameId(CAppServices::CATALOG_OPERATIONS, group.GetString(), group.GetLength(), value)
                  : 0;
        // A name that the catalogue does not know, or that cannot be looked up without an
        // application, is kept as text so that WriteLatex can put it back unchanged.
        if (m_operation == 0)
            m_unknownOperationName.assign(group.GetString(), static_cast<size_t>(group.GetLength()));
    }
    return READ_OK;
}

int CFormula::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*, const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, KEYWORD_FORMULA);
    // Both groups are written even when empty, as "{}", because ReadLatex tells source, result and
    // operation apart by their order alone.
    for (CObjectList* list : {m_source.get(), m_result.get()}) {
        buffer.AppendByte('{');
        if (list && !list->IsEmpty())
            list->WriteLatex(buffer, state, nullptr, nullptr);
        buffer.AppendByte('}');
    }
    CCharString name;
    int value = 0;
    buffer.AppendByte('{');
    if (m_operation != 0 && m_app && m_app->LookupIdName(CAppServices::CATALOG_OPERATIONS, m_operation, name, value))
        buffer.Append(name.GetString());
    else
        buffer.Append(m_unknownOperationName.c_str());
    buffer.AppendByte('}');
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

// Answers 10 when the device reports the flag clear for this view, and 0 otherwise or without a
// device. Measure and Draw both ask here and must get the same value, or the result would be drawn
// out of place in its box.
int32_t CFormula::Margin(CFormatState& state) const {
    COutputDevice* device = state.GetOutputDevice();
    return device && device->IsDisplayFlagClear(state.GetView(), DISPLAY_FLAG_GUIDES) ? MARGIN : 0;
}

void CFormula::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState,
                       CTexParagraph* paragraph) {
    MeasureStructure(*this, state, style, result, lineState, ATOM_ORD, nullptr, [&](int32_t, int32_t) {
        SetMode(style);
        // Layout never asks the engine: without a result it shows the source or the placeholder.
        if (IsEmpty())
            ShowWithoutEngine(paragraph);
        // The result cannot be null here: IsEmpty is true for a null one, and ShowWithoutEngine
        // then makes a list. Its cached box is read only after this measuring.
        m_result->Measure(0, state, GetChildStyle(style), nullptr, nullptr, paragraph);
        CBox box = m_result->GetCachedBox(state.GetView());
        const int32_t margin = Margin(state);
        // The width gains the margin on both sides, height and depth once each: with margin 10, a
        // result 50 wide, 12 high and 4 deep gives 70, 22 and 14.
        box.width += 2 * margin;
        box.height += margin;
        box.depth += margin;
        return box;
    });
}

void CFormula::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    const LayoutKey key = state.GetView();
    const DevicePoint origin = position;
    const CBox box = GetCachedBox(key);
    COutputDevice* device = state.GetOutputDevice();
    if (m_result && device) {
        uint32_t colour = COLOUR_NONE;
        int32_t value = 0;
        CStyleTable* styles = state.GetStyleTable();
        if (styles && styles->GetTagProperty(state.GetCurrentTag(), PROP_FORMULA_BACKGROUND, value, 0, true))
            colour = static_cast<uint32_t>(value) | COLOUR_FROM_PROPERTY;
        // Filled before the content is drawn, so that the background lies under it.
        device->FillBox(key, state.GetCurrentFont(), origin, box, colour, FILL_FORMULA);
        DrawPart(*m_result, state, origin, Margin(state), 0);
    }
    // The position moves on by the measured width even when there was no result or device to draw
    // with.
    position.x = origin.x + box.width;
}

std::unique_ptr<CCommandMessage> CFormula::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    // The dialog edits a copy of the source held in a math run; the receiver takes the copy.
    auto copy = std::make_unique<CObjectList>(FORMULALIST, GetChildStyle(GetMode()));
    if (m_source) {
        std::unique_ptr<CObjectList> content = std::make_unique<CObjectList>(*m_source, nullptr);
        std::unique_ptr<CObjectList> run = CObjectList::CreateRun(MATH, content->GetMode(), nullptr, nullptr);
        run->AppendContentOf(*content, nullptr, false);
        std::unique_ptr<CDocObject> child = std::move(run);
        copy->InsertChild(child, 1, nullptr);
    }
    auto message = std::make_unique<CCommandMessage>(CMD_FORMULA_PROPERTIES, nullptr);
    message->SetUnsigned(0, 1);
    // The list leaves the unique_ptr here, so whoever sends the message must delete it when nobody
    // takes it, as CMD_PROPERTIES does below.
    message->SetPointer(1, copy.release());
    message->SetUnsigned(2, static_cast<unsigned>(m_operation));
    return message;
}

bool CFormula::FillMessageValues(CCommandMessage& message) {
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY || message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, SELECT_FORMULA);
    return true;
}

int CFormula::HandleCommand(CCommandMessage& message, int mode, CPositionPath*, uint16_t, CEditContext& context) {
    switch (message.GetCode()) {
    case CMD_DECORATE: {
        CDocObject* source = nullptr;
        if ((mode != 1 && mode != 2) || !HasObjectSelector(message, SELECT_FORMULA) || !message.GetPointer(1, source))
            return 0;
        unsigned operation = static_cast<unsigned>(m_operation);
        // Preset with the present operation, so that a message without this value keeps it.
        message.GetUnsigned(2, operation);
        // The same operation with a source of equal markup is answered as handled, without marking
        // a change or asking the engine again. A null source skips this test and empties the
        // formula's source.
        if (static_cast<int32_t>(operation) == m_operation && source && m_source) {
            std::unique_ptr<CDocObject> copy = source->Clone(nullptr);
            const CResourceCatalog* keywords = KeywordCatalogOf(AppServicesOf(context.paragraph));
            if (copy && Markup(keywords, *copy) == Markup(keywords, *m_source))
                return EDIT_HANDLED;
        }
        SetSource(source, context.paragraph);
        m_operation = static_cast<int32_t>(operation);
        context.changed = 1;
        // The new source is computed now, while no layout is under way.
        Recompute(SessionOf(context.paragraph), context.paragraph);
        return EDIT_HANDLED;
    }
    case CMD_PROPERTIES: {
        if (mode == 0 || mode == 1)
            return 0;
        std::unique_ptr<CCommandMessage> request = BuildPropertiesMessage(nullptr, nullptr);
        if (DispatchEditMessage(AppServicesOf(context.paragraph), *request, true) == 0) {
            // Nobody took the request, nor the copy it carries.
            CObjectList* copy = nullptr;
            request->GetPointer(1, copy);
            delete copy;
        }
        // Handled whether or not anybody took the request.
        return EDIT_HANDLED;
    }
    case CMD_MODIFY_OBJECT:
        // The values are filled in, yet the answer stays 0, so the command does not count as
        // handled here.
        if (mode == 1 || mode == 2)
            FillMessageValues(message);
        return 0;
    default:
        return 0;
    }
}
