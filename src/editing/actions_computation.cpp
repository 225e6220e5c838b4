// Computation, statistics, definition and plot actions: each sends one computation message that the selection's
// edit range carries out.
#include "document/objects/doc_object_kind.h"
#include "document/objects/object_list.h"
#include "editing/action_codes.h"
#include "editing/action_families.h"
#include "editing/action_messages.h"
#include "editing/action_settings.h"
#include "editing/action_target.h"
#include "editing/tex_paragraph.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/command_codes.h"
#include "foundation/keyword_catalog.h"
#include "foundation/number_format.h"
#include "foundation/text_scanner.h"
#include "foundation/text_utilities.h"
#include "storage/document_host.h"

#include <cmath>
#include <cstdlib>

namespace {

// The id of the paragraph an action hands over, and the body reader's mode for its text.
constexpr int kHandedParagraphId = 3;
constexpr int kHandedBodyMode = 2;
// The first of the three approximation operations, by kind.
constexpr unsigned kFirstApproximation = 20091;

// Whether the session of the target's document runs the Maple engine.
bool IsMapleActive(CDocumentHost* target) {
    // Without a session the answer is false, so Maple-only actions then do nothing.
    const CCasSession* session = CasSessionOf(target);
    return session && session->GetActiveEngine() == CCasSession::ENGINE_MAPLE;
}

// The objects an action hands over by pointer; the receiver borrows them while the message runs, and the action
// frees them with itself.
class CHandedObjects {
public:
    // A LIST read from the text as LaTeX, with the styles of the target's active document and the keyword catalogue
    // and picture maker of its application.
    CObjectList* List(CDocumentHost* target, const CCharString& text) {
        // Each call replaces the list made before, so a pointer from an earlier run of the same
        // action must not be used once the action runs again.
        m_list = std::make_unique<CObjectList>(LIST, 0);
        CAppServices* app = AppServicesOf(target);
        // The scanner is given the text's own characters and length, so the text must stay
        // unchanged until ReadLatex has finished.
        CTextScanner scanner(text.GetString(), static_cast<uint32_t>(text.GetLength()), ActiveStyleTable(target),
                             KeywordCatalogOf(app), PictureMakerOf(app));
        m_list->ReadLatex(nullptr, 0, scanner);
        return m_list.get();
    }
    // A paragraph without an owner whose body is read from the text, with the same styles and application.
    CParagraph* Paragraph(CDocumentHost* target, const CCharString& text) {
        m_paragraph = std::make_unique<CTexParagraphImpl>(kHandedParagraphId, nullptr);
        // The services are set before the body is read so that they are in place while ReadBody
        // runs.
        m_paragraph->SetAppServices(AppServicesOf(target));
        CByteBuffer body(text.GetString());
        m_paragraph->ReadBody(kHandedBodyMode, &body, 0, body.GetLength(), ActiveStyleTable(target));
        return m_paragraph.get();
    }

private:
    std::unique_ptr<CObjectList> m_list;
    std::unique_ptr<CTexParagraphImpl> m_paragraph;
};

// What a table row's action sends besides the operation in slot 4.
enum ComputeKind : int {
    // The message alone.
    SEND_PLAIN,
    // Slot 0 = 1 and slot 2 = 1: the objects of the selection hand over the text to send.
    SEND_ENGINE_TEXT,
    // Slot 8 from the decimal text: 1 for a non-zero value, else 0.
    SEND_FLAG,
    // Slot 8 = the decimal text's value itself.
    SEND_VALUE,
    // The variant message with slot 6 = a LIST of the LaTeX text, or CMD_COMPUTE alone for an empty text.
    SEND_OPTIONAL_INPUT,
    // The message with slot 6 = a LIST of the text, also when it is empty.
    SEND_INPUT,
};

// Describes one computation: the message to send, the operation number for slot 4, how the text
// parameter is used, and whether the action runs only while Maple is the active engine.
struct ComputeRow {
    int action;
    int command;
    unsigned operation;
    ComputeKind kind;
    bool mapleOnly;
};

constexpr bool kMaple = true;
constexpr bool kAny = false;

// The command and the operation together identify the request: 20078 stands in two rows, under
// CMD_COMPUTE for a new definition and under CMD_RESTORE_DEFINITIONS. As an example, ACT_SIMPLIFY
// with the text "1" sends CMD_COMPUTE with slot 4 = 20003 and slot 8 = 1.
constexpr ComputeRow kComputeRows[] = {
    {ACT_SEND_MATH_STRING_NO_ENGINE, CMD_ENGINE_TEXT, 20166, SEND_ENGINE_TEXT, kAny},
    {ACT_SEND_MATH_STRING, CMD_ENGINE_TEXT, 20000, SEND_ENGINE_TEXT, kAny},
    {ACT_NEW_DEFINITION, CMD_COMPUTE, 20078, SEND_PLAIN, kAny},
    {ACT_UNDEFINE, CMD_COMPUTE, 20079, SEND_PLAIN, kAny},
    {ACT_SAVE_DEFINITIONS, CMD_SAVE_DEFINITIONS, 20082, SEND_PLAIN, kAny},
    {ACT_RESTORE_DEFINITIONS, CMD_RESTORE_DEFINITIONS, 20078, SEND_PLAIN, kAny},
    {ACT_CLEAR_DEFINITIONS, CMD_CLEAR_DEFINITIONS, 20083, SEND_PLAIN, kAny},
    {ACT_CHECK_EQUALITY, CMD_COMPUTE, 20064, SEND_PLAIN, kMaple},
    {ACT_MEAN, CMD_COMPUTE, 20105, SEND_PLAIN, kAny},
    {ACT_MEDIAN, CMD_COMPUTE, 20106, SEND_PLAIN, kAny},
    {ACT_MODE, CMD_COMPUTE, 20107, SEND_PLAIN, kAny},
    {ACT_CORRELATION, CMD_COMPUTE, 20103, SEND_PLAIN, kAny},
    {ACT_COVARIANCE, CMD_COMPUTE, 20104, SEND_PLAIN, kAny},
    {ACT_MEAN_DEVIATION, CMD_COMPUTE, 20113, SEND_PLAIN, kAny},
    {ACT_STD_DEVIATION, CMD_COMPUTE, 20112, SEND_PLAIN, kAny},
    {ACT_VARIANCE, CMD_COMPUTE, 20114, SEND_PLAIN, kAny},
    {ACT_EVALUATE, CMD_COMPUTE, 20001, SEND_FLAG, kAny},
    {ACT_EVALUATE_NUMERIC, CMD_COMPUTE, 20002, SEND_FLAG, kAny},
    {ACT_SIMPLIFY, CMD_COMPUTE, 20003, SEND_FLAG, kAny},
    {ACT_COMBINE_EXPONENTIALS, CMD_COMPUTE, 20049, SEND_FLAG, kMaple},
    {ACT_COMBINE_LOGS, CMD_COMPUTE, 20050, SEND_FLAG, kMaple},
    {ACT_COMBINE_POWERS, CMD_COMPUTE, 20051, SEND_FLAG, kMaple},
    {ACT_COMBINE_TRIG_FUNCS, CMD_COMPUTE, 20053, SEND_FLAG, kMaple},
    {ACT_SOLVE_INTEGER, CMD_COMPUTE, 20067, SEND_FLAG, kMaple},
    {ACT_COLUMN_BASIS, CMD_COMPUTE, 20017, SEND_FLAG, kMaple},
    {ACT_DEFINITE_TESTS, CMD_COMPUTE, 20019, SEND_FLAG, kMaple},
    {ACT_FF_GAUSS, CMD_COMPUTE, 20020, SEND_FLAG, kMaple},
    {ACT_FROBENIUS, CMD_COMPUTE, 20022, SEND_FLAG, kMaple},
    {ACT_MATRIX_INVERSE, CMD_COMPUTE, 20013, SEND_FLAG, kMaple},
    {ACT_JORDAN, CMD_COMPUTE, 20026, SEND_FLAG, kMaple},
    {ACT_ORTHOGONALITY, CMD_COMPUTE, 20031, SEND_FLAG, kMaple},
    {ACT_RANK, CMD_COMPUTE, 20014, SEND_FLAG, kMaple},
    {ACT_ROW_BASIS, CMD_COMPUTE, 20036, SEND_FLAG, kMaple},
    {ACT_SMITH_NORMAL, CMD_COMPUTE, 20038, SEND_FLAG, kMaple},
    {ACT_FACTOR, CMD_COMPUTE, 20005, SEND_FLAG, kAny},
    {ACT_EXPAND, CMD_COMPUTE, 20004, SEND_FLAG, kAny},
    {ACT_SOLVE_NUMERIC, CMD_COMPUTE, 20068, SEND_FLAG, kAny},
    {ACT_SOLVE_RECURSION, CMD_COMPUTE, 20074, SEND_FLAG, kAny},
    {ACT_ADJUGATE, CMD_COMPUTE, 20009, SEND_FLAG, kAny},
    {ACT_CONCATENATE, CMD_COMPUTE, 20033, SEND_FLAG, kAny},
    {ACT_CONDITION_NO, CMD_COMPUTE, 20018, SEND_VALUE, kAny},
    {ACT_DETERMINANT, CMD_COMPUTE, 20015, SEND_FLAG, kAny},
    {ACT_EIGENVALUES, CMD_COMPUTE, 20011, SEND_VALUE, kAny},
    {ACT_EIGENVECTORS, CMD_COMPUTE, 20012, SEND_FLAG, kAny},
    {ACT_GAUSS, CMD_COMPUTE, 20023, SEND_FLAG, kAny},
    {ACT_HERMITIAN, CMD_COMPUTE, 20025, SEND_FLAG, kAny},
    {ACT_NORM, CMD_COMPUTE, 20029, SEND_FLAG, kAny},
    {ACT_NULLSPACE, CMD_COMPUTE, 20030, SEND_FLAG, kAny},
    {ACT_PERMANENT, CMD_COMPUTE, 20032, SEND_FLAG, kAny},
    {ACT_QR_DECOMP, CMD_COMPUTE, 20046, SEND_FLAG, kAny},
    {ACT_COMPUTE_OP_20027, CMD_COMPUTE, 20027, SEND_FLAG, kAny},
    {ACT_RED_ROW_ECHELON, CMD_COMPUTE, 20035, SEND_FLAG, kAny},
    {ACT_SINGULAR_VALS, CMD_COMPUTE, 20037, SEND_FLAG, kAny},
    {ACT_SVD, CMD_COMPUTE, 20043, SEND_FLAG, kAny},
    {ACT_TRACE, CMD_COMPUTE, 20040, SEND_FLAG, kAny},
    {ACT_TRANSPOSE, CMD_COMPUTE, 20016, SEND_FLAG, kAny},
    {ACT_HESSIAN, CMD_COMPUTE, 20129, SEND_FLAG, kAny},
    {ACT_VECTOR_POTENTIAL, CMD_COMPUTE, 20131, SEND_FLAG, kAny},
    {ACT_SIMPLEX_DUAL, CMD_COMPUTE, 20098, SEND_FLAG, kAny},
    {ACT_SIMPLEX_FEASIBLE, CMD_COMPUTE, 20099, SEND_FLAG, kAny},
    {ACT_SIMPLEX_MAXIMIZE, CMD_COMPUTE, 20100, SEND_FLAG, kAny},
    {ACT_SIMPLEX_MINIMIZE, CMD_COMPUTE, 20101, SEND_FLAG, kAny},
    {ACT_SIMPLEX_STANDARD, CMD_COMPUTE, 20102, SEND_FLAG, kAny},
    {ACT_SOLVE_ODE_LAPLACE, CMD_SOLVE_ODE, 20070, SEND_OPTIONAL_INPUT, kMaple},
    {ACT_SOLVE_ODE_SERIES, CMD_SOLVE_ODE, 20072, SEND_OPTIONAL_INPUT, kMaple},
    {ACT_MINPOLY, CMD_POLYNOMIAL_OP, 20028, SEND_OPTIONAL_INPUT, kMaple},
    {ACT_SOLVE_EXACT, CMD_SOLVE_EXACT, 20066, SEND_OPTIONAL_INPUT, kAny},
    {ACT_SOLVE_ODE_EXACT, CMD_SOLVE_ODE, 20069, SEND_OPTIONAL_INPUT, kAny},
    {ACT_SOLVE_ODE_NUMERIC, CMD_SOLVE_ODE, 20071, SEND_OPTIONAL_INPUT, kMaple},
    {ACT_CHARPOLY, CMD_POLYNOMIAL_OP, 20034, SEND_OPTIONAL_INPUT, kAny},
    {ACT_COMPANION_MATRIX, CMD_POLYNOMIAL_OP, 20063, SEND_OPTIONAL_INPUT, kAny},
    {ACT_POLY_DIVIDE, CMD_POLYNOMIAL_OP, 20060, SEND_OPTIONAL_INPUT, kAny},
    {ACT_POLY_ROOTS, CMD_POLYNOMIAL_OP, 20059, SEND_OPTIONAL_INPUT, kAny},
    {ACT_POLY_SORT, CMD_POLYNOMIAL_OP, 20061, SEND_OPTIONAL_INPUT, kAny},
    {ACT_JACOBIAN, CMD_COMPUTE_WITH_VARIABLES, 20128, SEND_OPTIONAL_INPUT, kAny},
    {ACT_SCALAR_POTENTIAL, CMD_COMPUTE_WITH_VARIABLES, 20130, SEND_OPTIONAL_INPUT, kAny},
    {ACT_POLY_COLLECT, CMD_POLYNOMIAL_OP, 20062, SEND_INPUT, kAny},
    {ACT_IMPLICIT_DIFF, CMD_IMPLICIT_DIFF, 20095, SEND_INPUT, kAny},
    {ACT_INTEGRATE_PARTS, CMD_INTEGRATE_PARTS, 20086, SEND_INPUT, kAny},
    {ACT_CHANGE_VARIABLE, CMD_CHANGE_VARIABLE, 20087, SEND_INPUT, kAny},
};

// An action of the table: the text parameter is the flag's decimal number or the LaTeX of the extra input.
class CComputeAction : public CEditAction {
public:
    // Only a reference to the row is kept, so the row must outlive the action; the rows of the
    // static table do.
    explicit CComputeAction(const ComputeRow& row) : m_row(row) {}
    // Any text is accepted here and is interpreted only in Execute, according to the row's kind.
    // Kinds that take no text ignore it.
    bool SetTextParam(const CCharString& text) override {
        m_text = text;
        return true;
    }
    void Execute(CDocumentHost* target) override {
        // The engine is checked at run time and not when the action is made, because the session's
        // active engine may change in between. The action ends without a message when Maple is not
        // active.
        if (m_row.mapleOnly && !IsMapleActive(target))
            return;
        CCommandMessage message(m_row.command, target);
        message.SetUnsigned(4, m_row.operation);
        switch (m_row.kind) {
        case SEND_PLAIN:
            break;
        case SEND_ENGINE_TEXT:
            message.SetUnsigned(0, 1);
            message.SetUnsigned(2, 1);
            break;
        case SEND_FLAG:
            // The value is reduced to 0 or 1, so "5" and "-3" both send 1.
            message.SetUnsigned(8, DecimalValue(m_text) != 0 ? 1 : 0);
            break;
        case SEND_VALUE:
            // Here the number itself counts. The slot is unsigned, so a negative value would
            // arrive as a large positive one.
            message.SetUnsigned(8, static_cast<unsigned>(DecimalValue(m_text)));
            break;
        case SEND_OPTIONAL_INPUT:
            // Only the command changes for an empty text; the operation in slot 4 stays.
            // ACT_POLY_ROOTS without text sends CMD_COMPUTE with 20059, and with the text "x" it
            // sends CMD_POLYNOMIAL_OP with 20059 and a list in slot 6.
            if (m_text.IsEmpty())
                message.SetCode(CMD_COMPUTE);
            else
                message.SetPointer(6, static_cast<CDocObject*>(m_handed.List(target, m_text)));
            break;
        case SEND_INPUT:
            // An empty text still produces a list object, so for these commands slot 6 is filled
            // in either case.
            message.SetPointer(6, static_cast<CDocObject*>(m_handed.List(target, m_text)));
            break;
        }
        DispatchNow(message);
    }

private:
    const ComputeRow& m_row;
    CCharString m_text;
    CHandedObjects m_handed;
};

// Finds the basis of the vectors the text describes (a paragraph whose body is the text).
class CVectorBasisAction : public CEditAction {
public:
    bool SetTextParam(const CCharString& text) override {
        m_text = text;
        return true;
    }
    void Execute(CDocumentHost* target) override {
        CCommandMessage message(CMD_VECTOR_BASIS, target);
        message.SetUnsigned(4, 20132);
        // The paragraph belongs to m_handed and so lives as long as this action, which covers the
        // whole dispatch.
        message.SetPointer(3, m_handed.Paragraph(target, m_text));
        DispatchNow(message);
    }

private:
    CCharString m_text;
    CHandedObjects m_handed;
};

// Plots the selection with the plot operation the caller set.
class CPlotAction : public CEditAction {
public:
    // Must be called before Execute, which sends the stored operation unchecked; until then it is
    // 0. The other computation actions carry their operation themselves.
    void SetPlotKind(int operation) override { m_operation = operation; }
    void Execute(CDocumentHost* target) override {
        if (!IsMapleActive(target))
            return;
        CCommandMessage message(CMD_PLOT, target);
        message.SetUnsigned(4, static_cast<unsigned>(m_operation));
        DispatchNow(message);
    }

private:
    int m_operation = 0;
};

// The actions whose parameter is a list of texts: the list is checked when it is given, and Execute sends only an
// accepted one. Entry n of the list is Entry(n).
class CListAction : public CEditAction {
public:
    // The list is borrowed and not copied. Send reads the entries again, so the caller's array
    // must stay alive and unchanged until Execute has returned.
    bool SetParamList(const CCharString* list) override {
        m_list = list;
        // m_list has to be set first because Accepts reads its entries through it. A refused or
        // null list also withdraws an earlier accepted one, so Execute then sends nothing.
        m_accepted = list && Accepts();
        return m_accepted;
    }
    void Execute(CDocumentHost* target) override {
        if (m_accepted)
            Send(target);
    }

protected:
    // No length comes with the list, so the caller must supply every entry that the action reads.
    // Random numbers, for instance, need four entries, the last of them possibly empty.
    const CCharString& Entry(int n) const { return m_list[n]; }
    int Value(int n) const { return DecimalValue(m_list[n]); }
    bool IsNumber(int n) const { return IsNumberText(m_list[n].GetString()); }
    // strtod gives 0 for text that is not a number, so the checks call IsNumber before they
    // compare the result.
    double Number(int n) const { return std::strtod(m_list[n].GetString(), nullptr); }
    // A count of 1 to 1000, odd for the kind that takes pairs of panels.
    bool IsApproximationCount(int kind, int count) const {
        // For kind 1 a count of 11 passes and 10 fails, while kinds 0 and 2 take both.
        return IsInRange(kind, 0, 2) && IsInRange(count, 1, 1000) && (kind != 1 || count % 2 == 1);
    }
    // Decides from the entries alone whether the list can be sent. Send may rely on what was
    // checked here, such as an index being in range.
    virtual bool Accepts() const = 0;
    virtual void Send(CDocumentHost* target) = 0;

    CHandedObjects m_handed;

private:
    const CCharString* m_list = nullptr;
    bool m_accepted = false;
};

// Takes the kind, the count and the two bounds of the interval. Equal bounds are accepted, but a
// second bound below the first is refused.
class CApproxAreaAction : public CListAction {
    bool Accepts() const override {
        return IsApproximationCount(Value(0), Value(1)) && IsNumber(2) && IsNumber(3) && Number(3) >= Number(2);
    }
    void Send(CDocumentHost* target) override {
        // The engine plays no part in Accepts, so a valid list is accepted without Maple and
        // Execute then sends nothing.
        if (!IsMapleActive(target))
            return;
        CCommandMessage message(CMD_APPROX_AREA, target);
        // The kind was checked to be 0 to 2, so the operation lies between 20091 and 20093; kind 2
        // gives 20093.
        message.SetUnsigned(4, kFirstApproximation + static_cast<unsigned>(Value(0)));
        message.SetUnsigned(5, static_cast<unsigned>(Value(1)));
        // The bounds go out as the texts the caller gave, so converting them to double for the
        // check costs them no digits.
        message.SetString(6, Entry(2));
        message.SetString(7, Entry(3));
        DispatchNow(message);
    }
};

// Uses the same kinds and counts as the area action but takes no bounds. The kind itself goes into
// slot 0, in place of an operation number in slot 4.
class CApproxIntAction : public CListAction {
    bool Accepts() const override { return IsApproximationCount(Value(0), Value(1)); }
    void Send(CDocumentHost* target) override {
        if (!IsMapleActive(target))
            return;
        CCommandMessage message(CMD_APPROX_INT, target);
        message.SetUnsigned(0, static_cast<unsigned>(Value(0)));
        message.SetUnsigned(1, static_cast<unsigned>(Value(1)));
        DispatchNow(message);
    }
};

// Fills a matrix: the selected matrix's shape when the selection is one, else rows and columns of the list; fill
// kinds 3 to 5 take an expression.
class CFillMatrixAction : public CListAction {
public:
    explicit CFillMatrixAction(CSettingsStore* settings) : m_settings(settings) {}

private:
    // The limits are read from the settings at each check. With the default of 10, ten rows pass
    // and eleven are refused. The list's rows and columns must pass even if a selected matrix
    // later supplies the shape.
    bool Accepts() const override {
        return IsInRange(Value(0), 1, MaxMatrixRows(m_settings)) &&
               IsInRange(Value(1), 1, MaxMatrixColumns(m_settings)) && IsInRange(Value(2), 0, 5);
    }
    void Send(CDocumentHost* target) override {
        // The query's answer: a matrix (2) with its shape in slots 2 to 5.
        constexpr unsigned kMatrixAnswer = 2;
        // Each pair is a slot of the answer and the slot of the fill message it is copied to.
        // Answer slots 4 and 5 land in slots 1 and 9, where the list's rows and columns go when no
        // matrix is selected.
        constexpr int kShapeSlots[4][2] = {{2, 6}, {3, 7}, {4, 1}, {5, 9}};
        CCommandMessage message(CMD_FILL_MATRIX, target);
        bool matrix = false;
        // The state is also 0 when no view is active. The query is then skipped and the shape
        // comes from the list.
        if (ActiveEditorState(target) != 0) {
            CCommandMessage query(CMD_MODIFY_OBJECT, target);
            // The receiver answers in the slots of the query itself. Slot 0 goes out as 1, which
            // differs from the matrix answer 2, so a query left as it was does not count as a
            // matrix.
            query.SetUnsigned(0, 1);
            DispatchNow(query);
            unsigned answer = 0;
            matrix = query.GetUnsigned(0, answer) && answer == kMatrixAnswer;
            for (const auto& slots : kShapeSlots) {
                unsigned value = 0;
                // A shape slot without a value is skipped, which leaves its counterpart in the
                // fill message unset.
                if (matrix && query.GetUnsigned(slots[0], value))
                    message.SetUnsigned(slots[1], value);
            }
        }
        message.SetUnsigned(5, static_cast<unsigned>(Value(2)));
        if (!matrix) {
            // Without a selected matrix, slots 6 and 7 are both 1 and the shape is the one checked
            // in Accepts: a list starting "3", "4" sends slot 1 = 3 and slot 9 = 4.
            message.SetUnsigned(6, 1);
            message.SetUnsigned(7, 1);
            message.SetUnsigned(1, static_cast<unsigned>(Value(0)));
            message.SetUnsigned(9, static_cast<unsigned>(Value(1)));
        }
        // The fourth entry is read only for kinds 3 to 5, so a list for kinds 0 to 2 may stop
        // after three entries. Slot 3 is then an explicit null pointer.
        message.SetPointer(3, Value(2) >= 3 ? m_handed.Paragraph(target, Entry(3)) : nullptr);
        DispatchNow(message);
    }

    CSettingsStore* m_settings;
};

// Random numbers: count, distribution (0 to 11) and one or two parameters, checked by the distribution.
class CRandomNumberAction : public CListAction {
    // Checks count, distribution and first parameter before anything else, then applies the rule
    // of the distribution to the parameters.
    bool Accepts() const override {
        const int distribution = Value(1);
        if (!IsInRange(Value(0), 1, 1000) || !IsInRange(distribution, 0, 11) || !IsNumber(2))
            return false;
        // For these four distributions the fourth entry must be present but empty. The others need
        // a number there, so a surplus or a forgotten parameter is refused.
        const bool oneParameter = distribution == 3 || distribution == 4 || distribution == 8 || distribution == 9;
        if (oneParameter ? !Entry(3).IsEmpty() : !IsNumber(3))
            return false;
        const double p = Number(2);
        const double q = oneParameter ? 0 : Number(3);
        // A number counts as whole by value and not by spelling: 2.0 passes, while 2.5 has the
        // floor 2 and fails.
        const bool whole = p == std::floor(p);
        switch (distribution) {
        case 1:
            // Takes a whole, non-negative first parameter and a second from 0 to 1: "10" with
            // "0.3" passes, "10" with "1.5" does not.
            return whole && p >= 0 && q >= 0 && q <= 1;
        case 2:
        case 7:
            // Only the second parameter is restricted; the first may be zero or negative.
            return q > 0;
        case 3:
            return p > 0;
        case 4:
            return true;
        case 5:
            // Both parameters must be whole and positive.
            return whole && p > 0 && q == std::floor(q) && q > 0;
        case 8:
        case 9:
            return whole && p > 0;
        case 10:
            // The comparison is strict, so two equal parameters are refused.
            return p < q;
        default:
            // Covers distributions 0, 6 and 11, since the range check above has excluded other
            // values.
            return p > 0 && q > 0;
        }
    }
    void Send(CDocumentHost* target) override {
        CCommandMessage message(CMD_RANDOM_NUMBER, target);
        message.SetUnsigned(4, 20110);
        message.SetUnsigned(3, static_cast<unsigned>(Value(0)));
        message.SetUnsigned(5, static_cast<unsigned>(Value(1)));
        // Entry 2 goes to slot 6 and entry 3 to slot 7. For a distribution with one parameter the
        // fourth entry is empty and slot 7 stays unset.
        for (int n : {2, 3}) {
            if (!Entry(n).IsEmpty())
                message.SetString(4 + n, Entry(n));
        }
        DispatchNow(message);
    }
};

// The second entry is either a number or exactly the letter M. It is sent as text, so both forms
// share slot 6.
class CMomentAction : public CListAction {
    bool Accepts() const override {
        return IsInRange(Value(0), 1, 1000) && (IsNumber(1) || Entry(1) == CCharString("M"));
    }
    void Send(CDocumentHost* target) override {
        CCommandMessage message(CMD_MOMENT, target);
        message.SetUnsigned(5, static_cast<unsigned>(Value(0)));
        message.SetString(6, Entry(1));
        DispatchNow(message);
    }
};

// Fits a curve of kind 1 or 2, each naming the fit's operation: a kind without one would ask the engine for
// operation 0.
class CFitCurveAction : public CListAction {
    static constexpr unsigned kOperations[] = {20108, 20109};
    bool Accepts() const override {
        // The second entry is compared as text, so "01" is refused although its value would be 1.
        return IsInRange(Value(0), 1, 1000) && (Entry(1) == CCharString("0") || Entry(1) == CCharString("1")) &&
               IsInRange(Value(2), 1, 2);
    }
    void Send(CDocumentHost* target) override {
        CCommandMessage message(CMD_FIT_CURVE, target);
        message.SetUnsigned(5, static_cast<unsigned>(Value(0)));
        message.SetString(6, Entry(1));
        // Accepts limits the kind to 1 or 2, which keeps the index at 0 or 1; kind 2 sends 20109.
        // A further kind needs both a new entry in kOperations and a wider check.
        message.SetUnsigned(4, kOperations[Value(2) - 1]);
        DispatchNow(message);
    }
};

// Only the number in the first entry is checked. The second entry is read as a paragraph body when
// the message is built, so its content cannot cause a refusal.
class CPowerSeriesAction : public CListAction {
    bool Accepts() const override { return IsInRange(Value(0), 1, 200); }
    void Send(CDocumentHost* target) override {
        CCommandMessage message(CMD_POWER_SERIES, target);
        message.SetUnsigned(4, 20085);
        message.SetUnsigned(5, static_cast<unsigned>(Value(0)));
        message.SetPointer(6, m_handed.Paragraph(target, Entry(1)));
        DispatchNow(message);
    }
};

// The list holds a count, a number and a text. The number travels as text in slot 6 and the text
// as a paragraph in slot 3; the text is not checked beforehand.
class CIteratesAction : public CListAction {
    bool Accepts() const override { return IsInRange(Value(0), 1, 1000) && IsNumber(1); }
    void Send(CDocumentHost* target) override {
        CCommandMessage message(CMD_ITERATES, target);
        message.SetUnsigned(4, 20094);
        message.SetUnsigned(5, static_cast<unsigned>(Value(0)));
        message.SetString(6, Entry(1));
        message.SetPointer(3, m_handed.Paragraph(target, Entry(2)));
        DispatchNow(message);
    }
};

// Accepts any list, but SetParamList still refuses a null one. Two entries are read: a number for
// slot 7 and LaTeX that becomes the LIST in slot 6.
class CExtremaAction : public CListAction {
    bool Accepts() const override { return true; }
    void Send(CDocumentHost* target) override {
        CCommandMessage message(CMD_EXTREMA, target);
        message.SetUnsigned(4, 20089);
        message.SetUnsigned(7, static_cast<unsigned>(Value(0)));
        message.SetPointer(6, static_cast<CDocObject*>(m_handed.List(target, Entry(1))));
        DispatchNow(message);
    }
};

// The actions whose text parameter is one checked value.
class CMatrixReshapeAction : public CEditAction {
public:
    // The number is stored before it is checked, and Execute sends the stored one as it stands.
    // Execute should therefore follow only a text that was accepted, from 1 to 50.
    bool SetTextParam(const CCharString& text) override {
        m_columns = DecimalValue(text);
        return IsInRange(m_columns, 1, 50);
    }
    void Execute(CDocumentHost* target) override {
        CCommandMessage message(CMD_RESHAPE_MATRIX, target);
        message.SetUnsigned(4, 20045);
        message.SetUnsigned(5, static_cast<unsigned>(m_columns));
        DispatchNow(message);
    }

private:
    int m_columns = 0;
};

class CQuantileAction : public CEditAction {
public:
    // The result tells whether the text is a number, and the text is kept either way. As with the
    // reshape action, run Execute only after a true answer; it sends the text itself and not a
    // converted value.
    bool SetTextParam(const CCharString& text) override {
        m_text = text;
        return IsNumberText(text.GetString());
    }
    void Execute(CDocumentHost* target) override {
        CCommandMessage message(CMD_QUANTILE, target);
        message.SetString(6, m_text);
        DispatchNow(message);
    }

private:
    CCharString m_text;
};

} // namespace

// Codes with a class of their own are settled in the switch, and the remaining ones are looked up
// in the table. Only the matrix fill receives the settings store, for its size limits. A null
// result means that the code belongs to no computation or that the allocation failed.
std::unique_ptr<CEditAction> MakeComputationAction(int code, CSettingsStore* settings) {
    switch (code) {
    case ACT_VECTOR_BASIS:
        return NewAction<CVectorBasisAction>();
    case ACT_PLOT:
        return NewAction<CPlotAction>();
    case ACT_APPROX_AREA:
        return NewAction<CApproxAreaAction>();
    case ACT_APPROX_INT:
        return NewAction<CApproxIntAction>();
    case ACT_FILL_MATRIX:
        return NewAction<CFillMatrixAction>(settings);
    case ACT_RANDOM_NUMBER:
        return NewAction<CRandomNumberAction>();
    case ACT_MOMENT:
        return NewAction<CMomentAction>();
    case ACT_FITCURVE:
        return NewAction<CFitCurveAction>();
    case ACT_POWER_SERIES:
        return NewAction<CPowerSeriesAction>();
    case ACT_ITERATES:
        return NewAction<CIteratesAction>();
    case ACT_EXTREMA:
        return NewAction<CExtremaAction>();
    case ACT_MATRIX_RESHAPE:
        return NewAction<CMatrixReshapeAction>();
    case ACT_QUANTILE:
        return NewAction<CQuantileAction>();
    default:
        break;
    }
    // The row must be bound by reference: the action keeps a reference to it, and a copy made for
    // the loop would be gone once this function returns.
    for (const ComputeRow& row : kComputeRows) {
        if (row.action == code)
            return NewAction<CComputeAction>(row);
    }
    return nullptr;
}
