/*
 * Writes a function application as engine text by trying special forms first and falling back to
 * an ordinary call. WriteGeneralApply drives the order: a vector plot call, a function mapped over
 * a vector, a derivative, then name, opening, arguments and end, with a subscript able to take the
 * arguments' place. The helpers append to one output buffer and report by their result whether the
 * application is finished, so a parenthesis opened in one step is often closed in a later one.
 * They also share the conversion context, whose transform, definition and argument state is set in
 * one step and read or cleared in another. Differences between the two engines' syntax come from
 * m_choices.
 */
#include "compute/expr/apply_codes.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/string_ids.h"

// The general form of a function application in Maple and MuPAD text: its name and its call.

namespace {

enum : int {
    NAME_LOG_WRAPPER = 10010,
    NAME_FROBENIUS = 11041,
    NAME_INFINITY_NORM = 11042,
    // Added to a unit's code to get the id of its engine name: 21800 is looked up as 25800.
    UNIT_NAME_OFFSET = 4000,
    UNIT_CELSIUS = 21800,
    UNIT_FAHRENHEIT = 21801,
    // WriteSubscriptCall stores this kind when a name is defined through its subscript, and looks
    // for it when the name is used again.
    DEFINITION_KIND_SUBSCRIPT_CALL = 12,
    DEFINITION_KIND_PLAIN = 1,
    // Definitions whose function is not mapped over a vector argument.
    DEFINITION_KIND_VECTOR_FUNCTION = 19,
    DEFINITION_KIND_MATRIX_FUNCTION = 7,
    PACKAGE_LINEAR_ALGEBRA = 2,
    PACKAGE_STATISTICS = 4,
    PACKAGE_TRANSFORMS = 22,
};

// A null row counts as empty, so callers can test the count before touching a child. Children are
// numbered from 1, and the last one is at the count itself.
unsigned RowItems(const CExprRow* row) {
    return row ? row->ChildCount() : 0;
}

// The argument of a logarithm is a single integer: its base needs no simplification after it.
bool IsSingleInteger(const CExprRow* row) {
    if (RowItems(row) != 1 || row->Child(1)->GetKind() != EXPR_NUMBER)
        return false;
    return static_cast<const CExprNumber*>(row->Child(1))->IsInteger();
}

// The plot operations that draw a vector-valued function through a vector: group A as a vector, group B as the
// list of its entries.
bool IsVectorPlotA(int operation) {
    return operation == 20143 || operation == 20149 || operation == 20152 || operation == 20153 || operation == 20155;
}

bool IsVectorPlotB(int operation) {
    return operation == 20151 || operation == 20157 || operation == 20160;
}

// Functions of a vector that take the whole vector rather than being mapped over its entries.
bool TakesWholeVector(int code) {
    // Mapping these would change the result: the maximum of a vector is one value, while the
    // maximum mapped over its entries would give a vector again.
    return code == CExprApply::CODE_MAXIMUM || code == CExprApply::CODE_MINIMUM || code == CExprApply::CODE_MATRIX_OF ||
           code == CExprApply::CODE_STRING_ARGUMENT || code == CExprApply::CODE_NORM || IsLinearAlgebraCode(code) ||
           IsNablaCode(code) || IsProductCode(code);
}

// WriteCallOpening and WriteCallEnd both ask this, so that a quote opened before the arguments is
// closed after them. A code added here affects both ends.
bool TakesQuotedArgument(int code) {
    return code == CExprApply::CODE_MATRIX_OF || code == CExprApply::CODE_STRING_ARGUMENT;
}

} // namespace

void CEngineTextWriter::WriteGeneralApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The library is loaded before any text of the call is written, and only when there is a
    // session to load it into.
    if (apply.GetFunctionCode() == CExprApply::CODE_HYPERGEOMETRIC && context.Options().Session)
        context.Options().Session->LoadEngineLibraryByName("hypergeom");
    CEngineName qualified;
    apply.FormatQualifiedName(qualified, context);
    // This comes first because it writes a complete call of its own. When it declines, it has left
    // the output untouched and the forms below start from a clean position.
    if (WriteVectorPlotCall(apply, out, context, qualified))
        return;
    // Must run before WriteMapped and WriteCallArguments: it records the transform's code and
    // variable in the nested context, and those two clear them.
    NeedPackages(apply, context);
    const LogBase base = LogBaseOf(apply, context);
    // A logarithm to base 2 of x comes out as the wrapper's name around the whole logarithm. This
    // adds one parenthesis more than the call itself has, which WriteCallArguments balances after
    // the arguments.
    if (base.simplified) {
        AppendEngineName(context.Session(), out, NAME_LOG_WRAPPER);
        out.Append("(");
    }
    if (WriteMapped(apply, out, context))
        return;
    if (apply.GetOrder()) {
        WriteDerivative(apply, out, context, qualified);
        return;
    }
    WriteApplyName(apply, out, context);
    WriteCallOpening(apply, out, context, base);
    // A subscript written as the call replaces the arguments, so nothing may follow it.
    if (WriteSubscriptCall(apply, out, context))
        return;
    // False means that the call has already been closed, as for a maximum over a range. Calling
    // WriteCallEnd then would add a second closing parenthesis.
    if (WriteCallArguments(apply, out, context, base))
        WriteCallEnd(apply, out, context);
}

void CEngineTextWriter::WriteFunctionName(const CExprApply& apply, CByteBuffer& out,
                                          CConversionContext& context) const {
    // A name carried by the node itself wins over any lookup by code.
    if (apply.GetEngineName()) {
        out.Append(apply.GetEngineName());
        return;
    }
    // The determinant and the norm are the Matrices commands' functions, which refuse what they cannot compute
    // soundly and take the norm's index.
    const int code = apply.GetFunctionCode();
    const int operation = code == CExprApply::CODE_DETERMINANT ? OPERATION_DETERMINANT
                          : code == CExprApply::CODE_NORM      ? OPERATION_NORM
                                                               : 0;
    char name[ENGINE_NAME_SIZE];
    // If the active table has no name for the operation, the determinant and the norm fall back to
    // the catalogue name like other functions.
    if (operation != 0 &&
        LookUpEngineName(context.Session(), true, static_cast<unsigned>(operation), name, sizeof name) > 0)
        out.Append(name);
    else
        WriteCatalogName(apply, out, context);
}

// For a call f(x), group A gives convert(f(x),vector), and group B gives
// op(convert(convert(f(x),vector),list)), which spreads the entries out as a sequence. Returns
// false for other operations and for functions that are neither vector-valued nor defined with a
// matrix shape.
bool CEngineTextWriter::WriteVectorPlotCall(CExprApply& apply, CByteBuffer& out, CConversionContext& context,
                                            const CEngineName& qualified) const {
    const int operation = context.GetOperationId();
    if (!(apply.IsVectorValued() || apply.GetDefinitionShape() == CExprApply::SHAPE_MATRIX) ||
        !(IsVectorPlotA(operation) || IsVectorPlotB(operation)))
        return false;
    // The call is built in a buffer of its own because the scalar test below needs its finished
    // text and may still reject this form. Writing straight to the output would leave half a call
    // there.
    CByteBuffer call;
    call.Append(qualified.GetText());
    call.Append("(");
    WritePart(apply.GetArguments(), call, context);
    call.Append(")");
    if (operation == 20143 && context.Options().Session && context.Options().Session->IsScalar(call))
        return false;
    const bool entries = IsVectorPlotB(operation);
    if (entries)
        out.Append("op(convert(");
    out.Append("convert(");
    out.Append(call.GetData(), call.GetLength());
    out.Append(",vector)");
    if (entries)
        out.Append(",list))");
    return true;
}

void CEngineTextWriter::NeedPackages(const CExprApply& apply, CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    // The tests are not exclusive: a linear algebra code asks for both the statistics and the
    // linear algebra package.
    if (IsStatisticsCode(code) || IsLinearAlgebraCode(code))
        context.NeedPackage(PACKAGE_STATISTICS);
    if (IsLinearAlgebraCode(code) || code == CExprApply::CODE_DETERMINANT || code == CExprApply::CODE_MATRIX_VALUED ||
        IsProductCode(code) || IsNablaCode(code) || code == CExprApply::CODE_NORM)
        context.NeedPackage(PACKAGE_LINEAR_ALGEBRA);
    if (IsTransformCode(code)) {
        context.Nested().TransformCode = code;
        context.NeedPackage(PACKAGE_TRANSFORMS);
        CExprRow* arguments = apply.GetArguments();
        const unsigned items = RowItems(arguments);
        // The variable is the last item but one and must follow a comma. With four items, the
        // second must be the comma and the third is taken as the variable. Fewer items leave the
        // variable as it was.
        if (items >= 4 && arguments->ContainsComma() && IsCommaNode(arguments->Child(items - 2)))
            context.Nested().TransformVariable = arguments->Child(items - 1);
    }
}

CEngineTextWriter::LogBase CEngineTextWriter::LogBaseOf(const CExprApply& apply, CConversionContext& context) const {
    LogBase base;
    if (apply.GetFunctionCode() != CExprApply::CODE_LOG)
        return base;
    // Without a subscript the user's setting decides whether base 10 is meant. A subscript node
    // that exists but does not count as present sets neither flag, so no base is written.
    base.given = IsPresentNode(apply.GetSubscript());
    base.decimal = !apply.GetSubscript() && ApplyUserSetting(context, OPTION_DECIMAL_LOG);
    // The logarithm to base 2 of 8 needs no wrapper, since its argument is a single integer; that
    // of x or of 8+1 gets one.
    base.simplified = base.given && !IsSingleInteger(apply.GetArguments());
    return base;
}

// Applies the function to each entry of a vector argument, as map(f,v) or map(v,f) depending on
// the engine's argument order. A derivative, a matrix-valued function and a function defined on
// whole vectors or matrices are left to the later steps. The definition is looked up only for a
// node with an engine name; without one the kind is 0 and does not prevent mapping.
bool CEngineTextWriter::WriteMapped(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    const int kind = apply.GetEngineName() ? CExprRow::LookUpDefinition(apply, context) : 0;
    CExprRow* arguments = apply.GetArguments();
    if (!arguments || !arguments->IsVector() || apply.GetOrder() || apply.IsMatrixValued() || TakesWholeVector(code) ||
        kind == DEFINITION_KIND_VECTOR_FUNCTION || kind == DEFINITION_KIND_MATRIX_FUNCTION)
        return false;
    out.Append("map(");
    if (m_choices.mappedFunctionFirst) {
        WriteFunctionName(apply, out, context);
        out.Append(",");
        WritePart(arguments, out, context);
    } else {
        WritePart(arguments, out, context);
        out.Append(",");
        WriteFunctionName(apply, out, context);
    }
    // This path returns before WriteCallArguments, so it has to add the transform's variables and
    // clear the nested state itself. Otherwise the next expression would still see this
    // transform's variable.
    if (IsTransformCode(code)) {
        apply.WriteTransformVariables(out, context);
        context.Nested().TransformCode = 0;
        context.Nested().TransformVariable = nullptr;
    }
    out.Append(")");
    return true;
}

// The second derivative of f at x becomes vmrprime(f,[x],2). The arguments go in a list so that
// several of them still fill one parameter. User names with an engine name use the qualified form,
// others the name an ordinary call would have.
void CEngineTextWriter::WriteDerivative(CExprApply& apply, CByteBuffer& out, CConversionContext& context,
                                        const CEngineName& qualified) const {
    out.Append("vmrprime(");
    if (IsUserNameCode(apply.GetFunctionCode()) && apply.GetEngineName())
        out.Append(qualified.GetText());
    else
        WriteFunctionName(apply, out, context);
    out.Append(",[");
    WritePart(apply.GetArguments(), out, context);
    out.Append("],");
    out.Append(apply.GetOrder());
    out.Append(")");
}

// Only a user's name that asks for qualification gets the qualified form; another name held by the
// node is written as it stands. Without such a name the code decides, either as a unit or as a
// function.
void CEngineTextWriter::WriteApplyName(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    const int operation = context.GetOperationId();
    if (!apply.GetEngineName()) {
        if (IsUnitCode(code))
            WriteUnit(code, out, context);
        else
            WriteFunctionName(apply, out, context);
        return;
    }
    if (!IsUserNameCode(code) || !apply.QualifiesName()) {
        out.Append(apply.GetEngineName());
        return;
    }
    apply.WriteQualifiedName(out, context);
    // The suffix goes only to a name with arguments, so in an equation the unknown y(x) gets "ODE"
    // after its name while a bare parameter keeps its own. Solution plots follow the same rule
    // only where the engine's choices ask for it.
    const bool solutionPlot = operation == OPERATION_PLOT_SOLUTION || operation == OPERATION_PLOT_SOLUTION_FIELD;
    if (apply.GetArguments() && (operation == OPERATION_ODE_SOLVE || (m_choices.solutionPlotUnknowns && solutionPlot)))
        out.Append("ODE");
}

void CEngineTextWriter::WriteUnit(int code, CByteBuffer& out, CConversionContext& context) const {
    // Naming units comes before the temperature conversions, so a definition keeps the symbolic
    // unit even when conversion is on.
    if (context.Writer().UnitsByName || context.GetOperationId() == OPERATION_DEFINE) {
        AppendCatalogName(context.Session(), out, code);
        out.Append("QU");
    } else if (context.Reader().UnitConversion && code == UNIT_FAHRENHEIT) {
        // Temperatures need an offset besides a factor. One degree Fahrenheit gives 1/1.8 - 160/9
        // + 273.15, about 255.93 kelvin, and one degree Celsius gives 1 + 273.15 = 274.15.
        out.Append("1.0/1.8*tmpKQU - 160.0/9*tmpKQU+273.15*tmpKQU");
    } else if (context.Reader().UnitConversion && code == UNIT_CELSIUS) {
        out.Append("tmpKQU + 273.15*tmpKQU");
    } else {
        // A unit whose value the engine has no name for cannot be computed with: the command would hold a name the
        // engine does not know, and its answer would be wrong.
        char name[ENGINE_NAME_SIZE];
        out.Append("(");
        if (LookUpEngineName(context.Session(), true, static_cast<unsigned>(code + UNIT_NAME_OFFSET), name,
                             sizeof name) > 0) {
            out.Append(name);
        } else {
            out.Append("NoName");
            context.Fail(MSG_FUNCTION_NOT_COMPUTED);
        }
        out.Append(")");
    }
}

void CEngineTextWriter::WriteCallOpening(CExprApply& apply, CByteBuffer& out, CConversionContext& context,
                                         const LogBase& base) const {
    const int code = apply.GetFunctionCode();
    // Only the closing brackets are written here, so the name just before must have left two open.
    // Functions with trailing parameters are excluded because theirs do not belong in the name.
    if (m_choices.parametersInName && IsStatisticsCode(code) && !IsTrailingParameterCode(code)) {
        WritePart(apply.GetExtra(), out, context);
        out.Append("]]");
    }
    // With this choice the base stands between name and argument, as in log[2](x), or log[10](x)
    // for the decimal setting. The other form is written by WriteCallArguments, and the same flag
    // keeps the two from both writing the base.
    if (m_choices.logBaseAsIndex && (base.given || base.decimal)) {
        out.Append("[");
        if (base.given)
            WritePart(apply.GetSubscript(), out, context);
        else
            out.Append("10");
        out.Append("]");
    }
    const bool enclosed = apply.GetArgumentStyle() < CExprApply::ARGUMENTS_NONE;
    // When f(x) is being defined, its arguments become the parameters of an arrow function: this
    // part writes ":=" and the opening parenthesis, and WriteCallEnd adds ")" and "->". The
    // assignment function is put before the parenthesis unless the reader is already in a defining
    // assignment, and the writer is told that it was written.
    if (context.Nested().DefinitionMode == 1 && enclosed) {
        out.Append(":=");
        if (apply.GetArguments()) {
            if (!context.Reader().DefineAssign) {
                AppendEngineName(context.Session(), out, FUNCTION_ASSIGN);
                context.Writer().AssignWritten = true;
            }
            out.Append("(");
        }
    } else if (apply.GetArguments() && enclosed) {
        out.Append("(");
        if (TakesQuotedArgument(code))
            out.Append("\"");
    }
    context.Nested().InArguments = true;
}

bool CEngineTextWriter::WriteSubscriptCall(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    CExprRow* subscript = apply.GetSubscript();
    // A name with arguments is applied to them: its subscript is then part of the name, never a call of its own.
    if (!IsUserNameCode(apply.GetFunctionCode()) || !subscript || apply.GetArguments())
        return false;
    CCasSession* session = context.Options().Session;
    const int operation = context.GetOperationId();
    // A lone symbol as subscript, like the n of a_n, is taken as an index variable without a
    // lookup, unless the row is written as an operand or the last definition was a plain one. The
    // child count is tested first because an empty subscript has no first child.
    bool call = subscript->ChildCount() == 1 && subscript->Child(1)->GetKind() == EXPR_SYMBOL &&
                context.Writer().WritingRole != ROW_OPERAND &&
                !(session && session->GetLastDefinitionKind() == DEFINITION_KIND_PLAIN);
    // Anything else, such as a_3, is a call only if the qualified name was defined through a
    // subscript in this document, or if the operation is the first transform one. Without a
    // session the kind is 0, so only the operation can decide.
    if (!call) {
        CByteBuffer name;
        apply.WriteQualifiedName(name, context);
        const int kind = session
                             ? session->FindDefinition(reinterpret_cast<const char*>(name.GetData()),
                                                       static_cast<int>(name.GetLength()), context.Options().DocumentId)
                             : 0;
        call = kind == DEFINITION_KIND_SUBSCRIPT_CALL || operation == OPERATION_TRANSFORM_FIRST;
    }
    if (!call)
        return false;
    // Removing a definition needs the bare name. Returning true stops the caller after the name,
    // with neither subscript nor arguments.
    if (operation == OPERATION_UNDEFINE)
        return true;
    // Defining a_n writes a:=n-> and notes the kind for the session, while using it writes a(n).
    // Any nonzero mode comes in here and leaves as 1, the value that WriteCallOpening and
    // WriteCallEnd test for.
    if (context.Nested().DefinitionMode) {
        if (session)
            session->SetPendingDefinitionKind(DEFINITION_KIND_SUBSCRIPT_CALL);
        context.Nested().DefinitionMode = 1;
        out.Append(":=");
        WritePart(subscript, out, context);
        out.Append("->");
    } else {
        out.Append("(");
        WritePart(subscript, out, context);
        out.Append(")");
    }
    return true;
}

bool CEngineTextWriter::WriteCallArguments(CExprApply& apply, CByteBuffer& out, CConversionContext& context,
                                           const LogBase& base) const {
    const int code = apply.GetFunctionCode();
    CExprRow* arguments = apply.GetArguments();
    CExprRow* subscript = apply.GetSubscript();
    if ((code == CExprApply::CODE_MAXIMUM || code == CExprApply::CODE_MINIMUM) && subscript && arguments) {
        // The maximum or minimum over a range takes the sequence of its operand.
        if (m_choices.rangeAsSequence)
            out.Append("seq(");
        WritePart(arguments, out, context);
        // For operand f and range r this gives seq(f,r) or f $ r inside the call. The last
        // parenthesis closes the one from WriteCallOpening, which is why the result is false.
        out.Append(m_choices.rangeAsSequence ? "," : " $ ");
        WritePart(subscript, out, context);
        out.Append(m_choices.rangeAsSequence ? "))" : ")");
        return false;
    }
    // The order of a Bessel function is its first argument, so subscript n with argument x gives
    // (n,x). Other subscripts go in brackets at the start of the call, except a logarithm's, which
    // is its base and is handled below.
    if (IsBesselCode(code) && subscript) {
        WritePart(subscript, out, context);
        out.Append(",");
    } else if (subscript && code != CExprApply::CODE_LOG) {
        out.Append("[");
        WritePart(subscript, out, context);
        out.Append("]");
    }
    if (!m_choices.logBaseAsIndex && (base.given || base.decimal)) {
        if (base.given)
            WritePart(subscript, out, context);
        else
            out.Append("10");
        out.Append(",");
    }
    if (IsPresentNode(arguments))
        WritePart(arguments, out, context);
    if (IsTransformCode(code)) {
        // The variable named inside the arguments is theirs only.
        context.Nested().TransformCode = 0;
        context.Nested().TransformVariable = nullptr;
        // Arguments containing a comma already name their variables; adding the default ones would
        // give the transform too many.
        if (!(arguments && arguments->ContainsComma()))
            apply.WriteTransformVariables(out, context);
    }
    // Balances the extra parenthesis opened for the simplifying wrapper. It comes before
    // WriteCallEnd so that a superscript applies to the wrapped result as a whole.
    if (base.simplified)
        out.Append(")");
    CExprRow* extra = apply.GetExtra();
    // A norm gets an index even when none was given, so it cannot share the branch below, which
    // writes only a parameter that is present.
    if (code == CExprApply::CODE_NORM) {
        WriteNormIndex(apply, out, context);
    } else if (IsPresentNode(extra) &&
               ((IsStatisticsCode(code) && IsTrailingParameterCode(code) && !m_choices.parametersInName) ||
                code == CExprApply::CODE_MAXIMUM || code == CExprApply::CODE_MINIMUM || IsProductCode(code))) {
        out.Append(",");
        WritePart(extra, out, context);
    }
    context.Nested().InArguments = false;
    if ((code == CExprApply::CODE_CURL || code == CExprApply::CODE_DIVERGENCE) && context.Options().AnswerName) {
        out.Append(",");
        out.Append(context.Options().AnswerName);
    }
    return true;
}

// Only the first item of the index is compared with the letter F and the infinity sign, which the
// engine knows by name. Any other index is written as it stands, and a norm without one becomes
// the 2-norm, as in (v,2).
void CEngineTextWriter::WriteNormIndex(const CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    out.Append(",");
    CExprRow* extra = apply.GetExtra();
    const CExprNode* index = extra ? extra->Child(1) : nullptr;
    if (IsSymbolCode(index, u'F'))
        AppendEngineName(context.Session(), out, NAME_FROBENIUS);
    else if (IsSymbolCode(index, 0x221E))
        AppendEngineName(context.Session(), out, NAME_INFINITY_NORM);
    else if (extra)
        WritePart(extra, out, context);
    else
        out.Append("2");
}

void CEngineTextWriter::WriteCallEnd(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    if (apply.GetArgumentStyle() < CExprApply::ARGUMENTS_NONE) {
        if (apply.GetArguments()) {
            // The quote has to close before the parenthesis, mirroring the order in
            // WriteCallOpening.
            if (TakesQuotedArgument(apply.GetFunctionCode()))
                out.Append("\"");
            out.Append(")");
        }
        if (context.Nested().DefinitionMode == 1)
            out.Append("->");
    }
    // The power follows the finished call, so a sine with superscript 2 before its argument x
    // becomes sin(x)^(2). The parentheses keep an exponent such as n+1 together.
    if (apply.GetSuperscript()) {
        out.Append("^(");
        WritePart(apply.GetSuperscript(), out, context);
        out.Append(")");
    }
}
