/*
 * Turns a sum, product, integral or limit node into text for three targets: the editor's TeX-like
 * form, Mathematica, and the engines served by CEngineTextWriter. Write passes the node to the
 * chosen writer, and the form methods then write each part of the operator with that same target's
 * writer. Both computing forms stop on a failed context, then let WriteStatusOrParts answer the
 * operations that want no call. After that the operation id decides function names and the
 * punctuation of bounds. In a limit, m_lower is the point and m_upper an exponent on the whole
 * limit.
 */
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_bigop.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_writer.h"
#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"

namespace {

// The engine's own integral, named for the operations that integrate.
constexpr unsigned BIGOP_FUNCTION_INTEGRAL = 10005;
// Passed to AppendEngineName, which supplies the word for a one-sided limit's direction in
// WriteEngine.
constexpr unsigned BIGOP_FUNCTION_LEFT = 11039;
constexpr unsigned BIGOP_FUNCTION_RIGHT = 11040;
constexpr int BIGOP_OPERATION_AREA_STATUS = 20090;
// Both ends are included, so 20091, 20092 and 20093 ask for an integral's parts.
constexpr int BIGOP_OPERATION_BOUNDS_FIRST = 20091;
constexpr int BIGOP_OPERATION_BOUNDS_LAST = 20093;
constexpr int BIGOP_OPERATION_GET_VARIABLE = 20086;

bool BigOpNamesEngineIntegral(int operation) {
    return operation == 20002 || operation == 20078 || operation == 20086 || operation == 20087;
}

// A row without children counts as absent, so the callers write 1 in its place and an integral
// with an empty body still has an operand.
bool BigOpIsPresentRow(const CExprRow* row) {
    return row && !row->IsEmpty();
}

} // namespace

void CExprBigOp::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteBigOp(*this, out, context);
}

void CExprBigOp::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    const bool definite = m_lower && m_upper;
    const bool sumForm = m_operatorCode == OPERATOR_SUM || m_operatorCode == OPERATOR_PRODUCT;
    switch (m_operatorCode) {
    case OPERATOR_PRODUCT:
        out.Append("\\prod ");
        break;
    case OPERATOR_SUM:
        out.Append("\\sum ");
        break;
    case OPERATOR_INTEGRAL:
    case OPERATOR_EDITOR_INTEGRAL:
        out.Append("\\int ");
        break;
    case OPERATOR_LIMIT:
    case OPERATOR_LIMIT_LEFT:
    case OPERATOR_LIMIT_RIGHT:
        out.Append("\\lim ");
        break;
    default:
        break;
    }
    // The exponent goes before the subscript so that it attaches to the limit sign: a squared
    // right-hand limit at 0 becomes \lim ^{2}_{x\rightarrow 0+}.
    if (IsLimit()) {
        if (m_upper) {
            out.Append("^{");
            m_upper->Write(out, context, CExprWriter::Editor());
            out.Append("}");
        }
        out.Append("_{");
        if (m_variable)
            m_variable->Write(out, context, CExprWriter::Editor());
        out.Append("\\rightarrow ");
        if (m_lower)
            m_lower->Write(out, context, CExprWriter::Editor());
        if (m_operatorCode == OPERATOR_LIMIT_LEFT)
            out.Append("-");
        else if (m_operatorCode == OPERATOR_LIMIT_RIGHT)
            out.Append("+");
        out.Append("}");
    } else if (sumForm) {
        out.Append("_{");
        if (m_variable)
            m_variable->Write(out, context, CExprWriter::Editor());
        else
            out.Append("?");
        // The subscript group stays open here. If there is an upper bound, it closes that group
        // and opens the superscript, and the last brace closes whichever is open: i from 1 to n
        // gives _{i=1}^{n}, and without n just _{i=1}.
        if (m_lower) {
            out.Append("=");
            m_lower->Write(out, context, CExprWriter::Editor());
        }
        if (m_upper) {
            out.Append("}^{");
            m_upper->Write(out, context, CExprWriter::Editor());
        }
        out.Append("}");
    } else if (definite) {
        out.Append("_{");
        m_lower->Write(out, context, CExprWriter::Editor());
        out.Append("}^{");
        m_upper->Write(out, context, CExprWriter::Editor());
        out.Append("}");
    }
    // An operand with a top-level operator needs parentheses, or a sum over i+1 would read as the
    // sum over i, plus 1.
    if (!BigOpIsPresentRow(m_operand.get())) {
        out.Append("1");
    } else if (m_operand->HasNoTopLevelOperator()) {
        m_operand->Write(out, context, CExprWriter::Editor());
    } else {
        out.Append("\\left( ");
        m_operand->Write(out, context, CExprWriter::Editor());
        out.Append("\\right) ");
    }
    if (IsIntegral()) {
        out.Append("\\,d");
        if (m_variable)
            m_variable->Write(out, context, CExprWriter::Editor());
        else
            out.Append("?");
    }
}

void CExprBigOp::WriteVariable(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer,
                               const char* absent) {
    if (m_variable)
        m_variable->Write(out, context, writer);
    else
        out.Append(absent);
}

// The operations that ask only for an integral's status word or its parts; false for the others.
bool CExprBigOp::WriteStatusOrParts(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    const int operation = context.GetOperationId();
    const bool definite = m_lower && m_upper;
    // Tested before the integral check, so under this operation every kind of operator answers
    // with one of the two words. Only a node with both bounds gives needint.
    if (operation == BIGOP_OPERATION_AREA_STATUS) {
        out.Append(definite ? "needint" : "needarea");
        return true;
    }
    if (!IsIntegral() || operation < BIGOP_OPERATION_BOUNDS_FIRST || operation > BIGOP_OPERATION_BOUNDS_LAST)
        return false;
    // The parts are written without a call around them: x^2 over x from 0 to 1 gives x^2,x,0..1. A
    // missing variable becomes 0, so the second field is present even then.
    if (m_operand)
        m_operand->Write(out, context, writer);
    out.Append(",");
    WriteVariable(out, context, writer, "0");
    if (definite) {
        out.Append(",");
        m_lower->Write(out, context, writer);
        out.Append("..");
        m_upper->Write(out, context, writer);
    }
    return true;
}

void CExprBigOp::WriteMathematica(CByteBuffer& out, CConversionContext& context) {
    if (context.IsFailed() || WriteStatusOrParts(out, context, CExprWriter::Mathematica()))
        return;
    const int operation = context.GetOperationId();
    const bool definite = m_lower && m_upper;
    const bool limit = IsLimit();
    // Two operations get the function from the command around the node.
    const bool bare = operation == BIGOP_OPERATION_GET_VARIABLE || operation == 20087;
    // Selects Mathematica's own function names over the vmr ones, and with them the iterator form
    // of the bounds below. Limits use Limit either way.
    const bool builtIn = operation == 20002;
    if (!bare) {
        if (limit)
            out.Append("Limit[");
        else if (m_operatorCode == OPERATOR_PRODUCT)
            out.Append(builtIn ? "Product[" : "vmrprod[");
        else if (m_operatorCode == OPERATOR_SUM)
            out.Append(builtIn ? "Sum[" : "vmrsum[");
        else
            out.Append(builtIn ? "Integrate[" : "vmrint[");
    }
    if (BigOpIsPresentRow(m_operand.get()))
        m_operand->Write(out, context, CExprWriter::Mathematica());
    else
        out.Append("1");
    if (limit) {
        out.Append(",");
        WriteVariable(out, context, CExprWriter::Mathematica(), "vfake");
        // The text written so far stays in the buffer, so a caller has to look at the context's
        // failed state before using the output.
        if (!m_lower) {
            context.Fail(MSG_LIMIT_WITHOUT_POINT);
            return;
        }
        out.Append("->");
        m_lower->Write(out, context, CExprWriter::Mathematica());
        // In Mathematica, Direction -> 1 approaches the point from smaller values, which is the
        // left-hand limit, and -1 approaches from larger ones.
        if (m_operatorCode == OPERATOR_LIMIT_LEFT)
            out.Append(", Direction -> 1");
        else if (m_operatorCode == OPERATOR_LIMIT_RIGHT)
            out.Append(", Direction -> -1");
        out.Append("]");
        if (m_upper) {
            out.Append("^(");
            m_upper->Write(out, context, CExprWriter::Mathematica());
            out.Append(")");
        }
        return;
    }
    if (definite) {
        // Mathematica's own functions take the variable inside the braces, the vmr functions
        // before them: i^2 from 1 to n gives Sum[i^2,{i,1,n}] in one case and vmrsum[i^2,i,{1,n}]
        // in the other. With a single bound neither branch writes it, and only the variable
        // follows the operand.
        const bool iterator = builtIn || bare;
        out.Append(iterator ? ",{" : ",");
        WriteVariable(out, context, CExprWriter::Mathematica(), "0");
        out.Append(iterator ? "," : ",{");
        m_lower->Write(out, context, CExprWriter::Mathematica());
        out.Append(",");
        m_upper->Write(out, context, CExprWriter::Mathematica());
        out.Append("}");
    } else if (m_variable) {
        out.Append(",");
        m_variable->Write(out, context, CExprWriter::Mathematica());
    }
    if (!bare)
        out.Append("]");
}

void CExprBigOp::WriteEngine(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    if (context.IsFailed() || WriteStatusOrParts(out, context, writer))
        return;
    const int operation = context.GetOperationId();
    const bool definite = m_lower && m_upper;
    const auto writeVariable = [&](const char* absent) { WriteVariable(out, context, writer, absent); };
    const bool limit = IsLimit();
    // Only sums are quoted, and only for writers that ask for it: the operand and the index each
    // get their own quotes, as in vmrsum('i^2','i',1,n). The bounds stay unquoted.
    const bool quoted = writer.Choices().quotedSumParts && m_operatorCode == OPERATOR_SUM;
    if (m_operatorCode == OPERATOR_PRODUCT) {
        out.Append("vmrprod(");
    } else if (m_operatorCode == OPERATOR_SUM) {
        out.Append("vmrsum(");
    } else if (limit) {
        out.Append("limit(");
    } else if (BigOpNamesEngineIntegral(operation)) {
        AppendEngineName(context.Session(), out, BIGOP_FUNCTION_INTEGRAL);
        out.Append("(");
    } else {
        out.Append("vmrint(");
    }
    if (quoted)
        out.Append("'");
    if (BigOpIsPresentRow(m_operand.get()))
        m_operand->Write(out, context, writer);
    else
        out.Append("1");
    if (quoted)
        out.Append("'");
    if (limit) {
        out.Append(",");
        writeVariable("vfake");
        if (!m_lower) {
            context.Fail(MSG_LIMIT_WITHOUT_POINT);
            return;
        }
        out.Append("=");
        m_lower->Write(out, context, writer);
        // The direction is a further argument inside the call, so it must come before the closing
        // parenthesis, while the exponent comes after it.
        if (m_operatorCode == OPERATOR_LIMIT_LEFT || m_operatorCode == OPERATOR_LIMIT_RIGHT) {
            out.Append(", ");
            AppendEngineName(context.Session(), out,
                             m_operatorCode == OPERATOR_LIMIT_LEFT ? BIGOP_FUNCTION_LEFT : BIGOP_FUNCTION_RIGHT);
        }
        out.Append(")");
        if (m_upper) {
            out.Append("^(");
            m_upper->Write(out, context, writer);
            out.Append(")");
        }
        return;
    }
    if (m_variable) {
        // When quoted, the opening quote is joined to the comma, and the matching one follows the
        // variable.
        out.Append(quoted ? ",'" : ",");
        m_variable->Write(out, context, writer);
        if (quoted)
            out.Append("'");
    } else if (operation == BIGOP_OPERATION_GET_VARIABLE && BigOpIsPresentRow(m_operand.get())) {
        // With no variable in the node, the operand is written a second time inside getvar, which
        // takes the variable's place. Bounds still follow it, as in getvar(f)=0..1.
        out.Append(",getvar(");
        m_operand->Write(out, context, writer);
        out.Append(")");
    }
    if (definite) {
        out.Append(BigOpNamesEngineIntegral(operation) ? "=" : ",");
        m_lower->Write(out, context, writer);
        out.Append(BigOpNamesEngineIntegral(operation) ? ".." : ",");
        m_upper->Write(out, context, writer);
    }
    out.Append(")");
}
