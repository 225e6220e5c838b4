#pragma once

#include "document/objects/doc_object.h"
#include "foundation/keyword_ids.h"

#include <cstdint>
#include <memory>

struct CObjectRequest;

// A decoration over or under a body list: an accent or wide accent above, a line or brace below, a frame around,
// or a negation through a character; its keyword id says which.
class CDecor : public CDocObject {
public:
    // With an empty body of the decoration's kind.
    CDecor(unsigned keywordId, bool above, uint16_t mode);
    CDecor(const CDecor& source, CTexParagraph* paragraph);
    // The object constructor of the kind: the reader's form (without body), or the keyword id and above flag of an
    // insert request.
    static std::unique_ptr<CDocObject> Construct(int32_t kind, uint16_t mode, const CObjectRequest* request);

    unsigned GetKeywordId() const { return m_keywordId; }
    bool IsAbove() const { return m_above != 0; }
    char16_t GetNegatedChar() const { return m_negatedChar; }
    // The glyph drawn for a keyword id; 0 for frames, negations and unknown ids.
    static char16_t DecorGlyph(unsigned keywordId);
    // The kind of the body list for a keyword id.
    static int32_t BodyKind(unsigned keywordId);

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    CObjectList* GetBodyList() override { return m_body.get(); }
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    bool IsEmpty() override;
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    int GetContentMode() override;
    CDocObject* GetChild(int index) override;
    int GetChildCount() override { return 1; }
    bool InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) override;
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    // A range inside the body is the body's, which stands on the decoration's baseline.
    FixRect GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position, int32_t endX,
                           CFormatState& state) override;
    uint16_t GetChildStyle(uint16_t style) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    CDocObject* GetChildAt(int index) override { return GetChild(index); }
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    bool FillMessageValues(CCommandMessage& message) override;
    bool NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                      CTexParagraph* paragraph) override;

private:
    // The reader's form: the body comes with the markup.
    CDecor(unsigned keywordId, bool above, uint16_t mode, std::nullptr_t);

    bool IsFramed() const { return m_keywordId == KEYWORD_FBOX || m_keywordId == KEYWORD_TIGHTFBOX; }
    CBox Layout(CFormatState& state, CTexParagraph* paragraph);
    int HandleOwnCommand(CCommandMessage& message, int mode, CEditContext& context);

    uint16_t m_keywordId;
    uint8_t m_above;
    std::unique_ptr<CObjectList> m_body;
    char16_t m_negatedChar = 0;
};
