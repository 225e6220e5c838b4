#pragma once

#include "document/math/display_line.h"
#include "document/math/tabular_object.h"
#include "document/objects/penalties.h"
#include "foundation/char_string.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDisplayLineCell;
class CNumberingEvents;
class CParagraph;
class CResourceCatalog;
class CTabularBox;
struct CObjectRequest;

// The number of alignment points per line of a display type, whether the type is numbered, and how its cells are
// aligned (the first, last and other lines).
int DisplayTabCount(int type);
bool IsNumberedDisplayType(int type);
int DisplayLineAlignment(int type, bool firstLine, bool lastLine);

// The values of a display that its properties dialog edits: copies of its keys and line records (an unnumbered
// type's copies carry no numbers).
struct CDisplaySnapshot {
    int type = 0;
    CCharString key;
    CCharString secondKey;
    int rows = 0;
    int columns = 0;
    std::vector<std::unique_ptr<CDisplayLine>> lines;
};

// Displayed math: lines set on their own, centred in the line width, optionally numbered line by line and aligned
// at alignment points inside their cells. Each row is a line with a record of its numbering, tag and key. Types t
// and t + 6 (t = 0 to 5) are the numbered and unnumbered forms of one environment.
class CDisplay : public CTabularObject {
public:
    enum : int { TYPE_LAST = 15, CHILD_STYLE = 258 };
    // The editor's flag that hides the keys beside line numbers.
    enum : uint32_t { FLAG_HIDE_KEYS = 0x10 };

    // Empty, of type 0, for the reader.
    explicit CDisplay(uint16_t mode);
    // One empty line with an automatic number.
    CDisplay(uint16_t mode, int type, const char* key);
    // A copy whose keys that the paragraph's owner has in use already are dropped.
    CDisplay(const CDisplay& source, CTexParagraph* paragraph);
    ~CDisplay() override;

    static std::unique_ptr<CDocObject> Construct(int32_t kind, uint16_t mode, const CObjectRequest* request);

    int GetType() const { return m_type; }
    const CCharString& GetKey() const { return m_key; }
    const CCharString& GetSecondKeyText() const { return m_secondKey; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    CDisplayLine* GetLine(int index) const { return m_lines[static_cast<size_t>(index)].get(); }
    // Whether the text is the display's key, the key part of its second key text, or a line's key.
    bool HasKey(const char* text) const;
    // Aligns every line's cells as the type wants them.
    void AlignCells();
    // The display's own steps after the grid was laid out: the lines' alignment shifts (widening the columns that
    // need it) and the places of the line numbers.
    // A multline's lines fill the line less `numberRoom` on both sides: the room its number takes beside its last
    // line.
    void AlignLines(CFormatState& state, CLineSpacingState* lineState, int32_t numberRoom = 0);
    // Places the numbers of the lines, the first automatic one being `firstNumber`.
    void PlaceNumbers(CFormatState& state, int firstNumber);
    // For each line, the line whose record gives the number shown beside it, -1 for none (DisplayNumberSources).
    std::vector<int> NumberSources() const;
    // The automatic numbers the display's lines take (none for an unnumbered type).
    int CountAutoNumbers() const;
    // The number of the display's first automatically numbered line, counted as LaTeX counts: one after the
    // numbers of the paragraphs before and of the displays before it in its paragraph.
    int FirstAutoNumber(CTexParagraph* paragraph) const;
    // The first automatic number of the display's last layout (0 before one): a layout made earlier than an edit
    // that added or removed numbered lines before the display shows numbers that no longer follow them.
    int GetShownFirstNumber() const { return m_shownFirstNumber; }
    // The count of its document's numbering events (CNumberingEvents) that the display's last layout made: one laid
    // out after an edit began counted its numbers anew, whether or not those after it still follow. 0 before a
    // layout in a document.
    uint64_t GetLayoutStamp() const { return m_layoutStamp; }
    // The widest number the display shows, the first automatic one being `firstNumber`, and the gap before the right
    // edge; 0 when it shows none.
    int32_t MeasureNumberRoom(CFormatState& state, int firstNumber);
    // Makes room in the record for line n's number box and answers where the number stands (relative to the right
    // edge and the line's baseline): beside the line when it fits the outer margin, else below it. The rows grow
    // upward; PlaceNumbers then gives the display their height.
    DevicePoint PlaceLineNumber(CTabularBox& record, int n, const CBox& number, int32_t numberGap);

    // The request of the properties dialog (code 66): the snapshot in slot 1, which the display keeps until the
    // dialog's values come back or another request is made; the range's first row + 1 and its end row.
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    // Takes the type, the keys and the line records of the snapshot; keys that change are reported to the owner,
    // and those it has in use are dropped.
    void ApplySnapshot(const CDisplaySnapshot& snapshot, CParagraph* owner);

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    void InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) override;
    // The display's key and its lines' keys follow the paragraph (DependentsNoticeKind).
    int CollectDependents(int mode, CParagraph* paragraph) override;
    // Between cells only a deletion applies: a range over all columns deletes its lines, one over all lines its
    // columns, any other range is emptied. At least one line and column stay.
    bool ReplaceRange(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                      CTexParagraph* paragraph) override;
    // Inside one cell as any grid; between cells only a deletion applies, as for ReplaceRange; other material is
    // not applied (answered as done).
    bool ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste,
                        CTexParagraph* paragraph) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    // This display as a search pattern in `target`: a display of the same environment and grid matches cell by cell;
    // a one-line pattern of type 0 or 6 is looked for in each line of the target.
    int FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start, const CPositionPath* limit,
                 std::unique_ptr<CPositionPath>* matchStart, std::unique_ptr<CPositionPath>* matchEnd) override;
    // The base formats, with the alignment-tab tag where a tab can be placed: at a plain-text position of a type
    // with alignment points, over a plain-text range in one line of a type with two.
    bool GetFormatAtPosition(CInputState& input, const CPositionPath* path) override;
    bool GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) override;
    bool CanDropOnConvert() const override { return true; }
    int GetContentMode() override { return 5; }
    bool IsDisplayedBlock() const override { return m_type < 14; }
    uint16_t GetChildStyle(uint16_t) override { return CHILD_STYLE; }
    int GetPenaltyBefore(const CLineBreakChars*) override { return m_type < 14 ? PENALTY_FORCE : 0; }
    bool FitToMath(CTexParagraph*, std::unique_ptr<CDocObject>*, bool) override { return false; }
    bool FitToText(CTexParagraph*, std::unique_ptr<CDocObject>*, bool) override { return true; }
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    // The grid, then the line numbers at the right edge.
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    // A display follows the line width and the numbers before it: a layout made for another width, or showing numbers
    // that no longer follow those before it, is made again.
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    // The grid, then the display's own steps (AlignLines, PlaceNumbers): they run only with a layout made anew, so
    // that measuring again does not make room for the numbers twice.
    void LayoutCells(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                     CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    // In one line: the content's answer, else (code 2) the range set off by two alignment tabs. Between cells: the
    // snapshot applied at the first cell, and the properties of whole lines or columns.
    int HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                           CEditContext& context) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;

    bool KeepsSingleCell() const override { return true; }
    void SetCellMargins(CFormatState& state, CTabularBox& record) override;
    void SetOuterMargins(CFormatState& state, CLineSpacingState* lineState, int32_t width, int32_t height,
                         CTabularBox& record) override;
    CBox GetStrutBox(CFormatState& state) override;
    std::unique_ptr<CGridCell> NewGridCell(int alignment, std::unique_ptr<CDocObject> content) override;
    std::unique_ptr<CDocObject> NewCellContent() override;

private:
    // Reads one line: its cells (or, for a line of the old form, its markup kept as it stands) and its record.
    uint16_t ReadLine(CParagraph* owner, uint16_t style, CTextScanner& scanner, int row);
    void WriteLine(const CResourceCatalog* keywords, CByteBuffer& buffer, const CCellRect& range, int row);
    bool IsRowEmpty(int row);
    // Removes the alignment marks that the writer placed next to relation symbols (the catalogue names the commands
    // of the line written to compare).
    void RemoveWrittenMarks(CDisplayLineCell& cell, const CResourceCatalog* keywords);
    CDisplayLineCell* GetLineCell(int n);
    // A new line after line n holding the content after the caret; false when the caret is not in a line.
    bool SplitLine(CPositionPath& path, CTexParagraph* paragraph);
    // Joins line n with line n + 1; the joined line keeps the second line's record.
    bool JoinLines(int n, CTexParagraph* paragraph, CPositionPath& path);
    void ToggleNumber(int line);
    // A display whose only line is empty gives way to a math run that takes its place.
    int Dissolve(int code, CEditContext& context);
    // Gives the line's content its only alignment tabs at the child indexes (ascending; the second may be absent,
    // -1); the indexes are moved to where the tabs now stand. False when the content is no plain list level.
    bool PlaceAlignmentTabs(CDocObject& content, int& first, int& second);
    // Deletes the cells of the rectangle and closes the gap it leaves (rows when it spans every column, columns
    // when it spans every row).
    void DeleteCells(const CCellRect& range);
    // Whether the path leads through a line's content along plain text only.
    bool IsPlainTextInLine(const CPositionPath* path);
    // Moves the cells from row `row` on by `dr` rows.
    void ShiftRows(int row, int dr);
    // The key part of a second key text: after its first comma, the whole text without one.
    static CCharString KeyPart(const CCharString& secondKey);

    // Counts the display's events from now on in the numbering events of the paragraph's document, if it has any.
    void JoinNumberingEvents(const CParagraph* paragraph);

    // The numbering events of the document the display was last read, copied or laid out for.
    std::weak_ptr<CNumberingEvents> m_numberingEvents;
    int m_type = 0;
    int m_shownFirstNumber = 0;
    uint64_t m_layoutStamp = 0;
    CCharString m_secondKey;
    CCharString m_key;
    std::vector<std::unique_ptr<CDisplayLine>> m_lines;
    std::unique_ptr<CDisplaySnapshot> m_snapshot;
};
