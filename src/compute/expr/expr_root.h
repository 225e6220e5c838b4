#pragma once

#include "compute/expr/expr_node.h"

#include <cstdint>
#include <memory>

class CExprRow;
class CExprScript;

// A square root, or a root with an index row.
class CExprRoot : public CExprNode {
public:
    CExprRoot();
    CExprRoot(const CExprRoot& source, CComputation* computation);
    ~CExprRoot() override;

    CExprNode* Clone(CComputation* computation) const override;
    unsigned ChildCount() const override { return 2; }
    CExprNode* Child(unsigned i) const override;
    // A RADICAL item.
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    void ForEachA(const CExprNode& variable) override;
    unsigned CountLeaves() const override;

    // Engine text of the root function at its "(": the radicand, a comma and the index ("2" is a square root).
    // The row parser's answer.
    int ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                        CConversionContext& context);
    // The equivalent power: the radicand in parentheses to the power 1 over the index (2 for a square root). The
    // root's parts go over to it.
    std::unique_ptr<CExprScript> TakeAsPower(CComputation* computation, CConversionContext& context);
    bool IsSquareRoot() const;

    // The target languages' forms, which their writers call.
    void WriteEditorForm(CByteBuffer& out, CConversionContext& context);
    void WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer);
    void WriteMathematica(CByteBuffer& out, CConversionContext& context);

private:
    std::unique_ptr<CExprRow> m_radicand;
    std::unique_ptr<CExprRow> m_rootIndex;
};
