#pragma once

#include "document/objects/doc_object.h"
#include "foundation/uni_text.h"

#include <memory>

class CCasSession;
class CParagraph;

// A run of letters typed in text or math: one CUniText whose characters (a base with its marks counting once) the
// caret moves between. Positions 1 to count - 1 lie inside the word; its edges belong to its container. Typing in
// math may complete a key of the automatic substitution table, which turns the word into the objects of the entry.
class CWord : public CDocObject {
public:
    // Characters first to last of the text.
    CWord(CTexParagraph* paragraph, const CUniText& text, int first, int last, uint16_t mode);
    // The whole text.
    CWord(std::unique_ptr<CUniText> text, uint16_t mode) : CDocObject(WORD, mode), m_text(std::move(text)) {}
    // An empty word for the reader, which gives it its text.
    explicit CWord(uint16_t mode) : CDocObject(WORD, mode) {}
    CWord(const CWord& source, CTexParagraph* paragraph);

    // Null only in an empty word made for the reader.
    const CUniText* GetText() const { return m_text.get(); }
    int GetCharCount() const { return m_text ? m_text->GetCharCount() : 0; }
    // The first unit of the character at the index; 0 past the end.
    char16_t GetCharAt(int index) const { return m_text ? m_text->CharAt(index) : 0; }

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    int HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                           CEditContext& context) override;
    bool AppendPlainText(CByteBuffer& buffer, CPlainTextWalk& walk, const CPositionPath* start,
                         const CPositionPath* end) override;
    bool SpansSingleItem(const CPositionPath* start, const CPositionPath* end) override;
    bool CanTakeScriptAt(const CPositionPath*) override { return true; }
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    int GetContentMode() override { return m_text ? m_text->TextModeClass() : 0; }
    int GetChildCount() override { return GetCharCount(); }
    int GetChildCountCached() override { return GetCharCount(); }
    int32_t GetCaretX(const CPositionPath*, int32_t x, int, CFormatState&, uint16_t, int) override { return x; }
    int32_t GetEdgeKind(int) override { return LETTER; }
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    // Characters keep the height of the line they stand in: only the two x values are the word's.
    FixRect GetRangeCaretX(const CPositionPath*, const CPositionPath*, DevicePoint position, int32_t endX,
                           CFormatState&) override {
        return OpenRangeRect(position.x, endX);
    }
    bool MoveCaret(CPositionPath& path, int direction, int flags, CTexParagraph* paragraph) override;
    void LiftRangeEnds(std::unique_ptr<CPositionPath>&, std::unique_ptr<CPositionPath>&) override {}
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    // The characters and words the scanner offers; letters only.
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    bool FitToMath(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag) override;
    bool FitToText(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    // The properties request of the character after the start position.
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    int MergeWith(CDocObject& other, CTexParagraph* paragraph, int flag,
                  std::unique_ptr<CPositionPath>* joinPath) override;
    // This word keeps the characters before the path; the answer holds the rest. Null at the word's edges.
    std::unique_ptr<CDocObject> SplitAt(const CPositionPath& path, CTexParagraph* paragraph, int mode) override;
    bool IsValidPosition(int index) override { return index > 0 && index < GetCharCount(); }
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;
    // This word is the pattern; the target must be a WORD.
    int FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start, const CPositionPath* limit,
                 std::unique_ptr<CPositionPath>* matchStart, std::unique_ptr<CPositionPath>* matchEnd) override;
    bool NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                      CTexParagraph* paragraph) override;

private:
    int DeleteCharacter(int character, CPositionPath* path, CEditContext& context);
    int Type(const CCommandMessage& message, int mode, int index, CPositionPath* path, uint16_t style,
             CEditContext& context);
    // Automatic substitution after typing, with the caret after character `caret`; 32 when it happened.
    int Substitute(int caret, CEditContext& context);
    int Decorate(const CCommandMessage& message, int index, uint16_t style, CEditContext& context);
    // The word split around character d, which goes into a run of the other mode decorated with the units.
    void SplitForDecoration(int d, const char16_t* units, int count, bool math, CEditContext& context);
    // Converts the stretches of characters that are not allowed in the mode into runs of their own mode.
    bool FitToMode(int mode, CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement);
    std::unique_ptr<CCommandMessage> CharacterMessage(int character) const;
    // The character that holds the unit index.
    int UnitToChar(int unit) const;

    std::unique_ptr<CUniText> m_text;
};

// The engine-syntax text of an object, written by a computation of the session; empty when there is none.
void ObjectToEngineText(CCasSession* session, CCharString& result, const CDocObject& object, CParagraph* owner);
// The text that an engine computation of the operation in the session gives for the object; empty without a session.
void ObjectToOperationText(CCasSession* session, CCharString& result, const CDocObject& object, CParagraph* owner,
                           unsigned operation);
