#pragma once

#include "document/objects/doc_object.h"

#include <string>

// One character that is not a letter of a word: punctuation, brackets, operators and relations, quotes, dashes,
// arrows, ideographs. It keeps the character's units (the base, then its combining marks) and its math class for
// spacing; in math it is shown as the math form of characters that have one (a true minus for a hyphen, a prime for
// an apostrophe, math brackets). Typing next to it joins straight quotes and hyphens into typographic quotes and
// dashes.
class CSpecChar : public CDocObject {
public:
    // The units are stored through SetUnits.
    CSpecChar(const char16_t* units, int count, int mathClass, uint16_t mode);
    CSpecChar(char16_t c, int mathClass, uint16_t mode) : CSpecChar(&c, 1, mathClass, mode) {}
    // Units, classes and the classes last measured with are copied as they are.
    CSpecChar(const CSpecChar& source, CTexParagraph* paragraph);

    // Stores the units; straight quotes become typographic ones (with punctuation class), an ideograph's math class
    // 8 is stored as 0, and the neighbour classes are forgotten.
    void SetUnits(const char16_t* units, int count, int mathClass);
    // A decoration: a non-zero first unit replaces the character; a first unit 0 brings combining marks for it,
    // which replace the marks it has with `replace` and join them without.
    void StoreUnits(const char16_t* units, int count, bool replace);

    // The base character as stored, its text form, and its math form.
    char16_t GetChar() const { return m_units.empty() ? 0 : m_units[0]; }
    char16_t GetTextChar() const { return TextForm(GetChar()); }
    static char16_t TextForm(char16_t c);
    static char16_t MathForm(char16_t c);
    const std::u16string& GetUnits() const { return m_units; }
    // The units as shown in the style: the math form of the character in math, its text form in text. Layout shows
    // these and leaves the stored units alone, so that what is written never depends on whether layout ran.
    std::u16string ShownUnits(uint16_t style) const;
    int GetMathClass() const { return m_mathClass; }

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    bool AppendPlainText(CByteBuffer& buffer, CPlainTextWalk& walk, const CPositionPath* start,
                         const CPositionPath* end) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    int GetContentMode() override;
    bool IsMathAtEdge(const CPositionPath* path, int direction, int flag) override;
    int GetAtomClass(int value) override;
    bool IsSeparatorAtEdge(const CPositionPath* path, int direction) override;
    int GetBracketAtEdge(const CPositionPath* path, int direction) override;
    // Whether the character counts as part of a word on the side (1 before it).
    bool IsWord(uint16_t side, int flag) override;
    int GetPenaltyBefore(const CLineBreakChars* chars) override;
    bool FitToMath(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag) override;
    bool FitToText(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    bool FillMessageValues(CCommandMessage& message) override;
    bool IsSpaceOrDisplay(uint16_t style, const CLineBreakChars* chars) override;
    int FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start, const CPositionPath* limit,
                 std::unique_ptr<CPositionPath>* matchStart, std::unique_ptr<CPositionPath>* matchEnd) override;

private:
    int CombineTyped(const CCommandMessage& message, uint16_t style, CEditContext& context);

    // The base character first, then its combining marks.
    std::u16string m_units;
    int m_mathClass = 0;
    // The classes of the neighbours at the last measuring; 8 until measured.
    int m_leftClass = 8;
    int m_rightClass = 8;
};
