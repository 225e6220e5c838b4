#pragma once

#include "document/math/tabular_object.h"

#include <memory>

struct CObjectRequest;

// A math grid of ENTRY cells, with the delimiters that its option letter chooses; a delimited structure in math
// spacing. A split inside a matrix of several rows and columns nests a new matrix in the cell.
class CMatrix : public CTabularObject {
public:
    // A grid of single cells with the column and vertical alignments.
    CMatrix(uint16_t mode, int rows, int columns, int columnAlignment, int verticalAlignment);
    // Two rows of one column taking the two contents (new empty ones for null).
    CMatrix(std::unique_ptr<CDocObject> first, std::unique_ptr<CDocObject> second, uint16_t mode,
            int columnAlignment, int verticalAlignment);
    // Empty, for the reader.
    explicit CMatrix(uint16_t mode) : CTabularObject(MATRIX, mode) {}
    CMatrix(const CMatrix& source, CTexParagraph* paragraph) : CTabularObject(source, paragraph) {}

    // The reader's and the factory's constructor of MATRIX and TABLE.
    static std::unique_ptr<CDocObject> Construct(int32_t kind, uint16_t mode, const CObjectRequest* request);

    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    int HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                           CEditContext& context) override;
    int GetSubListRole() const override { return 1; }
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    int GetContentMode() override { return MODE_MATH; }
    uint16_t GetChildStyle(uint16_t style) override;
    std::unique_ptr<CDocObject> NewCellContent() override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    bool FillMessageValues(CCommandMessage& message) override;
    bool GetOwnFormat(CInputState& input) override;
    bool GetFormatAtPosition(CInputState& input, const CPositionPath* path) override;
    bool GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) override;
    void SetCellMargins(CFormatState& state, CTabularBox& record) override;
    void SetOuterMargins(CFormatState& state, CLineSpacingState* line, int32_t width, int32_t height,
                         CTabularBox& record) override;
    CBox GetStrutBox(CFormatState& state) override;

protected:
    CMatrix(int32_t kind, uint16_t mode) : CTabularObject(kind, mode) {}

    // Tags 1 and 2; a table adds its spanning-cell, several-columns and text tags.
    void AddCellTags(CInputState& input, bool spanning, bool wide);

private:
    // What the last property or modify request that this object built points to.
    CRequestRecords m_requestRecords;
};

// A text grid of TABLECELL cells with rules, spans and paragraph cells; handled as a matrix but for its own
// structure selector, its property request for any range and its margins.
class CTable : public CMatrix {
public:
    CTable(uint16_t mode, int rows, int columns, int columnAlignment, int verticalAlignment);
    explicit CTable(uint16_t mode) : CMatrix(TABLE, mode) {}
    CTable(const CTable& source, CTexParagraph* paragraph) : CMatrix(source, paragraph) {}

    int GetSubListRole() const override { return 0; }
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    int GetContentMode() override { return 0; }
    uint16_t GetChildStyle(uint16_t) override { return MODE_TEXT; }
    std::unique_ptr<CDocObject> NewCellContent() override;
    void SetCellMargins(CFormatState& state, CTabularBox& record) override;
    void SetOuterMargins(CFormatState& state, CLineSpacingState* line, int32_t width, int32_t height,
                         CTabularBox& record) override;
};
