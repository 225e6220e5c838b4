/*
 * Produces the text of a symbol for the engines and for the editor. Write only passes the node to
 * the writer of the target language; the form methods here do the spelling. The engine forms try
 * the fixed table first, then the imaginary unit, and only then switch on the code, so a table
 * entry wins over a later case. The result also depends on the context: the operation, the
 * definition mode, the transform in progress and the reader's view of e, i and j.
 */
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/tex_char_output.h"

#include <cstdio>

namespace {

enum : int {
    TRANSFORM_LAPLACE = 8514,
    TRANSFORM_LAPLACE_INVERSE = 8515,
    TRANSFORM_FOURIER_INVERSE = 8517,
};

// Spells a character as "v" and its decimal code, so 945 becomes "v945" and 'D' becomes "v68". The
// largest code, 65535, takes six characters and fits the buffer.
void AppendCode(CByteBuffer& out, uint16_t code) {
    char text[16];
    const int length = std::snprintf(text, sizeof text, "v%u", static_cast<unsigned>(code));
    out.Append(text, length);
}

// Only the low byte is kept, so callers must pass codes up to 255.
void AppendChar(CByteBuffer& out, uint16_t code) {
    out.AppendByte(static_cast<unsigned char>(code));
}

// The first letter of the variable pair of the transform whose argument is written.
char TransformLetter(int transform) {
    switch (transform) {
    case TRANSFORM_LAPLACE:
        return 't';
    case TRANSFORM_LAPLACE_INVERSE:
        return 's';
    case TRANSFORM_FOURIER_INVERSE:
        return 'w';
    default:
        return 'x';
    }
}

// The operators and constants whose text is fixed in each syntax: Maple and MuPAD's, then Mathematica's (null where
// the symbol is written by the general rule).
struct FixedText {
    uint16_t code;
    const char* engine;
    const char* mathematica;
};
// The blanks around the word operators keep them from running into the operands' names. Where the
// Mathematica text is null the general rule applies: 8728 is written there as "v8728".
constexpr FixedText kFixedTexts[] = {
    {177, "+", "+"},
    {183, "*", "*"},
    {215, "*", "*"},
    {8901, "*", "*"},
    {247, "/", "/"},
    {8800, "<>", "<>"},
    {8804, "<=", "<="},
    {8805, ">=", ">="},
    {8745, "  intersect ", "~Intersection~"},
    {8914, "  intersect ", "~Intersection~"},
    {8746, "  union ", "~Union~"},
    {8915, "  union ", "~Union~"},
    {CExprSymbol::CODE_RANGE_DOTS, "..", ".."},
    {8728, "@", nullptr},
    {8723, "-", "-"},
    {8709, "{}", "{}"},
    {915, "GAMMA", "GAMMA"},
    {950, "Zeta", "Zeta"},
};

// Writes the symbol's fixed text in the syntax; false when it has none there.
bool WriteFixedText(CByteBuffer& out, uint16_t code, bool mathematica) {
    for (const FixedText& entry : kFixedTexts) {
        if (entry.code != code)
            continue;
        const char* text = mathematica ? entry.mathematica : entry.engine;
        if (text)
            out.Append(text);
        return text != nullptr;
    }
    return false;
}

// i and j, the imaginary unit "I" in every engine syntax when the options say so.
bool WriteImaginaryUnit(CByteBuffer& out, const CConversionContext& context, uint16_t code) {
    // True means the code has been dealt with, even when it went out as a plain letter; the caller
    // must not write it again.
    if (code != 'i' && code != 'j')
        return false;
    const bool imaginary = code == 'i' ? context.Reader().IIsImaginary : context.Reader().JIsImaginary;
    if (imaginary)
        out.Append("I");
    else
        AppendChar(out, code);
    return true;
}

// "=" of a Maple or MuPAD definition: nothing on a function's left side, else the assignment.
void WriteDefinitionEquals(CByteBuffer& out, CConversionContext& context) {
    // Leaves before AssignWritten is set, so the flag records only an assignment that was really
    // written.
    if (context.Nested().DefinitionMode == 1)
        return;
    out.Append(":=");
    if (!context.Reader().DefineAssign)
        AppendEngineName(context.Session(), out, FUNCTION_ASSIGN);
    context.Writer().AssignWritten = true;
}

} // namespace

void CExprSymbol::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteSymbol(*this, out, context);
}

void CExprSymbol::WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    const uint16_t code = GetCode();
    // The prefix keeps a user's variable apart from engine names and from other documents: x in
    // document 2 becomes "q2x". The choice is passed on so that an implicit argument is prefixed
    // in the same way.
    const bool prefixed = IsVariable(context) && context.GetOperationId() != OPERATION_UNPREFIXED;
    if (prefixed) {
        char prefix[16];
        out.Append(prefix, std::snprintf(prefix, sizeof prefix, "q%d", context.Options().DocumentId));
    }
    if (!WriteFixedText(out, code, false) && !WriteImaginaryUnit(out, context, code))
        WriteEngineText(out, context, code);
    if (context.Nested().TransformCode != 0 && m_takesArgument && !m_noArgument)
        WriteImplicitArgument(out, context, writer, prefixed);
}

void CExprSymbol::WriteEngineText(CByteBuffer& out, CConversionContext& context, uint16_t code) {
    switch (code) {
    case '=':
        if ((context.GetOperationId() == OPERATION_DEFINE || context.GetOperationId() == OPERATION_DEFINE_FUNCTION) &&
            context.Nested().DefinitionMode != 0)
            WriteDefinitionEquals(out, context);
        else
            out.Append("=");
        break;
    case 'D':
    case 'E':
    case 'I':
    case 'W':
        AppendCode(out, code);
        break;
    case 'e':
        // Within a subscript row e stays a letter even when it otherwise stands for Euler's
        // number.
        out.Append(context.Reader().EIsEuler && context.Writer().WritingRole != ROW_SUB ? "exp(1)" : "e");
        break;
    case 960:
        AppendEngineName(context.Session(), out, FUNCTION_PI);
        break;
    case 8734:
        AppendEngineName(context.Session(), out, FUNCTION_INFINITY);
        break;
    default:
        if (code <= 255)
            AppendChar(out, code);
        else
            AppendCode(out, code);
        break;
    }
}

void CExprSymbol::WriteImplicitArgument(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer,
                                        bool prefixed) {
    const char letter = TransformLetter(context.Nested().TransformCode);
    const CExprNode* variable = context.Nested().TransformVariable;
    // Keeps the transform's variable from being applied to itself, as in x(x). Without a given
    // variable, both the transform's letter and x count as the variable.
    const bool isTheVariable = variable ? variable->GetKind() == EXPR_SYMBOL &&
                                              static_cast<const CExprSymbol*>(variable)->GetCode() == GetCode()
                                        : GetCode() == static_cast<uint16_t>(letter) || GetCode() == 'x';
    if (isTheVariable) {
        // Writing changes the node here: the mark stays off until ForEachB sets it again.
        m_takesArgument = false;
        return;
    }
    out.Append("(");
    if (variable) {
        // This can lead back into this method for the variable itself; a symbol then equals the
        // variable, and the test above ends the recursion.
        context.Nested().TransformVariable->Write(out, context, writer);
    } else {
        // With no variable given, y marked for a Laplace transform in document 2 comes out as
        // "q2y(q2t)".
        if (prefixed) {
            char prefix[16];
            out.Append(prefix, std::snprintf(prefix, sizeof prefix, "q%d", context.Options().DocumentId));
        }
        out.AppendByte(static_cast<unsigned char>(letter));
    }
    out.Append(")");
}

void CExprSymbol::WriteMathematica(CByteBuffer& out, CConversionContext& context) {
    const uint16_t code = GetCode();
    if (WriteFixedText(out, code, true) || WriteImaginaryUnit(out, context, code))
        return;
    switch (code) {
    case ',':
        // On a function's left side each parameter needs a pattern blank, so "x,y" becomes "x_,y".
        // The last parameter has no comma after it and gets no blank here.
        out.Append(context.Nested().DefinitionMode == 1 ? "_," : ",");
        break;
    case '=':
        if (context.Writer().ArrowForEquals) {
            out.Append("->");
        } else {
            // Mathematica reads "==" as an equation and "=" as an assignment, so the operation
            // decides which is meant. The arrow is tested earlier and wins over both.
            switch (context.GetOperationId()) {
            case 20066:
            case 20068:
            case 20069:
            case 20071:
            case 20072:
            case 20073:
            case 20074:
            case 20087:
            case 20095:
            case 20150:
                out.Append("==");
                break;
            default:
                out.Append("=");
                break;
            }
        }
        break;
    // These capitals are built-in Mathematica names, so the user's letter is spelled by its code:
    // C becomes "v67".
    case 'C':
    case 'D':
    case 'E':
    case 'I':
    case 'N':
    case 'O':
        AppendCode(out, code);
        break;
    case 'e':
        out.Append(context.Reader().EIsEuler ? "E" : "e");
        break;
    case 8734:
        out.Append("Infinity");
        break;
    case 960:
        out.Append("Pi");
        break;
    default:
        if (code <= 255)
            AppendChar(out, code);
        else
            AppendCode(out, code);
        break;
    }
}

void CExprSymbol::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    const uint16_t code = GetCode();
    // Must come before the keyword test: 9004 lies within the range 9002 to 9014 and would
    // otherwise write nothing.
    if (code == CODE_RANGE_DOTS) {
        out.Append("..");
        return;
    }
    // The other engine keywords come only from the output parsers, which bring their texts.
    if (code >= CODE_ENGINE_KEYWORD_FIRST && code <= CODE_ENGINE_KEYWORD_LAST)
        return;
    if (code == '=' && context.Reader().DefineAssign) {
        out.Append(":=");
        return;
    }
    // A character marked as following "_" in engine text is shown under a hat; the brace opened
    // here is closed after the character.
    if (m_underscore)
        out.Append("\\hat{");
    TexWriteEscapedChar(context.Keywords(), out, code, 1, nullptr, 0);
    if (m_underscore)
        out.Append("}");
}
