#pragma once

#include "document/math/scripted_object.h"
#include "foundation/keyword_ids.h"
#include "foundation/uni_text.h"

#include <cstdint>
#include <memory>

class CByteBuffer;
class CResourceCatalog;
class CStyleTable;
struct CObjectRequest;

// A named math function or operator name (sin, lim, max, det ...): an upright name from the keyword catalogue, or
// typed by the user for the generic names, with a SUB and a SUPER list where the name allows limits.
class CFunction : public CScriptedObject {
public:
    // The reader's form: no name and no lists until the markup is read.
    CFunction(unsigned keywordId, uint16_t mode);
    // The factory's form: the name from markup text read with the keyword catalogue (the string resource for the
    // names kept there), in the decomposed or the composed form (CUniText).
    CFunction(uint16_t mode, const char* nameMarkup, int length, unsigned keywordId, int placement, CStyleTable* styles,
              const CResourceCatalog* keywords, bool decomposed);
    CFunction(const CFunction& source, CTexParagraph* paragraph);
    static std::unique_ptr<CDocObject> Construct(int32_t kind, uint16_t mode, const CObjectRequest* request);

    // Sets the id with the limits-allowed and absorb-space flags it implies.
    void SetKeyword(unsigned keywordId);
    int16_t GetKeywordId() const { return static_cast<int16_t>(m_keywordId); }
    const CUniText& GetName() const { return m_name; }
    bool LimitsAllowed() const { return m_limitsAllowed != 0; }
    int GetLimitsPlacement() const { return m_placement; }
    // Whether the lists sit above and below the name (else at its side) in the stored mode word.
    bool UsesLimits() const;
    // The name as markup text; the number of bytes appended.
    int WriteNameText(const CResourceCatalog* keywords, CByteBuffer& buffer) const;

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    int GetSubtype() const override { return m_keywordId; }
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    bool HasScripts() const override { return LimitsAllowed(); }
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    bool FillMessageValues(CCommandMessage& message) override;

protected:
    bool TakesScripts() const override { return LimitsAllowed(); }
    CBox Layout(CFormatState& state, CTexParagraph* paragraph) override;
    int HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context) override;

private:
    bool IsGeneric() const { return m_keywordId >= KEYWORD_FUNC && m_keywordId <= KEYWORD_UNIT; }
    // The name from markup, or the string resource for the names kept there.
    void SetNameFrom(const char* markup, int length, CStyleTable* styles, const CResourceCatalog* keywords);
    // A character or blank typed at the end: the "h" of a hyperbolic name, a blank ending the name, a prime.
    int HandleEdgeInsert(CCommandMessage& message, CEditContext& context);
    int AbsorbBlank(CEditContext& context);
    int HandleDecorate(CCommandMessage& message, CFormatState* formatState, CEditContext& context);

    CUniText m_name;
    uint8_t m_limitsAllowed = 0;
    int32_t m_placement = 0;
    uint16_t m_keywordId = 0;
    uint8_t m_absorbSpace = 0;
};
