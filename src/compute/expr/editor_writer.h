#pragma once

#include "compute/expr/expr_writer.h"

// The editor's markup: an engine answer turned back into what the document reads as math. Every application is
// written by the node's own editor form, whatever its code.
class CEditorWriter : public CExprWriter {
public:
    CEditorWriter();

    void WriteApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;

protected:
    void WriteGeneralApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
};
