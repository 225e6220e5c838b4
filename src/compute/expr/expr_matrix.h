#pragma once

#include "compute/expr/expr_node.h"

#include <cstdint>
#include <memory>

class CAnswerReader;
class CExprRow;
class CEngineTextWriter;

// A matrix or vector: cells in row order (cell (i, j) is child (i - 1) * columns + j); a piecewise function, three
// columns whose rows read value, "if", condition; or the power form of a matrix-valued name (A^T, A^H, A^n), which
// has a head and a power and no cells.
class CExprMatrix : public CExprNode {
public:
    // The delimiter kinds of the editor's matrix object that stand for something of their own: bars (a determinant),
    // double bars (a norm) and a left brace alone (a piecewise function).
    enum : int { DELIMITERS_BARS = 4, DELIMITERS_DOUBLE_BARS = 5, DELIMITERS_CASES = 6 };
    // The entry a transform's vector ends with; the parser drops it and what follows.
    static constexpr const char* DROP_MARKER = "killme";

    CExprMatrix();
    CExprMatrix(const CExprMatrix& source, CComputation* computation);
    ~CExprMatrix() override;

    // The power form: the matrix-valued head and the superscript taken from it (null for the name alone).
    void InitPowerForm(std::unique_ptr<CExprNode> head, int rows, int columns, std::unique_ptr<CExprRow> power);

    bool IsAtom() const override { return !m_cells; }
    CExprNode* Clone(CComputation* computation) const override;
    bool IsMatrixValued() const override { return true; }
    bool IsVector() const override { return m_rows == 1 || m_columns == 1; }
    unsigned ChildCount() const override;
    CExprNode* Child(unsigned i) const override;
    void ForEachA(const CExprNode& variable) override;
    bool ForEachB(bool flag) override;
    unsigned CountLeaves() const override;
    // The editor's matrix object at the position.
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;

    // Answer text of the dialect after the function name; `functionId` 10014 a plain list, 11008 and
    // 11009 a vector, 11038 a piecewise function, else a matrix. 0 when read; a matrix larger than the settings allow
    // or with a cell outside its declared size is refused.
    int ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                        CConversionContext& context, int functionId, const CAnswerReader& answer);
    // The items of the list from the position as the entries of a matrix of the session's reshape column count.
    int ReadLinearList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context);
    // The cells in braces, as the row writers write sets; "{" goes before cell `braceAt`.
    void WriteCellsAsSet(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, unsigned braceAt);
    std::unique_ptr<CExprRow> TakeCells();

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    bool IsPiecewise() const { return m_piecewise; }
    const CExprNode* GetHead() const { return m_head.get(); }
    const CExprRow* GetPower() const { return m_power.get(); }
    // A brace with an invisible right side around the matrix makes it a piecewise function.
    void SetPiecewise(bool piecewise) { m_piecewise = piecewise; }

    // Whether a matrix of the size stays within the largest the settings allow; refuses it (5120) when not.
    static bool CheckSize(int rows, int columns, CConversionContext& context);

    // The target languages' forms, which their writers call.
    void WriteEditorForm(CByteBuffer& out, CConversionContext& context);
    void WritePiecewise(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    void WritePiecewiseMathematica(CByteBuffer& out, CConversionContext& context);
    void WriteMathematica(CByteBuffer& out, CConversionContext& context);
    void WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);

private:
    void AppendCell(std::unique_ptr<CExprRow> cell);
    void AppendEmptyCells(unsigned upTo);
    // Operation 20045: the cells laid out again in the session's reshape column count; false when refused.
    bool Reshape(CConversionContext& context);
    void NoteVectorShape(CConversionContext& context) const;
    // The engine parsers' shared forms; `answer` is the dialect of the cells.
    int ParseVector(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                    CConversionContext& context, int functionId);
    int ParseNestedLists(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                         CConversionContext& context, const CAnswerReader& answer, int functionId);
    int ParsePiecewise(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                       CConversionContext& context, const CAnswerReader& answer);
    int ParseArrayForm(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                       CConversionContext& context);

    void WritePowerForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    void WriteCells(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    void WriteCell(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, unsigned k) const;

    int m_rows = 0;
    int m_columns = 0;
    std::unique_ptr<CExprRow> m_cells;
    std::unique_ptr<CExprNode> m_head;
    std::unique_ptr<CExprRow> m_power;
    bool m_piecewise = false;
};
