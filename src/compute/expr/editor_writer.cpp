/*
 * Appends the editor's markup for an expression tree to a byte buffer. WriteApply sends a function
 * application either to the derivative operator or, through the base class, to the writer of its
 * notation; WriteGeneralApply is the common form, and the exponential falls back on it when its
 * parts are too long. That form gets its name from WriteHead, which tries the special signs before
 * the ordinary names. Most other node kinds write themselves through their own WriteEditorForm.
 * The writers share flags in the conversion context, which steer how nested nodes are written.
 */
#include "compute/expr/editor_writer.h"

#include "compute/expr/apply_codes.h"
#include "compute/expr/apply_forms.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_bigop.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_list.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_range.h"
#include "compute/expr/expr_root.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_script.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/unit_names.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/char_string.h"
#include "foundation/delimiter_glyphs.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/tex_char_output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

// Function applications in the editor's markup: an engine answer turned back into what the document reads as math.

namespace {

enum : unsigned {
    FORM_CHAR_INFINITY = 0x221E,
    FORM_CHAR_ZETA = 950,
    FORM_CHAR_GAMMA = 915,
    FORM_CHAR_NABLA = 8711,
    FORM_CHAR_D = 'D',
    FORM_CHAR_SCRIPT_L = 0x2112,
    FORM_CHAR_SCRIPT_F = 0x2131,
};

// Codes from 8000 to the last keyword code are written as catalogue keywords, found by adding
// FUNCTION_KEYWORD_OFFSET. Codes from the first named one up can have their name looked up. The
// name size counts a terminator, so a looked-up name is cut to 40 bytes.
enum : int { FORM_LAST_KEYWORD_CODE = 8036, FORM_FIRST_NAMED_CODE = 8994, EDITOR_NAME_SIZE = 41 };

// "\left(" or "\right)" and the delimiter's blank.
void WriteFormParenthesis(const CResourceCatalog* keywords, CByteBuffer& out, bool open) {
    TexWriteChar(keywords, out, open ? KEYWORD_LEFT : KEYWORD_RIGHT);
    TexWriteDelimiter(keywords, out, open ? GLYPH_LEFT_PAREN : GLYPH_RIGHT_PAREN);
}

// "\" and the keyword catalogue's text of the id.
void WriteFormKeyword(const CResourceCatalog* keywords, CByteBuffer& out, unsigned id) {
    out.Append("\\");
    AppendCharacterName(keywords, out, id);
}

// A name that came from engine text, every character escaped: whatever it holds is read back as characters of the
// name, never as markup.
void WriteEscapedName(const CResourceCatalog* keywords, CByteBuffer& out, const char* name) {
    for (const char* c = name; *c; ++c)
        TexWriteEscapedChar(keywords, out, static_cast<unsigned char>(*c), 1, nullptr, 0);
}

// A key of the engine's function-name table: a name form keeps its keyword, gets back the backslash and the closing
// brace the table left off, and holds the name's characters; any other key is written as its characters.
void WriteTableKey(const CResourceCatalog* keywords, CByteBuffer& out, const std::string& key) {
    // The key "func{abc" comes out as "\func{abc}". A key that is just the form with no name after
    // it fails the length test and is written as plain characters.
    for (const char* form : {"func{", "limfunc{"}) {
        const size_t length = std::strlen(form);
        if (key.size() > length && key.compare(0, length, form) == 0) {
            out.Append("\\");
            out.Append(form);
            WriteEscapedName(keywords, out, key.c_str() + length);
            out.Append("}");
            return;
        }
    }
    WriteEscapedName(keywords, out, key.c_str());
}

bool FormNameEndsWith(const std::string& text, const char* suffix) {
    const size_t length = std::strlen(suffix);
    // The length is compared first because the subtraction is unsigned and would wrap round for a
    // text shorter than the suffix.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// A unit's engine name in the document's form; the name as it stands when it would not fit the conversion.
void WriteUnitName(const CResourceCatalog* keywords, CByteBuffer& out, const std::string& engineName) {
    char buffer[UNIT_NAME_BUFFER_SIZE];
    // The name needs one byte more for its terminator, so a name exactly as long as the buffer is
    // already too long.
    if (engineName.size() >= sizeof buffer) {
        WriteEscapedName(keywords, out, engineName.c_str());
        return;
    }
    std::memcpy(buffer, engineName.c_str(), engineName.size() + 1);
    // The conversion works in place, so the engine's spelling is kept apart for the identifier
    // test and the fallback. The converted form is appended as it stands, markup included, which
    // is why both tests must pass first; otherwise the original name is escaped.
    if (UnitNameFromEngine(buffer, sizeof buffer) && IsIdentifierName(engineName.data(), int(engineName.size())))
        out.Append(buffer);
    else
        WriteEscapedName(keywords, out, engineName.c_str());
}

// The default catalogue's name of the code in the session; false when it has none.
bool WriteDefaultName(CByteBuffer& out, int code, const CCasSession* session) {
    char name[ENGINE_NAME_SIZE];
    // Nothing is appended when the lookup finds no name, so the caller can still write another one
    // in its place.
    if (LookUpEngineName(session, false, static_cast<unsigned>(code), name, sizeof name) <= 0)
        return false;
    out.Append(name);
    return true;
}

bool IsFormSingleNumber(const CExprRow* row) {
    return row && row->ChildCount() == 1 && row->Child(1)->GetKind() == EXPR_NUMBER;
}

// A superscript that is a number: a single number, or a fence whose contents begin with one.
bool IsFormNumberExponent(const CExprRow* row) {
    if (IsFormSingleNumber(row))
        return true;
    if (!row || row->ChildCount() != 1 || row->Child(1)->GetKind() != EXPR_FENCE)
        return false;
    const CExprNode* contents = row->Child(1)->Child(1);
    return contents && contents->StartsWithNumber();
}

// For these four forms WriteApply goes straight to the form's own notation, even when the
// application carries a derivative count.
bool IsEditorBeforeDerivatives(ApplyForm form) {
    return form == ApplyForm::ARGUMENTS_ONLY || form == ApplyForm::SIGNED_INFINITY || form == ApplyForm::NORM ||
           form == ApplyForm::CONJUGATE;
}

} // namespace

CEditorWriter::CEditorWriter() = default;

void CEditorWriter::WriteApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The differential operator applied so many times comes before every form but those of the notations.
    if (apply.GetDerivativeCount() > 0 && !IsEditorBeforeDerivatives(ApplyFormOf(apply.GetFunctionCode()))) {
        WriteDerivativeOperator(apply, out, context);
        return;
    }
    CExprWriter::WriteApply(apply, out, context);
}

void CEditorWriter::WriteNotComputed(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // An answer may name what no engine computes.
    WriteGeneralApply(apply, out, context);
}

void CEditorWriter::WriteArgumentsOnly(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WritePart(apply.GetArguments(), out, context);
}

void CEditorWriter::WriteSignedInfinity(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The sign is read from the first node of the arguments: a number there gives a plain
    // infinity, a minus symbol (ASCII or U+2212) gives "-" and infinity. Any other start means the
    // direction is not known, and the text for an unsigned infinity is written instead.
    const CExprNode* first = apply.GetArguments() ? apply.GetArguments()->Child(1) : nullptr;
    if (first && first->GetKind() == EXPR_NUMBER) {
        TexWriteEscapedChar(context.Keywords(), out, FORM_CHAR_INFINITY, 1, nullptr, 0);
    } else if (IsSymbolCode(first, '-') || IsSymbolCode(first, 0x2212)) {
        out.Append("-");
        TexWriteEscapedChar(context.Keywords(), out, FORM_CHAR_INFINITY, 1, nullptr, 0);
    } else {
        const CCharString text = ResString(ResourcesOf(AppServicesOf(context.Session())), STRING_UNSIGNED_INFINITY);
        out.Append(text.GetString(), text.GetLength());
        out.Append(" ");
    }
}

void CEditorWriter::WriteNorm(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    TexWriteChar(context.Keywords(), out, KEYWORD_LEFT);
    TexWriteDelimiter(context.Keywords(), out, GLYPH_DOUBLE_BAR);
    out.Append(" ");
    WritePart(apply.GetArguments(), out, context);
    TexWriteChar(context.Keywords(), out, KEYWORD_RIGHT);
    TexWriteDelimiter(context.Keywords(), out, GLYPH_DOUBLE_BAR);
    out.Append(" ");
    // The extra row, when there is one, becomes a subscript on the closing bars.
    if (apply.GetExtra()) {
        out.Append("_{");
        WritePart(apply.GetExtra(), out, context);
        out.Append("}");
    }
}

void CEditorWriter::WriteConjugate(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    CExprRow* arguments = apply.GetArguments();
    CExprRow* superscript = apply.GetSuperscript();
    // Two pairs of parentheses serve different ends. The inner one holds several nodes together
    // under the star; the outer one makes the starred whole the base of the power, since TeX
    // refuses two superscripts on one base. With the arguments a+b and the power 2 the result is
    // "((a+b)^{*})^{2}".
    if (superscript)
        out.Append("(");
    const bool grouped = arguments && arguments->ChildCount() > 1;
    if (grouped)
        out.Append("(");
    WritePart(arguments, out, context);
    if (grouped)
        out.Append(")");
    out.Append("^{*}");
    if (superscript) {
        out.Append(")^{");
        WritePart(superscript, out, context);
        out.Append("}");
    }
}

void CEditorWriter::WriteDerivativeOperator(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    CExprRow* arguments = apply.GetArguments();
    // For the code D no operator is written. Its order is added to the application inside, which
    // then shows it as primes or as a number in parentheses. This changes the inner node itself,
    // not a copy. If the argument is not an application, the order is left out and the argument
    // alone is written.
    if (code == FORM_CHAR_D) {
        if (apply.GetOrder() && arguments && arguments->Child(1) && arguments->Child(1)->GetKind() == EXPR_APPLY)
            static_cast<CExprApply*>(arguments->Child(1))->AddToOrder(std::atoi(apply.GetOrder()), context);
        WritePart(arguments, out, context);
        return;
    }
    // The operator is repeated with a parenthesis each time, so a count of 2 gives
    // operator(operator(argument)). The loop after the argument must run equally often to close
    // them.
    for (int i = 0; i < apply.GetDerivativeCount(); ++i) {
        WriteFormKeyword(context.Keywords(), out, static_cast<unsigned>(code + FUNCTION_KEYWORD_OFFSET));
        out.Append("(");
    }
    WritePart(arguments, out, context);
    for (int i = 0; i < apply.GetDerivativeCount(); ++i)
        out.Append(")");
}

void CEditorWriter::WriteExponential(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    CExprRow* arguments = apply.GetArguments();
    CExprRow* superscript = apply.GetSuperscript();
    // The power form is kept for short parts: fewer than 4 leaves in the superscript and fewer
    // than 10 in the arguments. Anything longer, or an application without arguments, takes the
    // general form.
    if (!((!superscript || superscript->CountLeaves() < 4) && arguments && arguments->CountLeaves() < 10)) {
        WriteGeneralApply(apply, out, context);
        return;
    }
    // The argument will stand in an exponent, not between function parentheses, so the flag the
    // general form sets for enclosed arguments is cleared before it is written.
    context.Nested().InArguments = false;
    // The argument goes to a buffer of its own first, because its text decides the form: exactly
    // "1" without a superscript gives a plain "e". It also has to come after the superscript in
    // the output.
    CByteBuffer argument;
    const bool grouped = superscript && arguments->ChildCount() > 1;
    if (grouped)
        argument.Append("(");
    WritePart(arguments, argument, context);
    if (grouped)
        argument.Append(")");
    const std::string text(reinterpret_cast<const char*>(argument.GetData()), argument.GetLength());
    if (!superscript && text == "1") {
        out.Append("e");
        return;
    }
    out.Append("e^{");
    // A power of the exponential is multiplied into the exponent: the square of exp(x) becomes
    // "e^{2x}", and with the argument a+b it becomes "e^{2(a+b)}".
    if (superscript) {
        const CExprNode* first = superscript->Child(1);
        // An application in the superscript is put in parentheses so that the argument text that
        // follows is not read as belonging to it.
        const bool application = first && first->GetKind() == EXPR_APPLY;
        if (application)
            out.Append("(");
        WritePart(superscript, out, context);
        if (application)
            out.Append(")");
        // Two numbers side by side would run together: 2 and 3 would read as 23, so "\times" is
        // set between them.
        if (IsFormNumberExponent(superscript) && IsFormSingleNumber(arguments))
            out.Append("\\times");
    }
    out.Append(text.data(), static_cast<uint32_t>(text.size()));
    out.Append("}");
}

void CEditorWriter::WriteProduct(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    context.Nested().InArguments = false;
    // The flag is on while both operands are written and then goes back to the value found here,
    // not to false, so a product inside another product or a factorial leaves the outer setting as
    // it was.
    const bool fences = context.Writer().FenceAsFunction;
    context.Writer().FenceAsFunction = true;
    WritePart(apply.GetArguments(), out, context);
    out.Append(apply.GetFunctionCode() == CExprApply::CODE_CROSS ? "\\times " : "\\cdot ");
    CExprRow* extra = apply.GetExtra();
    // A second operand of several nodes, such as b+c, needs parentheses, or the product sign would
    // bind to b alone.
    const bool grouped = extra && extra->ChildCount() > 1;
    if (grouped)
        out.Append("(");
    WritePart(extra, out, context);
    if (grouped)
        out.Append(")");
    context.Writer().FenceAsFunction = fences;
}

void CEditorWriter::WriteModulo(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The operand comes first, then the operation's default name in a name form, then the modulus
    // in parentheses. Without a modulus the markup ends after the name.
    WritePart(apply.GetArguments(), out, context);
    WriteFormKeyword(context.Keywords(), out, KEYWORD_FUNC);
    out.Append("{");
    char name[ENGINE_NAME_SIZE];
    LookUpEngineName(context.Session(), false, CExprApply::CODE_MODULO, name, 17);
    out.Append(name);
    out.Append("}");
    if (apply.GetExtra()) {
        WriteFormParenthesis(context.Keywords(), out, true);
        WritePart(apply.GetExtra(), out, context);
        WriteFormParenthesis(context.Keywords(), out, false);
    }
}

void CEditorWriter::WriteFactorial(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    context.Nested().InArguments = false;
    const bool fences = context.Writer().FenceAsFunction;
    context.Writer().FenceAsFunction = true;
    CExprRow* arguments = apply.GetArguments();
    // The "!" binds to what stands right before it, so a+b has to be enclosed, or the factorial
    // would apply to b alone.
    const bool grouped = arguments && arguments->ChildCount() > 1;
    if (grouped)
        WriteFormParenthesis(context.Keywords(), out, true);
    WritePart(arguments, out, context);
    if (grouped)
        WriteFormParenthesis(context.Keywords(), out, false);
    out.Append("!");
    // The power follows the "!", so it applies to the factorial and not to its operand.
    // FenceAsFunction is still on while it is written and is restored afterwards.
    if (apply.GetSuperscript()) {
        out.Append("^{");
        WritePart(apply.GetSuperscript(), out, context);
        out.Append("}");
    }
    context.Writer().FenceAsFunction = fences;
}

void CEditorWriter::WriteGeneralApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    const char* order = apply.GetOrder();
    CExprRow* arguments = apply.GetArguments();
    CExprRow* superscript = apply.GetSuperscript();
    if (apply.GetArgumentStyle() == CExprApply::ARGUMENTS_ENCLOSED)
        context.Nested().InArguments = true;
    // With both an order and a power, the primed name is enclosed first: the first derivative of f
    // squared is "(f^{\prime })^{2}". Without the parentheses one base would carry two
    // superscripts.
    const bool primed = order && superscript;
    if (primed)
        out.Append("(");
    WriteHead(apply, out, context);
    if (order) {
        out.Append("^{");
        // Orders "1" and "2" are written as that many primes. Any other text goes between
        // parentheses, so "3" gives "^{(3)}" and a symbolic order such as "n" gives "^{(n)}". The
        // order is compared as text because it need not be a number.
        if (std::strcmp(order, "1") == 0 || std::strcmp(order, "2") == 0) {
            for (int i = std::atoi(order); i > 0; --i)
                out.Append("\\prime ");
        } else {
            out.Append("(");
            out.Append(order);
            out.Append(")");
        }
        out.Append("}");
        if (primed)
            out.Append(")");
    }
    if (superscript) {
        out.Append("^{");
        WritePart(superscript, out, context);
        out.Append("}");
    }
    // The head of a generic application is an indexed sign that stands for its operand, which the
    // context now holds, so the arguments are not written again.
    if (code == CExprApply::CODE_GENERIC)
        return;
    if (IsPresentNode(apply.GetSubscript())) {
        out.Append("_{");
        WritePart(apply.GetSubscript(), out, context);
        out.Append("}");
    }
    // Parentheses are left out for D, and for a function whose argument may simply follow its name
    // when that argument has neither a top-level operator nor an application in it. Thus sin x can
    // stay bare, while sin(x+1) cannot, as the 1 would fall outside the function.
    const bool bare =
        code == FORM_CHAR_D || (apply.GetArgumentStyle() == CExprApply::ARGUMENTS_MAY_FOLLOW && arguments &&
                                arguments->HasNoTopLevelOperator() && arguments->HasNoFunctionApplication());
    // This asks whether the arguments row exists, not whether IsPresentNode accepts it, so a row
    // that is turned down below still gets its pair of parentheses.
    const bool enclosed = !bare && arguments;
    if (enclosed)
        WriteFormParenthesis(context.Keywords(), out, true);
    if (IsPresentNode(arguments))
        WritePart(arguments, out, context);
    if (IsPresentNode(apply.GetExtra())) {
        // Statistics functions set their parameters off from the arguments with a semicolon, other
        // functions with a comma.
        out.Append(IsStatisticsCode(code) ? ";" : ",");
        WritePart(apply.GetExtra(), out, context);
    }
    if (enclosed)
        WriteFormParenthesis(context.Keywords(), out, false);
}

std::string CEditorWriter::LookedUpName(const CExprApply& apply, const CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    // An empty result means that there is nothing to look up: the code lies below the named range,
    // belongs to statistics, or comes with a name from the engine or the editor. WriteHead and
    // WriteNameHead rely on this to go on to their other sources.
    if (code < FORM_FIRST_NAMED_CODE || IsStatisticsCode(code) || apply.GetEngineName() || apply.GetEditorName())
        return std::string();
    // Unit codes are named by the catalogue, the rest by the engine's own table.
    CByteBuffer name;
    if (IsUnitCode(code))
        AppendCatalogName(context.Session(), name, code);
    else
        AppendEngineName(context.Session(), name, static_cast<unsigned>(code));
    return std::string(reinterpret_cast<const char*>(name.GetData()),
                       std::min<size_t>(name.GetLength(), EDITOR_NAME_SIZE - 1));
}

void CEditorWriter::WriteHead(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    const char* engineName = apply.GetEngineName();
    // The Bessel functions are written as single letters when the user's setting asks for it;
    // otherwise they go through the ordinary names.
    const bool besselLetter = IsBesselCode(code) && ApplyUserSetting(context, OPTION_BESSEL_LETTERS);
    // The engine's name of a code that neither the answer nor the reading named.
    const std::string lookedUp = LookedUpName(apply, context);
    if (engineName && !apply.GetEditorName() && lookedUp.empty() && (code == 0 || code >= FORM_FIRST_NAMED_CODE) &&
        !IsIdentifierName(engineName, static_cast<int>(std::strlen(engineName)))) {
        // A name form holds letters and digits only: other characters are written as characters of the math.
        WriteEscapedName(context.Keywords(), out, engineName);
        return;
    }
    // A translated name comes from the function-name table and may already be a name form, so
    // WriteTableKey adds its backslash itself. This return has to come before the backslash
    // written below.
    if (code == CExprApply::CODE_TRANSLATED_NAME && apply.GetEditorName()) {
        WriteTableKey(context.Keywords(), out, apply.GetEditorName());
        return;
    }
    // The backslash opens the control word whose name the following steps append without one. The
    // order symbol, the Bessel letters and the transform signs are excepted because they are
    // written as characters.
    if (code >= 8000 && code != CExprApply::CODE_ORDER_SYMBOL && !besselLetter && !IsTransformCode(code))
        out.Append("\\");
    if (WriteSignHead(apply, out, context))
        return;
    if (besselLetter) {
        // The codes 8504, 8503 and 8502 give J, K and I; the remaining Bessel code falls through
        // to Y.
        out.Append(code == 8504 ? "J" : code == 8503 ? "K" : code == 8502 ? "I" : "Y");
        return;
    }
    WriteNameHead(apply, out, lookedUp, context);
}

bool CEditorWriter::WriteSignHead(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    switch (code) {
    case CExprApply::CODE_GENERIC:
        if (CExprRow* arguments = apply.GetArguments()) {
            // A copy is handed over because the context owns what it keeps, while the arguments
            // stay with the application. Adding has to come before finding, or a new operand would
            // have index 0. An operand equal to an earlier one is not added again, so both get the
            // same index on the sign.
            context.AddGenericOperand(std::unique_ptr<CExprNode>(arguments->Clone(context.GetComputation())));
            AppendIndexedRho(context.Keywords(), out, static_cast<int>(context.FindGenericOperand(*arguments)));
            return true;
        }
        // Without arguments there is nothing to index, so WriteHead goes on to the ordinary name.
        return false;
    case 8054:
        AppendCharacterName(context.Keywords(), out, FORM_CHAR_ZETA);
        return true;
    case 8052:
        AppendCharacterName(context.Keywords(), out, FORM_CHAR_GAMMA);
        return true;
    case CExprApply::CODE_GRADIENT:
        AppendCharacterName(context.Keywords(), out, FORM_CHAR_NABLA);
        return true;
    case CExprApply::CODE_LAPLACIAN:
        AppendCharacterName(context.Keywords(), out, FORM_CHAR_NABLA);
        out.Append("^{2}");
        return true;
    case CExprApply::CODE_ORDER_SYMBOL:
        out.Append("O");
        return true;
    default:
        break;
    }
    if (!IsTransformCode(code))
        return false;
    // The script letter as the document writes the character itself, so that it reads back as the letter.
    const bool laplace = code == CExprApply::CODE_LAPLACE || code == CExprApply::CODE_LAPLACE_INVERSE;
    TexWriteEscapedChar(context.Keywords(), out, laplace ? FORM_CHAR_SCRIPT_L : FORM_CHAR_SCRIPT_F, 1, nullptr, 0);
    // The inverse transforms carry the exponent -1, and the cosine and sine variants of the
    // Fourier transform a subscript c or s. The plain transforms keep the bare letter.
    if (code == CExprApply::CODE_LAPLACE_INVERSE || code == CExprApply::CODE_FOURIER_INVERSE)
        out.Append("^{-1}");
    else if (code == CExprApply::CODE_FOURIER_COSINE || code == CExprApply::CODE_FOURIER_SINE)
        out.Append(code == CExprApply::CODE_FOURIER_COSINE ? "_{c}" : "_{s}");
    return true;
}

void CEditorWriter::WriteNameHead(const CExprApply& apply, CByteBuffer& out, const std::string& lookedUp,
                                  const CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    // Names the editor writes as the name form of a function object: a user's function, a unit, an engine's own.
    const bool nameForm =
        (code > FORM_LAST_KEYWORD_CODE || IsStatisticsCode(code)) && code != CExprApply::CODE_TRANSLATED_NAME;
    // A copy, since the suffix that marks the kind of name is cut off below and the application
    // must keep its own name.
    std::string engineName = apply.GetEngineName() ? apply.GetEngineName() : "";
    bool unitName = IsUnitCode(code);
    if (nameForm) {
        unsigned keyword = KEYWORD_FUNC;
        // The end of an engine name tells which name form it came from: "abcQLF" is written as a
        // limfunc named abc, "abcQVF" as a func, and "abcQU" as a unit. The two tests after this
        // one can still replace the keyword by the function's code, the unit test having the last
        // word.
        if (FormNameEndsWith(engineName, "QLF") || FormNameEndsWith(engineName, "QVF")) {
            if (FormNameEndsWith(engineName, "QLF"))
                keyword = KEYWORD_LIMFUNC;
            engineName.resize(engineName.size() - 3);
        } else if (FormNameEndsWith(engineName, "QU")) {
            keyword = KEYWORD_UNIT;
            engineName.resize(engineName.size() - 2);
            unitName = true;
        }
        if (code == CExprApply::CODE_OPERATOR_NAME)
            keyword = KEYWORD_LIMFUNC;
        if (IsUnitCode(code))
            keyword = KEYWORD_UNIT;
        AppendCharacterName(context.Keywords(), out, keyword);
        out.Append("{");
    }
    // The sources of the name are tried in a fixed order: keyword code, editor name, looked-up
    // name, engine name and finally the code as a character. The editor's name is appended without
    // escaping, as it is already in the editor's form.
    if (code >= 8000 && code <= FORM_LAST_KEYWORD_CODE) {
        AppendCharacterName(context.Keywords(), out, static_cast<unsigned>(code + FUNCTION_KEYWORD_OFFSET));
    } else if (apply.GetEditorName()) {
        out.Append(apply.GetEditorName());
    } else if (!lookedUp.empty()) {
        if (IsUnitCode(code))
            WriteUnitName(context.Keywords(), out, lookedUp);
        else
            out.Append(lookedUp.c_str());
    } else if (apply.GetEngineName()) {
        // A unit is converted to the document's spelling. A name without a code, or with one in
        // the named range, is the engine's own and gets escaped. For other codes the default
        // catalogue's name is preferred, and the engine's name serves when there is none.
        if (unitName)
            WriteUnitName(context.Keywords(), out, engineName);
        else if (code == 0 || code >= FORM_FIRST_NAMED_CODE)
            WriteEscapedName(context.Keywords(), out, engineName.c_str());
        else if (!WriteDefaultName(out, code, context.Session()))
            WriteEscapedName(context.Keywords(), out, engineName.c_str());
    } else if (code != 0 && !(code == FORM_CHAR_D && !apply.GetSubscript())) {
        TexWriteEscapedChar(context.Keywords(), out, static_cast<unsigned>(code), 1, nullptr, 0);
    }
    // A keyword ends with a blank; a character's own markup ends itself.
    if (nameForm)
        out.Append("}");
    else if (code >= 8000)
        out.Append(" ");
}

// The other node kinds in the editor's markup.

void CEditorWriter::WriteBigOp(CExprBigOp& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEditorForm(out, context);
}

void CEditorWriter::WriteFence(CExprFence& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEditorForm(out, context);
}

void CEditorWriter::WriteFraction(CExprFraction& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEditorForm(out, context);
}

void CEditorWriter::WriteList(CExprList& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEditorForm(out, context);
}

void CEditorWriter::WriteMatrix(CExprMatrix& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEditorForm(out, context);
}

void CEditorWriter::WriteRange(CExprRange& node, CByteBuffer& out, CConversionContext& context) const {
    // The writer passes itself along, so the parts of the range are written in the editor's markup
    // too, with these strings as the signs between and after them.
    node.WriteParts(out, context, *this, "\\in(", ",", ")");
}

void CEditorWriter::WriteRoot(CExprRoot& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEditorForm(out, context);
}

void CEditorWriter::WriteRow(CExprRow& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEditorForm(out, context);
}

void CEditorWriter::WriteScript(CExprScript& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEditorForm(out, context);
}

void CEditorWriter::WriteSymbol(CExprSymbol& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEditorForm(out, context);
}

void CEditorWriter::WriteDisplay(CExprDisplay& node, CByteBuffer& out, CConversionContext& context) const {
    // A display without content writes nothing at all, so no empty pair of "$$$" marks appears in
    // the output.
    if (CExprNode* content = node.Child(1)) {
        out.Append("$$$");
        content->Write(out, context, *this);
        out.Append("$$$");
    }
}

void CEditorWriter::WriteNumber(CExprNumber& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEditorForm(out, context);
}
