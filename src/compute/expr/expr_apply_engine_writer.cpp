/*
 * Writes a function application as command text for a computer algebra engine and looks up how the
 * user has defined it. CExprApply::Write picks the writer by syntax, and WriteEngine serves both
 * Maple and MuPAD. WriteEngine first deals with codes that need a command shape of their own; the
 * general form then requests packages and builds name, base, arguments, trailing parameters and
 * power in that order. It talks to the row writers through context fields such as Modulus,
 * TransformCode and InArguments, so the point at which each is set or cleared matters as much as
 * the text.
 */
#include "compute/expr/apply_codes.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/string_ids.h"

#include <cstring>
#include <string>

// Function applications in Maple and MuPAD text. The two share one writer: they differ in the order of a few
// arguments (subs, map, the range of max and min, the base of a logarithm).

namespace {

// The NAME values are ids for the engine name catalogue. UNIT_NAME_OFFSET is added to a unit's
// code to find its value, so UNIT_CELSIUS, 21800, is looked up as 25800. Positive codes below
// FIRST_FUNCTION_CODE are characters rather than functions.
enum : int {
    NAME_LOG_WRAPPER = 10010,
    NAME_FROBENIUS = 11041,
    NAME_INFINITY_NORM = 11042,
    UNIT_NAME_OFFSET = 4000,
    FIRST_FUNCTION_CODE = 8000,
    UNIT_CELSIUS = 21800,
    UNIT_FAHRENHEIT = 21801,
    DEFINITION_KIND_SUBSCRIPT_CALL = 12,
    DEFINITION_KIND_PLAIN = 1,
    PACKAGE_LINEAR_ALGEBRA = 2,
    PACKAGE_STATISTICS = 4,
    PACKAGE_TRANSFORMS = 22,
};

// Trigonometric functions: their argument's radian unit counts 1.
bool IsTrigonometricCode(int code) {
    return code == 8004 || code == 8006 || code == 8008 || code == 8028 || code == 8029 || code == 8032;
}

// Names under these two codes carry the document's prefix in front and a QVF or QLF mark behind.
bool IsUserNameCode(int code) {
    return code == CExprApply::CODE_FUNCTION_NAME || code == CExprApply::CODE_OPERATOR_NAME;
}

// The row written in the syntax; nothing for a missing row.
void WriteApplyRow(CExprRow* row, CByteBuffer& out, CConversionContext& context, int syntax) {
    if (row)
        row->Write(out, context, syntax);
}

// The row's children, or none.
unsigned ApplyRowItems(const CExprRow* row) {
    // Counting a missing row as empty lets callers compare the count without a null test of their
    // own.
    return row ? row->ChildCount() : 0;
}

// The argument of a logarithm is a single integer: its base needs no simplification after it.
bool IsApplySingleInteger(const CExprRow* row) {
    // The count is tested first, which also rules out a missing row before Child(1) is read.
    if (ApplyRowItems(row) != 1 || row->Child(1)->GetKind() != EXPR_NUMBER)
        return false;
    return static_cast<const CExprNumber*>(row->Child(1))->IsInteger();
}

// The plot operations that draw a vector-valued function through a vector: group A as a vector, group B as the
// list of its entries.
bool IsVectorPlotA(int operation) {
    return operation == 20143 || operation == 20149 || operation == 20152 || operation == 20153 ||
           operation == 20155;
}

bool IsVectorPlotB(int operation) {
    return operation == 20151 || operation == 20157 || operation == 20160;
}

} // namespace

// Any syntax other than the editor's and Mathematica's goes to WriteEngine, which in turn treats
// whatever is not Maple as MuPAD.
void CExprApply::Write(CByteBuffer& out, CConversionContext& context, int syntax) {
    if (syntax == SYNTAX_EDITOR)
        WriteEditorForm(out, context);
    else if (syntax == SYNTAX_MATHEMATICA)
        WriteMathematica(out, context);
    else
        WriteEngine(out, context, syntax);
}

// Adds the prefix only if the engine name does not already begin with it. With a prefix p, both f
// and pf give pfQVF for a function name. Without an engine name the result is the prefix alone.
void CExprApply::FormatQualifiedName(CEngineName& name, CConversionContext& context) const {
    CEngineName prefix;
    prefix.AppendUserPrefix(context.DocumentId);
    const char* engineName = m_engineName.get();
    if (!engineName || std::strncmp(engineName, prefix.GetText(), static_cast<size_t>(prefix.GetLength())) != 0)
        name.Append(prefix.GetText());
    if (!engineName)
        return;
    name.Append(engineName);
    if (m_functionCode == CODE_OPERATOR_NAME)
        name.Append("QLF");
    else if (m_functionCode == CODE_FUNCTION_NAME)
        name.Append("QVF");
}

// Unlike FormatQualifiedName, this puts the prefix in front without looking whether the name has
// it, and only for user names. The REC mark goes before the suffix: with a prefix p, a subscripted
// f without arguments becomes pfRECQVF in that operation.
void CExprApply::WriteQualifiedName(CByteBuffer& out, CConversionContext& context) const {
    if (IsUserNameCode(m_functionCode)) {
        CEngineName prefix;
        prefix.AppendUserPrefix(context.DocumentId);
        out.Append(prefix.GetText());
    }
    if (m_engineName)
        out.Append(m_engineName.get());
    if (context.OperationId == OPERATION_TRANSFORM_FIRST && m_subscript && !m_arguments)
        out.Append("REC");
    if (m_functionCode == CODE_OPERATOR_NAME)
        out.Append("QLF");
    else if (m_functionCode == CODE_FUNCTION_NAME)
        out.Append("QVF");
}

// Appends the pair of variables, the one transformed from and the one transformed to, with a
// leading comma because they follow the arguments. The prefix goes to the first letter: with a
// prefix p, the Laplace transform gets ,pt,s.
void CExprApply::WriteTransformVariables(CByteBuffer& out, CConversionContext& context) const {
    CEngineName prefix;
    prefix.AppendUserPrefix(context.DocumentId);
    out.Append(",");
    out.Append(prefix.GetText());
    switch (m_functionCode) {
    case CODE_LAPLACE:
        out.Append("t,s");
        break;
    case CODE_LAPLACE_INVERSE:
        out.Append("s,t");
        break;
    case CODE_FOURIER:
        out.Append("x,w");
        break;
    case CODE_FOURIER_INVERSE:
        out.Append("w,x");
        break;
    default:
        out.Append("x,x");
        break;
    }
}

// Looks the application up under two keys in turn: the prefix with the editor form, which includes
// the arguments, and then the qualified name. Without a session the answer is 0, the same as for a
// name that is not found.
int CExprApply::FindDefinition(CConversionContext& context, const char* name) {
    CCasSession* session = context.Session;
    if (!session)
        return 0;
    CEngineName prefix;
    prefix.AppendUserPrefix(context.DocumentId);
    CByteBuffer text;
    text.Append(prefix.GetText());
    // The editor form is only a key here: the flags it sets for the writing around it are put back.
    const bool inArguments = context.InArguments;
    const bool fenceAsFunction = context.FenceAsFunction;
    WriteEditorForm(text, context);
    context.InArguments = inArguments;
    context.FenceAsFunction = fenceAsFunction;
    std::string key(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
    int kind = session->FindDefinition(key.data(), static_cast<int>(key.size()), context.DocumentId);
    if (kind == 0) {
        // The buffer is emptied first because WriteQualifiedName writes the prefix itself.
        text.SetLength(0);
        WriteQualifiedName(text, context);
        key.assign(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
        kind = session->FindDefinition(key.data(), static_cast<int>(key.size()), context.DocumentId);
    }
    // The comparison uses the key searched last. A match with the name now being defined overrides
    // whatever kind the session reported.
    if (context.DefiningName == 1 && name && key == name)
        return DEFINITION_BEING_MADE;
    return kind;
}

void CExprApply::WriteCodeName(CByteBuffer& out, CConversionContext& context, int syntax) const {
    if (m_engineName) {
        // The bracket syntax names the user's functions as the user does, as it names the variables.
        const char* name = m_engineName.get();
        CEngineName prefix;
        prefix.AppendUserPrefix(context.DocumentId);
        const size_t length = static_cast<size_t>(prefix.GetLength());
        // The prefix is cut off only if something follows it, so a name made of the prefix alone
        // is not reduced to an empty one. Reading name[length] stays in bounds because the
        // comparison has just matched that many characters.
        if (syntax == SYNTAX_MATHEMATICA && std::strncmp(name, prefix.GetText(), length) == 0 && name[length] != 0)
            name += length;
        out.Append(name);
        return;
    }
    char name[ENGINE_NAME_SIZE];
    if (syntax != SYNTAX_MATHEMATICA) {
        // The determinant and the norm are the Matrices commands' functions, which refuse what they cannot compute
        // soundly and take the norm's index.
        const int operation = m_functionCode == CODE_DETERMINANT ? OPERATION_DETERMINANT
                              : m_functionCode == CODE_NORM      ? OPERATION_NORM
                                                                 : 0;
        // If the catalogue has no name for the operation, the search goes on below with the
        // function code itself.
        if (operation != 0 && LookUpEngineName(true, static_cast<unsigned>(operation), name, sizeof name) > 0) {
            out.Append(name);
            return;
        }
    }
    if (m_functionCode != 0 && LookUpEngineName(true, static_cast<unsigned>(m_functionCode), name, sizeof name) > 0) {
        out.Append(name);
    } else if (m_functionCode > 0 && m_functionCode < FIRST_FUNCTION_CODE) {
        // A letter an answer applied: the user's name of that letter, as the symbol writes it.
        CExprSymbol(static_cast<uint16_t>(m_functionCode)).Write(out, context, syntax);
    } else {
        // Reached with code 0 or a negative code, and with a function code the catalogue does not
        // name.
        out.Append("NoName");
    }
}

void CExprApply::WriteEngine(CByteBuffer& out, CConversionContext& context, int syntax) {
    const int code = m_functionCode;
    const int operation = context.OperationId;
    const bool maple = syntax == SYNTAX_MAPLE;
    if (IsSpecialFunctionCode(code)) {
        // The word fills the place of the call in the command, while the failure on the context
        // reports that the function is not computed.
        out.Append("unknown");
        context.Fail(MSG_FUNCTION_NOT_COMPUTED);
        return;
    }
    if (code == CODE_FACTORIAL) {
        WriteApplyRow(m_arguments.get(), out, context, syntax);
        out.Append("!");
        return;
    }
    if (code == CODE_COMPOSITION) {
        out.Append("(");
        WriteApplyRow(m_arguments.get(), out, context, syntax);
        out.Append("@");
        WriteApplyRow(m_extra.get(), out, context, syntax);
        out.Append(")");
        return;
    }
    if (code == CODE_EXP && m_arguments && m_arguments->IsMatrixValued() && !m_superscript) {
        // Only the closing parenthesis is written here, so the opening one has to come with the
        // catalogue's name.
        AppendEngineName(out, FUNCTION_MATRIX_EXP);
        WriteApplyRow(m_arguments.get(), out, context, syntax);
        out.Append(")");
        return;
    }
    if (IsTrigonometricCode(code)) {
        // The radian unit is replaced by 1 through an evaluation around the whole call. With E for
        // the evaluation and F for the function, Maple gets E(radQU=1,F(x)) and MuPAD gets
        // E(F(x),radQU=1). The power is written inside, so the replacement covers it too.
        AppendEngineName(out, CODE_EVALUATION);
        out.Append("(");
        if (maple)
            out.Append("radQU=1,");
        AppendEngineName(out, static_cast<unsigned>(code));
        if (m_arguments) {
            out.Append("(");
            WriteApplyRow(m_arguments.get(), out, context, syntax);
            out.Append(")");
            if (m_superscript) {
                out.Append("^(");
                WriteApplyRow(m_superscript.get(), out, context, syntax);
                out.Append(")");
            }
        }
        if (!maple)
            out.Append(",radQU=1");
        out.Append(")");
        return;
    }
    if (code == CODE_EVALUATION && m_extra) {
        // The upper substitution less the lower one.
        const auto substitute = [&](CExprRow* bound) {
            AppendEngineName(out, CODE_EVALUATION);
            out.Append("(");
            if (maple) {
                WriteApplyRow(bound, out, context, syntax);
                out.Append(",");
            }
            WriteApplyRow(m_arguments.get(), out, context, syntax);
            if (!maple) {
                out.Append(",");
                WriteApplyRow(bound, out, context, syntax);
            }
            out.Append(")");
        };
        // For the bounds x=1 above and x=0 below, with E for the evaluation, Maple gets
        // (E(x=1,f)-E(x=0,f)). The outer parentheses keep the difference together in a larger
        // expression. Without a superscript there is one substitution and no minus.
        out.Append("(");
        if (m_superscript) {
            substitute(m_superscript.get());
            out.Append("-");
        }
        substitute(m_extra.get());
        out.Append(")");
        return;
    }
    if (code == CODE_MODULO) {
        // For this operation just the two operands and the comma between them are written;
        // otherwise the vmrmod call goes around them.
        const bool operands = operation == OPERATION_MODULO_OPERANDS;
        // The context borrows the modulus row while the left operand is being written, so that the
        // writers below can see it.
        context.Modulus = m_extra.get();
        context.PowerArgument = true;
        if (!operands)
            out.Append("vmrmod(");
        WriteApplyRow(m_arguments.get(), out, context, syntax);
        // Cleared before the modulus itself is written, so that the modulus is not treated as an
        // operand taken modulo itself.
        context.Modulus = nullptr;
        out.Append(",");
        WriteApplyRow(m_extra.get(), out, context, syntax);
        if (!operands)
            out.Append(")");
        context.PowerArgument = false;
        return;
    }

    // The general form.
    CCasSession* session = context.Session;
    if (code == CODE_HYPERGEOMETRIC && session)
        session->LoadEngineLibraryByName("hypergeom");
    CEngineName qualified;
    FormatQualifiedName(qualified, context);
    if ((m_vectorValued || m_definitionShape == SHAPE_MATRIX) &&
        (IsVectorPlotA(operation) || IsVectorPlotB(operation))) {
        // The call is built in its own buffer because the session may have to examine its text
        // before the form is chosen. Operation 20143 alone asks whether the value is a scalar; if
        // it is, the call is written in the general form below.
        CByteBuffer call;
        call.Append(qualified.GetText());
        call.Append("(");
        WriteApplyRow(m_arguments.get(), call, context, syntax);
        call.Append(")");
        const bool scalar = operation == 20143 && session && session->IsScalar(call);
        if (!scalar) {
            const bool entries = IsVectorPlotB(operation);
            // For a call f(x), group B gives op(convert(convert(f(x),vector),list)), which spreads
            // the entries out as a sequence, and group A gives convert(f(x),vector).
            if (entries)
                out.Append("op(convert(");
            out.Append("convert(");
            out.Append(call.GetData(), call.GetLength());
            out.Append(",vector)");
            if (entries)
                out.Append(",list))");
            return;
        }
    }
    if (IsStatisticsCode(code) || IsLinearAlgebraCode(code))
        context.NeedPackage(PACKAGE_STATISTICS);
    if (IsLinearAlgebraCode(code) || code == 8010 || code == CODE_MATRIX_VALUED)
        context.NeedPackage(PACKAGE_LINEAR_ALGEBRA);
    const bool base = code == CODE_LOG && IsPresentNode(m_subscript.get());
    // The user's setting supplies the base 10 only when the logarithm has no subscript at all; a
    // written base wins.
    const bool decimalBase = code == CODE_LOG && !m_subscript && ApplyUserSetting(context, OPTION_DECIMAL_LOG);
    // A logarithm of x to base 2 is wrapped, while that of 8 to base 2 is not. The wrapper opened
    // here is closed right after the arguments.
    const bool simplifiedBase = base && !IsApplySingleInteger(m_arguments.get());
    if (simplifiedBase) {
        AppendEngineName(out, NAME_LOG_WRAPPER);
        out.Append("(");
    }
    if (IsTransformCode(code)) {
        context.TransformCode = code;
        context.NeedPackage(PACKAGE_TRANSFORMS);
        // Requiring four children also keeps the unsigned subtractions below from wrapping around.
        // The variable is a borrowed pointer into this node's row, so it has to be cleared once
        // the arguments are written.
        const unsigned items = ApplyRowItems(m_arguments.get());
        if (items >= 4 && m_arguments->ContainsComma() && IsCommaNode(m_arguments->Child(items - 2)))
            context.TransformVariable = m_arguments->Child(items - 1);
    }
    if (IsProductCode(code) || IsNablaCode(code) || code == CODE_NORM)
        context.NeedPackage(PACKAGE_LINEAR_ALGEBRA);
    // Stays 0 for an application without an engine name, which then cannot be kept from the
    // mapping below by its definition.
    int kind = 0;
    if (m_engineName)
        kind = CExprRow::LookUpDefinition(*this, context);
    const bool excludedFromMap = code == CODE_MAXIMUM || code == CODE_MINIMUM || code == CODE_MATRIX_OF ||
                                 code == CODE_STRING_ARGUMENT || code == CODE_NORM || IsLinearAlgebraCode(code) ||
                                 IsNablaCode(code) || IsProductCode(code);
    // A function of a single value is applied to a vector entry by entry: map(f,v) in Maple and
    // map(v,f) in MuPAD. The excluded codes take the vector as a whole, as do names whose
    // definition is of kind 19 or 7. A derivative skips this and goes to vmrprime.
    if (m_arguments && m_arguments->IsVector() && !m_order && !IsMatrixValued() && !excludedFromMap && kind != 19 &&
        kind != 7) {
        out.Append("map(");
        if (maple) {
            WriteCodeName(out, context, syntax);
            out.Append(",");
            WriteApplyRow(m_arguments.get(), out, context, syntax);
        } else {
            WriteApplyRow(m_arguments.get(), out, context, syntax);
            out.Append(",");
            WriteCodeName(out, context, syntax);
        }
        if (IsTransformCode(code)) {
            // This branch returns before the general form's cleanup, so it appends the transform's
            // variables and clears the context itself.
            WriteTransformVariables(out, context);
            context.TransformCode = 0;
            context.TransformVariable = nullptr;
        }
        out.Append(")");
        return;
    }
    if (m_order) {
        // The second derivative of f at x is written vmrprime(f,[x],2); the brackets hold several
        // arguments together as one list.
        out.Append("vmrprime(");
        if (IsUserNameCode(code) && m_engineName)
            out.Append(qualified.GetText());
        else
            WriteCodeName(out, context, syntax);
        out.Append(",[");
        WriteApplyRow(m_arguments.get(), out, context, syntax);
        out.Append("],");
        out.Append(m_order.get());
        out.Append(")");
        return;
    }
    if (m_engineName) {
        if (IsUserNameCode(code) && m_qualifyName) {
            WriteQualifiedName(out, context);
            // The added mark gives the applied function a name different from its bare one.
            // Solving does this in both syntaxes, the two plot operations in Maple alone.
            if (m_arguments && (operation == OPERATION_ODE_SOLVE ||
                                (maple && (operation == OPERATION_PLOT_SOLUTION ||
                                           operation == OPERATION_PLOT_SOLUTION_FIELD))))
                out.Append("ODE");
        } else {
            out.Append(m_engineName.get());
        }
    } else if (IsUnitCode(code)) {
        if (context.UnitsByName || operation == OPERATION_DEFINE) {
            // The unit stays a symbol under its catalogue name, with the same QU mark that the
            // editor writer recognizes and removes.
            AppendCatalogName(out, code);
            out.Append("QU");
        } else if (context.UnitConversion && code == UNIT_FAHRENHEIT) {
            // Temperatures have an offset, so this is a sum rather than a factor, and it is left
            // without parentheses on purpose of the arithmetic: a number multiplied in front
            // scales the first term alone. For 32 the result is 32/1.8 - 160/9 + 273.15 = 273.15.
            out.Append("1.0/1.8*tmpKQU - 160.0/9*tmpKQU+273.15*tmpKQU");
        } else if (context.UnitConversion && code == UNIT_CELSIUS) {
            // As above, a factor in front applies to the first term only: 20 gives 20 + 273.15 =
            // 293.15.
            out.Append("tmpKQU + 273.15*tmpKQU");
        } else {
            // A unit whose value the engine has no name for cannot be computed with: the command would hold a name
            // the engine does not know, and its answer would be wrong.
            char name[ENGINE_NAME_SIZE];
            // The parentheses keep a value made of several factors whole when a power or a
            // division applies to the unit.
            out.Append("(");
            if (LookUpEngineName(true, static_cast<unsigned>(code + UNIT_NAME_OFFSET), name, sizeof name) > 0) {
                out.Append(name);
            } else {
                out.Append("NoName");
                context.Fail(MSG_FUNCTION_NOT_COMPUTED);
            }
            out.Append(")");
        }
    } else {
        WriteCodeName(out, context, syntax);
    }

    if (maple && IsStatisticsCode(code) && !IsTrailingParameterCode(code)) {
        // Maple takes these parameters in brackets after the name and before the arguments. Only
        // the closing brackets are written here, so the opening ones have to come with the name.
        WriteApplyRow(m_extra.get(), out, context, syntax);
        out.Append("]]");
    }
    // Maple takes the base as an index and MuPAD as the first argument: with a function named log,
    // base 2 of x is log[2](x) here and log(2,x) further down.
    if (maple && (base || decimalBase)) {
        out.Append("[");
        if (base)
            WriteApplyRow(m_subscript.get(), out, context, syntax);
        else
            out.Append("10");
        out.Append("]");
    }
    const bool enclosed = m_argumentStyle < ARGUMENTS_NONE;
    const bool quoted = code == CODE_MATRIX_OF || code == CODE_STRING_ARGUMENT;
    // In this mode the call becomes the left side of a definition: f(x) turns into f:=(x)->, the
    // arrow following once the arguments are closed. If the assign function is put in front,
    // AssignWritten tells the code that finishes the command.
    if (context.DefinitionMode == 1 && enclosed) {
        out.Append(":=");
        if (m_arguments) {
            if (!context.DefineAssign) {
                AppendEngineName(out, FUNCTION_ASSIGN);
                context.AssignWritten = true;
            }
            out.Append("(");
        }
    } else if (m_arguments && enclosed) {
        out.Append("(");
        if (quoted)
            out.Append("\"");
    }
    context.InArguments = true;

    // A user's name with a subscript and nothing else is called with the subscript as its argument.
    bool subscriptCall = false;
    if (IsUserNameCode(code) && m_subscript) {
        // A single symbol as the subscript, as in a_n, is enough by itself, unless the name is
        // written as an operand or the last definition was a plain one. In the remaining cases the
        // session is asked whether the qualified name was defined as a subscript call.
        subscriptCall = !m_arguments && m_subscript->ChildCount() == 1 &&
                        m_subscript->Child(1)->GetKind() == EXPR_SYMBOL && context.WritingRole != ROW_OPERAND &&
                        !(session && session->GetLastDefinitionKind() == DEFINITION_KIND_PLAIN);
        if (!subscriptCall) {
            CByteBuffer name;
            WriteQualifiedName(name, context);
            const int subscriptKind =
                session ? session->FindDefinition(reinterpret_cast<const char*>(name.GetData()),
                                                  static_cast<int>(name.GetLength()), context.DocumentId)
                        : 0;
            subscriptCall = subscriptKind == DEFINITION_KIND_SUBSCRIPT_CALL || operation == OPERATION_TRANSFORM_FIRST;
        }
    }
    if (subscriptCall) {
        // To undefine the function the name already written is enough, so no argument follows.
        if (operation == OPERATION_UNDEFINE)
            return;
        if (context.DefinitionMode) {
            // Defining a_n writes a:=n-> and registers the kind that the lookup above tests for.
            // Elsewhere a_n is written as the call a(n).
            if (session)
                session->SetPendingDefinitionKind(DEFINITION_KIND_SUBSCRIPT_CALL);
            context.DefinitionMode = 1;
            out.Append(":=");
            WriteApplyRow(m_subscript.get(), out, context, syntax);
            out.Append("->");
        } else {
            out.Append("(");
            WriteApplyRow(m_subscript.get(), out, context, syntax);
            out.Append(")");
        }
        return;
    }
    if ((code == CODE_MAXIMUM || code == CODE_MINIMUM) && m_subscript && m_arguments) {
        // The maximum or minimum over a range takes the sequence of its operand.
        if (maple) {
            // The parenthesis after the name is already open, so each branch closes it before
            // returning: max(seq(f,range)) in Maple and max(f $ range) in MuPAD.
            out.Append("seq(");
            WriteApplyRow(m_arguments.get(), out, context, syntax);
            out.Append(",");
            WriteApplyRow(m_subscript.get(), out, context, syntax);
            out.Append("))");
        } else {
            WriteApplyRow(m_arguments.get(), out, context, syntax);
            out.Append(" $ ");
            WriteApplyRow(m_subscript.get(), out, context, syntax);
            out.Append(")");
        }
        return;
    }
    if (IsBesselCode(code) && m_subscript) {
        // The order of a Bessel function is its first argument, so it goes inside the parentheses
        // with a comma, not in index brackets. A logarithm's subscript is its base and is handled
        // separately.
        WriteApplyRow(m_subscript.get(), out, context, syntax);
        out.Append(",");
    } else if (m_subscript && code != CODE_LOG) {
        out.Append("[");
        WriteApplyRow(m_subscript.get(), out, context, syntax);
        out.Append("]");
    }
    if (!maple && (base || decimalBase)) {
        if (base)
            WriteApplyRow(m_subscript.get(), out, context, syntax);
        else
            out.Append("10");
        out.Append(",");
    }
    if (IsPresentNode(m_arguments.get()))
        WriteApplyRow(m_arguments.get(), out, context, syntax);
    if (IsTransformCode(code)) {
        // The variable named inside the arguments is theirs only.
        context.TransformCode = 0;
        context.TransformVariable = nullptr;
        // Arguments that contain a comma are taken to name their variables already; the default
        // pair is added only when there is none.
        if (!(m_arguments && m_arguments->ContainsComma()))
            WriteTransformVariables(out, context);
    }
    if (simplifiedBase)
        out.Append(")");
    if (code == CODE_NORM) {
        // The norm's index is written in any case: the letter F and the infinity sign are replaced
        // by the engine's names for them, another index goes out as it is, and without one 2 is
        // used.
        out.Append(",");
        const CExprNode* index = m_extra ? m_extra->Child(1) : nullptr;
        if (IsSymbolCode(index, u'F'))
            AppendEngineName(out, NAME_FROBENIUS);
        else if (IsSymbolCode(index, 0x221E))
            AppendEngineName(out, NAME_INFINITY_NORM);
        else if (m_extra)
            WriteApplyRow(m_extra.get(), out, context, syntax);
        else
            out.Append("2");
    } else if (IsPresentNode(m_extra.get()) &&
               ((IsStatisticsCode(code) && IsTrailingParameterCode(code) && !maple) || code == CODE_MAXIMUM ||
                code == CODE_MINIMUM || IsProductCode(code))) {
        out.Append(",");
        WriteApplyRow(m_extra.get(), out, context, syntax);
    }
    context.InArguments = false;
    // These two operators take the answer's name as a further argument, so it must be written
    // before the parenthesis closes.
    if ((code == CODE_CURL || code == CODE_DIVERGENCE) && context.AnswerName) {
        out.Append(",");
        out.Append(context.AnswerName);
    }
    if (enclosed) {
        if (m_arguments) {
            if (quoted)
                out.Append("\"");
            out.Append(")");
        }
        if (context.DefinitionMode == 1)
            out.Append("->");
    }
    if (m_superscript) {
        // The power follows the closed call and so applies to its value. The parentheses keep an
        // exponent such as n+1 in one piece.
        out.Append("^(");
        WriteApplyRow(m_superscript.get(), out, context, syntax);
        out.Append(")");
    }
}
