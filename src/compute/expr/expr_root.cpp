/*
 * Holds a radicand and an optional root index, reads them from an editor item or from engine text,
 * and writes them in each target syntax. The radicand row exists from construction on, and the
 * methods use it without a test. A missing or empty index means a square root, so the writers ask
 * IsSquareRoot before they touch the index. A root can also give its parts away to become a power,
 * after which it holds an empty radicand and no index.
 */
#include "compute/expr/expr_root.h"

#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_script.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/row_stops.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"

namespace {

// Stop modes of the row parser: a bracketed part, an element of a comma list.

// Operation whose roots are written as powers.
constexpr int OPERATION_ROOTS_AS_POWERS = 20003;

// Builds the number through the normal engine reader, so its text and flags agree. That reader
// ignores the computation, which is why null will do.
std::unique_ptr<CExprNumber> RootNumberOf(const char* digits, int length, CConversionContext& context) {
    auto number = std::make_unique<CExprNumber>();
    int position = 0;
    number->ParseMaple(nullptr, digits, position, length, context, 0);
    return number;
}

} // namespace

CExprRoot::CExprRoot() : CExprNode(EXPR_ROOT), m_radicand(std::make_unique<CExprRow>(ROW_RADICAND)) {}

CExprRoot::CExprRoot(const CExprRoot& source, CComputation* computation) : CExprNode(source, computation) {
    if (source.m_radicand)
        m_radicand.reset(static_cast<CExprRow*>(source.m_radicand->Clone(computation)));
    if (source.m_rootIndex)
        m_rootIndex.reset(static_cast<CExprRow*>(source.m_rootIndex->Clone(computation)));
}

CExprRoot::~CExprRoot() = default;

CExprNode* CExprRoot::Clone(CComputation* computation) const {
    return new CExprRoot(*this, computation);
}

CExprNode* CExprRoot::Child(unsigned i) const {
    // The index is child 1 and comes back null for a square root; the radicand is child 2.
    return i == 1 ? m_rootIndex.get() : i == 2 ? m_radicand.get() : nullptr;
}

bool CExprRoot::IsSquareRoot() const {
    return !m_rootIndex || m_rootIndex->IsEmpty();
}

int CExprRoot::ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                              int) {
    CDocObject* item = position >= 1 && position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    // Past the end of the list the position still moves on, and 1 reports that nothing was read.
    if (!item) {
        ++position;
        return 1;
    }
    if (CObjectList* index = item->GetRootIndexList()) {
        m_rootIndex = std::make_unique<CExprRow>(ROW_ROOT_INDEX);
        // Index and body are separate lists, each counted from 1; the outer position moves by one
        // for the whole root item.
        int inner = 1;
        m_rootIndex->ReadEditorList(computation, *index, inner, context, READ_STOP_LIST_END);
        // An index that was left blank is dropped, so the root is stored just like one that never
        // had an index.
        if (m_rootIndex->IsEmpty())
            m_rootIndex.reset();
    }
    if (CObjectList* body = item->GetBodyList()) {
        int inner = 1;
        m_radicand->ReadEditorList(computation, *body, inner, context, READ_STOP_LIST_END);
    }
    ++position;
    return 0;
}

int CExprRoot::ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                               CConversionContext& context) {
    // Reading past the end gives a null character, so the look-ahead below needs no bounds tests
    // of its own. The position is clamped to the end by comparing with the distance left, which
    // cannot overflow as long as the position does not start beyond it.
    const auto at = [&](uint32_t i) { return i < end ? text[i] : '\0'; };
    const auto advance = [&](uint32_t count) { position = count < end - position ? position + count : end; };
    // On entry the position is one character before the radicand, as at the bracket in "(x,2)".
    advance(1);
    int status = m_radicand->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ELEMENT);
    // If the radicand fails, its status is passed on and the position stays where the row left it.
    if (status != 0)
        return status;
    // An index of exactly 2 creates no index row, so the result is an ordinary square root. The
    // closing bracket is part of the test because ",23)" also begins with a 2. The two steps end
    // on the bracket.
    if (at(position) == ',' && at(position + 1) == '2' && at(position + 2) == ')') {
        advance(2);
    } else if (at(position) == ',') {
        advance(1);
        m_rootIndex = std::make_unique<CExprRow>(ROW_ROOT_INDEX);
        status = m_rootIndex->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENCLOSED);
    } else if (at(position) != ')') {
        // After the radicand only a comma or the closing bracket is accepted; a lone bracket means
        // a square root.
        return 1;
    }
    // Steps over the closing bracket in all accepted forms. It also runs when the index failed,
    // whose status is then returned.
    advance(1);
    return status;
}

// Rebuilds the root as a fenced base with a fraction as exponent: the cube root of x+1 becomes
// (x+1)^(1/3), and a square root gets the exponent 1/2. The rows are moved, not copied, so this
// root no longer has its contents afterwards.
std::unique_ptr<CExprScript> CExprRoot::TakeAsPower(CComputation* computation, CConversionContext& context) {
    auto numerator = std::make_unique<CExprRow>(ROW_NUMERATOR);
    numerator->InsertChild(RootNumberOf("1", 1, context), 1, computation);
    std::unique_ptr<CExprRow> denominator;
    if (IsSquareRoot()) {
        denominator = std::make_unique<CExprRow>(ROW_DENOMINATOR);
        denominator->InsertChild(RootNumberOf("2", 1, context), 1, computation);
    } else {
        // The index row itself becomes the denominator, so its role has to change with its place.
        denominator = std::move(m_rootIndex);
        denominator->SetKind(ROW_DENOMINATOR);
    }
    auto fraction = std::make_unique<CExprFraction>();
    fraction->SetQuotient(std::move(numerator), std::move(denominator));
    auto exponent = std::make_unique<CExprRow>(ROW_SUPER);
    exponent->InsertChild(std::move(fraction), 1, computation);

    // The fence keeps the exponent on the whole radicand; without it x+1 would raise only the 1.
    auto base = std::make_unique<CExprFence>();
    m_radicand->SetKind(ROW_FENCED);
    base->SetContent(std::move(m_radicand));
    // The old row was moved away, and a new empty one keeps the radicand from being null.
    m_radicand = std::make_unique<CExprRow>(ROW_RADICAND);
    auto power = std::make_unique<CExprScript>();
    power->SetParts(std::move(base), std::move(exponent));
    return power;
}

void CExprRoot::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteRoot(*this, out, context);
}

void CExprRoot::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    if (IsSquareRoot()) {
        out.Append("\\sqrt{");
    } else {
        out.Append("\\root{");
        m_rootIndex->Write(out, context, CExprWriter::Editor());
        out.Append("}\\of{");
    }
    m_radicand->Write(out, context, CExprWriter::Editor());
    out.Append("}");
}

void CExprRoot::WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    if (IsSquareRoot()) {
        out.Append("sqrt(");
        m_radicand->Write(out, context, writer);
        // A numeric index uses surd, the real root: surd(-8,3) is -2, where the power (-8)^(1/3)
        // gives the complex principal value. Under the operation named above, and for any other
        // index, the power form is written.
        out.Append(")");
    } else if (m_rootIndex->IsNumberLike() && context.GetOperationId() != OPERATION_ROOTS_AS_POWERS) {
        out.Append("surd(");
        m_radicand->Write(out, context, writer);
        out.Append(",");
        m_rootIndex->Write(out, context, writer);
        out.Append(")");
    } else {
        out.Append("(");
        m_radicand->Write(out, context, writer);
        out.Append(")^(1/(");
        m_rootIndex->Write(out, context, writer);
        out.Append("))");
    }
}

void CExprRoot::WriteMathematica(CByteBuffer& out, CConversionContext& context) {
    if (IsSquareRoot()) {
        out.Append("Sqrt[");
        m_radicand->Write(out, context, CExprWriter::Mathematica());
        out.Append("]");
        return;
    }
    // An index of several parts needs its own brackets: with n+1 the text is ((x)^(1/(n+1))),
    // while 1/n+1 would be read as (1/n)+1. The closing text below must have one bracket more in
    // that case.
    const bool compound = m_rootIndex->ChildCount() > 1;
    out.Append("((");
    m_radicand->Write(out, context, CExprWriter::Mathematica());
    out.Append(compound ? ")^(1/(" : ")^(1/");
    m_rootIndex->Write(out, context, CExprWriter::Mathematica());
    out.Append(compound ? ")))" : "))");
}

void CExprRoot::ForEachA(const CExprNode& variable) {
    m_radicand->ForEachA(variable);
    if (m_rootIndex)
        m_rootIndex->ForEachA(variable);
}

unsigned CExprRoot::CountLeaves() const {
    // The root sign counts as one leaf in addition to those of its parts.
    return 1 + m_radicand->CountLeaves() + (m_rootIndex ? m_rootIndex->CountLeaves() : 0);
}
