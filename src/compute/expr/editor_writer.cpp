#include "compute/expr/editor_writer.h"

#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_node.h"

CEditorWriter::CEditorWriter() : CExprWriter(SYNTAX_EDITOR) {}

void CEditorWriter::WriteApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WriteGeneralApply(apply, out, context);
}

void CEditorWriter::WriteGeneralApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    apply.WriteEditorForm(out, context);
}
