/*
 * Reads one character of math into a symbol node and answers the questions asked about it while an
 * expression is worked on. Editor items and engine text both end as a code in m_code, with several
 * variants folded into one code on the way in, so the grouping, operator and variable tests can
 * compare plain codes. FindDefinition goes the other way: it writes the symbol out as a name and
 * looks that up in the session. Reading also leaves state in the shared context, such as whether i
 * or j was met.
 */
#include "compute/expr/expr_symbol.h"

#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "document/objects/spec_char.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"

#include <cstring>

namespace {

// Zero is excluded because strchr also matches the terminating null, which would make code 0 a
// member of every list. The limit of 128 keeps the narrowing to char lossless; larger codes belong
// in the second list.
bool CodeIsOneOf(uint16_t code, const char* ascii, std::initializer_list<uint16_t> others) {
    if (code < 128 && code != 0 && std::strchr(ascii, static_cast<char>(code)))
        return true;
    for (const uint16_t c : others) {
        if (c == code)
            return true;
    }
    return false;
}

} // namespace

CExprSymbol::CExprSymbol(const CExprSymbol& source, CComputation* computation)
    : CExprNode(source, computation), m_numberLike(source.m_numberLike), m_noArgument(source.m_noArgument),
      m_takesArgument(source.m_takesArgument), m_underscore(source.m_underscore), m_code(source.m_code),
      m_itemAttribute(source.m_itemAttribute) {}

CExprNode* CExprSymbol::Clone(CComputation* computation) const {
    return new CExprSymbol(*this, computation);
}

// Builds a new CExprSymbol instead of calling Clone, so a derived symbol also yields a plain one.
// The marks are copied one by one: a field added to the class must be added here and in the
// copying constructor.
std::unique_ptr<CExprSymbol> CExprSymbol::PlainCopy() const {
    auto copy = std::make_unique<CExprSymbol>(m_code);
    copy->m_numberLike = m_numberLike;
    copy->m_noArgument = m_noArgument;
    copy->m_takesArgument = m_takesArgument;
    copy->m_underscore = m_underscore;
    copy->m_itemAttribute = m_itemAttribute;
    return copy;
}

// The base comparison must come first, since the cast is valid only for a node it has accepted as
// the same kind. The marks are not compared here.
bool CExprSymbol::Equals(const CExprNode& other) const {
    return CExprNode::Equals(other) && static_cast<const CExprSymbol&>(other).GetCode() == GetCode();
}

CExprNode* CExprSymbol::Find(CComputation*, const CExprCell* exclusions, unsigned) {
    if (!IsVariableChar(GetCode()))
        return nullptr;
    // Exclusion goes by equality, not identity: with one x on the list, every other equal x node
    // yields null too. Cells without a node are skipped.
    for (const CExprCell* cell = exclusions; cell; cell = cell->next.get()) {
        if (cell->node && cell->node->Equals(*this))
            return nullptr;
    }
    return this;
}

// The postfix '!' is grouped with the closing delimiters. For example '(' gives 0, ')' and '!'
// give 1, '+' gives 3, and a letter such as x falls through to 2.
int CExprSymbol::GroupingClass() const {
    const uint16_t code = GetCode();
    if (CodeIsOneOf(code, "([{", {9001}))
        return 0;
    if (CodeIsOneOf(code, "!)]}", {9002}))
        return 1;
    if (CodeIsOneOf(code, "*+,-/:<=>\\^|",
                    {177, 215, 247, 8723, 8728, 8745, 8746, 8800, 8804, 8805, 8901, 8914, 8915, 9004}))
        return 3;
    return 2;
}

int CExprSymbol::OperatorClass() const {
    const uint16_t code = GetCode();
    if (code == '+' || code == 177)
        return 1;
    if (code == '-')
        return 2;
    if (CodeIsOneOf(code, "!()*,/:;<=>[\\]{|}", {215, 247, 8745, 8746, 8800, 8804, 8805, 8901, 8914, 8915, 9001, 9002}))
        return 3;
    return 0;
}

// The answer for i and j depends on the reader's flags, so one symbol can be a variable in one
// context and not in another. Above 255 the list names the exceptions: 945 (alpha) is a variable,
// 960 (pi) is not.
bool CExprSymbol::IsVariable(const CConversionContext& context) const {
    const uint16_t code = GetCode();
    if (code <= 255) {
        const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
        if (!letter || code == 'e')
            return false;
        if (code == 'i')
            return !context.Reader().IIsImaginary;
        if (code == 'j')
            return !context.Reader().JIsImaginary;
        return true;
    }
    return !CodeIsOneOf(code, "",
                        {915, 950, 960, 8709, 8723, 8728, 8734, 8745, 8746, 8800, 8804, 8805, 8901, 8914, 8915, 9004});
}

// Sets the mark that WriteEngineForm tests before it adds a transform's argument; a false flag
// clears it. The result does not depend on the flag.
bool CExprSymbol::ForEachB(bool flag) {
    const bool variable = IsVariableChar(GetCode());
    m_takesArgument = flag && variable;
    return variable;
}

int CExprSymbol::ReadEditorList(CComputation*, CObjectList& list, int& position, CConversionContext& context, int) {
    CDocObject* item = position >= 1 && position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    // Positions count from 1. The position advances even when the item is refused, so after a
    // failure it already stands past that item.
    ++position;
    if (!item || (item->GetKind() != WORD && item->GetKind() != SPECCHAR))
        return 1;
    m_itemAttribute =
        item->GetKind() == SPECCHAR ? static_cast<uint32_t>(static_cast<CSpecChar*>(item)->GetMathClass()) : 0;
    m_code = ItemChar(item);

    // In an ODE problem, a variable without a definition is registered as an independent variable.
    // Derived symbol kinds are kept out by the GetKind test.
    if (context.GetOperationId() == OPERATION_ODE_SOLVE && IsVariable(context) && GetKind() == EXPR_SYMBOL &&
        context.Options().Session) {
        const char* lastName = context.Options().Session->GetLastDefinitionName();
        const int kind = FindDefinition(context, lastName);
        // The match uses up the session's record: name, validity and kind are reset together so
        // that no half-cleared record remains.
        if (kind == DEFINITION_BEING_MADE && lastName) {
            context.Options().Session->SetLastDefinitionName(nullptr);
            context.Options().Session->SetLastDefinitionValid(false);
            context.Options().Session->SetLastDefinitionKind(0);
        } else if (kind == 0) {
            context.AddIndependentVariable(*this);
        }
    }

    // For i and j only the fact that they occurred is noted; the code stays. The other cases fold
    // typographic signs into ASCII: 0x2212 becomes '-', for which OperatorClass then returns 2.
    switch (m_code) {
    case 'i':
        context.Reader().IMet = true;
        break;
    case 'j':
        context.Reader().JMet = true;
        break;
    case 0x2212:
        m_code = '-';
        break;
    case 0x2217:
        m_code = '*';
        break;
    case CHAR_PAREN_OPEN:
        m_code = '(';
        break;
    case CHAR_PAREN_CLOSE:
        m_code = ')';
        break;
    case CHAR_BRACKET_OPEN:
        m_code = '[';
        break;
    case CHAR_BRACKET_CLOSE:
        m_code = ']';
        break;
    case CHAR_BRACE_OPEN:
        m_code = '{';
        break;
    case CHAR_BRACE_CLOSE:
        m_code = '}';
        break;
    default:
        break;
    }
    return 0;
}

int CExprSymbol::ParseCharacter(const char* text, int& position, int end, CConversionContext& context,
                                bool underscoreMark) {
    if (!text || position < 0 || position >= end)
        return 1;
    // Looks back one character, so it must run before the position advances: in "_x" at position
    // 1, the x gets the mark.
    if (underscoreMark && position > 0 && text[position - 1] == '_')
        m_underscore = true;
    const char c = text[position++];
    if (c == 'E') {
        m_code = 'e';
    } else if (c == 'I') {
        m_code = ImaginaryUnitLetter(context);
    } else {
        // The cast prevents sign extension where char is signed: byte 0xE9 becomes 233, not 65513.
        m_code = static_cast<unsigned char>(c);
    }
    return 0;
}

uint16_t CExprSymbol::ImaginaryUnitLetter(const CConversionContext& context) {
    const bool jForI =
        context.Options().Session &&
        context.Options().Session->GetUserSetting(CCasSession::OPTION_IMAGINARY_J, context.Options().Settings) != 0;
    return jForI ? 'j' : 'i';
}

int CExprSymbol::ParseMaple(CComputation*, const char* text, int& position, int end, CConversionContext& context, int) {
    return ParseCharacter(text, position, end, context, true);
}

int CExprSymbol::ParseMupad(CComputation*, const char* text, int& position, int end, CConversionContext& context, int) {
    return ParseCharacter(text, position, end, context, true);
}

int CExprSymbol::ParseMathematica(CComputation*, const char* text, int& position, int end, CConversionContext& context,
                                  int) {
    const int status = ParseCharacter(text, position, end, context, false);
    // Mathematica's "==" is taken as one relation: both characters are consumed and a single '='
    // is stored.
    if (status == 0 && m_code == '=' && position < end && text[position] == '=')
        ++position;
    return status;
}

int CExprSymbol::FindDefinition(CConversionContext& context, const char* name) {
    if (!context.Options().Session)
        return 0;
    CEngineName text;
    CByteBuffer form;
    WriteEditorForm(form, context);
    text.AppendUserPrefix(context.Options().DocumentId);
    text.Append(reinterpret_cast<const char*>(form.GetData()), static_cast<int>(form.GetLength()));
    // A name that is too long counts as not found, which leads to the second attempt below.
    int kind = text.IsTooLong() ? 0
                                : context.Options().Session->FindDefinition(text.GetText(), text.GetLength(),
                                                                            context.Options().DocumentId);
    // The second attempt uses the active engine's spelling. Both buffers are emptied first, or the
    // new name would be appended to the old one.
    if (kind == 0) {
        text = CEngineName();
        form.SetLength(0);
        Write(form, context, CExprWriter::ForEngine(context.Options().Session->GetActiveEngine()));
        text.Append(reinterpret_cast<const char*>(form.GetData()), static_cast<int>(form.GetLength()));
        if (!text.IsTooLong())
            kind = context.Options().Session->FindDefinition(text.GetText(), text.GetLength(),
                                                             context.Options().DocumentId);
    }
    // The comparison uses the name tried last: the prefixed editor form if that was found, else
    // the engine's spelling. A match overrides the kind found.
    if (name && context.Reader().DefiningName == 1 && !text.IsTooLong() && std::strcmp(text.GetText(), name) == 0)
        return DEFINITION_BEING_MADE;
    return kind;
}

void CExprSymbol::WriteDefinitionName(CByteBuffer& out, CConversionContext& context, const CExprWriter&) {
    CEngineName name;
    name.AppendUserPrefix(context.Options().DocumentId);
    name.AppendCharacter(GetCode());
    name.Append("ODE");
    // A name that does not fit is dropped whole, leaving the output unchanged, rather than cut
    // into a different name.
    if (!name.IsTooLong())
        out.Append(name.GetText(), name.GetLength());
}
