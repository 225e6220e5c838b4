/*
 * Writes a row as editor markup, and for the input row wraps the answer in phrases chosen by the
 * operation. WriteEditorForm drives it: the lead-in comes first and decides which child to start
 * from, whether a closing is due and whether anything follows at all. Then come the children with
 * multiplication signs and break points, the names of generic operands, and a phrase for an empty
 * answer or the closing. Rows of other kinds get their children only. The context's writer state
 * carries the equation lead-in flag from one answer to the next.
 */
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_strings.h"

// The editor-form writer: an answer goes back into the document as markup that starts in text mode at the
// insertion point, so a lead-in ends with "$" when mathematics follows and the closing " $" returns to text.

namespace {

enum : unsigned {
    STRING_EMPTY_ANSWER = 4293,
    STRING_NOTHING_KNOWN = 4349,
    STRING_NO_SOLUTION = 4404,
    STRING_SOLUTION = 4405,
    STRING_NO_INTERVAL = 4378,
    STRING_INTERVALS = 4379,
    STRING_GENERIC_FIRST = 4425,
    STRING_GENERIC_MORE = 4426,
};

// Answers the parsers give as keyword symbols: no interval found, and an answer that stands without mathematics.
enum : uint16_t { CODE_NO_INTERVAL = 0x232D, CODE_BARE_ANSWER = 0x232E };

// \allowbreak lets a line break after the equals sign; the space behind it ends the command, so a
// letter that follows is not read as part of its name.
const char EQUATION_LEAD_IN[] = "$ =\\allowbreak ";

// A lead-in: text, the phrase (0 for none) and the text after it; `closing` says whether " $" ends the answer.
struct LeadIn {
    int operation;
    const char* before;
    unsigned phrase;
    const char* after;
    // In the table this is true exactly for the entries whose text contains "$". A new entry must
    // keep the two in step, or the answer ends with an unmatched "$".
    bool closing;
};

// The lead-ins that do not depend on the answer.
constexpr LeadIn kLeadIns[] = {
    {20009, ", ", 4352, ": $", true},  {20011, ", ", 4358, ": $", true},  {20012, ", ", 4359, ": $", true},
    {20013, ", ", 4365, ": $", true},  {20014, ", ", 4371, ": $", true},  {20015, ", ", 4357, ": $", true},
    {20016, ", ", 4377, ": $", true},  {20017, ", ", 4354, ": $", true},  {20018, ", ", 4356, ": $", true},
    {20019, "", 0, "", false},         {20020, ", ", 4361, ": $", true},  {20023, ", ", 4362, ": $", true},
    {20024, ", ", 4363, ": $", true},  {20025, ", ", 4364, ": $", true},  {20028, ", ", 4366, ": $", true},
    {20029, ", ", 4367, ": $", true},  {20031, ", ", 4369, "? $", true},  {20032, ", ", 4370, ": $", true},
    {20033, ", ", 4355, ": $", true},  {20034, ", ", 4353, ": $", true},  {20035, ", ", 4372, ": $", true},
    {20036, ", ", 4373, ": $", true},  {20037, ", ", 4374, ": $", true},  {20038, ", ", 4375, ": $", true},
    {20040, ", ", 4376, ": $", true},  {20041, ", ", 4358, ": $", true},  {20042, ", ", 4360, ": $", true},
    {20045, ", $", 0, "", true},       {20059, ", ", 4350, ": $", true},  {20063, ", ", 4351, ": $", true},
    {20064, " ", 4424, " ", false},    {20069, ", ", 4406, ": $", true},  {20070, ", ", 4407, ": $", true},
    {20071, ", ", 4402, ": $", true},  {20072, ", ", 4408, ": $", true},  {20073, ", ", 4406, ": $", true},
    {20077, ", ", 4403, " : $", true}, {20091, " ", 4384, "$", true},     {20092, " ", 4382, "$", true},
    {20093, " ", 4383, "$", true},     {20094, " ", 4380, ": $", true},   {20095, " ", 4381, ": $", true},
    {20098, ", ", 4397, ": $", true},  {20099, ", ", 4398, "? ", false},  {20100, ", ", 4399, ": $", true},
    {20101, ", ", 4400, ": $", true},  {20102, ", ", 4401, ": $", true},  {20103, ", ", 4385, ": $", true},
    {20104, ", ", 4386, ": $", true},  {20105, ", ", 4387, ": $", true},  {20106, ", ", 4388, ": $", true},
    {20107, ", ", 4389, ": $", true},  {20108, ", ", 4390, ": $", true},  {20109, ", ", 4390, ": $", true},
    {20111, ", ", 4390, ": $", true},  {20112, ", ", 4391, ": $", true},  {20113, ", ", 4392, ": $", true},
    {20114, ", ", 4393, ": $", true},  {20115, ", ", 4394, ": $", true},  {20117, ", ", 4396, ": $", true},
    {20121, ", ", 4409, ": $", true},  {20122, ", ", 4410, " $", true},   {20125, ", ", 4415, ": $", true},
    {20126, ", ", 4416, ": $", true},  {20127, ", ", 4417, " $", true},   {20128, ", ", 4419, " $", true},
    {20129, ", ", 4418, " $", true},   {20164, " : $", 0, "", true},      {20165, " : ", 4349, "", false},
    {20167, "$", 0, "", true},         {20022, ", ", 17141, ": $", true}, {20026, ", ", 17142, ": $", true},
};

// Null means the operation has no fixed lead-in, and the caller then goes by the answer and the
// lead-in mode. For 20031 the entry gives ", ", phrase 4369 and "? $", then the mathematics, then
// " $".
const LeadIn* FindLeadIn(int operation) {
    for (const LeadIn& entry : kLeadIns) {
        if (entry.operation == operation)
            return &entry;
    }
    return nullptr;
}

void AppendPhrase(const CResourceModule* resources, CByteBuffer& out, unsigned id) {
    const CCharString text = ResString(resources, id);
    out.Append(text.GetString());
}

void AppendLeadIn(const CResourceModule* resources, CByteBuffer& out, const char* before, unsigned phrase,
                  const char* after) {
    // With phrase 0 the two texts simply meet: 20164 yields " : $" and looks up no string.
    out.Append(before);
    if (phrase != 0)
        AppendPhrase(resources, out, phrase);
    out.Append(after);
}

bool IsSingleNumber(const CExprRow& row) {
    return row.ChildCount() == 1 && row.Child(1) && row.Child(1)->GetKind() == EXPR_NUMBER;
}

} // namespace

bool CExprRow::WriteEditorLeadIn(CByteBuffer& out, CConversionContext& context, unsigned& first, bool& closing) {
    const int operation = context.GetOperationId();
    const CResourceModule* resources = ResourcesOf(AppServicesOf(context.Session()));
    const unsigned count = ChildCount();
    const CExprNode* head = Child(1);
    bool equation = false;
    // Tested before everything else, so in mode 1 even an unsolved differential equation gets a
    // bare "$". This branch also leaves the writer's EquationLeadIn flag as it was.
    if (context.Options().LeadInMode == 1) {
        out.Append("$");
    } else if (context.Reader().NoSolution && IsOperationIn(operation, OPERATION_ODE_FIRST, OPERATION_ODE_SYSTEM)) {
        // An equation the engine could not solve (it sends its question back) has no solution to show.
        AppendLeadIn(resources, out, ", ", STRING_NO_SOLUTION, ".");
        return false;
    } else {
        // The cases written out here look at the answer itself, which a table entry cannot do; the
        // others fall to the default.
        switch (operation) {
        case 20030:
            AppendLeadIn(resources, out, ", ", 4368, ": ");
            // Mathematics is opened only when there are children, so the empty-answer phrase of
            // this operation stays in text.
            if (count > 0)
                out.Append("$");
            break;
        case 20066:
        case 20067:
        case 20068:
        case 20074:
        case 20075:
            // An empty row counts as no solution here. The sentence is then complete, and
            // returning false keeps the caller from adding terms or a closing.
            if (context.Reader().NoSolution || count == 0) {
                AppendLeadIn(resources, out, ", ", STRING_NO_SOLUTION, ".");
                return false;
            }
            AppendLeadIn(resources, out, ", ", STRING_SOLUTION, ": $");
            break;
        case 20089:
            if (IsSymbolCode(head, CODE_NO_INTERVAL)) {
                AppendLeadIn(resources, out, " ", STRING_NO_INTERVAL, ".");
                return false;
            }
            AppendLeadIn(resources, out, " ", STRING_INTERVALS, ": $");
            break;
        case 20116:
            // The first child is shown inside the lead-in, between its own dollar signs. Terms
            // then resume at child 3, so child 2 is not written; a row of a, b, c shows a, the
            // phrase, then c.
            out.Append(",  $");
            if (head)
                Child(1)->Write(out, context, CExprWriter::Editor());
            AppendLeadIn(resources, out, "$", 4395, ": $");
            first = 3;
            break;
        case 20130:
        case 20131: {
            // Each operation has a pair of phrases. For 20130 a lone number gives 4420 and a full
            // stop, the number itself not being shown; any other answer gives 4421 and opens
            // mathematics. For 20131 the pair is 4422 and 4423.
            const unsigned phrase = operation == 20130 ? 4420 : 4422;
            if (IsSingleNumber(*this)) {
                AppendLeadIn(resources, out, ", ", phrase, ".");
                return false;
            }
            AppendLeadIn(resources, out, ", ", phrase + 1, " $");
            break;
        }
        default:
            if (const LeadIn* leadIn = FindLeadIn(operation)) {
                AppendLeadIn(resources, out, leadIn->before, leadIn->phrase, leadIn->after);
                closing = leadIn->closing;
            } else if (IsSymbolCode(head, CODE_BARE_ANSWER)) {
                // No "$" has been written on this path, so none may be closed at the end.
                closing = false;
            } else if (context.Options().LeadInMode == 0) {
                // The flag is read here and written back after the switch. If it was set, the
                // answer starts with the equals sign and the flag stays set; a lead-in from the
                // table or a case above leaves it cleared, unless that case returned early.
                equation = context.Writer().EquationLeadIn;
                out.Append(equation ? EQUATION_LEAD_IN : " : $");
            } else {
                out.Append("$");
            }
            break;
        }
        context.Writer().EquationLeadIn = equation;
    }
    return true;
}

void CExprRow::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    const bool input = GetKind() == ROW_INPUT;
    const unsigned count = ChildCount();
    unsigned first = 1;
    bool closing = input;
    if (input && !WriteEditorLeadIn(out, context, first, closing))
        return;
    // The running leaf count starts at 1 and, like lastBreak, lives across the whole loop, because
    // AllowBreak is given both after each term. Null children add nothing.
    unsigned leaves = 1;
    unsigned lastBreak = 0;
    for (unsigned i = first; i <= count; ++i) {
        CExprNode* current = Child(i);
        if (current)
            current->Write(out, context, CExprWriter::Editor());
        const CExprNode* next = i < count ? Child(i + 1) : nullptr;
        // Numbers side by side would run together: 2 and 3 would read as 23, so they become
        // "2\times 3". A 2 followed by x gets no sign.
        if (current && next && current->IsNumberLike() && next->StartsWithNumber())
            out.Append("\\times ");
        if (current)
            leaves += current->CountLeaves();
        // No break is offered right before a comma or an operator, so a line does not start with
        // one. In a, b the chance comes after the comma.
        if (!IsCommaNode(next) && !IsOperatorNode(next))
            context.AllowBreak(GetKind(), out, leaves, lastBreak);
    }
    if (!input)
        return;
    // Must come before the closing, since it expects open mathematics and leaves it open after the
    // last operand.
    WriteGenericOperandNames(out, context);
    if (count == 0 && context.GetOperationId() != OPERATION_NOTHING_KNOWN)
        AppendPhrase(ResourcesOf(AppServicesOf(context.Session())), out, STRING_EMPTY_ANSWER);
    if (closing && count > 0)
        out.Append(" $");
}

// Every round closes the mathematics before it with "$ ", writes the phrase as text and opens
// mathematics again for the operand. The next round, or the row's closing, ends that one. Without
// generic operands nothing is written.
void CExprRow::WriteGenericOperandNames(CByteBuffer& out, CConversionContext& context) {
    const CExprRow* operands = context.GetGenericOperands();
    for (unsigned k = 1; operands && k <= operands->ChildCount(); ++k) {
        CByteBuffer rho;
        rho.Append("$\\");
        AppendIndexedRho(context.Keywords(), rho, static_cast<int>(k));
        // The buffer is passed on as a plain character pointer without a length, so it needs its
        // own terminating zero.
        rho.AppendByte(0);
        // The first name has a phrase of its own; the second and later ones share the other.
        const CCharString phrase = FormatResString(ResourcesOf(AppServicesOf(context.Session())),
                                                   k == 1 ? STRING_GENERIC_FIRST : STRING_GENERIC_MORE,
                                                   reinterpret_cast<const char*>(rho.GetData()));
        out.Append("$ ");
        out.Append(phrase.GetString());
        out.Append(" $");
        if (CExprNode* operand = operands->Child(k))
            operand->Write(out, context, CExprWriter::Editor());
    }
}
