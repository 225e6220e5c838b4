/*
 * Holds a list either as a row of element rows or as a bare head standing for a named list, and
 * writes it for each target language. Editor input passes through ReadEditorList, mostly on to
 * ReadElements, and each element enters by AppendElement, which keeps m_count and m_allNumbers in
 * step with the container. The writers walk 1 to m_count and vary their brackets with the
 * operation. The session's vector shape links the two sides: reading stores 2 for parentheses or 3
 * for square brackets, and WriteEditorForm reads it back to choose its delimiters.
 */
#include "compute/expr/expr_list.h"

#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "compute/expr/row_stops.h"
#include "document/math/fence.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/delimiter_glyphs.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"

#include <cstdio>

namespace {

// The plot operations whose list goes without its brackets where the language writes such lists bare.
bool IsBarePlotListOperation(int operation) {
    return operation == 20151 || operation == 20157 || operation == 20160;
}

// The fence commands of the editor form that open and close a list's delimiters.
// The engine package lists need.
constexpr int PACKAGE_LISTS = 2;

// A comma is not among these, so ReadElements takes whatever else stopped an element for a
// separator and steps over it.
bool IsElementEnd(CDocObject* item) {
    switch (ItemChar(item)) {
    case ')':
    case ']':
    case CHAR_PAREN_CLOSE:
    case CHAR_BRACKET_CLOSE:
        return true;
    default:
        return false;
    }
}

// An absent element writes nothing while the callers still write their commas, so the other
// elements keep their places.
void WriteElement(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, CExprNode* element) {
    if (IsPresentNode(element))
        element->Write(out, context, writer);
}

} // namespace

CExprList::CExprList() : CExprNode(EXPR_LIST) {}

// Head and elements are cloned because each list owns its own; the count and flags are copied, not
// worked out again.
CExprList::CExprList(const CExprList& source, CComputation* computation)
    : CExprNode(source, computation), m_count(source.m_count), m_parenthesized(source.m_parenthesized),
      m_allNumbers(source.m_allNumbers) {
    if (source.m_head)
        m_head.reset(source.m_head->Clone(computation));
    if (source.m_elements)
        m_elements.reset(static_cast<CExprRow*>(source.m_elements->Clone(computation)));
}

CExprList::~CExprList() = default;

CExprNode* CExprList::Clone(CComputation* computation) const {
    return new CExprList(*this, computation);
}

// Null for a named list, even though ChildCount then reports the count given to SetHead. Callers
// must not take the count as proof of a child.
CExprNode* CExprList::Child(unsigned i) const {
    return m_elements ? m_elements->Child(i) : nullptr;
}

// Needs m_elements to exist already. One element that is no number clears m_allNumbers for good,
// and the test has to run before the element is moved away.
void CExprList::AppendElement(std::unique_ptr<CExprRow> element) {
    if (!element->IsNumberLike())
        m_allNumbers = false;
    m_elements->InsertChild(std::move(element), m_elements->ChildCount() + 1, nullptr);
    ++m_count;
}

int CExprList::ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                              int) {
    CDocObject* item = position >= 1 && position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    if (!item) {
        ++position;
        return 1;
    }
    if (item->GetKind() == FENCE) {
        if (const auto* fence = dynamic_cast<const CFence*>(item);
            fence && fence->GetDelimiter(1) == GLYPH_LEFT_BRACKET)
            m_parenthesized = false;
        // The body is a list of its own with its own position; in the outer list the whole fence
        // counts as one item. A fence without a body leaves m_elements null and ends in status 2.
        if (CObjectList* body = item->GetBodyList()) {
            int inner = 1;
            ReadElements(computation, *body, inner, context);
        }
        ++position;
    } else if (item->GetKind() == DISPLAYED) {
        // The lines end where the next item begins: what follows them (a dialog's "," and its extra input) is
        // read by the row, not stepped over.
        m_elements = std::make_unique<CExprRow>(ROW_LIST);
        while (ItemIsKind(DISPLAYED, list, position)) {
            auto element = std::make_unique<CExprRow>(ROW_CELL);
            int inner = 1;
            element->ReadEditorList(computation, static_cast<CObjectList&>(*list.GetChild(position)), inner, context,
                                    0);
            AppendElement(std::move(element));
            ++position;
        }
    } else {
        const uint16_t c = ItemChar(item);
        if (c == '[' || c == CHAR_BRACKET_OPEN)
            m_parenthesized = false;
        // Loose brackets are items of the same list: the first step passes the opening one, the
        // last the closing one where ReadElements stopped. For [a,b] in items 1 to 5, elements
        // start at 2 and 4, reading stops at 5 and the position leaves as 6.
        ++position;
        ReadElements(computation, list, position, context);
        ++position;
    }
    if (!m_elements || m_elements->IsEmpty())
        return 2;
    // Comes after the emptiness test, so a list that is dropped leaves the session's earlier shape
    // alone.
    if (CCasSession* session = context.Options().Session)
        session->SetVectorShape(m_parenthesized ? 2 : 3);
    return 0;
}

// Leaves the position on the closing delimiter, or past the end if there is none. A comma that is
// the last item of the list adds no empty element, because the loop ends right after stepping over
// it.
unsigned CExprList::ReadElements(CComputation* computation, CObjectList& list, int& position,
                                 CConversionContext& context) {
    m_elements = std::make_unique<CExprRow>(ROW_LIST);
    unsigned read = 0;
    while (position <= list.GetChildCount() && !context.IsFailed()) {
        auto element = std::make_unique<CExprRow>(ROW_CELL);
        element->ReadEditorList(computation, list, position, context, READ_STOP_ENTRY);
        AppendElement(std::move(element));
        ++read;
        if (position > list.GetChildCount() || IsElementEnd(list.GetChild(position)))
            break;
        ++position;
    }
    return read;
}

std::unique_ptr<CExprNode> CExprList::TakeSingleElement() {
    if (m_elements) {
        if (CExprNode* first = m_elements->Child(1); first && first->GetKind() == ROW_CELL) {
            std::unique_ptr<CExprNode> element;
            m_elements->RemoveChild(1, &element);
            // Guards the unsigned count against wrapping below 0.
            m_count = m_count > 0 ? m_count - 1 : 0;
            return element;
        }
    }
    // Giving the container away leaves m_elements null, so the list counts as an atom from here
    // on.
    m_count = 0;
    return std::move(m_elements);
}

// Elements are not touched, and the writers prefer them to the head; the head shows only while
// m_elements is null.
void CExprList::SetHead(std::unique_ptr<CExprNode> head, unsigned count) {
    m_head = std::move(head);
    m_count = count;
}

void CExprList::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteList(*this, out, context);
}

// Elements win over the head. With neither nothing is written, though the package has been asked
// for by then.
void CExprList::WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    context.NeedPackage(PACKAGE_LISTS);
    if (m_elements) {
        WriteForEngine(out, context, writer);
        return;
    }
    if (!m_head)
        return;
    // A list known by its name alone is its value, except where a definition names it.
    const bool evaluated = context.Nested().DefinitionMode != 2;
    if (evaluated)
        out.Append("eval(");
    m_head->Write(out, context, writer);
    if (evaluated)
        out.Append(")");
}

void CExprList::WriteMathematica(CByteBuffer& out, CConversionContext& context) {
    if (!m_elements) {
        if (m_head)
            m_head->Write(out, context, CExprWriter::Mathematica());
        return;
    }
    out.Append("{");
    for (unsigned i = 1; i <= m_count; ++i) {
        if (i > 1)
            out.Append(",");
        WriteElement(out, context, CExprWriter::Mathematica(), Child(i));
    }
    out.Append("}");
}

void CExprList::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    context.NeedPackage(PACKAGE_LISTS);
    if (!m_elements) {
        if (m_head)
            m_head->Write(out, context, CExprWriter::Editor());
        return;
    }
    // The third element goes to the left of the arrow and the first to the right; the second is
    // not written.
    if (context.GetOperationId() == OPERATION_CORRESPONDENCE) {
        WriteElement(out, context, CExprWriter::Editor(), Child(3));
        out.Append(" \\leftrightarrow ");
        WriteElement(out, context, CExprWriter::Editor(), Child(1));
        return;
    }
    CCasSession* session = context.Options().Session;
    // The session decides and not m_parenthesized, which ParseEngineText leaves at its default.
    // Without a session the list gets parentheses.
    const bool square = session && session->GetVectorShape() == 3;
    const bool fenced = m_count > 1;
    if (fenced) {
        TexWriteChar(context.Keywords(), out, KEYWORD_LEFT);
        TexWriteDelimiter(context.Keywords(), out, square ? GLYPH_LEFT_BRACKET : GLYPH_LEFT_PAREN);
    }
    for (unsigned i = 1; i <= m_count; ++i) {
        if (i > 1)
            out.Append(",");
        WriteElement(out, context, CExprWriter::Editor(), Child(i));
    }
    if (fenced) {
        TexWriteChar(context.Keywords(), out, KEYWORD_RIGHT);
        TexWriteDelimiter(context.Keywords(), out, square ? GLYPH_RIGHT_BRACKET : GLYPH_RIGHT_PAREN);
    }
}

// Two elements a and b become vector([a,b]), or KZRmatrix(1,2,[a,b]) where vectors are written as
// row matrices. In plots and under a transform code the outer call is left out.
void CExprList::WriteForEngine(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    const int operation = context.GetOperationId();
    const bool plot = IsPlotOperation(operation);
    const bool wrapped = !plot && context.Nested().TransformCode == 0;
    if (wrapped) {
        if (writer.Choices().vectorAsRowMatrix) {
            // The fixed text takes 13 characters and a 32-bit count at most 10, so 32 bytes hold
            // it with the terminator and the returned length is what was written.
            char opening[32];
            out.Append(opening, std::snprintf(opening, sizeof opening, "KZRmatrix(1,%u,", m_count));
        } else {
            out.Append("vector(");
        }
    }
    const bool bracketed = !(writer.Choices().barePlotLists && IsBarePlotListOperation(operation));
    if (bracketed)
        out.Append("[");
    // Points of a plot are grouped: pairs under one operation, triples under another.
    unsigned group = 0;
    // Four elements in pairs give [[a,b],[c,d]]: before the third, (3 - 1) % 2 is 0 and the group
    // changes. A single pair or triple stays ungrouped, and a count that does not divide evenly
    // leaves a short last group.
    if (operation == OPERATION_PLOT_PAIRS && m_count >= 4)
        group = 2;
    else if (operation == OPERATION_PLOT_TRIPLES && m_count >= 6)
        group = 3;
    if (group)
        out.Append("[");
    for (unsigned i = 1; i <= m_count; ++i) {
        if (i > 1)
            out.Append(group && (i - 1) % group == 0 ? "],[" : ",");
        WriteElement(out, context, writer, Child(i));
    }
    if (group)
        out.Append("]");
    if (bracketed)
        out.Append("]");
    if (wrapped)
        out.Append(")");
}

void CExprList::WriteAsSet(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, unsigned braceAt) {
    unsigned first = 1;
    // The first element is written to a scratch buffer only to look at its characters. If =, < and
    // > all occur in it, it is left out and the set starts at the second element.
    if (context.GetOperationId() == OPERATION_SOLVE_SYSTEM && m_elements) {
        CByteBuffer scratch;
        WriteElement(scratch, context, writer, Child(1));
        bool equals = false, less = false, greater = false;
        for (uint32_t k = 0; k < scratch.GetLength(); ++k) {
            const unsigned char c = scratch.GetData()[k];
            equals = equals || c == '=';
            less = less || c == '<';
            greater = greater || c == '>';
        }
        if (equals && less && greater) {
            first = 2;
            out.Append("{");
        }
    }
    if (!m_elements)
        return;
    bool split = false;
    for (unsigned i = first; i <= m_count; ++i) {
        if (i == braceAt)
            out.Append("{");
        WriteElement(out, context, writer, Child(i));
        if (i == m_count)
            break;
        bool splitHere = false;
        // The comma before the first range found becomes "},{", once per list: a, b and a range r
        // with braceAt 1 give {a,b},{r}. The first element written is never tested itself.
        if (context.GetOperationId() == OPERATION_SET_SPLIT && !split)
            splitHere = HoldsRange(Child(i + 1));
        if (splitHere) {
            split = true;
            out.Append("},{");
        } else {
            out.Append(",");
        }
    }
    out.Append("}");
}

void CExprList::ForEachA(const CExprNode& variable) {
    if (m_elements)
        m_elements->ForEachA(variable);
}

bool CExprList::ForEachB(bool flag) {
    return m_elements ? m_elements->ForEachB(flag) : false;
}

unsigned CExprList::CountLeaves() const {
    // A named list counts the leaves of its head, not the element count given to SetHead.
    if (!m_elements)
        return m_head ? m_head->CountLeaves() : 0;
    return m_elements->CountLeaves();
}
