#pragma once

#include "document/objects/link_base.h"
#include "foundation/string_ids.h"

// A link: activating its text (or picture) asks the view to follow the target. It keeps two further argument lists,
// written between the text and the target.
class CTexLink : public CLinkBase {
public:
    enum : unsigned { SELECTOR = 19 };

    explicit CTexLink(uint16_t mode) : CLinkBase(TEXLINK, mode) {}
    // A link from an insert message (slot 1 the text list, 2 and 3 the argument lists, 4 the target).
    CTexLink(CTexParagraph* paragraph, uint16_t mode, const CCommandMessage& message);
    CTexLink(const CTexLink& source, CTexParagraph* paragraph);
    ~CTexLink() override;

    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    bool GetDescriptionText(CCharString& text) override;
    // Asked of the whole link, the argument lists count as well.
    bool ContainsKind(int32_t kind, const CPositionPath* start, const CPositionPath* end, bool deep) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    bool ApplyMessage(const CCommandMessage& message, CTexParagraph* paragraph) override;
    // Laid out in another mode, the argument lists are made to fit it first.
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;

    // The description: the library's prefix and the target.
    void UpdateDescription(const CResourceModule* resources);
    const CCharString& GetTarget() const { return m_target; }
    CObjectList* GetSecondText() const { return m_second.get(); }
    CObjectList* GetThirdText() const { return m_third.get(); }

protected:
    unsigned GetSelector() const override { return SELECTOR; }
    unsigned GetStyleNameString() const override { return STRING_TEX_LINK_STYLE; }

private:
    std::unique_ptr<CObjectList> m_second;
    std::unique_ptr<CObjectList> m_third;
    CCharString m_target;
};
