/*
 * Extends a symbol with a subscript row and either a superscript row or a derivative order, read
 * from editor items or engine text. The order is kept as text because it may be a letter, as in
 * y^{(n)}, as well as a count of primes. While a subscript is read, flags in the shared context
 * are changed too, so reading one name influences how later ones are understood. Two flags on the
 * node record whether the subscript acts as an argument or as an index, and they depend on the
 * session's definitions and on the arguments of the application read before.
 */
#include "compute/expr/expr_scripted_symbol.h"

#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "compute/expr/row_stops.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Adds the terminator itself, so the source may be a byte buffer without one. The length must not
// count a terminator.
std::unique_ptr<char[]> CopyOrderText(const char* text, size_t length) {
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length);
    copy[length] = 0;
    return copy;
}

} // namespace

CExprScriptedSymbol::CExprScriptedSymbol() {
    SetKind(EXPR_SCRIPTED_SYMBOL);
}

CExprScriptedSymbol::CExprScriptedSymbol(const CExprScriptedSymbol& source, CComputation* computation)
    : CExprSymbol(source, computation), m_indexSubscript(source.m_indexSubscript),
      m_argumentSubscript(source.m_argumentSubscript), m_ignoreOrder(source.m_ignoreOrder) {
    if (source.m_subscript)
        m_subscript.reset(static_cast<CExprRow*>(source.m_subscript->Clone(computation)));
    if (source.m_superscript)
        m_superscript.reset(static_cast<CExprRow*>(source.m_superscript->Clone(computation)));
    if (source.m_order)
        m_order = CopyOrderText(source.m_order.get(), std::strlen(source.m_order.get()));
}

CExprScriptedSymbol::~CExprScriptedSymbol() = default;

CExprNode* CExprScriptedSymbol::Clone(CComputation* computation) const {
    return new CExprScriptedSymbol(*this, computation);
}

bool CExprScriptedSymbol::Equals(const CExprNode& other) const {
    if (!CExprSymbol::Equals(other))
        return false;
    // Compares the orders as text, after the inherited comparison has passed: y' and y'' differ as
    // "1" and "2". Two names without an order match, but one with and one without do not. The cast
    // relies on the inherited test having turned away nodes of other kinds.
    const char* mine = m_order.get();
    const char* theirs = static_cast<const CExprScriptedSymbol&>(other).m_order.get();
    return (!mine && !theirs) || (mine && theirs && std::strcmp(mine, theirs) == 0);
}

CExprNode* CExprScriptedSymbol::Child(unsigned i) const {
    if (i == 1)
        return m_subscript.get();
    if (i == 2)
        return m_superscript.get();
    return nullptr;
}

// Leaves the order and the superscript out, so y_1'' and y_1 match. A missing subscript matches
// only another missing one.
bool CExprScriptedSymbol::EqualsBaseAndSubscript(const CExprScriptedSymbol& other) const {
    if (other.GetCode() != GetCode())
        return false;
    if (!m_subscript || !other.m_subscript)
        return !m_subscript && !other.m_subscript;
    return m_subscript->Equals(*other.m_subscript);
}

// Gives null for a subscript of several nodes, for an empty one and for a single number, so a_2
// has no subscript symbol while a_n has n.
const CExprSymbol* CExprScriptedSymbol::SingleSubscriptSymbol() const {
    const CExprNode* only = m_subscript && m_subscript->ChildCount() == 1 ? m_subscript->Child(1) : nullptr;
    return only && only->GetKind() == EXPR_SYMBOL ? static_cast<const CExprSymbol*>(only) : nullptr;
}

std::unique_ptr<CExprRow> CExprScriptedSymbol::TakeSuperscript() {
    return std::move(m_superscript);
}

std::unique_ptr<CExprRow> CExprScriptedSymbol::TakeSubscript() {
    return std::move(m_subscript);
}

void CExprScriptedSymbol::SetSubscript(uint16_t code, std::unique_ptr<CExprRow> subscript) {
    SetCode(code);
    m_subscript = std::move(subscript);
}

// An order that is a letter, such as "n", counts as 0, the same as no order at all.
int CExprScriptedSymbol::OrderValue() const {
    return m_order ? std::atoi(m_order.get()) : 0;
}

// The sum replaces the stored text: "2" with 1 added becomes "3". Sixteen characters hold any int
// with its sign and terminator.
void CExprScriptedSymbol::AddToOrder(int n) {
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", OrderValue() + n);
    m_order = CopyOrderText(text, static_cast<size_t>(length));
}

// The inherited reader takes the name and moves the position on; only then can the item after it
// be tested. If that is not a SCRIPT item, the position stays there for the caller. Otherwise both
// scripts are read and the item is passed. The status is that of the name.
int CExprScriptedSymbol::ReadEditorList(CComputation* computation, CObjectList& list, int& position,
                                        CConversionContext& context, int stop) {
    const int status = CExprSymbol::ReadEditorList(computation, list, position, context, stop);
    CDocObject* script = position >= 1 && position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    if (!script || script->GetKind() != SCRIPT)
        return status;
    if (CObjectList* subscript = script->GetSubscriptList(); subscript && subscript->GetChildCount() > 0)
        ReadSubscript(computation, *subscript, context);
    if (CObjectList* superscript = script->GetSuperscriptList(); superscript && superscript->GetChildCount() > 0)
        ReadSuperscript(computation, *superscript, context);
    ++position;
    return status;
}

void CExprScriptedSymbol::ReadSubscript(CComputation* computation, CObjectList& subscript,
                                        CConversionContext& context) {
    m_subscript = std::make_unique<CExprRow>(ROW_SUB);
    // Both flags are cleared first, so the tests after the read see only what this subscript has
    // set.
    context.Reader().IMet = false;
    context.Reader().JMet = false;
    int inner = 1;
    m_subscript->ReadEditorList(computation, subscript, inner, context, READ_STOP_LIST_END);
    const CExprSymbol* single = SingleSubscriptSymbol();
    const bool simple = single && !single->IsNumberLike();
    const int kind = BaseNameKind(context);
    // The first decision is narrowed by the two tests after it, so their order matters. When a
    // definition is being read, a_n qualifies through its single letter, but a_2 does not, even if
    // the name is known as a subscript call. Outside a definition the known kind alone is enough.
    // A last definition that was a function rules it out in either case.
    m_argumentSubscript = (context.Nested().DefinitionMode != 0 && simple) || kind == KIND_SUBSCRIPT_CALL;
    if (context.Options().Session && context.Options().Session->GetLastDefinitionKind() == KIND_FUNCTION)
        m_argumentSubscript = false;
    if (context.Nested().DefinitionMode != 0 && !simple)
        m_argumentSubscript = false;
    if (!m_argumentSubscript && single && context.Reader().ApplyArguments) {
        // A subscript that is an argument of the application just read indexes the name.
        for (const CExprCell* cell = context.Reader().ApplyArguments->FirstCell(); cell; cell = cell->next.get()) {
            const CExprNode* argument = cell->node.get();
            if (argument && argument->GetKind() == EXPR_SYMBOL && argument->Equals(*single) &&
                IsVariableChar(single->GetCode()))
                m_indexSubscript = true;
        }
    }
    // When i or j turned up inside the subscript, as in a_i, it is an index there. The change is
    // made in the shared reader state, so it also holds for what is read after this name.
    if (context.Reader().IMet)
        context.Reader().IIsImaginary = false;
    if (context.Reader().JMet)
        context.Reader().JIsImaginary = false;
    // In a definition such as f(a)=a_1 the name itself is one of the arguments, so its subscript
    // picks an element of that argument. The finding goes both into this node and into the reader
    // state, where other names can see it.
    if (context.Reader().ApplyArguments && context.GetOperationId() == OPERATION_DEFINE) {
        for (const CExprCell* cell = context.Reader().ApplyArguments->FirstCell(); cell; cell = cell->next.get()) {
            if (IsSymbolCode(cell->node.get(), GetCode())) {
                context.Reader().SubscriptIsIndex = true;
                m_indexSubscript = true;
            }
        }
    }
}

void CExprScriptedSymbol::ReadSuperscript(CComputation* computation, CObjectList& superscript,
                                          CConversionContext& context) {
    if (const int order = DerivativeOrderOf(superscript); order >= 0) {
        char text[16];
        // Primes become decimal text: y'' stores "2" and no superscript row. The arguments are
        // evaluated before the call, so the buffer is already filled when it is copied.
        m_order = CopyOrderText(text, static_cast<size_t>(std::snprintf(text, sizeof text, "%d", order)));
        return;
    }
    m_superscript = std::make_unique<CExprRow>(ROW_SUPER);
    int inner = 1;
    m_superscript->ReadEditorList(computation, superscript, inner, context, READ_STOP_LIST_END);
    const CExprNode* only = m_superscript->ChildCount() == 1 ? m_superscript->Child(1) : nullptr;
    if (only && only->GetKind() == EXPR_FENCE) {
        // y^{(n)}: a letter in plain parentheses is the order, in the engine's own text.
        const auto* fence = static_cast<const CExprFence*>(only);
        const CExprRow* content = fence->GetContent();
        const CExprNode* letter = content && content->ChildCount() == 1 ? content->Child(1) : nullptr;
        // Only a letter qualifies: y^{(n)} stores the order "n", while y^{(2)} keeps its
        // superscript and stays a power. The row is dropped once the order is stored, so the name
        // does not carry both.
        if (fence->IsParentheses() && !fence->Keeps() && letter &&
            (letter->GetKind() == EXPR_SYMBOL || letter->GetKind() == EXPR_SCRIPTED_SYMBOL)) {
            CByteBuffer written;
            content->Child(1)->Write(written, context, CExprWriter::Maple());
            m_order = CopyOrderText(reinterpret_cast<const char*>(written.GetData()), written.GetLength());
            m_superscript.reset();
            return;
        }
    }
    // The session is needed to know which engine's text to write. Without one the list stays an
    // ordinary superscript.
    if (only && only->GetKind() == EXPR_LIST && context.Options().Session) {
        // A list as the exponent stands for the order, in the active engine's own text.
        CByteBuffer written;
        m_superscript->Child(1)->Write(written, context,
                                       CExprWriter::ForEngine(context.Options().Session->GetActiveEngine()));
        m_order = CopyOrderText(reinterpret_cast<const char*>(written.GetData()), written.GetLength());
        m_superscript.reset();
    }
}

// The name and its order are set first. If the position is not at an opening bracket, 0 is
// returned and the position does not move, since a name without a subscript is valid. Any
// superscript from earlier use is discarded.
int CExprScriptedSymbol::ParseEngineSubscript(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                              uint16_t code, std::unique_ptr<char[]> order,
                                              CConversionContext& context) {
    SetCode(code);
    // A "p" with nothing after it gives no order.
    m_order = order && order[0] ? std::move(order) : nullptr;
    m_superscript.reset();
    if (!text || position >= end || text[position] != '[')
        return 0;
    m_subscript = std::make_unique<CExprRow>(ROW_SUB);
    ++position;
    if (end - position > 3 && std::memcmp(text + position, "SUB", 3) == 0)
        position += 3;
    int status = m_subscript->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENCLOSED);
    // The row ends at the closing bracket, or at the last character of the marker "]SUB".
    const bool closed = position < end &&
                        (text[position] == ']' || (position >= 3 && std::memcmp(text + position - 3, "]SUB", 4) == 0));
    // A missing bracket is reported only when the row itself succeeded, so an earlier error from
    // the row parser is kept. The closing character is passed in either case, unless the text has
    // ended.
    if (status == 0 && !closed)
        status = STATUS_UNREADABLE;
    if (position < end)
        ++position;
    return status;
}

// Marks the subscript as an index when it is exactly the given variable. The mark is only ever set
// here, so calling this for several variables adds up.
void CExprScriptedSymbol::ForEachA(const CExprNode& variable) {
    if (const CExprSymbol* single = SingleSubscriptSymbol(); single && single->Equals(variable))
        m_indexSubscript = true;
}

// Looks up the name alone, without its scripts being searched separately. Without a session the
// answer is 0, the same as for a name that has no definition.
int CExprScriptedSymbol::BaseNameKind(CConversionContext& context) const {
    if (!context.Options().Session)
        return 0;
    CByteBuffer name;
    WriteBaseName(name, context);
    return context.Options().Session->FindDefinition(reinterpret_cast<const char*>(name.GetData()),
                                                     static_cast<int>(name.GetLength()), context.Options().DocumentId);
}

int CExprScriptedSymbol::FindDefinition(CConversionContext& context, const char* name) {
    if (!context.Options().Session)
        return 0;
    CByteBuffer text;
    char prefix[16];
    // The first key is tied to the document: for document 7 it is "q7" followed by the editor
    // form. Only if that finds nothing is the buffer emptied and the name looked up again in the
    // active engine's form.
    text.Append(prefix, std::snprintf(prefix, sizeof prefix, "q%d", context.Options().DocumentId));
    WriteEditorForm(text, context);
    int kind =
        context.Options().Session->FindDefinition(reinterpret_cast<const char*>(text.GetData()),
                                                  static_cast<int>(text.GetLength()), context.Options().DocumentId);
    if (kind == 0) {
        text.SetLength(0);
        WriteBase(text, context, CExprWriter::ForEngine(context.Options().Session->GetActiveEngine()), true);
        kind =
            context.Options().Session->FindDefinition(reinterpret_cast<const char*>(text.GetData()),
                                                      static_cast<int>(text.GetLength()), context.Options().DocumentId);
    }
    // The text compared is the key tried last, whichever of the two that was. A match with the
    // name now being defined overrides the kind that was found, so the caller can recognise a name
    // that refers to itself. The lengths are compared first because the buffer is matched by
    // length, not by a terminator.
    if (name && context.Reader().DefiningName == 1 && text.GetLength() == std::strlen(name) &&
        std::memcmp(text.GetData(), name, text.GetLength()) == 0)
        return DEFINITION_BEING_MADE;
    return kind;
}
