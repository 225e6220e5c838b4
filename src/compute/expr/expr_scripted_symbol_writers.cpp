/*
 * Writes a scripted symbol as text in three target syntaxes: the Maple/MuPAD engine text, the
 * Mathematica bracket syntax and the editor's markup. WriteEngineForm and WriteMathematica first
 * split on whether there is a superscript; the superscript paths test special exponents in a fixed
 * order before falling back to a plain power. Base and subscript go through WriteBase, where the
 * writer object picks the matching base method, so the power code never handles the subscript
 * itself. The conversion context carries shared state such as the definition mode, the modulus and
 * the unknowns of a differential equation. Writing is not free of side effects: some paths change
 * that state or the symbol.
 */
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/string_ids.h"

#include <cstdio>
#include <cstring>

namespace {

// Document 12 gives "q12". The 16 bytes hold the "q", the longest 32-bit decimal with its sign (11
// characters) and the terminator, so snprintf's return value is the length really written.
void AppendUserPrefixText(CByteBuffer& out, int documentId) {
    char prefix[16];
    out.Append(prefix, std::snprintf(prefix, sizeof prefix, "q%d", documentId));
}

// Children are numbered from 1. A missing row, an empty row and a row of several items all give
// null, which callers take as "no single special exponent".
const CExprNode* OnlyChildOfRow(const CExprRow* row) {
    return row && row->ChildCount() == 1 ? row->Child(1) : nullptr;
}

} // namespace

// Builds the name in up to three parts: prefix, character, order. In document 3, a plain x gives
// "q3x", and x with the order text "2" gives "q3v120p2", because a live order forces the coded
// form even for an ASCII letter.
void CExprScriptedSymbol::WriteBaseName(CByteBuffer& out, CConversionContext& context, bool userPrefix) const {
    if (userPrefix)
        AppendUserPrefixText(out, context.Options().DocumentId);
    const uint16_t code = GetCode();
    // With m_ignoreOrder set, a derivative gets the same name as its base symbol; the order text
    // itself is kept.
    const bool order = m_order && !m_ignoreOrder;
    if (code > 255 || order) {
        if (code == CODE_PI) {
            AppendEngineName(context.Session(), out, FUNCTION_PI);
            return;
        }
        char text[40];
        out.Append(text, std::snprintf(text, sizeof text, "v%u", static_cast<unsigned>(code)));
        if (order) {
            out.Append("p");
            out.Append(m_order.get());
        }
        return;
    }
    switch (code) {
    case 'D':
    case 'E':
    case 'I':
    case 'W':
        out.Append(code == 'D' ? "v68" : code == 'E' ? "v69" : code == 'I' ? "v73" : "v87");
        return;
    case 'e':
        out.Append(context.Reader().EIsEuler ? "E" : "e");
        return;
    // i and j have separate settings, so one can be the imaginary unit while the other stays an
    // ordinary variable; the ordinary one breaks out to the single-byte append below.
    case 'i':
    case 'j':
        if ((code == 'i' && context.Reader().IIsImaginary) || (code == 'j' && context.Reader().JIsImaginary)) {
            out.Append("I");
            return;
        }
        break;
    default:
        break;
    }
    out.AppendByte(static_cast<unsigned char>(code));
}

// The subscript after the base in Maple and MuPAD: an argument in parentheses (or the left side of a definition of
// a function of it), an index in brackets, or a part of the name between its markers.
void CExprScriptedSymbol::WriteSubscriptForm(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer,
                                             int kind, bool compound, bool indexOutsideDefinitions) {
    // Kind 0, a name the session has no definition for, counts as plain like the indexed kinds.
    // Only a base defined as something else, such as a function or a value, gets the "QQ" before
    // its bracket.
    const bool indexed = IsIndexedKind(kind);
    const bool plain = indexed || kind == 0;
    if (m_argumentSubscript) {
        // Undefining needs the bare name, so the argument is dropped.
        if (context.GetOperationId() == OPERATION_UNDEFINE)
            return;
        // In a definition the subscript becomes the parameter of an arrow function: with the base
        // already written as "q3a" and a subscript that writes as "q3n", the text becomes
        // "q3a:=q3n->", and the body is left to follow it. The session is told the kind before
        // that; it is optional, hence the test.
        if (context.Nested().DefinitionMode != 0) {
            if (context.Options().Session)
                context.Options().Session->SetPendingDefinitionKind(KIND_SUBSCRIPT_CALL);
            context.Nested().DefinitionMode = 1;
            out.Append(":=");
            m_subscript->Write(out, context, writer);
            out.Append("->");
        } else {
            out.Append("(");
            m_subscript->Write(out, context, writer);
            out.Append(")");
        }
        return;
    }
    // Any one of three signs selects brackets: the base is known as indexed, the subscript is
    // compound, or it is marked as an index. With indexOutsideDefinitions set, a definition
    // overrides them all and the subscript becomes part of the name between "QSUB" and "ESUB".
    if ((indexed || compound || m_indexSubscript) &&
        !(indexOutsideDefinitions && context.Nested().DefinitionMode != 0)) {
        if (!plain)
            out.Append("QQ");
        out.Append("[");
        m_subscript->Write(out, context, writer);
        out.Append("]");
        return;
    }
    out.Append("QSUB");
    m_subscript->Write(out, context, writer);
    out.Append("ESUB");
}

// The second half of a double dispatch: the writer knows its language and calls back the base
// method for it, so callers holding just a CExprWriter need not know which syntax is in use.
void CExprScriptedSymbol::WriteBase(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer,
                                    bool stop) {
    writer.WriteScriptedBase(*this, out, context, stop);
}

void CExprScriptedSymbol::WriteMathematicaBase(CByteBuffer& out, CConversionContext& context) {
    WriteMathematicaBaseName(out, context);
    if (m_subscript)
        WriteMathematicaSubscript(out, context, IsIndexedKind(BaseNameKind(context)));
}

// Writes everything but the superscript, for use inside a power. It differs from
// WriteWithoutSuperscript in having no differential-equation form and in letting an index keep its
// brackets during a definition.
void CExprScriptedSymbol::WriteEngineBase(CByteBuffer& out, CConversionContext& context,
                                          const CEngineTextWriter& writer, bool stop) {
    if (m_subscript)
        WriteBaseName(out, context);
    else
        CExprSymbol::WriteEngineForm(out, context, writer);
    if (!m_subscript)
        return;
    // The caller asked for the function's name alone, so "f" goes out without its "(n)". Index and
    // name subscripts are still written, because they help to identify the symbol.
    if (m_argumentSubscript && stop)
        return;
    const CExprNode* first = m_subscript->Child(1);
    const bool compound = m_subscript->ChildCount() > 1 || (first && first->GetKind() == EXPR_SCRIPT);
    WriteSubscriptForm(out, context, writer, BaseNameKind(context), compound, false);
}

// The two paths cannot loop: the superscript path writes its base through WriteBase, not through
// this method, so the exponent is not met again while the base is written.
void CExprScriptedSymbol::WriteEngineForm(CByteBuffer& out, CConversionContext& context,
                                          const CEngineTextWriter& writer) {
    if (m_superscript)
        WriteWithSuperscript(out, context, writer);
    else
        WriteWithoutSuperscript(out, context, writer);
}

void CExprScriptedSymbol::WriteWithoutSuperscript(CByteBuffer& out, CConversionContext& context,
                                                  const CEngineTextWriter& writer) {
    if (context.GetOperationId() != OPERATION_TRANSFORM_FIRST && context.Ode().UnknownCount > 0 &&
        !context.Writer().SkipOdeForm) {
        // The derivative of an unknown function in a differential equation.
        const int order = OrderValue();
        // Each order adds one nested operator: an OrderValue of 2 gives "D(D(" name "))", and 0
        // gives the bare name. Both loops must use the same count to keep the parentheses
        // balanced.
        for (int i = 0; i < order; ++i)
            out.Append("D(");
        WriteDefinitionName(out, context, writer);
        for (int i = 0; i < order; ++i)
            out.Append(")");
        return;
    }
    WriteBaseName(out, context);
    if (!m_subscript)
        return;
    const int kind = BaseNameKind(context);
    const CExprNode* first = m_subscript->Child(1);
    const int32_t firstKind = first ? first->GetKind() : 0;
    // A subscript that is itself scripted or an applied function is treated like a row of several
    // items: it goes in brackets and not into the name.
    const bool compound = m_subscript->ChildCount() > 1 || firstKind == EXPR_SCRIPT ||
                          firstKind == EXPR_SCRIPTED_SYMBOL || firstKind == EXPR_APPLY;
    // The flag is corrected while writing: if the session holds a value for the whole subscripted
    // symbol, the subscript is part of a name and not an index. The change stays on the node, and
    // the lookup is skipped on later writes once the flag is false. A compound subscript or an
    // indexed base still gets brackets outside definitions.
    if (m_indexSubscript)
        m_indexSubscript = CExprRow::LookUpDefinition(*this, context) != KIND_VALUE;
    WriteSubscriptForm(out, context, writer, kind, compound, true);
}

// The cases run from the most special to the plain power, and each returns. Their order decides
// overlaps: a degree mark or "*" is recognised before the modulus, and the modulus before the
// differential-equation and vector forms.
void CExprScriptedSymbol::WriteWithSuperscript(CByteBuffer& out, CConversionContext& context,
                                               const CEngineTextWriter& writer) {
    CExprRow& exponent = *m_superscript;
    const CExprNode* only = OnlyChildOfRow(&exponent);
    // Stays 0 unless the exponent is exactly one plain symbol, so "x^*" is a conjugate while an
    // exponent that merely contains "*" among other items is not.
    const uint16_t mark = only && only->GetKind() == EXPR_SYMBOL ? static_cast<const CExprSymbol*>(only)->GetCode() : 0;
    // A lone number as exponent is left to the power cases below, as is a vector; anything else on
    // Euler's e becomes a call of the exponential, in its matrix form for a matrix-valued
    // exponent.
    if (GetCode() == 'e' && context.Reader().EIsEuler && !(only && only->GetKind() == EXPR_NUMBER) &&
        !exponent.IsVector()) {
        AppendEngineName(context.Session(), out, exponent.IsMatrixValued() ? FUNCTION_MATRIX_EXP : FUNCTION_EXP);
        out.Append("(");
        exponent.Write(out, context, writer);
        out.Append(")");
        return;
    }
    // Degrees become radians: the base is multiplied by pi/180, inside parentheses so that the
    // product stays whole within a larger expression.
    if (mark == CODE_DEGREE) {
        out.Append("(");
        WriteBase(out, context, writer, false);
        out.Append("*");
        AppendEngineName(context.Session(), out, FUNCTION_PI);
        out.Append("/180)");
        return;
    }
    if (mark == '*') {
        out.Append("conjugate(");
        WriteBase(out, context, writer, false);
        out.Append(")");
        return;
    }
    // With a modulus active the writer chooses the form. Either the power stays an operator, with
    // "&^" for a number-like base outside a superscript (Maple's inert power, which mod can reduce
    // without expanding it), or it is a three-argument call. Both branches share the closing
    // parenthesis after them.
    if (CExprNode* modulus = context.Writer().Modulus) {
        if (!writer.Choices().powerModCall) {
            WriteBase(out, context, writer, false);
            if (IsNumberLike() && context.Writer().WritingRole != ROW_SUPER)
                out.Append("&");
            out.Append("^(");
            exponent.Write(out, context, writer);
        } else {
            AppendEngineName(context.Session(), out, FUNCTION_POWER_MOD);
            out.Append("(");
            WriteBase(out, context, writer, false);
            out.Append(",");
            exponent.Write(out, context, writer);
            out.Append(",");
            // The modulus is hidden while it is written itself, so a power inside it does not try
            // to reduce by the same modulus and recurse. It must be restored for the rest of the
            // expression.
            context.Writer().Modulus = nullptr;
            modulus->Write(out, context, writer);
            context.Writer().Modulus = modulus;
        }
        out.Append(")");
        return;
    }
    if (context.Ode().UnknownCount > 0) {
        // A power of an unknown function: the function at the independent variable, then the exponent; the
        // exponent is written once and goes with it.
        WriteBase(out, context, writer, false);
        // The superscript is detached before IsUnknown is asked, so the lookup sees the symbol
        // without its power. The node does not get it back: `power` is destroyed at the return,
        // and another write of this node would take the path without a superscript.
        std::unique_ptr<CExprRow> power = TakeSuperscript();
        bool unknown = false;
        if (m_subscript)
            unknown = context.IsUnknown(*this);
        else
            unknown = context.IsUnknown(*PlainCopy());
        // Without an independent variable, or for a symbol that is not an unknown, the argument is
        // left out and just the base and the power remain.
        const CExprNode* argument = unknown ? context.GetIndependentVariable() : nullptr;
        if (argument) {
            if (!m_subscript)
                AppendEngineName(context.Session(), out, FUNCTION_UNKNOWN_SUFFIX);
            out.Append("(");
            context.WriteIndependentVariable(out, writer);
            out.Append(")");
        }
        out.Append("^");
        power->Write(out, context, writer);
        return;
    }
    if (exponent.IsVector()) {
        // Set before the base and the exponent are written, so that the writers called for both
        // can see it.
        context.Nested().PowerArgument = true;
        AppendEngineName(context.Session(), out, FUNCTION_MATRIX_POWER);
        out.Append("(");
        WriteBase(out, context, writer, false);
        out.Append(",");
        exponent.Write(out, context, writer);
        out.Append(")");
        return;
    }
    WriteBase(out, context, writer, false);
    out.Append("^(");
    exponent.Write(out, context, writer);
    out.Append(")");
}

// The bracket syntax names a user's variable without the document prefix: the plain character, or the coded form
// of a character beyond ASCII or of a derivative.
void CExprScriptedSymbol::WriteMathematicaBaseName(CByteBuffer& out, CConversionContext& context) {
    if (GetCode() > 255 || (m_order && !m_ignoreOrder))
        WriteBaseName(out, context, false);
    else
        CExprSymbol::WriteMathematica(out, context);
}

// The subscript in the bracket syntax: a part, an index, a name's mark, an argument or the left side of a
// definition of a function of it.
void CExprScriptedSymbol::WriteMathematicaSubscript(CByteBuffer& out, CConversionContext& context, bool indexed) {
    if (indexed) {
        out.Append("[[");
        m_subscript->Write(out, context, CExprWriter::Mathematica());
        out.Append("]]");
    } else if (m_indexSubscript && !m_argumentSubscript) {
        // The running index of a sum: the term's own index, not a part of the name.
        out.Append("[");
        m_subscript->Write(out, context, CExprWriter::Mathematica());
        out.Append("]");
    } else if (!m_argumentSubscript) {
        out.Append("QSUB");
        m_subscript->Write(out, context, CExprWriter::Mathematica());
        out.Append("ESUB");
    } else if (context.Nested().DefinitionMode != 0) {
        if (context.Options().Session)
            context.Options().Session->SetPendingDefinitionKind(KIND_SUBSCRIPT_CALL);
        // For a subscript that writes as n this gives "[n_]:". The underscore makes n a pattern
        // that matches any argument, and the colon is the first half of ":=", whose "=" is not
        // written here. Clearing the mode afterwards makes later argument subscripts come out as
        // ordinary calls in brackets.
        out.Append("[");
        m_subscript->Write(out, context, CExprWriter::Mathematica());
        out.Append("_]:");
        context.Nested().DefinitionMode = 0;
    } else {
        out.Append("[");
        m_subscript->Write(out, context, CExprWriter::Mathematica());
        out.Append("]");
    }
}

// Follows the same order of cases as the engine text, with square brackets for calls. Derivatives
// in a differential equation are written as primes after the name, so an order of 2 adds two of
// them, where the engine text nests "D(" calls.
void CExprScriptedSymbol::WriteMathematica(CByteBuffer& out, CConversionContext& context) {
    if (!m_superscript) {
        if (context.Ode().UnknownCount > 0 && !context.Writer().SkipOdeForm) {
            // The derivative of an unknown function in a differential equation: its name and the primes. The name
            // is the one the row writes for the unknown itself.
            if (m_subscript) {
                WriteDefinitionName(out, context, CExprWriter::Mathematica());
            } else {
                CExprSymbol::WriteMathematica(out, context);
                // The same ending that WriteDefinitionName gives a name without a subscript.
                out.Append("ODE");
            }
            for (int i = OrderValue(); i > 0; --i)
                out.Append("'");
            return;
        }
        WriteMathematicaBaseName(out, context);
        if (m_subscript) {
            const int kind = BaseNameKind(context);
            WriteMathematicaSubscript(out, context, kind == KIND_INDEXED || kind == KIND_NAMED_LIST);
        }
        return;
    }
    CExprRow& exponent = *m_superscript;
    const CExprNode* only = OnlyChildOfRow(&exponent);
    const uint16_t mark = only && only->GetKind() == EXPR_SYMBOL ? static_cast<const CExprSymbol*>(only)->GetCode() : 0;
    if (GetCode() == 'e' && context.Reader().EIsEuler && !(only && only->GetKind() == EXPR_NUMBER) &&
        !exponent.IsVector()) {
        out.Append(exponent.IsMatrixValued() ? "MatrixExp[" : "Exp[");
        exponent.Write(out, context, CExprWriter::Mathematica());
        out.Append("]");
        return;
    }
    if (mark == CODE_DEGREE) {
        out.Append("(");
        WriteBase(out, context, CExprWriter::Mathematica(), false);
        out.Append("*Pi/180)");
        return;
    }
    if (mark == '*') {
        out.Append("Conjugate[");
        WriteBase(out, context, CExprWriter::Mathematica(), false);
        out.Append("]");
        return;
    }
    // Only a number-like base becomes PowerMod[base,exponent,modulus]. Other bases stay ordinary
    // powers, and the modulus is not written here.
    if (CExprNode* modulus = context.Writer().Modulus) {
        const bool numberLike = IsNumberLike();
        if (numberLike)
            out.Append("PowerMod[");
        WriteBase(out, context, CExprWriter::Mathematica(), false);
        if (numberLike) {
            out.Append(",");
            exponent.Write(out, context, CExprWriter::Mathematica());
            out.Append(",");
            modulus->Write(out, context, CExprWriter::Mathematica());
            out.Append("]");
        } else {
            // A single item needs no parentheses, as in "x^2"; a row of several does, as in
            // "x^(n+1)", or only its first item would be raised.
            out.Append(only ? "^" : "^(");
            exponent.Write(out, context, CExprWriter::Mathematica());
            if (!only)
                out.Append(")");
        }
        return;
    }
    if (context.Ode().UnknownCount > 0) {
        // A power of an unknown function: the function at the independent variable, then the exponent; the
        // exponent is written once and goes with it.
        WriteBase(out, context, CExprWriter::Mathematica(), false);
        std::unique_ptr<CExprRow> power = TakeSuperscript();
        // As in the engine text, this must come after TakeSuperscript so that the lookup sees the
        // symbol without its power.
        const bool unknown = m_subscript ? context.IsUnknown(*this) : context.IsUnknown(*PlainCopy());
        if (unknown && context.GetIndependentVariable()) {
            if (!m_subscript)
                out.Append("ODE");
            out.Append("[");
            context.WriteIndependentVariable(out, CExprWriter::Mathematica());
            out.Append("]");
        }
        out.Append("^");
        power->Write(out, context, CExprWriter::Mathematica());
        return;
    }
    if (exponent.IsVector()) {
        context.Nested().PowerArgument = true;
        AppendEngineName(context.Session(), out, FUNCTION_MATRIX_POWER);
        out.Append("[");
        WriteBase(out, context, CExprWriter::Mathematica(), false);
        out.Append(",");
        exponent.Write(out, context, CExprWriter::Mathematica());
        out.Append("]");
        return;
    }
    WriteBase(out, context, CExprWriter::Mathematica(), false);
    out.Append("^(");
    exponent.Write(out, context, CExprWriter::Mathematica());
    out.Append(")");
}

// Produces TeX-like markup with at most one "^{...}" group, since TeX rejects two superscripts on
// one base; an order that is not ignored takes that place before the superscript.
void CExprScriptedSymbol::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    CExprSymbol::WriteEditorForm(out, context);
    if (m_subscript) {
        out.Append("_{");
        if (context.GetOperationId() == OPERATION_ODE_SYSTEM)
            context.Nested().InArguments = true;
        m_subscript->Write(out, context, CExprWriter::Editor());
        out.Append("}");
    }
    if (m_order && !m_ignoreOrder) {
        const char* order = m_order.get();
        out.Append("^{");
        // Only the one-digit texts "1" to "3" become prime marks. The text "2" gives "^{\prime
        // \prime }", while "4", "12" and "n" are kept in parentheses, as in "^{(4)}", which tells
        // a derivative from a power.
        const int primes = std::strlen(order) == 1 && IsOrderDigit(order[0]) ? order[0] - '0' : 0;
        if (primes >= 1 && primes <= 3) {
            for (int i = 0; i < primes; ++i)
                out.Append("\\prime ");
        } else {
            out.Append("(");
            out.Append(order);
            out.Append(")");
        }
        out.Append("}");
    } else if (m_superscript) {
        out.Append("^{");
        m_superscript->Write(out, context, CExprWriter::Editor());
        out.Append("}");
    }
}

// The name is assembled in a bounded buffer first. If it does not fit, nothing at all is written,
// not even the ending or the subscript, so callers get no cut-off name.
void CExprScriptedSymbol::WriteDefinitionName(CByteBuffer& out, CConversionContext& context,
                                              const CExprWriter& writer) {
    CEngineName name;
    name.AppendUserPrefix(context.Options().DocumentId);
    name.AppendCharacter(GetCode());
    if (name.IsTooLong())
        return;
    out.Append(name.GetText(), name.GetLength());
    if (!m_subscript) {
        out.Append("ODE");
        return;
    }
    const int operation = context.GetOperationId();
    // The markers depend on the operation, so one unknown can have two spellings: a subscript that
    // writes as 1 gives "QS1ES" when solving and "QSUB1ESUB" otherwise. For the two plot
    // operations the writer decides. Code that looks for these names must expect the same pair.
    const bool shortMarks = operation == OPERATION_ODE_SOLVE ||
                            ((operation == OPERATION_PLOT_SOLUTION || operation == OPERATION_PLOT_SOLUTION_FIELD) &&
                             writer.ShortSolutionPlotMarks());
    out.Append(shortMarks ? "QS" : "QSUB");
    m_subscript->Write(out, context, writer);
    out.Append(shortMarks ? "ES" : "ESUB");
}
