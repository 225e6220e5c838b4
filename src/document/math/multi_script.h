#pragma once

#include "document/math/tabular_object.h"

#include <memory>

struct CObjectRequest;

// A subscript (ML_SUB) or superscript (ML_SUPER) of several lines stacked in one column, the only object of its
// SUB or SUPER list; no rules, delimiters or outer margins, and a markup of its own: the keyword and a group of
// cells.
class CMultiScript : public CTabularObject {
public:
    // Two lines taking the two contents (new empty ones for null), aligned at the top line.
    CMultiScript(int32_t kind, std::unique_ptr<CDocObject> first, std::unique_ptr<CDocObject> second, uint16_t mode);
    // Empty, for the reader.
    CMultiScript(int32_t kind, uint16_t mode) : CTabularObject(kind, mode) {}
    CMultiScript(const CMultiScript& source, CTexParagraph* paragraph) : CTabularObject(source, paragraph) {}

    static std::unique_ptr<CDocObject> Construct(int32_t kind, uint16_t mode, const CObjectRequest* request);

    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    int HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                           CEditContext& context) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    int GetContentMode() override { return MODE_MATH; }
    uint16_t GetChildStyle(uint16_t style) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    void DrawRules(CFormatState&, DevicePoint, const CCellRect&) override {}
    void SetCellMargins(CFormatState& state, CTabularBox& record) override;
    CBox GetStrutBox(CFormatState& state) override;
    std::unique_ptr<CDocObject> NewCellContent() override;
};
