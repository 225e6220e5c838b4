#include "compute/expr/expr_fraction.h"

#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "document/math/fraction.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

namespace {

// The stop mode of a denominator after "/" in engine text.
constexpr int STOP_AFTER_SLASH = 13;
// Keywords of the fraction commands the editor's form writes: the size variants are 7 (text) and 14 (display) on.
enum : unsigned { KEYWORD_TEXT_VARIANT = 7, KEYWORD_DISPLAY_VARIANT = 14, KEYWORD_DISPLAY_FRACTION = 63014 };

// The differential sign a derivative's parts begin with.
bool HasDifferentialMark(const CExprNode* node) {
    if (!node || node->GetKind() != EXPR_SYMBOL)
        return false;
    const uint16_t code = static_cast<const CExprSymbol*>(node)->GetCode();
    return code == 'd' || code == 0x2202;
}

bool IsIntegerRow(const CExprRow* row) {
    const CExprNode* only = row && row->ChildCount() == 1 ? row->Child(1) : nullptr;
    return only && only->GetKind() == EXPR_NUMBER && static_cast<const CExprNumber*>(only)->IsInteger();
}

// A part written for an engine: in parentheses when it has more than one child, "1" when it has none.
void WriteEnginePart(CByteBuffer& out, CConversionContext& context, int syntax, CExprRow* part) {
    const unsigned count = part ? part->ChildCount() : 0;
    if (count == 0) {
        out.Append("1");
        return;
    }
    if (count > 1)
        out.Append("(");
    part->Write(out, context, syntax);
    if (count > 1)
        out.Append(")");
}

} // namespace

CExprFraction::CExprFraction()
    : CExprNode(EXPR_FRACTION), m_numerator(std::make_unique<CExprRow>(ROW_NUMERATOR)),
      m_denominator(std::make_unique<CExprRow>(ROW_DENOMINATOR)) {}

CExprFraction::CExprFraction(const CExprFraction& source, CComputation* computation)
    : CExprNode(source, computation), m_style(source.m_style) {
    if (source.m_numerator)
        m_numerator.reset(static_cast<CExprRow*>(source.m_numerator->Clone(computation)));
    if (source.m_denominator)
        m_denominator.reset(static_cast<CExprRow*>(source.m_denominator->Clone(computation)));
}

CExprFraction::~CExprFraction() = default;

CExprNode* CExprFraction::Clone(CComputation* computation) const {
    return new CExprFraction(*this, computation);
}

bool CExprFraction::IsMatrixValued() const {
    return m_numerator && m_numerator->IsMatrixValued();
}

bool CExprFraction::IsVector() const {
    return m_numerator && m_numerator->IsVector();
}

CExprNode* CExprFraction::Child(unsigned i) const {
    if (i == 1)
        return m_numerator.get();
    if (i == 2)
        return m_denominator.get();
    return nullptr;
}

int CExprFraction::ReadEditorList(CComputation* computation, CObjectList& list, int& position,
                                  CConversionContext& context, int stop) {
    CDocObject* item = position >= 1 && position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    if (!item) {
        ++position;
        return 1;
    }
    ++position;
    auto* fraction = dynamic_cast<CFraction*>(item);
    auto* numerator = fraction ? dynamic_cast<CObjectList*>(fraction->GetChild(1)) : nullptr;
    auto* denominator = fraction ? dynamic_cast<CObjectList*>(fraction->GetChild(2)) : nullptr;
    const unsigned keyword = fraction ? fraction->GetKeywordId() : 0;
    // Binomials and fractions with delimiters are other things than quotients; they are not read yet.
    const unsigned plain = STYLE_FRACTION;
    if (!numerator || !denominator ||
        (keyword != plain && keyword != plain + KEYWORD_TEXT_VARIANT && keyword != KEYWORD_DISPLAY_FRACTION)) {
        context.Fail(MSG_NOT_COMPUTABLE);
        return 0;
    }
    // A display fraction's keyword is the number the derivative style has: a quotient keeps the plain command.
    m_style = STYLE_FRACTION;
    int inner = 1;
    m_numerator->ReadEditorList(computation, *numerator, inner, context, stop == 3 || stop == 8 ? 8 : 0);
    inner = 1;
    if (!context.Failed)
        m_denominator->ReadEditorList(computation, *denominator, inner, context, 0);
    // dy/dx is a derivative, which would be wrong computed as a quotient; derivatives are not read yet.
    if (!context.Failed && HasDifferentialMark(m_numerator->Child(1)) && HasDifferentialMark(m_denominator->Child(1)))
        context.Fail(MSG_NOT_COMPUTABLE);
    return 0;
}

int CExprFraction::ParseDenominatorAfter(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                         std::unique_ptr<CExprNode> numerator, CConversionContext& context,
                                         int syntax) {
    m_style = STYLE_FRACTION;
    m_numerator->InsertChild(std::move(numerator), 1, computation);
    if (position < end)
        ++position;
    if (syntax != SYNTAX_MAPLE && syntax != SYNTAX_MUPAD)
        return 1;
    return m_denominator->ParseMapleText(computation, text, position, end, context, STOP_AFTER_SLASH);
}

bool CExprFraction::IsNumericFraction() const {
    return IsIntegerRow(m_numerator.get()) && IsIntegerRow(m_denominator.get()) && m_style != STYLE_BINOMIAL &&
           m_style != STYLE_DELIMITED;
}

void CExprFraction::Write(CByteBuffer& out, CConversionContext& context, int syntax) {
    if (syntax == SYNTAX_EDITOR)
        WriteEditorForm(out, context);
    else if (syntax == SYNTAX_MAPLE || syntax == SYNTAX_MUPAD)
        WriteEngineQuotient(out, context, syntax);
    else
        context.Fail(MSG_NOT_COMPUTABLE);
}

void CExprFraction::WriteEngineQuotient(CByteBuffer& out, CConversionContext& context, int syntax) {
    out.Append("(");
    WriteEnginePart(out, context, syntax, m_numerator.get());
    out.Append("/");
    WriteEnginePart(out, context, syntax, m_denominator.get());
    out.Append(")");
}

void CExprFraction::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    if (!m_denominator) {
        if (m_numerator)
            m_numerator->Write(out, context, SYNTAX_EDITOR);
        return;
    }
    unsigned keyword =
        m_style == STYLE_BINOMIAL ? static_cast<unsigned>(STYLE_BINOMIAL) : static_cast<unsigned>(STYLE_FRACTION);
    int size = 0;
    if (g_Settings)
        g_Settings->GetInt(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_SIZE, size, 0);
    if (size == 1)
        keyword += KEYWORD_DISPLAY_VARIANT;
    else if (size == 2)
        keyword += KEYWORD_TEXT_VARIANT;
    out.Append("\\");
    AppendCharacterName(out, keyword);
    out.Append("{");
    if (m_numerator)
        m_numerator->Write(out, context, SYNTAX_EDITOR);
    out.Append("}{");
    m_denominator->Write(out, context, SYNTAX_EDITOR);
    out.Append("}");
}

void CExprFraction::ForEachA(const CExprNode& variable) {
    if (m_numerator)
        m_numerator->ForEachA(variable);
    if (m_denominator)
        m_denominator->ForEachA(variable);
}

bool CExprFraction::ForEachB(bool flag) {
    if (m_numerator)
        m_numerator->ForEachB(flag);
    return false;
}

unsigned CExprFraction::CountLeaves() const {
    const unsigned numerator = m_numerator ? m_numerator->CountLeaves() : 0;
    const unsigned denominator = m_denominator ? m_denominator->CountLeaves() : 0;
    return numerator > denominator ? numerator : denominator;
}
