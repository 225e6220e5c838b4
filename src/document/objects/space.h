#pragma once

#include "document/objects/doc_object.h"
#include "document/objects/space_params.h"

#include <cstdint>
#include <memory>

class CResourceCatalog;
class CSpaceDescriptor;

// Space types of the SPACE object that the code names.
enum SpaceType : int {
    SPACE_INTERWORD = 0,
    SPACE_CONTROL = 1,
    SPACE_TIE = 2,
    SPACE_QUAD = 3,
    SPACE_THIN = 5,
    SPACE_MEDIUM = 6,
    SPACE_EMPTY_GROUP = 9,
    SPACE_PARAGRAPH_FILL = 10,
    SPACE_ALIGNMENT_TAB = 11,
    SPACE_DISCRETIONARY_HYPHEN = 12,
    SPACE_HORIZONTAL_LENGTH = 17,
    SPACE_HSPACE = 21,
    SPACE_HFILL = 23,
    SPACE_RULE_FILL = 25,
    SPACE_DOT_FILL = 26,
    SPACE_LEADING = 27, // the unbreakable space a paragraph may open with
    SPACE_VSPACE = 28,
    SPACE_RULE = 34,
    SPACE_NO_LINE_BREAK = 35,
    SPACE_ALLOW_BREAK = 36,
    SPACE_LINE_BREAK_REQUEST = 37,
    SPACE_PAGE_BREAK_REQUEST = 38,
    SPACE_LINE_BREAK = 39,
    SPACE_NEW_PAGE = 40,
    SPACE_CLEAR_PAGE = 41,
    SPACE_SENTENCE_END = 42,
    SPACE_TYPE_LAST = 42,
};

// The space type of a space keyword; `read` tells whether the space reads arguments after it. -1 for other ids.
int SpaceTypeOfKeyword(unsigned id, bool& read);

// Every kind of white space, break and spacing command: interword and control spaces, ties, quads, thin and medium
// spaces, italic corrections, empty groups, fills, lengths, rules, penalties and breaks. The space type (0-42) decides
// the kind (SPACE or UBSPACE, an unbreakable space), the parameter object and the markup.
class CSpace : public CDocObject {
public:
    // A space of the type with its parameters taken from the descriptor, or the type's defaults without one.
    CSpace(int type, uint16_t mode, const CSpaceDescriptor* descriptor);
    CSpace(const CSpace& source, CTexParagraph* paragraph);

    int GetSpaceType() const { return m_spaceType; }
    const CSpaceParams& GetParams() const { return *m_params; }
    CSpaceParams& GetParams() { return *m_params; }
    // The default values of the type.
    void SetDefaults();
    // A new parameter object for the type, with zero glue and the default mark.
    std::unique_ptr<CSpaceParams> MakeDefaultParams() const;
    void UpdateKind();
    // Types 0 to 16 but the tie.
    bool IsPlainHorizontalSpace() const;
    // Whether the space may stand past the line's end rather than end the line before it.
    bool HangsIntoMargin() const;
    bool SetStarFlag(uint8_t starred) { return m_params->SetStarFlag(starred); }
    // A space writes by the mode it stands in: moved into other surroundings it takes their mode word.
    void TakeStandingMode(uint16_t style) { SetMode(style); }
    // A line break read from the control symbol "\\" is written back in that form, with its length in brackets.
    void SetControlSymbolForm(bool symbolForm) { m_controlSymbolForm = symbolForm; }
    bool IsControlSymbolForm() const { return m_controlSymbolForm; }
    // A change message from the space dialogs: slot 1 the new type, slot 2 a descriptor (owned by the message's
    // sender, destroyed here). The result bits of HandleCommand.
    int ApplySpaceMessage(CCommandMessage& message, CEditContext& context);
    // New parameters from the descriptor; nothing without one.
    void SetParamsFromDescriptor(const CSpaceDescriptor* descriptor);

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    bool AppendPlainText(CByteBuffer& buffer, CPlainTextWalk& walk, const CPositionPath* start,
                         const CPositionPath* end) override;
    bool CanDropOnConvert() const override { return m_spaceType == SPACE_INTERWORD; }
    CBox GetCachedBox(LayoutKey key) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    int GetContentMode() override;
    int GetSubtype() const override { return m_spaceType; }
    bool IsWord(uint16_t mode, int flags) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    CBox GetInnerBox(LayoutKey key) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    bool FillMessageValues(CCommandMessage& message) override;
    int32_t GetCachedWidth(LayoutKey key) override;
    bool IsSpaceOrDisplay(uint16_t style, const CLineBreakChars* chars) override;
    int FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start, const CPositionPath* limit,
                 std::unique_ptr<CPositionPath>* matchStart, std::unique_ptr<CPositionPath>* matchEnd) override;

    // Layout (space_layout.cpp).
    int GetBreakKind(CFormatState& state) override;
    int GetPenaltyBefore(const CLineBreakChars* chars) override;
    int GetPenaltyAfter() override;
    void SetHiddenAtBreak(LayoutKey key, bool hidden) override;
    void GetStretchAmount(LayoutKey key) override;
    void ApplyUnitChange(CGlueComponent& out, bool flag) override;
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    using CDocObject::AppendBoxTo;
    void AppendBoxTo(LayoutKey key, CLineSpacingState& line, int32_t& endMark, const CPositionPath* start,
                     const CPositionPath* end) override;
    // Rule and dot fills draw their rule and full stops; the others their marker while it is shown.
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;

private:
    void WriteInterwordSpace(CByteBuffer& buffer, const CTexWriterState& state) const;
    // The keyword, the star and the length in braces of types 21 and 28 (and of a starred fill).
    void WriteLengthArgument(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned keyword) const;
    void WriteRule(const CResourceCatalog* keywords, CByteBuffer& buffer) const;
    // The keyword and its priority in brackets; true when a blank ends the output.
    bool WritePriority(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned keyword) const;
    // The line break's markup; true when a blank ends the output.
    bool WriteLineBreak(CByteBuffer& buffer, CTexWriterState& state) const;
    void ReadLengthGroup(const CCharString& group, const CResourceCatalog* keywords);
    // False when a part holds a number that gives no length.
    bool ReadRule(const char* data, uint32_t length, uint32_t& position);
    // Whether every letter of the argument markup just read, command names aside, is written back (with the
    // command names the catalogue gives).
    bool WritesTextOf(const CResourceCatalog* keywords, const char* markup, uint32_t length);

    int m_spaceType;
    std::unique_ptr<CSpaceParams> m_params;
    bool m_controlSymbolForm = false;
    // A length argument that is no plain length (`\textwidth`, a macro, other markup): written back as it was read,
    // laid out as its glue (0pt) until the user gives the space a length of its own.
    CCharString m_lengthMarkup;
};
