// Writing a computation: the engine command (the operation's engine function around the tree, its extra
// arguments, the packages it needs), the special commands of the operations without input, the status words, and
// the editor's form of an answer.
#include "compute/engines/computation_session.h"
#include "compute/engines/engine_computation.h"
#include "compute/expr/bracket_names.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_writer.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/string_ids.h"

#include <cstdio>

namespace {

// Packages of the special commands: approximate areas, matrices, random numbers.
enum : int { PACKAGE_AREA = 1, PACKAGE_MATRICES = 2, PACKAGE_RANDOM = 4 };
// The definition style that asks the user how to define first.
constexpr int kStyleAskSubstitution = 4;
// Random-number distributions written as functions of their own rather than inside random[...].
constexpr int kBinomial = 1;
constexpr int kPoisson = 8;
// Indexed by the distribution number, 0 to 11. The names ending in '(' are the two own functions;
// the others are closed by brackets in WriteRandomNumbers. The exponential entry makes its
// parameter a divisor: 4 gives exponential[1./4.
constexpr const char* kDistributions[] = {
    "beta[",  "vmrrandbin(", "cauchy[",         "chisquare[", "exponential[1./", "fratio[",
    "gamma[", "normald[",    "vmrrandpoisson(", "studentst[", "uniform[",        "weibull[",
};

// A format may use both numbers, the first alone or none, since snprintf ignores surplus
// arguments. The result is cut at 63 characters.
void AppendFormatted(CByteBuffer& out, const char* format, int first, int second) {
    char text[64];
    std::snprintf(text, sizeof text, format, first, second);
    out.Append(text);
}

// The operation's engine function name from the session's catalogue, with its package; false when it has none.
bool LookUpOperationName(const CCasSession* session, int operation, char* name, int size, int& package) {
    unsigned char value = 0;
    package = 0;
    // A result of zero or less means the catalogue has no name; package then stays 0.
    if (LookUpEngineName(session, true, static_cast<unsigned>(operation), name, size, &value) <= 0)
        return false;
    package = value;
    return true;
}

// The operations of the matrix menu, each a function of the selected matrix: the engine's function computes it, and
// an engine without one cannot (the matrix alone would come back). Filling a matrix writes a command of its own.
constexpr int kMatrixFunctionFirst = 20009;
constexpr int kMatrixFunctionLast = 20043;
constexpr int kFillMatrix = 20021;
constexpr int kQrDecomposition = 20046;

bool IsMatrixFunction(int operation) {
    return (operation >= kMatrixFunctionFirst && operation <= kMatrixFunctionLast && operation != kFillMatrix) ||
           operation == kQrDecomposition;
}

} // namespace

// Picks the syntax to write in. Modes other than the editor's and the engine's get Maple, and so
// does an engine with none of the three syntax bits. The bits are tested in a fixed order, so
// Maple wins when several are set.
int CEngineComputation::SyntaxOfMode(unsigned mode) const {
    if (mode == OUTPUT_EDITOR)
        return SYNTAX_EDITOR;
    if (mode != OUTPUT_ENGINE)
        return SYNTAX_MAPLE;
    const int engine = m_session.GetActiveEngine();
    if ((engine & SYNTAX_MAPLE) != 0)
        return SYNTAX_MAPLE;
    if ((engine & SYNTAX_MATHEMATICA) != 0)
        return SYNTAX_MATHEMATICA;
    if ((engine & SYNTAX_MUPAD) != 0)
        return SYNTAX_MUPAD;
    return SYNTAX_MAPLE;
}

void CEngineComputation::RaisePackage(int package) {
    // Zero stands for no package, which is also what GetPackage returns past the end of the list.
    if (package <= 0)
        return;
    for (int kept : m_packages) {
        if (kept == package)
            return;
    }
    // Packages stay in the order they were first needed, without duplicates.
    m_packages.push_back(package);
}

// Writes the command into the buffer and returns whether there is anything in it. The result is
// also true for a status word, which the caller finds in the buffer in place of a command.
bool CEngineComputation::WriteCommand(unsigned& mode, CByteBuffer& buffer) {
    buffer.SetLength(0);
    const bool result = (mode & OUTPUT_ANSWER) != 0;
    // The answer flag is taken out before SyntaxOfMode compares the mode as a whole value. The
    // mode is a reference, so the caller's copy loses the flag as well.
    mode &= ~static_cast<unsigned>(OUTPUT_ANSWER);
    const int syntax = SyntaxOfMode(mode);
    if (m_failed)
        return false;
    // Without a tree, the operations that work from dialog values alone get their command here. An
    // answer that has no tree writes nothing.
    if (!m_input) {
        if (!m_answer)
            WriteSpecialCommand(buffer, syntax);
        return buffer.GetLength() > 0;
    }
    // A system of equations skips the question about variables, even when the reading found
    // unknowns.
    if (m_operation == OP_ODE_SYSTEM)
        m_askVariables = false;
    // The reading met unknowns whose variables were not named, so the status word goes out instead
    // of a command. ReadOdeVariable clears m_askVariables once the variable is known.
    if (m_findings && m_findings->Ode().UnknownCount != 0 && m_askVariables) {
        buffer.Append(STATUS_NEED_VARIABLES);
        return true;
    }
    if (m_session.GetDefinitionStyle() == kStyleAskSubstitution) {
        buffer.Append(STATUS_NEED_SUBSTITUTION);
        return true;
    }
    WriteTree(buffer, syntax, result);
    // A refused tree and a new vector basis both leave the buffer empty, which makes this false.
    return buffer.GetLength() > 0;
}

void CEngineComputation::WriteSpecialCommand(CByteBuffer& out, int syntax) {
    const bool mapleOrMupad = syntax == SYNTAX_MAPLE || syntax == SYNTAX_MUPAD;
    if (m_code == CMD_FILL_MATRIX) {
        WriteFillMatrix(out, syntax);
    } else if (m_code == CODE_RANDOM_MATRIX && mapleOrMupad) {
        if (m_packages.empty())
            RaisePackage(PACKAGE_MATRICES);
        char head[80];
        // For 3 rows, 4 columns, entry kind 0 and the limits 1 and 9 the command is
        // vmrrandmat(3,4,0,1..9).
        std::snprintf(head, sizeof head, "vmrrandmat(%d,%d,%d,", m_randomMatrix.rows, m_randomMatrix.columns,
                      m_randomMatrix.entryKind);
        out.Append(head);
        const bool read = WriteDialogRange(out, m_randomMatrix.lowText, m_randomMatrix.highText, syntax);
        out.Append(")");
        // The head is already in the buffer when the range turns out unreadable, so the whole
        // command is dropped.
        if (!read)
            out.SetLength(0);
    } else if (m_code == CMD_RANDOM_NUMBER && mapleOrMupad) {
        WriteRandomNumbers(out, syntax);
    }
}

void CEngineComputation::WriteFillMatrix(CByteBuffer& out, int syntax) {
    const int rows = m_fill.rows;
    const int columns = m_fill.columns;
    // The kind indexes the form tables below, so it has to be checked before they are used.
    if (m_fill.kind < 0 || m_fill.kind > FillParams::LAST_KIND || rows <= 0 || columns <= 0)
        return;
    const bool bracket = syntax == SYNTAX_MATHEMATICA;
    CByteBuffer value;
    if (m_fill.kind >= FillParams::FIRST_VALUE_KIND) {
        // The value typed in the dialog, as the reader understood it; without one there is no command.
        if (!m_fill.value || !WriteDialogMath(value, *m_fill.value, syntax))
            return;
    }
    if (m_packages.empty())
        RaisePackage(PACKAGE_MATRICES);
    // Each form is written around the value: the text before it, then the text after it, both formatted with the
    // rows and the columns.
    struct FillForm {
        const char* before;
        const char* after;
    };
    // Kind 4 with 3 rows, 2 columns and the value x gives matrix(3,2,x); kind 3 puts the value
    // first and gives vmrJBmat(x,3,2). The order of the entries is the order of the fill kinds.
    constexpr FillForm kEngineForms[] = {
        {"vmrzmat(%d,%d)", ""},   {"vmrimat(%d,%d)", ""}, {"randmatrix(%d,%d)", ""},
        {"vmrJBmat(", ",%d,%d)"}, {"matrix(%d,%d,", ")"}, {"vmrBand([", "],%d,%d)"},
    };
    // The same six kinds in the same order for the bracket syntax, where rows and columns become
    // iterator limits or a dimension list.
    constexpr FillForm kBracketForms[] = {
        {"Table[0,{%d},{%d}]", ""},        {"Table[Switch[i-j,0,1,_,0],{i,%d},{j,%d}]", ""},
        {"Table[Random[],{%d},{%d}]", ""}, {"Table[Switch[j-i,1,1,0,", ",_,0],{i,%d},{j,%d}]"},
        {"Array[", ",{%d,%d}]"},           {"vmrBand[{", "},%d,%d]"},
    };
    // The form is a copy, so the MuPAD replacements below change this command and not the table.
    // They replace the text before the value; the text after it fits both forms.
    FillForm form = (bracket ? kBracketForms : kEngineForms)[m_fill.kind];
    if (syntax == SYNTAX_MUPAD && m_fill.kind == 2)
        form.before = "linalg::randomMatrix(%d,%d,Dom::Integer)";
    else if (syntax == SYNTAX_MUPAD && m_fill.kind == 4)
        form.before = "KZRmatrix(%d,%d,";
    AppendFormatted(out, form.before, rows, columns);
    // The value is appended as it is, between the two formatted parts, so a percent sign in it is
    // not taken for a format.
    out.Append(value);
    AppendFormatted(out, form.after, rows, columns);
}

void CEngineComputation::WriteRandomNumbers(CByteBuffer& out, int syntax) {
    const int distribution = m_randomNumbers.distribution;
    // The last index of kDistributions is 11, three past Poisson.
    if (distribution < 0 || distribution > kPoisson + 3)
        return;
    if (m_packages.empty())
        RaisePackage(PACKAGE_RANDOM);
    // Two shapes come out of this. Distribution 7 with 0 and 1, asked for 5 numbers, gives
    // random[normald[0,1]](5). The binomial one with 10 and 0.5, asked for 3, gives
    // vmrrandbin(10,0.5,3), with the count as a last argument.
    const bool ownFunction = distribution == kBinomial || distribution == kPoisson;
    if (!ownFunction)
        out.Append("random[");
    out.Append(kDistributions[distribution]);
    bool read = WriteDialogText(out, m_randomNumbers.first, syntax);
    if (read && m_randomNumbers.hasSecond) {
        out.Append(",");
        read = WriteDialogText(out, m_randomNumbers.second, syntax);
    }
    AppendFormatted(out, ownFunction ? ",%d)" : "]](%d)", m_randomNumbers.count, 0);
    // A parameter that could not be read leaves a broken text behind, so nothing is sent.
    if (!read)
        out.SetLength(0);
}

bool CEngineComputation::WriteDialogRange(CByteBuffer& out, const std::string& low, const std::string& high,
                                          int syntax) {
    // On failure the low limit and the dots may already be in the output, so the caller has to
    // discard or fail the command.
    if (!WriteDialogText(out, low, syntax))
        return false;
    out.Append("..");
    return WriteDialogText(out, high, syntax);
}

// Puts q and the document number before each name of the session's basis: in document 3, [x,y,z]
// becomes [q3x,q3y,q3z]. The loop starts at 1 because the opening bracket is written by hand, and
// the prefix is repeated after each comma.
std::string CEngineComputation::PrefixedBasis() const {
    const std::string& basis = m_session.GetVectorBasis();
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "q%d", m_documentId);
    std::string result = std::string("[") + prefix;
    for (size_t i = 1; i < basis.size(); ++i) {
        result += basis[i];
        if (basis[i] == ',')
            result += prefix;
    }
    return result;
}

ConversionOptions CEngineComputation::WritingOptions(bool result) const {
    ConversionOptions options = PassOptions();
    options.LeadInMode = result ? 1 : 0;
    // These are borrowed pointers: the variable node and m_basisText have to stay unchanged while
    // a context made from these options is in use.
    options.ChosenVariable = m_variableNode.get();
    options.AnswerName = m_basisText.c_str();
    if (m_findings)
        options.BesselNames = m_findings->Options().BesselNames;
    return options;
}

// Fills a fresh context for writing. The operation, the equation lead-in and the ODE variable
// lists come from this computation; the rest is copied from the context kept from reading, because
// the nodes write themselves according to what was found then.
void CEngineComputation::PrepareWritingContext(CConversionContext& context) const {
    const CConversionContext* found = m_findings.get();
    context.SetOperationId(m_operation);
    context.Writer().EquationLeadIn = m_useEquals;
    context.Ode().Unknowns = m_unknowns.get();
    context.Ode().Independents = m_independents.get();
    // Without kept findings the context's defaults stand.
    if (!found)
        return;
    // What the reading found, for the writers of the nodes it made.
    context.Ode().UnknownCount = found->Ode().UnknownCount;
    context.Ode().IndependentCount = found->Ode().IndependentCount;
    context.Ode().IndependentOpen = found->Ode().IndependentOpen;
    context.Ode().OdeDerivativeOrder = found->Ode().OdeDerivativeOrder;
    context.Reader().IIsImaginary = found->Reader().IIsImaginary;
    context.Reader().JIsImaginary = found->Reader().JIsImaginary;
    context.Reader().EIsEuler = found->Reader().EIsEuler;
    context.Reader().PlainFunctions = found->Reader().PlainFunctions;
    context.Reader().UnitConversion = found->Reader().UnitConversion;
    context.Reader().UnitTemperature = found->Reader().UnitTemperature;
    context.Reader().BareFunctionName = found->Reader().BareFunctionName;
    context.Writer().PiecewiseMark = found->Writer().PiecewiseMark;
    context.Reader().TrailingDefinition = found->Reader().TrailingDefinition;
    context.Writer().FenceAsFunction = found->Writer().FenceAsFunction;
    context.Nested().DefinitionMode = found->Nested().DefinitionMode;
    context.Reader().DefiningName = found->Reader().DefiningName;
    context.Reader().DefineAssign = found->Reader().DefineAssign;
    context.Nested().PowerArgument = found->Nested().PowerArgument;
    context.Reader().NoSolution = found->Reader().NoSolution;
    context.Nested().TransformCode = found->Nested().TransformCode;
    context.Reader().SubscriptIsIndex = found->Reader().SubscriptIsIndex;
    context.Writer().ArrowForEquals = found->Writer().ArrowForEquals;
}

// Writes the tree with the arguments that belong directly around it. WriteTree adds the
// operation's name before it and the closing signs after it.
void CEngineComputation::WriteInput(CByteBuffer& out, CConversionContext& context, int syntax) {
    const bool mapleOrMupad = syntax == SYNTAX_MAPLE || syntax == SYNTAX_MUPAD;
    const bool area = m_operation >= OP_AREA_FIRST && m_operation <= OP_AREA_LAST;
    if (area && mapleOrMupad) {
        // The need is noted in the context; WriteTree moves it to m_packages after the writing.
        context.NeedPackage(PACKAGE_AREA);
        out.Append("vmraprxarea(");
        m_input->Write(out, context, CExprWriter::ForEngine(syntax));
        if (m_area.hasBounds) {
            out.Append(",");
            // The failure is recorded in the context, and WriteTree then drops the whole command.
            if (!WriteDialogRange(out, m_area.lowText, m_area.highText, syntax))
                context.SetFailed(true);
        }
        // The box kind is counted from 1: the first area operation gives 1, the next one 2.
        m_area.boxKind = m_operation - OP_AREA_FIRST + 1;
        AppendFormatted(out, ",%d,%d)", m_area.boxCount, m_area.boxKind);
    } else if (m_unitsInput && mapleOrMupad && (m_operation == OP_EVALUATE || m_operation == 0)) {
        // The input is written twice, as vmrpickunit(input,input), the second time with its units
        // by name. The flag must therefore be set between the two writes and not before the first.
        out.Append("vmrpickunit(");
        m_input->Write(out, context, CExprWriter::ForEngine(syntax));
        out.Append(",");
        context.Writer().UnitsByName = true;
        m_input->Write(out, context, CExprWriter::ForEngine(syntax));
        out.Append(")");
    } else {
        m_input->Write(out, context, CExprWriter::ForEngine(syntax));
    }
}

// Writes the operation around the tree: the function name and its opening sign, the input, the
// extra arguments, then the closing sign. Packages are gathered along the way. The caller passes
// an empty buffer, and a failure at any point ends with an empty one.
void CEngineComputation::WriteTree(CByteBuffer& out, int syntax, bool result) {
    const bool mapleOrMupad = syntax == SYNTAX_MAPLE || syntax == SYNTAX_MUPAD;
    const bool bracket = syntax == SYNTAX_MATHEMATICA;
    // Must be set before the context is made, because WritingOptions stores a pointer to its
    // characters.
    m_basisText = mapleOrMupad ? PrefixedBasis() : m_session.GetVectorBasis();
    CConversionContext context(this, WritingOptions(result));
    PrepareWritingContext(context);

    if (m_operation == OP_VECTOR_BASIS) {
        // The tree becomes the session's basis; nothing goes to the engine.
        if (!mapleOrMupad)
            return;
        CByteBuffer basis;
        // The brackets are stored with the basis: PrefixedBasis skips the first character,
        // counting on the opening one.
        basis.Append("[");
        m_input->Write(basis, context, CExprWriter::ForEngine(syntax));
        basis.Append("]");
        if (!context.IsFailed())
            m_session.SetVectorBasis(std::string(reinterpret_cast<const char*>(basis.GetData()), basis.GetLength()));
        return;
    }
    const bool area = m_operation >= OP_AREA_FIRST && m_operation <= OP_AREA_LAST;
    const bool plot = m_operation >= OP_PLOT_FIRST && m_operation <= OP_PLOT_LAST;
    // Operations written without a wrapping name in the bracket syntax.
    const bool plain = m_operation == OP_EXPAND || m_operation == OP_DEFINE || m_operation == OP_DEFINE_FUNCTION ||
                       m_operation == OP_FILL_VALUE;
    if (m_operation == OP_EVALUATE && m_hasImaginaryUnit) {
        // The change is made in the member, so a later write of this computation uses the complex
        // operation too. The context got the old number in PrepareWritingContext and has to be
        // told again.
        m_operation = OP_EVALUATE_COMPLEX;
        context.SetOperationId(m_operation);
    }
    if (syntax != SYNTAX_EDITOR)
        m_packages.clear();

    bool nameOpened = false;
    bool bracketOpened = false;
    char name[ENGINE_NAME_SIZE];
    int package = 0;
    // Area commands bring their own wrapper from WriteInput; expanding and plotting send the input
    // without a name.
    if (mapleOrMupad && m_operation != 0 && !area && m_operation != OP_EXPAND && !plot) {
        // The whole combine family is looked up under the one number OP_COMBINE.
        const bool combine = m_operation >= OP_COMBINE_FIRST && m_operation <= OP_COMBINE_LAST;
        if (LookUpOperationName(context.Session(), combine ? OP_COMBINE : m_operation, name, sizeof name, package)) {
            // A definition is written bare and takes just the package from the catalogue entry.
            if (m_operation != OP_DEFINE) {
                out.Append(name);
                out.Append("(");
                nameOpened = true;
            }
            context.NeedPackage(package);
        } else if (IsMatrixFunction(m_operation)) {
            context.Fail(MSG_OPERATION_NOT_AVAILABLE);
            return;
        }
    }
    if (bracket && m_operation != 0 && !plain && !plot) {
        // The session's catalogue goes first and the built-in names are the fallback. With
        // neither, the input is written without a wrapper and no closing bracket follows.
        const char* head = LookUpOperationName(context.Session(), m_operation, name, sizeof name, package)
                               ? name
                               : BracketOperationName(m_operation);
        if (head) {
            out.Append(head);
            out.Append("[");
            bracketOpened = true;
        }
    }

    WriteInput(out, context, syntax);
    // The writers may change the lead-in; it is kept so that the next write starts from it in
    // PrepareWritingContext.
    m_useEquals = context.Writer().EquationLeadIn;

    // The two dialog texts follow the input directly, before the operation's closing bracket is
    // written.
    if (m_operation == OP_ODE_NUMERIC && bracket) {
        out.Append(",");
        if (!WriteDialogText(out, m_odeTextFirst, syntax))
            context.SetFailed(true);
        out.Append(",");
        if (!WriteDialogText(out, m_odeTextSecond, syntax))
            context.SetFailed(true);
        out.Append("}");
    }
    if (syntax != SYNTAX_EDITOR) {
        if (m_operation == OP_FIT_PARAMETERS)
            AppendFormatted(out, ",%d,%d", m_fitFirst, m_fitSecond);
        if (m_operation == OP_FIT_BOTH || m_operation == OP_FIT_FIRST_ONLY) {
            // A fit of both with a second number of 0 adds ",1,0"; the first-only fit with 5 adds
            // ",0,1", since the number is reduced to zero or not zero.
            out.Append(m_operation == OP_FIT_BOTH ? ",1," : ",0,");
            out.Append(m_fitSecond == 0 ? "0" : "1");
        }
    }
    // Comes after the extra arguments, which belong inside the call.
    if (nameOpened)
        out.Append(")");
    if (syntax != SYNTAX_EDITOR) {
        // Done after the writing because nodes ask for packages while they are written. Counting
        // starts at 1, as 0 is no package.
        for (int n = 1; n < CConversionContext::PACKAGE_COUNT; ++n) {
            if (context.IsPackageNeeded(n))
                RaisePackage(n);
        }
    }
    if (bracketOpened)
        out.Append("]");
    // A refused tree writes no command at all.
    if (context.IsFailed())
        out.SetLength(0);
}
