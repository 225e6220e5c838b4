/*
 * Turns an expression tree into text in the bracket syntax, appending it piece by piece to one
 * byte buffer. Function calls are put together here, while the other kinds of node are handed to
 * their own Mathematica methods; WritePart takes the output down into the child rows. An ordinary
 * call becomes a derivative, a Map over a vector, or a name followed by its arguments and its end,
 * in that order of choice. The methods pass state to the writers of nested parts through the
 * context's Writer() and Nested() records, so these flags must be set before the part they govern
 * is written.
 */
#include "compute/expr/mathematica_writer.h"

#include "compute/expr/apply_codes.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_bigop.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_list.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_range.h"
#include "compute/expr/expr_root.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_script.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"

#include <cstring>
#include <string_view>

namespace {

// Function codes written in braces inside their brackets.
bool TakesBracedArguments(int code) {
    return code == 8013 || code == 8065;
}

} // namespace

CMathematicaWriter::CMathematicaWriter() = default;

void CMathematicaWriter::WriteFunctionName(const CExprApply& apply, CByteBuffer& out,
                                           CConversionContext& context) const {
    const char* name = apply.GetEngineName();
    if (!name) {
        WriteCatalogName(apply, out, context);
        return;
    }
    // The reading names the derivative of an unknown function as Maple's operator does, D(D(name)): here it is the
    // name with its primes.
    std::string_view text(name);
    // Each pass strips one "D(" and its ")" and counts a prime: "D(D(f))" has 7 characters, so 4
    // are kept from position 2, "D(f)", then 1, "f", and the output is f''. The size test leaves a
    // bare "D()" as it is, so the name never becomes empty.
    int primes = 0;
    while (text.size() > 3 && text.starts_with("D(") && text.ends_with(")")) {
        text = text.substr(2, text.size() - 3);
        ++primes;
    }
    // The prefix belongs to the innermost name, so it can be looked for only after the derivative
    // operators are gone. A name that consists of the prefix alone is kept, since removing it
    // would leave nothing to write.
    CEngineName prefix;
    prefix.AppendUserPrefix(context.Options().DocumentId);
    const std::string_view user(prefix.GetText(), static_cast<size_t>(prefix.GetLength()));
    if (text.starts_with(user) && text.size() > user.size())
        text.remove_prefix(user.size());
    out.Append(text.data(), static_cast<int>(text.size()));
    for (; primes > 0; --primes)
        out.Append("'");
}

void CMathematicaWriter::WriteRules(const CExprRow* row, CByteBuffer& out, CConversionContext& context) const {
    // The old value is put back instead of false because evaluations can nest: an inner one ending
    // inside the outer one's rules would otherwise switch the arrows off for the rules still to
    // come.
    const bool arrows = context.Writer().ArrowForEquals;
    context.Writer().ArrowForEquals = true;
    WritePart(row, out, context);
    context.Writer().ArrowForEquals = arrows;
}

void CMathematicaWriter::WriteComposition(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The general form would drop the inner function.
    out.Append("Composition[");
    // The arguments go first and the extra part, the inner function, second. WriteGeneralApply
    // writes an extra part just for product, maximum, minimum and statistics codes.
    WritePart(apply.GetArguments(), out, context);
    out.Append(",");
    WritePart(apply.GetExtra(), out, context);
    out.Append("]");
}

void CMathematicaWriter::WriteModulo(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The modulo operations take the two operands; any other writes the reduction itself.
    const int operation = context.GetOperationId();
    const bool operands = operation == OPERATION_EXPAND || operation == OPERATION_MODULO_OPERANDS;
    // Set before the operands so that their writers can see the modulus, and cleared at the end so
    // that text written later does not. For x modulo 5 the result is PolynomialMod[x,5], or the
    // bare pair x,5 under the two operand operations.
    context.Writer().Modulus = apply.GetExtra();
    if (!operands)
        out.Append("PolynomialMod[");
    WritePart(apply.GetArguments(), out, context);
    out.Append(",");
    WritePart(apply.GetExtra(), out, context);
    if (!operands)
        out.Append("]");
    context.Writer().Modulus = nullptr;
}

void CMathematicaWriter::WriteEvaluation(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The upper substitution less the lower one.
    CExprRow* upper = apply.GetSuperscript();
    // With both limits the arguments are written twice: f from x = a to x = b gives (f /. {x ->
    // b})-(f /. {x -> a}). Both pairs of parentheses are needed because "/." binds more loosely
    // than the minus sign, so a rule would otherwise reach across the difference. Without an upper
    // row the result is just f /. {x -> a}.
    if (upper) {
        out.Append("(");
        WritePart(apply.GetArguments(), out, context);
        out.Append(" /. {");
        WriteRules(upper, out, context);
        out.Append("})-(");
    }
    WritePart(apply.GetArguments(), out, context);
    out.Append(" /. {");
    WriteRules(apply.GetExtra(), out, context);
    out.Append("}");
    if (upper)
        out.Append(")");
}

// Reached from WriteNorm and WriteGeneralApply once they find an order. Order 2 of f at x gives
// Derivative[2][f][x]; the name stands in brackets of its own because the derivative is itself a
// function, which is then applied to x.
void CMathematicaWriter::WriteDerivative(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    out.Append("Derivative[");
    out.Append(apply.GetOrder());
    out.Append("][");
    // A function known by its code alone is named by its code.
    WriteFunctionName(apply, out, context);
    out.Append("][");
    WritePart(apply.GetArguments(), out, context);
    out.Append("]");
}

void CMathematicaWriter::WriteNorm(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The order is tested first because the norm's own form has no place for it.
    if (apply.GetOrder()) {
        WriteDerivative(apply, out, context);
        return;
    }
    out.Append("vmrnorm[");
    WritePart(apply.GetArguments(), out, context);
    // The second argument is optional: vmrnorm[x] without the extra part, vmrnorm[x,p] with p as
    // the extra part.
    if (apply.GetExtra()) {
        out.Append(",");
        WritePart(apply.GetExtra(), out, context);
    }
    out.Append("]");
}

void CMathematicaWriter::WriteGeneralApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    CExprRow* arguments = apply.GetArguments();
    // Tested before the vector case, so a derivative applied to a vector is written as a
    // Derivative and not as a Map.
    if (apply.GetOrder()) {
        WriteDerivative(apply, out, context);
        return;
    }
    // A function of a vector is applied to each element: f of {a,b} gives Map[f,{a,b}]. Nabla and
    // product codes are excepted because they work on the vector as a whole.
    if (arguments && arguments->IsVector() && !IsNablaCode(code) && !IsProductCode(code)) {
        out.Append("Map[");
        WriteFunctionName(apply, out, context);
        out.Append(",");
        WritePart(arguments, out, context);
        out.Append("]");
        return;
    }
    WriteFunctionName(apply, out, context);
    const char* engineName = apply.GetEngineName();
    // Children are numbered from 1, so Child(1) is the sole argument. The node is noted only when
    // it is a plain symbol, and the name is checked for null before it is searched, since a
    // function known by its code has none.
    if (context.GetOperationId() == OPERATION_TRANSFORM_FIRST && engineName && std::strstr(engineName, "REC") &&
        arguments && arguments->ChildCount() == 1 && arguments->Child(1)->GetKind() == EXPR_SYMBOL)
        context.Writer().ArgumentNode = arguments->Child(1);
    const bool statistics = IsStatisticsCode(code);
    // For statistics codes the extra part comes before the arguments and is closed here, and
    // WriteCallEnd closes the call. No opening bracket is written for them, so both openings have
    // to come with the name.
    if (statistics) {
        if (IsPresentNode(apply.GetExtra()))
            WritePart(apply.GetExtra(), out, context);
        out.Append("],");
    }
    context.Nested().InArguments = true;
    // Must stay in step with WriteCallEnd, which closes the bracket under the same tests of the
    // style and the arguments; changing one alone unbalances the output.
    if (arguments && apply.GetArgumentStyle() < CExprApply::ARGUMENTS_NONE && !statistics)
        out.Append("[");
    WriteCallArguments(apply, out, context);
    WriteCallEnd(apply, out, context);
}

void CMathematicaWriter::WriteCallArguments(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    const int operation = context.GetOperationId();
    CExprRow* arguments = apply.GetArguments();
    CExprRow* subscript = apply.GetSubscript();
    // The base or the Bessel order is the first argument in this syntax. A logarithm without a
    // subscript gets base 10 if the user's setting asks for it, log x giving 10,x between the
    // brackets; otherwise it stays with one argument, which is the natural logarithm.
    if (code == CExprApply::CODE_LOG && !subscript && ApplyUserSetting(context, OPTION_DECIMAL_LOG)) {
        out.Append("10,");
    } else if ((IsBesselCode(code) || code == CExprApply::CODE_LOG) && IsPresentNode(subscript)) {
        WritePart(subscript, out, context);
        out.Append(",");
    }
    // These codes receive their arguments as one list, f[{a,b}] and not f[a,b].
    const bool braced = TakesBracedArguments(code);
    if (braced)
        out.Append("{");
    // A maximum or minimum over a range is taken over the table of its operand along the range; dropped, the range
    // would leave the operand's own value.
    const bool table = (code == CExprApply::CODE_MAXIMUM || code == CExprApply::CODE_MINIMUM) &&
                       IsPresentNode(subscript) && IsPresentNode(arguments);
    if (table)
        out.Append("Table[");
    if (operation == OPERATION_ODE_LAST && apply.IsOdeUnknown())
        context.Writer().ArgumentRow = arguments;
    // An empty operand is refused only where brackets call for one; plots, the special-argument
    // operation and the styles without brackets let it pass.
    if (IsPresentNode(arguments))
        WritePart(arguments, out, context);
    else if (!IsPlotOperation(operation) && operation != OPERATION_SPECIAL_ARGUMENT &&
             apply.GetArgumentStyle() < CExprApply::ARGUMENTS_NONE)
        context.ShowRefusal(MSG_ARGUMENT_MISSING);
    if (braced)
        out.Append("}");
    // For an operand f over n from 1 to 5 the text is now Table[f,{n,1,5}]. The braces are added
    // here because the range itself is written as its bare parts.
    if (table) {
        out.Append(",{");
        WritePart(subscript, out, context);
        out.Append("}]");
    }
    // The second operand follows the closed table, so it is compared with the table's values and
    // is not repeated along the range.
    if ((IsProductCode(code) || code == CExprApply::CODE_MAXIMUM || code == CExprApply::CODE_MINIMUM) &&
        apply.GetExtra()) {
        out.Append(",");
        WritePart(apply.GetExtra(), out, context);
    }
}

void CMathematicaWriter::WriteCallEnd(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    if (apply.GetArgumentStyle() < CExprApply::ARGUMENTS_NONE) {
        if (context.Nested().DefinitionMode == 1) {
            // The left side of f[x_]:= ...: the row writer adds the "=".
            out.Append("_]:");
            // Cleared as soon as it is used, so that calls on the right side of the definition end
            // in a plain bracket.
            context.Nested().DefinitionMode = 0;
        } else if (apply.GetArguments()) {
            out.Append("]");
        }
    } else if (!apply.GetSubscript() && !apply.GetSuperscript()) {
        // With no bracket or script after it, the name needs a space to keep it from running into
        // the next text.
        out.Append(" ");
    }
    // A power on the function's name applies to its value, so it follows the closing bracket: f
    // with power n+1 at x gives f[x]^(n+1). The parentheses keep the exponent together.
    if (apply.GetSuperscript()) {
        out.Append("^(");
        WritePart(apply.GetSuperscript(), out, context);
        out.Append(")");
    }
}

// The other node kinds in the bracket syntax.

void CMathematicaWriter::WriteBigOp(CExprBigOp& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteMathematica(out, context);
}

void CMathematicaWriter::WriteFence(CExprFence& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteMathematica(out, context);
}

void CMathematicaWriter::WriteFraction(CExprFraction& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteMathematica(out, context);
}

void CMathematicaWriter::WriteList(CExprList& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteMathematica(out, context);
}

void CMathematicaWriter::WriteMatrix(CExprMatrix& node, CByteBuffer& out, CConversionContext& context) const {
    // One node class holds both ordinary matrices and piecewise definitions, which need different
    // text.
    if (node.IsPiecewise())
        node.WritePiecewiseMathematica(out, context);
    else
        node.WriteMathematica(out, context);
}

void CMathematicaWriter::WriteRange(CExprRange& node, CByteBuffer& out, CConversionContext& context) const {
    // The iterator's three parts.
    node.WriteParts(out, context, *this, ",", ",", "");
}

void CMathematicaWriter::WriteRoot(CExprRoot& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteMathematica(out, context);
}

void CMathematicaWriter::WriteRow(CExprRow& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteMathematica(out, context);
}

void CMathematicaWriter::WriteScript(CExprScript& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteMathematica(out, context);
}

void CMathematicaWriter::WriteScriptedBase(CExprScriptedSymbol& node, CByteBuffer& out, CConversionContext& context,
                                           bool) const {
    node.WriteMathematicaBase(out, context);
}

void CMathematicaWriter::WriteSymbol(CExprSymbol& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteMathematica(out, context);
}
