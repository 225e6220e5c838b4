/*
 * Turns one function application into bracket-syntax text appended to the output buffer. A chain
 * of special cases is tried first, each writing its whole form and returning, and whatever is left
 * goes through the general path of name, opening bracket, arguments, closing bracket and power.
 * Operand rows are written recursively with the same conversion context, so flags and borrowed
 * pointers set there before a row is written are visible to everything nested in it.
 */
#include "compute/expr/apply_codes.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

#include <cstring>

// Function applications in the bracket syntax: f[x], Map[f,{...}], Derivative[n][f][x], and the left side of a
// function definition f[x_]:= ...

namespace {

// A null row writes nothing, so optional members can be passed without a test.
void WriteBracketRow(CExprRow* row, CByteBuffer& out, CConversionContext& context) {
    if (row)
        row->Write(out, context, SYNTAX_MATHEMATICA);
}

// The row written with x = b as the rule x -> b.
void WriteRules(CExprRow* row, CByteBuffer& out, CConversionContext& context) {
    // The old setting is put back rather than cleared, so a rule list nested in another leaves the
    // outer one's arrows on.
    const bool arrows = context.ArrowForEquals;
    context.ArrowForEquals = true;
    WriteBracketRow(row, out, context);
    context.ArrowForEquals = arrows;
}

} // namespace

// The first matching case wins, so order matters: a derivative is tested before the vector case
// and is therefore not turned into a Map.
void CExprApply::WriteMathematica(CByteBuffer& out, CConversionContext& context) {
    const int code = m_functionCode;
    const int operation = context.OperationId;
    // The placeholder goes to the output and the failure to the context; no operand is written.
    if (IsSpecialFunctionCode(code)) {
        out.Append("unknown");
        context.Fail(MSG_FUNCTION_NOT_COMPUTED);
        return;
    }
    if (code == CODE_FACTORIAL) {
        WriteBracketRow(m_arguments.get(), out, context);
        out.Append("!");
        return;
    }
    if (code == CODE_COMPOSITION) {
        // The general form would drop the inner function.
        out.Append("Composition[");
        WriteBracketRow(m_arguments.get(), out, context);
        out.Append(",");
        WriteBracketRow(m_extra.get(), out, context);
        out.Append("]");
        return;
    }
    if (code == CODE_MODULO) {
        // The modulo operations take the two operands; any other writes the reduction itself.
        const bool operands = operation == OPERATION_EXPAND || operation == OPERATION_MODULO_OPERANDS;
        // The context only borrows the row, for as long as the operands are being written, and the
        // pointer is cleared before returning. Operands a and m come out as PolynomialMod[a,m], or
        // as the bare a,m for the two operations named above.
        context.Modulus = m_extra.get();
        if (!operands)
            out.Append("PolynomialMod[");
        WriteBracketRow(m_arguments.get(), out, context);
        out.Append(",");
        WriteBracketRow(m_extra.get(), out, context);
        if (!operands)
            out.Append("]");
        context.Modulus = nullptr;
        return;
    }
    // x^2 between 1 and 3 becomes (x^2 /. {x -> 3})-(x^2 /. {x -> 1}), which is 9-1. The
    // parentheses are needed because /. binds more loosely than the minus sign. With no upper row
    // the result is just x^2 /. {x -> 1}.
    if (code == CODE_EVALUATION) {
        // The upper substitution less the lower one.
        if (m_superscript) {
            out.Append("(");
            WriteBracketRow(m_arguments.get(), out, context);
            out.Append(" /. {");
            WriteRules(m_superscript.get(), out, context);
            out.Append("})-(");
        }
        WriteBracketRow(m_arguments.get(), out, context);
        out.Append(" /. {");
        WriteRules(m_extra.get(), out, context);
        out.Append("}");
        if (m_superscript)
            out.Append(")");
        return;
    }
    // Order 2 of f at x gives Derivative[2][f][x]; the order is stored as text and copied as it
    // is.
    if (m_order) {
        out.Append("Derivative[");
        out.Append(m_order.get());
        out.Append("][");
        // A function known by its code alone is named by its code.
        WriteCodeName(out, context, SYNTAX_MATHEMATICA);
        out.Append("][");
        WriteBracketRow(m_arguments.get(), out, context);
        out.Append("]");
        return;
    }
    if (code == CODE_NORM) {
        out.Append("vmrnorm[");
        WriteBracketRow(m_arguments.get(), out, context);
        if (m_extra) {
            out.Append(",");
            WriteBracketRow(m_extra.get(), out, context);
        }
        out.Append("]");
        return;
    }
    // Applied to {1,2}, f becomes Map[f,{1,2}]. Nabla and product codes are excluded because they
    // take the vector as one operand.
    if (m_arguments && m_arguments->IsVector() && !IsNablaCode(code) && !IsProductCode(code)) {
        out.Append("Map[");
        WriteCodeName(out, context, SYNTAX_MATHEMATICA);
        out.Append(",");
        WriteBracketRow(m_arguments.get(), out, context);
        out.Append("]");
        return;
    }

    // The general form.
    WriteCodeName(out, context, SYNTAX_MATHEMATICA);
    const char* engineName = m_engineName.get();
    // The node is lent to the context only when the call has exactly one argument and it is a
    // symbol; children are counted from 1.
    if (operation == OPERATION_TRANSFORM_FIRST && engineName && std::strstr(engineName, "REC") && m_arguments &&
        m_arguments->ChildCount() == 1 && m_arguments->Child(1)->GetKind() == EXPR_SYMBOL)
        context.ArgumentNode = m_arguments->Child(1);
    const bool statistics = IsStatisticsCode(code);
    // Statistics codes put their extra row before the arguments and close it here, which is why
    // the opening bracket below is left out for them.
    if (statistics) {
        if (IsPresentNode(m_extra.get()))
            WriteBracketRow(m_extra.get(), out, context);
        out.Append("],");
    }
    context.InArguments = true;
    // This relies on the order of the style values: those below ARGUMENTS_NONE are the ones
    // written in brackets.
    const bool enclosed = m_argumentStyle < ARGUMENTS_NONE;
    if (m_arguments && enclosed && !statistics)
        out.Append("[");
    // A logarithm's base and a Bessel function's order come before the argument, as in [10,x] or
    // [n,x]. An explicit base takes precedence over the decimal setting.
    if (code == CODE_LOG && !m_subscript && ApplyUserSetting(context, OPTION_DECIMAL_LOG)) {
        out.Append("10,");
    } else if ((IsBesselCode(code) || code == CODE_LOG) && IsPresentNode(m_subscript.get())) {
        WriteBracketRow(m_subscript.get(), out, context);
        out.Append(",");
    }
    const bool braced = code == 8013 || code == 8065;
    if (braced)
        out.Append("{");
    // A maximum or minimum over a range is taken over the table of its operand along the range; dropped, the range
    // would leave the operand's own value.
    const bool table = (code == CODE_MAXIMUM || code == CODE_MINIMUM) && IsPresentNode(m_subscript.get()) &&
                       IsPresentNode(m_arguments.get());
    if (table)
        out.Append("Table[");
    if (operation == OPERATION_ODE_LAST && m_odeUnknown)
        context.ArgumentRow = m_arguments.get();
    // An absent argument is reported only where brackets would be expected; plot operations and
    // the special-argument operation may leave it out. Writing goes on after the message.
    if (IsPresentNode(m_arguments.get()))
        WriteBracketRow(m_arguments.get(), out, context);
    else if (!IsPlotOperation(operation) && operation != OPERATION_SPECIAL_ARGUMENT && enclosed)
        ShowMessage(1, MSG_ARGUMENT_MISSING);
    if (braced)
        out.Append("}");
    // With operand k^2 and range k,1,3 the text so far is Table[k^2, and this adds ,{k,1,3}}] less
    // one brace, that is Table[k^2,{k,1,3}].
    if (table) {
        out.Append(",{");
        WriteBracketRow(m_subscript.get(), out, context);
        out.Append("}]");
    }
    if ((IsProductCode(code) || code == CODE_MAXIMUM || code == CODE_MINIMUM) && m_extra) {
        out.Append(",");
        WriteBracketRow(m_extra.get(), out, context);
    }
    if (enclosed) {
        if (context.DefinitionMode == 1) {
            // The left side of f[x_]:= ...: the row writer adds the "=".
            out.Append("_]:");
            // Cleared at once, so that applications on the right side of the definition close with
            // a plain bracket.
            context.DefinitionMode = 0;
        } else if (m_arguments) {
            out.Append("]");
        }
    } else if (!m_subscript && !m_superscript) {
        // The space keeps a name without brackets apart from what follows it; a script makes it
        // unnecessary.
        out.Append(" ");
    }
    // The power follows the closing bracket and so applies to the whole call: f[x]^(2).
    if (m_superscript) {
        out.Append("^(");
        WriteBracketRow(m_superscript.get(), out, context);
        out.Append(")");
    }
}
