#pragma once

#include "document/math/script_lists.h"
#include "document/objects/doc_object.h"

#include <cstdint>
#include <memory>

struct CObjectRequest;

// A big operator (sum, integral, product ...): a 16-bit glyph code with optional limits, a SUB and a SUPER list
// that sit centred below and above the symbol or at its side as scripts, by its limits placement and the style.
class COperator : public CDocObject {
public:
    enum : char16_t { SYMBOL_INTEGRAL = 8747, SYMBOL_CONTOUR_INTEGRAL = 8750, SYMBOL_SUM = 8721 };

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

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    CObjectList* GetSubscriptList() override { return m_lists.GetSub(); }
    CObjectList* GetSuperscriptList() override { return m_lists.GetSuper(); }
    bool AbsorbScripts(CDocObject& script, CTexParagraph* paragraph) override;
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    bool IsEmpty() override { return m_lists.IsEmpty(); }
    int GetContentMode() override { return MODE_MATH; }
    CDocObject* GetChild(int index) override { return m_lists.Get(index); }
    int GetChildCount() override { return 2; }
    int GetAtomClass(int) override { return 1; }
    int GetChildCountCached() override { return 2; }
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    uint16_t GetChildStyle(uint16_t style) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override { return m_lists.MakeEdgePath(*this, side); }
    CDocObject* GetChildAt(int index) override { return m_lists.Get(index); }
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    bool HasScripts() const override { return true; }
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    int MergeWith(CDocObject& other, CTexParagraph* paragraph, int flag,
                  std::unique_ptr<CPositionPath>* joinPath) override;
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    bool FillMessageValues(CCommandMessage& message) override;
    bool NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                      CTexParagraph* paragraph) override {
        return m_lists.NextPosition(*this, path, limit, forward, paragraph);
    }

private:
    void Layout(CFormatState& state, CBox& box, int32_t prevClass, int32_t nextClass, CTexParagraph* paragraph);
    int HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context);

    CScriptLists m_lists;
    unsigned m_symbol;
    int32_t m_limitsPlacement;
    int32_t m_size;
    int32_t m_prevClass = 0;
    int32_t m_nextClass = 0;
};
