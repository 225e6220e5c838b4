#pragma once

#include "document/math/script_lists.h"
#include "document/objects/doc_object.h"
#include "foundation/uni_text.h"

#include <cstdint>
#include <memory>

class CByteBuffer;
class CStyleTable;
struct CObjectRequest;

// A named math function or operator name (sin, lim, max, det ...): an upright name from the keyword catalogue, or
// typed by the user for the generic names, with a SUB and a SUPER list where the name allows limits.
class CFunction : public CDocObject {
public:
    enum : unsigned {
        KEYWORD_FIRST = 63192,
        KEYWORD_LAST = 63232,
        // The generic names, whose text the user types (the last one takes characters of every class).
        KEYWORD_FUNC = 63230,
        KEYWORD_LIMFUNC = 63231,
        KEYWORD_UNIT = 63232,
    };

    // The reader's form: no name and no lists until the markup is read.
    CFunction(unsigned keywordId, uint16_t mode);
    // The factory's form: the name from markup text (the string resource for the names kept there).
    CFunction(uint16_t mode, const char* nameMarkup, int length, unsigned keywordId, int placement,
              CStyleTable* styles);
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
    int WriteNameText(CByteBuffer& buffer) const;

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
    int GetSubtype() const override { return m_keywordId; }
    int GetChildCountCached() override { return 2; }
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override { return m_lists.MakeEdgePath(*this, side); }
    CDocObject* GetChildAt(int index) override { return m_lists.Get(index); }
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    bool HasScripts() const override { return LimitsAllowed(); }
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
    bool IsGeneric() const { return m_keywordId >= KEYWORD_FUNC && m_keywordId <= KEYWORD_UNIT; }
    // The name from markup, or the string resource for the names kept there.
    void SetNameFrom(const char* markup, int length, CStyleTable* styles);
    CBox Layout(CFormatState& state, int32_t prevClass, int32_t nextClass, CTexParagraph* paragraph);
    int HandleEdgeInsert(CCommandMessage& message, int mode, CEditContext& context);
    int HandleDecorate(CCommandMessage& message, CFormatState* formatState, CEditContext& context);
    int HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context);

    CUniText m_name;
    int32_t m_prevClass = 0;
    int32_t m_nextClass = 0;
    uint8_t m_limitsAllowed = 0;
    int32_t m_placement = 0;
    uint16_t m_keywordId = 0;
    uint8_t m_absorbSpace = 0;
    CScriptLists m_lists;
};
