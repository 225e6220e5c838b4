#pragma once

#include "document/math/math_structure.h"
#include "document/objects/dimension.h"
#include "document/objects/object_list.h"
#include "foundation/keyword_ids.h"

#include <cstdint>
#include <memory>

// A fraction's layout: the bar and the places of the two lists and of the delimiters.
struct CFractionLayout {
    int32_t m_barLength = 0;
    int32_t m_numX = 0;
    int32_t m_numRaise = 0;
    int32_t m_denomX = 0;
    int32_t m_denomRaise = 0;
    int32_t m_leftDelimWidth = 0;
    int32_t m_leftDelimCentre = 0;
    int32_t m_rightDelimWidth = 0;
    int32_t m_rightDelimCentre = 0;
    int32_t m_rightDelimX = 0;
};
using CFractionBox = CStructureRecord<CFractionLayout>;

// A numerator (NUM, child 1) over a denominator (DENOM, child 2), with a normal, thick or no bar, optionally set in
// display or text size and between two delimiters (binomials and generalised fractions). Its clearances are
// measured from the math axis.
class CFraction : public CMathStructure {
public:
    enum : int { SIZE_STYLE = 0, SIZE_DISPLAY = 1, SIZE_TEXT = 2 };
    enum : int { BAR_NONE = 0, BAR_NORMAL = 1, BAR_THICK = 2 };

    // A new fraction with empty lists; the variant follows from bar and delimiters.
    CFraction(uint16_t mode, int barKind, int size, unsigned left, unsigned right);
    // The reader's fraction: the keyword just read gives the variant, the markup the rest.
    explicit CFraction(uint16_t mode) : CMathStructure(FRACTION, mode) {}
    CFraction(const CFraction& source, CTexParagraph* paragraph);

    // The variant that bar kind and delimiters give.
    static unsigned KeywordFor(int barKind, unsigned left, unsigned right);

    unsigned GetKeywordId() const { return m_keywordId; }
    int GetSize() const { return m_size; }
    int GetBarKind() const { return m_barKind; }
    unsigned GetLeftDelimiter() const { return m_delimiters >> 16; }
    unsigned GetRightDelimiter() const { return m_delimiters & 0xFFFF; }
    const CDimension* GetThickness() const { return m_thickness.get(); }

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    int GetChildCount() override { return 2; }
    int GetChildCountCached() override { return 2; }
    bool InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) override;
    // The fraction style: the received style, text when none, forced to display or text size by the size.
    uint16_t GetChildStyle(uint16_t style) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    bool FillMessageValues(CCommandMessage& message) override;
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;
    // By the point's height: on the numerator an item there, on the denominator one there; between them, on the
    // bar, nothing, so that the fraction itself is selected.
    int GetItemRangeAt(DevicePoint point, const CPositionPath* path, CFormatState& state, uint16_t style,
                       std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) override;

protected:
    int HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context,
                         bool& changed) override;
    void Layout(CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState) override;
    DevicePoint GetChildPlace(LayoutKey key, int index) override;

private:
    bool IsDelimited() const;
    void SetAttributes(int barKind, int size, unsigned left, unsigned right);
    void ReadThicknessBracket(CTextScanner& scanner);
    // The thickness in braces that must follow; false when none does.
    bool ReadThicknessGroup(CTextScanner& scanner);
    int Decorate(CCommandMessage& message, bool& changed);

    unsigned m_keywordId = KEYWORD_FRAC;
    int m_size = SIZE_STYLE;
    int m_barKind = BAR_NORMAL;
    uint32_t m_delimiters = 0;
    std::unique_ptr<CDimension> m_thickness;
};
