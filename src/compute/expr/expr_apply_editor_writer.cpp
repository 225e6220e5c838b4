/*
 * Turns a function application into editor markup, appended to a byte buffer. WriteEditorForm
 * first tests the function code for forms with their own notation, such as the norm, the
 * conjugate, products or the factorial; each of these writes its whole text and returns. Whatever
 * is left takes the general path: head, order, superscript, subscript, then the arguments with or
 * without parentheses. WriteEditorHead supplies the head on that path, choosing between a keyword,
 * a stored name, a catalogue name and a plain character. Child rows are written with the same
 * context, so flags set on it here reach them.
 */
#include "compute/expr/apply_codes.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/unit_names.h"
#include "foundation/app_accessors.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/char_string.h"
#include "foundation/delimiter_glyphs.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/tex_char_output.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Function applications in the editor's markup: an engine answer turned back into what the document reads as math.

namespace {

// Character codes handed to the character writers. FORM_CHAR_D is also compared with
// m_functionCode, because an application can carry a plain character as its code.
enum : unsigned {
    FORM_CHAR_INFINITY = 0x221E,
    FORM_CHAR_ZETA = 950,
    FORM_CHAR_GAMMA = 915,
    FORM_CHAR_NABLA = 8711,
    FORM_CHAR_D = 'D',
    FORM_CHAR_SCRIPT_L = 0x2112,
    FORM_CHAR_SCRIPT_F = 0x2131,
};

// Codes from 8000 to FORM_LAST_KEYWORD_CODE are written as catalogue keywords, and larger ones
// take the name form unless a case of their own catches them first. From FORM_FIRST_NAMED_CODE on,
// a code without a stored name is looked up, and at most EDITOR_NAME_SIZE - 1 = 40 characters of
// the result are kept.
enum : int { FORM_LAST_KEYWORD_CODE = 8036, FORM_FIRST_NAMED_CODE = 8994, EDITOR_NAME_SIZE = 41 };

// A missing row writes nothing, so callers can pass optional parts without testing them.
void WriteEditorRow(CExprRow* row, CByteBuffer& out, CConversionContext& context) {
    if (row)
        row->Write(out, context, SYNTAX_EDITOR);
}

// "\left(" or "\right)" and the delimiter's blank.
void WriteFormParenthesis(CByteBuffer& out, bool open) {
    TexWriteChar(out, open ? KEYWORD_LEFT : KEYWORD_RIGHT);
    TexWriteDelimiter(out, open ? GLYPH_LEFT_PAREN : GLYPH_RIGHT_PAREN);
}

// "\" and the keyword catalogue's text of the id.
void WriteFormKeyword(CByteBuffer& out, unsigned id) {
    out.Append("\\");
    AppendCharacterName(out, id);
}

// A name that came from engine text, every character escaped: whatever it holds is read back as characters of the
// name, never as markup.
void WriteEscapedName(CByteBuffer& out, const char* name) {
    // The cast keeps bytes above 127 positive: where char is signed, 0xE9 would otherwise reach
    // the writer as a huge unsigned code instead of 233.
    for (const char* c = name; *c; ++c)
        TexWriteEscapedChar(out, static_cast<unsigned char>(*c), 1, nullptr, 0);
}

// A key of the engine's function-name table: a name form keeps its keyword, gets back the backslash and the closing
// brace the table left off, and holds the name's characters; any other key is written as its characters.
void WriteTableKey(CByteBuffer& out, const std::string& key) {
    // The key "func{abc" comes out as \func{abc}. The size test is strict, so a key that is just
    // "func{" holds no name and falls through to be written as characters.
    for (const char* form : {"func{", "limfunc{"}) {
        const size_t length = std::strlen(form);
        if (key.size() > length && key.compare(0, length, form) == 0) {
            out.Append("\\");
            out.Append(form);
            WriteEscapedName(out, key.c_str() + length);
            out.Append("}");
            return;
        }
    }
    WriteEscapedName(out, key.c_str());
}

bool FormNameEndsWith(const std::string& text, const char* suffix) {
    // The size is compared first because the subtraction is unsigned: for a text shorter than the
    // suffix it would wrap around to a huge position.
    const size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// A unit's engine name in the document's form; the name as it stands when it would not fit the conversion.
void WriteUnitName(CByteBuffer& out, const std::string& engineName) {
    char buffer[UNIT_NAME_BUFFER_SIZE];
    // The test is >= because the copy below takes the terminating zero along, so the name must be
    // at least one character shorter than the buffer.
    if (engineName.size() >= sizeof buffer) {
        WriteEscapedName(out, engineName.c_str());
        return;
    }
    std::memcpy(buffer, engineName.c_str(), engineName.size() + 1);
    // The converted text goes out unescaped, so it is used only when the engine name it came from
    // passes the identifier test. Otherwise the original name is written escaped.
    if (UnitNameFromEngine(buffer, sizeof buffer) && IsIdentifierName(engineName.data(), int(engineName.size())))
        out.Append(buffer);
    else
        WriteEscapedName(out, engineName.c_str());
}

// The default catalogue's name of the code; false when it has none.
bool WriteDefaultName(CByteBuffer& out, int code) {
    char name[ENGINE_NAME_SIZE];
    // Nothing has been appended when this returns false, so the caller can still write a fallback
    // name.
    if (LookUpEngineName(false, static_cast<unsigned>(code), name, sizeof name) <= 0)
        return false;
    out.Append(name);
    return true;
}

// Rows number their children from 1, hence Child(1) for the sole entry.
bool IsFormSingleNumber(const CExprRow* row) {
    return row && row->ChildCount() == 1 && row->Child(1)->GetKind() == EXPR_NUMBER;
}

// A superscript that is a number: a single number, or a fence whose contents begin with one.
bool IsFormNumberExponent(const CExprRow* row) {
    if (IsFormSingleNumber(row))
        return true;
    if (!row || row->ChildCount() != 1 || row->Child(1)->GetKind() != EXPR_FENCE)
        return false;
    // The fence's contents can be missing; such a superscript does not count as a number.
    const CExprNode* contents = row->Child(1)->Child(1);
    return contents && contents->StartsWithNumber();
}

} // namespace

// The order of the tests matters: a derivative count above zero always returns, so such an
// application never reaches the exponential, product, modulo or factorial forms below it.
void CExprApply::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    const int code = m_functionCode;
    if (code == CODE_ARGUMENT_PAIR || code == CODE_ARGUMENTS_ONLY) {
        WriteEditorRow(m_arguments.get(), out, context);
        return;
    }
    // The sign is read from the first child of the arguments: a number there gives the bare
    // infinity character, and a minus, either ASCII or U+2212, puts "-" in front of it. Other
    // symbols give the resource text for an infinity without a sign.
    if (code == CODE_SIGNED_INFINITY) {
        const CExprNode* first = m_arguments ? m_arguments->Child(1) : nullptr;
        if (first && first->GetKind() == EXPR_NUMBER) {
            TexWriteEscapedChar(out, FORM_CHAR_INFINITY, 1, nullptr, 0);
        } else if (IsSymbolCode(first, '-') || IsSymbolCode(first, 0x2212)) {
            out.Append("-");
            TexWriteEscapedChar(out, FORM_CHAR_INFINITY, 1, nullptr, 0);
        } else {
            const CCharString text = ResString(STRING_UNSIGNED_INFINITY);
            out.Append(text.GetString(), text.GetLength());
            out.Append(" ");
        }
        return;
    }
    if (code == CODE_NORM) {
        TexWriteChar(out, KEYWORD_LEFT);
        TexWriteDelimiter(out, GLYPH_DOUBLE_BAR);
        out.Append(" ");
        WriteEditorRow(m_arguments.get(), out, context);
        TexWriteChar(out, KEYWORD_RIGHT);
        TexWriteDelimiter(out, GLYPH_DOUBLE_BAR);
        out.Append(" ");
        if (m_extra) {
            out.Append("_{");
            WriteEditorRow(m_extra.get(), out, context);
            out.Append("}");
        }
        return;
    }
    // The star already occupies the superscript, so a further power needs the whole conjugate in
    // parentheses: x conjugated and squared is (x^{*})^{2}. The inner pair appears when the row
    // has several children, so that the star covers all of them, as in (a+b)^{*}.
    if (code == CODE_CONJUGATE) {
        if (m_superscript)
            out.Append("(");
        const bool grouped = m_arguments && m_arguments->ChildCount() > 1;
        if (grouped)
            out.Append("(");
        WriteEditorRow(m_arguments.get(), out, context);
        if (grouped)
            out.Append(")");
        out.Append("^{*}");
        if (m_superscript) {
            out.Append(")^{");
            WriteEditorRow(m_superscript.get(), out, context);
            out.Append("}");
        }
        return;
    }
    if (m_derivativeCount > 0) {
        // The differential operator applied so many times.
        if (code == FORM_CHAR_D) {
            // The order passes to the inner application, which then shows it as its own primes or
            // number, so no operator is written here. The kind test is what makes the static_cast
            // valid.
            if (m_order && m_arguments && m_arguments->Child(1) && m_arguments->Child(1)->GetKind() == EXPR_APPLY)
                static_cast<CExprApply*>(m_arguments->Child(1))->AddToOrder(std::atoi(m_order.get()), context);
            WriteEditorRow(m_arguments.get(), out, context);
            return;
        }
        // With a count of 2 this gives keyword(keyword(arguments)). The second loop must run as
        // often as this one for the parentheses to balance.
        for (int i = 0; i < m_derivativeCount; ++i) {
            WriteFormKeyword(out, static_cast<unsigned>(code + FUNCTION_KEYWORD_OFFSET));
            out.Append("(");
        }
        WriteEditorRow(m_arguments.get(), out, context);
        for (int i = 0; i < m_derivativeCount; ++i)
            out.Append(")");
        return;
    }
    // Short exponentials are written as a power of e. With a superscript of four or more leaves,
    // or arguments of ten or more, the application falls through to the general form with a name
    // and parentheses.
    if (code == CODE_EXP && (!m_superscript || m_superscript->CountLeaves() < 4) && m_arguments &&
        m_arguments->CountLeaves() < 10) {
        context.Nested().InArguments = false;
        // The argument goes to a buffer of its own because its text decides the form: exactly "1"
        // without a superscript is plain e. It also has to follow the superscript in the output,
        // since (e^a)^b is written as e^{ba}: exp(x+1) squared becomes e^{2(x+1)}.
        CByteBuffer argument;
        const bool grouped = m_superscript && m_arguments->ChildCount() > 1;
        if (grouped)
            argument.Append("(");
        WriteEditorRow(m_arguments.get(), argument, context);
        if (grouped)
            argument.Append(")");
        const std::string text(reinterpret_cast<const char*>(argument.GetData()), argument.GetLength());
        if (!m_superscript && text == "1") {
            out.Append("e");
            return;
        }
        out.Append("e^{");
        if (m_superscript) {
            const CExprNode* first = m_superscript->Child(1);
            // A function application in front is parenthesized, or the factor after it could be
            // read as part of the function's argument.
            const bool application = first && first->GetKind() == EXPR_APPLY;
            if (application)
                out.Append("(");
            WriteEditorRow(m_superscript.get(), out, context);
            if (application)
                out.Append(")");
            // Two numbers side by side would run together: exp(3) squared must be e^{2\times3},
            // not e^{23}.
            if (IsFormNumberExponent(m_superscript.get()) && IsFormSingleNumber(m_arguments.get()))
                out.Append("\\times");
        }
        out.Append(text.data(), static_cast<uint32_t>(text.size()));
        out.Append("}");
        return;
    }
    if (IsProductCode(code)) {
        context.Nested().InArguments = false;
        // FenceAsFunction holds for both operands and is then put back, so that the surrounding
        // writing sees the value it had set.
        const bool fences = context.Writer().FenceAsFunction;
        context.Writer().FenceAsFunction = true;
        WriteEditorRow(m_arguments.get(), out, context);
        out.Append(code == CODE_CROSS ? "\\times " : "\\cdot ");
        // Parentheses go around a right operand with several children, as in a\times (b+c), so
        // that the product takes in the whole of it.
        const bool grouped = m_extra && m_extra->ChildCount() > 1;
        if (grouped)
            out.Append("(");
        WriteEditorRow(m_extra.get(), out, context);
        if (grouped)
            out.Append(")");
        context.Writer().FenceAsFunction = fences;
        return;
    }
    // Modulo is written infix: the left operand, the name in a function form, then the modulus in
    // parentheses if there is one.
    if (code == CODE_MODULO) {
        WriteEditorRow(m_arguments.get(), out, context);
        WriteFormKeyword(out, KEYWORD_FUNC);
        out.Append("{");
        char name[ENGINE_NAME_SIZE];
        LookUpEngineName(false, CODE_MODULO, name, 17);
        out.Append(name);
        out.Append("}");
        if (m_extra) {
            WriteFormParenthesis(out, true);
            WriteEditorRow(m_extra.get(), out, context);
            WriteFormParenthesis(out, false);
        }
        return;
    }
    if (code == CODE_FACTORIAL) {
        context.Nested().InArguments = false;
        const bool fences = context.Writer().FenceAsFunction;
        context.Writer().FenceAsFunction = true;
        // The sign would bind to the last term alone, so a row of several children is
        // parenthesized: a+b becomes \left(a+b\right)!. A single child gets no parentheses.
        const bool grouped = m_arguments && m_arguments->ChildCount() > 1;
        if (grouped)
            WriteFormParenthesis(out, true);
        WriteEditorRow(m_arguments.get(), out, context);
        if (grouped)
            WriteFormParenthesis(out, false);
        out.Append("!");
        if (m_superscript) {
            out.Append("^{");
            WriteEditorRow(m_superscript.get(), out, context);
            out.Append("}");
        }
        context.Writer().FenceAsFunction = fences;
        return;
    }

    if (m_argumentStyle == ARGUMENTS_ENCLOSED)
        context.Nested().InArguments = true;
    // The order and the power both want the superscript. With both present the primed name is
    // enclosed first, so f' squared is written (f^{\prime })^{2}.
    const bool primed = m_order && m_superscript;
    if (primed)
        out.Append("(");
    WriteEditorHead(out, context);
    if (m_order) {
        out.Append("^{");
        // The order is kept as text and may be something other than a number, so it is compared as
        // a string. Orders 1 and 2 become that many primes; 3 gives ^{(3)} and n gives ^{(n)}.
        if (std::strcmp(m_order.get(), "1") == 0 || std::strcmp(m_order.get(), "2") == 0) {
            for (int i = std::atoi(m_order.get()); i > 0; --i)
                out.Append("\\prime ");
        } else {
            out.Append("(");
            out.Append(m_order.get());
            out.Append(")");
        }
        out.Append("}");
        if (primed)
            out.Append(")");
    }
    if (m_superscript) {
        out.Append("^{");
        WriteEditorRow(m_superscript.get(), out, context);
        out.Append("}");
    }
    // The head of a generic application already stands for its arguments, so writing them here
    // would repeat them.
    if (code == CODE_GENERIC)
        return;
    if (IsPresentNode(m_subscript.get())) {
        out.Append("_{");
        WriteEditorRow(m_subscript.get(), out, context);
        out.Append("}");
    }
    // Parentheses are left out after D, and where the style allows it and the argument has neither
    // a top-level operator nor a function application. So sin x can stay bare, while sin(x+1) and
    // sin(cos x) keep theirs.
    const bool bare =
        code == FORM_CHAR_D || (m_argumentStyle == ARGUMENTS_MAY_FOLLOW && m_arguments &&
                                m_arguments->HasNoTopLevelOperator() && m_arguments->HasNoFunctionApplication());
    const bool enclosed = !bare && m_arguments;
    if (enclosed)
        WriteFormParenthesis(out, true);
    if (IsPresentNode(m_arguments.get()))
        WriteEditorRow(m_arguments.get(), out, context);
    if (IsPresentNode(m_extra.get())) {
        out.Append(IsStatisticsCode(code) ? ";" : ",");
        WriteEditorRow(m_extra.get(), out, context);
    }
    if (enclosed)
        WriteFormParenthesis(out, false);
}

// The name is written in three steps: early returns for names that must not get a backslash from
// here, then the backslash, then the text after it. Branches below the backslash therefore write
// keywords without one.
void CExprApply::WriteEditorHead(CByteBuffer& out, CConversionContext& context) {
    const int code = m_functionCode;
    const bool statistics = IsStatisticsCode(code);
    const bool besselLetter = IsBesselCode(code) && ApplyUserSetting(context, OPTION_BESSEL_LETTERS);
    // The engine's name of a code that neither the answer nor the reading named.
    std::string lookedUp;
    // The lookup runs only when there is neither an engine name nor an editor name, so a stored
    // name wins over the catalogue's.
    if (code >= FORM_FIRST_NAMED_CODE && !statistics && !m_engineName && !m_editorName) {
        CByteBuffer name;
        if (IsUnitCode(code))
            AppendCatalogName(name, code);
        else
            AppendEngineName(name, static_cast<unsigned>(code));
        lookedUp.assign(reinterpret_cast<const char*>(name.GetData()),
                        std::min<size_t>(name.GetLength(), EDITOR_NAME_SIZE - 1));
    }
    if (m_engineName && !m_editorName && lookedUp.empty() && (code == 0 || code >= FORM_FIRST_NAMED_CODE) &&
        !IsIdentifierName(m_engineName.get(), static_cast<int>(std::strlen(m_engineName.get())))) {
        // A name form holds letters and digits only: other characters are written as characters of the math.
        WriteEscapedName(out, m_engineName.get());
        return;
    }
    // This must return before the backslash below, since WriteTableKey writes its own for the name
    // forms and none for other keys.
    if (code == CODE_TRANSLATED_NAME && m_editorName) {
        WriteTableKey(out, m_editorName.get());
        return;
    }
    // The exceptions are written as a plain letter or as an escaped character that brings its own
    // markup, so a backslash in front would spoil them.
    if (code >= 8000 && code != CODE_ORDER_SYMBOL && !besselLetter && !IsTransformCode(code))
        out.Append("\\");
    switch (code) {
    case CODE_GENERIC:
        if (m_arguments) {
            // The context is given a clone because this node keeps its own row. The search must
            // come after the addition, so that there is an operand to find and number.
            context.AddGenericOperand(std::unique_ptr<CExprNode>(m_arguments->Clone(context.GetComputation())));
            AppendIndexedRho(out, static_cast<int>(context.FindGenericOperand(*m_arguments)));
            return;
        }
        break;
    case 8054:
        AppendCharacterName(out, FORM_CHAR_ZETA);
        return;
    case 8052:
        AppendCharacterName(out, FORM_CHAR_GAMMA);
        return;
    case CODE_GRADIENT:
        AppendCharacterName(out, FORM_CHAR_NABLA);
        return;
    case CODE_LAPLACIAN:
        AppendCharacterName(out, FORM_CHAR_NABLA);
        out.Append("^{2}");
        return;
    case CODE_ORDER_SYMBOL:
        out.Append("O");
        return;
    case CODE_LAPLACE:
    case CODE_LAPLACE_INVERSE:
    case CODE_FOURIER:
    case CODE_FOURIER_INVERSE:
    case CODE_FOURIER_COSINE:
    case CODE_FOURIER_SINE: {
        // The script letter as the document writes the character itself, so that it reads back as the letter.
        const bool laplace = code == CODE_LAPLACE || code == CODE_LAPLACE_INVERSE;
        TexWriteEscapedChar(out, laplace ? FORM_CHAR_SCRIPT_L : FORM_CHAR_SCRIPT_F, 1, nullptr, 0);
        if (code == CODE_LAPLACE_INVERSE || code == CODE_FOURIER_INVERSE)
            out.Append("^{-1}");
        else if (code == CODE_FOURIER_COSINE || code == CODE_FOURIER_SINE)
            out.Append(code == CODE_FOURIER_COSINE ? "_{c}" : "_{s}");
        return;
    }
    default:
        break;
    }
    if (besselLetter) {
        // Only Bessel codes get this far with the flag set, so the last alternative stands for
        // whichever code the first three leave over.
        out.Append(code == 8504 ? "J" : code == 8503 ? "K" : code == 8502 ? "I" : "Y");
        return;
    }
    // Names the editor writes as the name form of a function object: a user's function, a unit, an engine's own.
    const bool nameForm = (code > FORM_LAST_KEYWORD_CODE || statistics) && code != CODE_TRANSLATED_NAME;
    // A local copy, so that the suffix can be cut off below without changing the member.
    std::string engineName = m_engineName ? m_engineName.get() : "";
    bool unitName = IsUnitCode(code);
    if (nameForm) {
        unsigned keyword = KEYWORD_FUNC;
        // These are the marks the engine writer adds: QLF to operator names, QVF to function names
        // and QU to units. They choose the keyword and are dropped from the displayed name: fQVF
        // becomes the function form of f, fQLF the limit form. The suffix test also guarantees
        // that the string is long enough to shorten.
        if (FormNameEndsWith(engineName, "QLF") || FormNameEndsWith(engineName, "QVF")) {
            if (FormNameEndsWith(engineName, "QLF"))
                keyword = KEYWORD_LIMFUNC;
            engineName.resize(engineName.size() - 3);
        } else if (FormNameEndsWith(engineName, "QU")) {
            keyword = KEYWORD_UNIT;
            engineName.resize(engineName.size() - 2);
            unitName = true;
        }
        // The code has the last word: these two tests override the keyword the suffix suggested,
        // the unit test taking precedence.
        if (code == CODE_OPERATOR_NAME)
            keyword = KEYWORD_LIMFUNC;
        if (IsUnitCode(code))
            keyword = KEYWORD_UNIT;
        AppendCharacterName(out, keyword);
        out.Append("{");
    }
    // Sources are tried from the most specific down: the keyword, the editor's name, the looked-up
    // name, the engine's name and finally the code as a character.
    if (code >= 8000 && code <= FORM_LAST_KEYWORD_CODE) {
        AppendCharacterName(out, static_cast<unsigned>(code + FUNCTION_KEYWORD_OFFSET));
    } else if (m_editorName) {
        out.Append(m_editorName.get());
    } else if (!lookedUp.empty()) {
        if (IsUnitCode(code))
            WriteUnitName(out, lookedUp);
        else
            out.Append(lookedUp.c_str());
    } else if (m_engineName) {
        // Engine names are escaped for code 0 and from FORM_FIRST_NAMED_CODE on. For codes in
        // between the default catalogue's name is preferred, and the engine's text serves when
        // there is none.
        if (unitName)
            WriteUnitName(out, engineName);
        else if (code == 0 || code >= FORM_FIRST_NAMED_CODE)
            WriteEscapedName(out, engineName.c_str());
        else if (!WriteDefaultName(out, code))
            WriteEscapedName(out, engineName.c_str());
    } else if (code != 0 && !(code == FORM_CHAR_D && !m_subscript)) {
        // With no name at all the code is itself the character to write. Code 0, and D without a
        // subscript, write nothing here.
        TexWriteEscapedChar(out, static_cast<unsigned>(code), 1, nullptr, 0);
    }
    // A keyword ends with a blank; a character's own markup ends itself.
    if (nameForm)
        out.Append("}");
    else if (code >= 8000)
        out.Append(" ");
}
