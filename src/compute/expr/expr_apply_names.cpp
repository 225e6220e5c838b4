/*
 * Builds the names under which a function application is known to the engine and to the session's
 * definition table. A name is made from the document's user prefix, the stored engine name and a
 * suffix chosen by the function code. The look-up first writes the application in editor form as a
 * key, then falls back on the qualified engine name, so both forms must stay in step with what was
 * registered.
 */
#include "compute/expr/apply_codes.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/string_ids.h"

#include <cstring>
#include <string>

// The names of function applications in engine text: a user's function qualified by the document, a transform's
// variables; the writing itself is the target language's writer's.

void CExprApply::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteApply(*this, out, context);
}

// The prefix is added only if the engine name does not already start with it: with prefix P and an
// operator name, both f and Pf give PfQLF. Without an engine name the result is the prefix alone.
void CExprApply::FormatQualifiedName(CEngineName& name, CConversionContext& context) const {
    CEngineName prefix;
    prefix.AppendUserPrefix(context.Options().DocumentId);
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

// Here the function code decides about the prefix, and the stored name is not checked for one.
void CExprApply::WriteQualifiedName(CByteBuffer& out, CConversionContext& context) const {
    if (IsUserNameCode(m_functionCode)) {
        CEngineName prefix;
        prefix.AppendUserPrefix(context.Options().DocumentId);
        out.Append(prefix.GetText());
    }
    if (m_engineName)
        out.Append(m_engineName.get());
    // The REC mark goes before the QLF or QVF suffix, so a reader has to strip the suffix first
    // and the mark second.
    if (context.GetOperationId() == OPERATION_TRANSFORM_FIRST && m_subscript && !m_arguments)
        out.Append("REC");
    if (m_functionCode == CODE_OPERATOR_NAME)
        out.Append("QLF");
    else if (m_functionCode == CODE_FUNCTION_NAME)
        out.Append("QVF");
}

// The pair names the variable transformed from and then the one transformed to, so an inverse
// transform swaps them.
void CExprApply::WriteTransformVariables(CByteBuffer& out, CConversionContext& context) const {
    CEngineName prefix;
    prefix.AppendUserPrefix(context.Options().DocumentId);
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

// Returns 0 when there is no session or neither key is known.
int CExprApply::FindDefinition(CConversionContext& context, const char* name) {
    CCasSession* session = context.Options().Session;
    if (!session)
        return 0;
    CEngineName prefix;
    prefix.AppendUserPrefix(context.Options().DocumentId);
    CByteBuffer text;
    text.Append(prefix.GetText());
    // The editor form is only a key here: the flags it sets for the writing around it are put back.
    const bool inArguments = context.Nested().InArguments;
    const bool fenceAsFunction = context.Writer().FenceAsFunction;
    CExprWriter::Editor().WriteApply(*this, text, context);
    context.Nested().InArguments = inArguments;
    context.Writer().FenceAsFunction = fenceAsFunction;
    // The length is passed explicitly because the buffer's text has no terminating zero.
    std::string key(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
    int kind = session->FindDefinition(key.data(), static_cast<int>(key.size()), context.Options().DocumentId);
    if (kind == 0) {
        // Emptying the buffer also drops the prefix written above; WriteQualifiedName adds its own
        // when the code calls for one.
        text.SetLength(0);
        WriteQualifiedName(text, context);
        key.assign(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
        kind = session->FindDefinition(key.data(), static_cast<int>(key.size()), context.Options().DocumentId);
    }
    // The comparison uses the key tried last: the editor form if that was found, otherwise the
    // qualified name. A match overrides the kind the session gave.
    if (context.Reader().DefiningName == 1 && name && key == name)
        return DEFINITION_BEING_MADE;
    return kind;
}
