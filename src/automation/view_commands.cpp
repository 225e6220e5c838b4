#include "automation/view_commands.h"

#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "foundation/char_string.h"
#include "platform/code_pages/ansi_text.h"

#include <QByteArray>
#include <vector>

namespace {

// How a command's arguments become its action's parameter.
enum Form {
    PLAIN,        // no argument, no parameter
    TEXT,         // one argument as the text parameter, executed whether or not the action takes it
    CHECKED_TEXT, // the same, executed only when taken, answering whether it was
    LIST,         // the arguments as a list of texts, executed whether or not the action takes it
    CHECKED_LIST, // the same, executed only when taken, answering whether it was
    PLOT,         // no argument; the row's plot kind goes to the plot action
};

// The code that the partial-fractions member names: no action has it, so the member does nothing.
constexpr int PARTIAL_FRACTIONS_CODE = 155;

// One command member. The argument rules, one letter per list entry in order: f a flag and t a text (both VARIANTs),
// m a VARIANT text that stands for "M" when it holds none, s a string, c a character (string), n a short number, and
// - an empty entry that takes no argument.
struct CCommandRow {
    int dispid;
    const char* name;
    int action;
    Form form;
    const char* rules;
    int plotKind;
};

// The table that makes every command member: its dispatch, Invoke by dispatch id and the introspection data.
constexpr CCommandRow COMMANDS[] = {
    {63, "SendMathString", ACT_SEND_MATH_STRING, PLAIN, "", 0},
    {64, "NewDefinition", ACT_NEW_DEFINITION, PLAIN, "", 0},
    {65, "Undefine", ACT_UNDEFINE, PLAIN, "", 0},
    {66, "SaveDefinitions", ACT_SAVE_DEFINITIONS, PLAIN, "", 0},
    {67, "RestoreDefinitions", ACT_RESTORE_DEFINITIONS, PLAIN, "", 0},
    {68, "ClearDefinitions", ACT_CLEAR_DEFINITIONS, PLAIN, "", 0},
    {70, "Evaluate", ACT_EVALUATE, TEXT, "f", 0},
    {71, "EvaluateNumeric", ACT_EVALUATE_NUMERIC, TEXT, "f", 0},
    {72, "Simplify", ACT_SIMPLIFY, TEXT, "f", 0},
    {73, "Factor", ACT_FACTOR, TEXT, "f", 0},
    {74, "Expand", ACT_EVALUATE, TEXT, "f", 0},
    {75, "CombineExponentials", ACT_COMBINE_EXPONENTIALS, TEXT, "f", 0},
    {76, "CombineLogs", ACT_COMBINE_LOGS, TEXT, "f", 0},
    {77, "CombinePowers", ACT_COMBINE_POWERS, TEXT, "f", 0},
    {78, "CombineTrigFuncs", ACT_COMBINE_TRIG_FUNCS, TEXT, "f", 0},
    {79, "SolveInteger", ACT_SOLVE_INTEGER, TEXT, "f", 0},
    {80, "CheckEquality", ACT_CHECK_EQUALITY, PLAIN, "", 0},
    {81, "SolveExact", ACT_SOLVE_EXACT, TEXT, "t", 0},
    {82, "SolveNumeric", ACT_SOLVE_NUMERIC, TEXT, "f", 0},
    {83, "SolveRecursion", ACT_SOLVE_RECURSION, TEXT, "f", 0},
    {84, "SolveODEExact", ACT_SOLVE_ODE_EXACT, TEXT, "t", 0},
    {85, "SolveODENumeric", ACT_SOLVE_ODE_NUMERIC, TEXT, "t", 0},
    {86, "SolveODELaplace", ACT_SOLVE_ODE_LAPLACE, TEXT, "t", 0},
    {87, "SolveODESeries", ACT_SOLVE_ODE_SERIES, TEXT, "t", 0},
    {88, "Adjugate", ACT_ADJUGATE, TEXT, "f", 0},
    {89, "ColumnBasis", ACT_COLUMN_BASIS, TEXT, "f", 0},
    {90, "DefiniteTests", ACT_DEFINITE_TESTS, TEXT, "f", 0},
    {91, "FFGauss", ACT_FF_GAUSS, TEXT, "f", 0},
    {92, "Frobenius", ACT_FROBENIUS, TEXT, "f", 0},
    {93, "MatrixInverse", ACT_MATRIX_INVERSE, TEXT, "f", 0},
    {94, "Jordan", ACT_JORDAN, TEXT, "f", 0},
    {95, "Minpoly", ACT_MINPOLY, TEXT, "t", 0},
    {96, "Orthogonality", ACT_ORTHOGONALITY, TEXT, "f", 0},
    {97, "Rank", ACT_RANK, TEXT, "f", 0},
    {98, "MatrixReshape", ACT_MATRIX_RESHAPE, CHECKED_TEXT, "n", 0},
    {99, "RowBasis", ACT_ROW_BASIS, TEXT, "f", 0},
    {100, "SmithNormal", ACT_SMITH_NORMAL, TEXT, "f", 0},
    {101, "Concatenate", ACT_CONCATENATE, TEXT, "f", 0},
    {102, "Charpoly", ACT_CHARPOLY, TEXT, "t", 0},
    {103, "ConditionNo", ACT_CONDITION_NO, TEXT, "f", 0},
    {104, "Determinant", ACT_DETERMINANT, TEXT, "f", 0},
    {105, "Eigenvalues", ACT_EIGENVALUES, TEXT, "f", 0},
    {106, "Eigenvectors", ACT_EIGENVECTORS, TEXT, "f", 0},
    {107, "Gauss", ACT_GAUSS, TEXT, "f", 0},
    {108, "Hermitian", ACT_HERMITIAN, TEXT, "f", 0},
    {109, "Norm", ACT_NORM, TEXT, "f", 0},
    {110, "Nullspace", ACT_NULLSPACE, TEXT, "f", 0},
    {111, "Permanent", ACT_PERMANENT, TEXT, "f", 0},
    {112, "QRDecomp", ACT_QR_DECOMP, TEXT, "f", 0},
    {113, "RedRowEchelon", ACT_RED_ROW_ECHELON, TEXT, "f", 0},
    {114, "SingularVals", ACT_SINGULAR_VALS, TEXT, "f", 0},
    {115, "SVD", ACT_SVD, TEXT, "f", 0},
    {116, "Trace", ACT_TRACE, TEXT, "f", 0},
    {117, "FillMatrix", ACT_FILL_MATRIX, CHECKED_LIST, "nnnt", 0},
    {118, "Transpose", ACT_TRANSPOSE, TEXT, "f", 0},
    {119, "CompanionMatrix", ACT_COMPANION_MATRIX, TEXT, "t", 0},
    {120, "PolyDivide", ACT_POLY_DIVIDE, TEXT, "t", 0},
    {121, "PolyCollect", ACT_POLY_COLLECT, TEXT, "s", 0},
    {122, "ApproxArea", ACT_APPROX_AREA, CHECKED_LIST, "nnss", 0},
    {123, "ApproxInt", ACT_APPROX_INT, CHECKED_LIST, "nn--", 0},
    {124, "Plot2DRect", ACT_PLOT, PLOT, "", 20142},
    {125, "Plot2DPolar", ACT_PLOT, PLOT, "", 20146},
    {126, "Plot2DParametric", ACT_PLOT, PLOT, "", 20157},
    {127, "Plot2DImplicit", ACT_PLOT, PLOT, "", 20150},
    {128, "Plot2DConformal", ACT_PLOT, PLOT, "", 20147},
    {129, "Plot2DGradient", ACT_PLOT, PLOT, "", 20148},
    {130, "Plot2DVectorField", ACT_PLOT, PLOT, "", 20149},
    {131, "Plot2DODE", ACT_PLOT, PLOT, "", 20144},
    {132, "Plot2DApproxInt", ACT_PLOT, PLOT, "", 20141},
    {133, "Plot3DRect", ACT_PLOT, PLOT, "", 20143},
    {134, "Plot3DCylinder", ACT_PLOT, PLOT, "", 20152},
    {135, "Plot3DSphere", ACT_PLOT, PLOT, "", 20153},
    {136, "Plot3DImplicit", ACT_PLOT, PLOT, "", 20156},
    {137, "Plot3DTube", ACT_PLOT, PLOT, "", 20151},
    {138, "Plot3DGradient", ACT_PLOT, PLOT, "", 20154},
    {139, "Plot3DVectorField", ACT_PLOT, PLOT, "", 20155},
    {140, "RandomNumber", ACT_RANDOM_NUMBER, CHECKED_LIST, "nnst", 0},
    {141, "Quantile", ACT_QUANTILE, CHECKED_TEXT, "s", 0},
    {142, "Moment", ACT_MOMENT, CHECKED_LIST, "nm", 0},
    {143, "Fitcurve", ACT_FITCURVE, CHECKED_LIST, "nnn", 0},
    {144, "Mean", ACT_MEAN, PLAIN, "", 0},
    {145, "Median", ACT_MEDIAN, PLAIN, "", 0},
    {146, "Mode", ACT_MODE, PLAIN, "", 0},
    {147, "Correlation", ACT_CORRELATION, PLAIN, "", 0},
    {148, "Covariance", ACT_COVARIANCE, PLAIN, "", 0},
    {149, "MeanDeviation", ACT_MEAN_DEVIATION, PLAIN, "", 0},
    {150, "StdDeviation", ACT_STD_DEVIATION, PLAIN, "", 0},
    {151, "Variance", ACT_VARIANCE, PLAIN, "", 0},
    {152, "PowerSeries", ACT_POWER_SERIES, CHECKED_LIST, "ns", 0},
    {153, "Iterates", ACT_ITERATES, CHECKED_LIST, "nns", 0},
    {154, "ImplicitDiff", ACT_IMPLICIT_DIFF, TEXT, "s", 0},
    {155, "PolyRoots", ACT_POLY_ROOTS, TEXT, "t", 0},
    {156, "PolySort", ACT_POLY_SORT, TEXT, "t", 0},
    {157, "PartialFractions", PARTIAL_FRACTIONS_CODE, TEXT, "t", 0},
    {158, "IntegrateParts", ACT_INTEGRATE_PARTS, TEXT, "s", 0},
    {159, "ChangeVariable", ACT_CHANGE_VARIABLE, TEXT, "s", 0},
    {160, "Extrema", ACT_EXTREMA, LIST, "ns", 0},
    {161, "Jacobian", ACT_JACOBIAN, TEXT, "t", 0},
    {162, "Hessian", ACT_HESSIAN, TEXT, "f", 0},
    {163, "ScalarPotential", ACT_SCALAR_POTENTIAL, TEXT, "t", 0},
    {164, "VectorPotential", ACT_VECTOR_POTENTIAL, TEXT, "f", 0},
    {165, "VectorBasis", ACT_VECTOR_BASIS, TEXT, "s", 0},
    {166, "SimplexDual", ACT_SIMPLEX_DUAL, TEXT, "f", 0},
    {167, "SimplexFeasible", ACT_SIMPLEX_FEASIBLE, TEXT, "f", 0},
    {168, "SimplexMaximize", ACT_SIMPLEX_MAXIMIZE, TEXT, "f", 0},
    {169, "SimplexMinimize", ACT_SIMPLEX_MINIMIZE, TEXT, "f", 0},
    {170, "SimplexStandard", ACT_SIMPLEX_STANDARD, TEXT, "f", 0},
    {171, "InsertChar", ACT_INSERT_CHAR, TEXT, "c", 0},
    {172, "InsertKey", ACT_INSERT_KEY, PLAIN, "", 0},
    {173, "InsertTeXChar", ACT_INSERT_TEX_CHAR, TEXT, "s", 0},
    {174, "InsertDisplay", ACT_INSERT_DISPLAY, PLAIN, "", 0},
    {175, "InsertMatrix", ACT_INSERT_MATRIX, CHECKED_LIST, "nnnn", 0},
    {176, "InsertFraction", ACT_INSERT_FRACTION, PLAIN, "", 0},
    {177, "InsertRadical", ACT_INSERT_RADICAL, PLAIN, "", 0},
    {178, "InsertSuperscript", ACT_INSERT_SUPERSCRIPT, PLAIN, "", 0},
    {179, "InsertSubscript", ACT_INSERT_SUBSCRIPT, PLAIN, "", 0},
    {180, "InsertExpandingParens", ACT_INSERT_EXPANDING_PARENS, PLAIN, "", 0},
    {181, "InsertExpandingBrackets", ACT_INSERT_EXPANDING_BRACKETS, PLAIN, "", 0},
    {182, "InsertExpandingBraces", ACT_INSERT_EXPANDING_BRACES, PLAIN, "", 0},
    {183, "InsertExpandingVerts", ACT_INSERT_EXPANDING_VERTS, PLAIN, "", 0},
    {184, "InsertSum", ACT_INSERT_SUM, PLAIN, "", 0},
    {185, "InsertProduct", ACT_INSERT_PRODUCT, PLAIN, "", 0},
    {186, "InsertIntegral", ACT_INSERT_INTEGRAL, PLAIN, "", 0},
    {187, "InsertSpace", ACT_INSERT_SPACE, PLAIN, "", 0},
    {188, "InsertSmartSpace", ACT_INSERT_SMART_SPACE, PLAIN, "", 0},
    {189, "InsertThinSpace", ACT_INSERT_THIN_SPACE, PLAIN, "", 0},
    {190, "InsertThickSpace", ACT_INSERT_THICK_SPACE, PLAIN, "", 0},
    {191, "InsertQuadSpace", ACT_INSERT_QUAD_SPACE, PLAIN, "", 0},
    {192, "InsertNewLine", ACT_INSERT_NEW_LINE, PLAIN, "", 0},
    {193, "Properties", ACT_PROPERTIES, PLAIN, "", 0},
    {194, "Split", ACT_SPLIT, PLAIN, "", 0},
    {195, "Copy", ACT_COPY, PLAIN, "", 0},
    {196, "Paste", ACT_PASTE, PLAIN, "", 0},
    {197, "Cut", ACT_CUT, PLAIN, "", 0},
    {198, "EditUndo", ACT_EDIT_UNDO, PLAIN, "", 0},
    {199, "DeleteLeft", ACT_DELETE_LEFT, PLAIN, "", 0},
    {200, "DeleteRight", ACT_DELETE_RIGHT, PLAIN, "", 0},
    {201, "MoveLeft", ACT_MOVE_LEFT, PLAIN, "", 0},
    {202, "MoveRight", ACT_MOVE_RIGHT, PLAIN, "", 0},
    {203, "MoveUp", ACT_MOVE_UP, PLAIN, "", 0},
    {204, "MoveDown", ACT_MOVE_DOWN, PLAIN, "", 0},
    {205, "MoveObjectLeft", ACT_MOVE_OBJECT_LEFT, PLAIN, "", 0},
    {206, "MoveObjectRight", ACT_MOVE_OBJECT_RIGHT, PLAIN, "", 0},
    {207, "PreviousParagraph", ACT_PREVIOUS_PARAGRAPH, PLAIN, "", 0},
    {208, "NextParagraph", ACT_NEXT_PARAGRAPH, PLAIN, "", 0},
    {209, "PreviousField", ACT_PREVIOUS_FIELD, PLAIN, "", 0},
    {210, "NextField", ACT_NEXT_FIELD, PLAIN, "", 0},
    {211, "StartOfLine", ACT_START_OF_LINE, PLAIN, "", 0},
    {212, "EndOfLine", ACT_END_OF_LINE, PLAIN, "", 0},
    {213, "PageUp", ACT_PAGE_UP, PLAIN, "", 0},
    {214, "PageDown", ACT_PAGE_DOWN, PLAIN, "", 0},
    {215, "StartOfDocument", ACT_START_OF_DOCUMENT, PLAIN, "", 0},
    {216, "EndOfDocument", ACT_END_OF_DOCUMENT, PLAIN, "", 0},
    {217, "ExtendLeft", ACT_EXTEND_LEFT, PLAIN, "", 0},
    {218, "ExtendRight", ACT_EXTEND_RIGHT, PLAIN, "", 0},
    {219, "ExtendUp", ACT_EXTEND_UP, PLAIN, "", 0},
    {220, "ExtendDown", ACT_EXTEND_DOWN, PLAIN, "", 0},
    {221, "ExtendObjectLeft", ACT_EXTEND_OBJECT_LEFT, PLAIN, "", 0},
    {222, "ExtendObjectRight", ACT_EXTEND_OBJECT_RIGHT, PLAIN, "", 0},
    {223, "ExtendStartOfLine", ACT_EXTEND_START_OF_LINE, PLAIN, "", 0},
    {224, "ExtendEndOfLine", ACT_EXTEND_END_OF_LINE, PLAIN, "", 0},
    {225, "ExtendPageUp", ACT_EXTEND_PAGE_UP, PLAIN, "", 0},
    {226, "ExtendPageDown", ACT_EXTEND_PAGE_DOWN, PLAIN, "", 0},
    {227, "ExtendStartOfDocument", ACT_EXTEND_START_OF_DOCUMENT, PLAIN, "", 0},
    {228, "ExtendEndOfDocument", ACT_EXTEND_END_OF_DOCUMENT, PLAIN, "", 0},
    {229, "Negate", ACT_NEGATE, PLAIN, "", 0},
    {230, "AddAccentAcuteLeft", ACT_ADD_ACCENT_ACUTE_LEFT, PLAIN, "", 0},
    {231, "AddAccentUmlauteLeft", ACT_ADD_ACCENT_UMLAUTE_LEFT, PLAIN, "", 0},
    {232, "AddAccentCircumflexLeft", ACT_ADD_ACCENT_CIRCUMFLEX_LEFT, PLAIN, "", 0},
    {233, "AddAccentGraveLeft", ACT_ADD_ACCENT_GRAVE_LEFT, PLAIN, "", 0},
    {234, "AddAccentTildeLeft", ACT_ADD_ACCENT_TILDE_LEFT, PLAIN, "", 0},
    {235, "AddAccentBarLeft", ACT_ADD_ACCENT_BAR_LEFT, PLAIN, "", 0},
    {236, "AddAccentVectorLeft", ACT_ADD_ACCENT_VECTOR_LEFT, PLAIN, "", 0},
    {237, "AddAccentDotLeft", ACT_ADD_ACCENT_DOT_LEFT, PLAIN, "", 0},
    {238, "FKeyTag", ACT_FKEY_TAG, TEXT, "s", 0},
};

// The D-Bus type of an argument rule; none for an empty entry.
QString BusType(char rule) {
    switch (rule) {
    case 'f':
    case 't':
    case 'm':
        return QStringLiteral("v");
    case 's':
    case 'c':
        return QStringLiteral("s");
    case 'n':
        return QStringLiteral("n");
    default:
        return QString();
    }
}

// The parameter texts of the call's arguments, one per rule.
std::vector<CCharString> ParameterTexts(const char* rules, const QVariantList& arguments) {
    std::vector<CCharString> texts;
    qsizetype next = 0;
    for (const char* rule = rules; *rule; ++rule) {
        if (*rule == '-') {
            texts.emplace_back();
            continue;
        }
        const QVariant argument = arguments.value(next++);
        switch (*rule) {
        case 'f':
            texts.push_back(FlagText(argument));
            break;
        case 't':
            texts.push_back(TextOf(argument, CCharString()));
            break;
        case 'm':
            texts.push_back(TextOf(argument, CCharString("M")));
            break;
        case 'c':
            texts.push_back(CharacterCode(argument.toString()));
            break;
        case 'n':
            texts.push_back(CCharString(QByteArray::number(argument.toInt()).constData()));
            break;
        default:
            texts.push_back(ToAnsi(argument.toString()));
            break;
        }
    }
    return texts;
}

CAutomationMember CommandMember(const CCommandRow& row, const CViewCommandRunner& run) {
    QString signature;
    for (const char* rule = row.rules; *rule; ++rule)
        signature += BusType(*rule);
    const bool checked = row.form == CHECKED_TEXT || row.form == CHECKED_LIST;
    return Method(row.dispid, QString::fromLatin1(row.name), signature, checked ? QStringLiteral("b") : QString(),
                  [&row, run, checked](const CAutomationCall& call) {
                      const std::vector<CCharString> texts = ParameterTexts(row.rules, call.m_arguments);
                      switch (row.form) {
                      case PLAIN:
                          return run(call, row.action, nullptr, false);
                      case PLOT:
                          return run(
                              call, row.action,
                              [&row](CActionRef& action) {
                                  action.SetPlotKind(row.plotKind);
                                  return true;
                              },
                              false);
                      case TEXT:
                      case CHECKED_TEXT:
                          return run(
                              call, row.action,
                              [&texts](CActionRef& action) { return action.SetParamText(texts.front()); }, checked);
                      default:
                          return run(
                              call, row.action,
                              [&texts](CActionRef& action) { return action.SetParamList(texts.data()); }, checked);
                      }
                  });
}

} // namespace

CCharString FlagText(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool() ? CCharString("-1") : CCharString("0");
}

CCharString TextOf(const QVariant& value, const CCharString& fallback) {
    return value.metaType() == QMetaType::fromType<QString>() ? ToAnsi(value.toString()) : fallback;
}

CCharString CharacterCode(const QString& text) {
    const QList<uint> codes = text.left(2).toUcs4();
    return CCharString(QByteArray::number(codes.isEmpty() ? 0U : codes.front()).constData());
}

CAutomationMemberTable MakeViewCommands(const CViewCommandRunner& run) {
    CAutomationMemberTable members;
    for (const CCommandRow& row : COMMANDS)
        members.push_back(CommandMember(row, run));
    return members;
}
