#pragma once

#include "document/math/scripted_object.h"

#include <cstdint>
#include <memory>

struct CObjectRequest;

// A big operator (sum, integral, product ...): a 16-bit glyph code with optional limits, a SUB and a SUPER list
// that sit centred below and above the symbol or at its side as scripts, by its limits placement and the style.
class COperator : public CScriptedObject {
public:
    enum : char16_t { SYMBOL_INTEGRAL = 8747, SYMBOL_CONTOUR_INTEGRAL = 8750 };

    // The factory's form; scripts come later through commands.
    COperator(unsigned symbol, int limitsPlacement, int size, uint16_t mode);
    // The reader's form: the symbol and size come from the keyword read.
    explicit COperator(uint16_t mode) : COperator(SYMBOL_INTEGRAL, 0, 0, mode) {}
    COperator(const COperator& source, CTexParagraph* paragraph);
    // The object constructor of the kind: the reader's form, or the symbol, placement and size of an insert request.
    static std::unique_ptr<CDocObject> Construct(int32_t kind, uint16_t mode, const CObjectRequest* request);

    unsigned GetSymbol() const { return m_symbol; }
    int GetLimitsPlacement() const { return m_limitsPlacement; }
    int GetSize() const { return m_size; }
    // Whether the lists sit above and below (else at the side) in the stored mode word.
    bool UsesLimits() const;

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    uint16_t GetChildStyle(uint16_t style) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    bool HasScripts() const override { return true; }
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    bool FillMessageValues(CCommandMessage& message) override;

protected:
    CBox Layout(CFormatState& state, CTexParagraph* paragraph) override;
    int HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context) override;

private:
    unsigned m_symbol;
    int32_t m_limitsPlacement;
    int32_t m_size;
};
