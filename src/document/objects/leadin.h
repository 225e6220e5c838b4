#pragma once

#include "document/objects/box_cache_owner.h"
#include "document/objects/cached_box_record.h"
#include "document/objects/doc_object.h"
#include "foundation/char_string.h"
#include "foundation/keyword_ids.h"

#include <array>
#include <cstdint>
#include <memory>

class CObjectList;
class CStyleTable;
class CTagHandle;
class CTextScanner;

// The layout of a lead-in: where its first level starts.
struct CLeadinBoxValues {
    int32_t m_firstLevelX = 0;
};
using CLeadinBox = CLayoutRecord<CLeadinBoxValues>;

// The layout of one label level: where the label stands in the level's width, and the look read from the
// environment's style.
struct CLeadinLevelBoxValues {
    int32_t m_startX = 0;
    // The larger of the minimum width and the label's width.
    int32_t m_boxWidth = 0;
    // The label with its margins.
    int32_t m_labelWidth = 0;
    // -1 for none.
    int32_t m_fillColour = -1;
    int32_t m_margin = 0;
    int32_t m_indent = 0;
    int32_t m_rightSpace = 0;
    int32_t m_gap = 0;
    int32_t m_minimumWidth = 0;
};
using CLeadinLevelBox = CLayoutRecord<CLeadinLevelBoxValues>;

// One label level of a lead-in: the keyword written for it, the label the user gave and, for a description item,
// its term; and for layout the label as shown and the tag it is drawn with.
class CLeadinLevel : public CBoxCacheOwner {
public:
    CLeadinLevel() = default;
    CLeadinLevel(const CLeadinLevel& source);
    ~CLeadinLevel() override;

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    CLeadinLevelBox* GetRecord(LayoutKey key) const { return static_cast<CLeadinLevelBox*>(FindBox(key)); }

    // Drops what layout built; with `all` also the keyword, the label and the term.
    void Clear(bool all);
    // The label becomes the markup read into a new label list; false when the reading stopped before its end.
    bool SetLabelText(const CCharString& text, CParagraph* paragraph, CTextScanner& outer, uint16_t mode);
    void SetLabel(std::unique_ptr<CObjectList> label);

    uint16_t m_keyword = 0;
    std::unique_ptr<CObjectList> m_label;
    CCharString m_term;
    // 2 centres and 3 right-aligns the label in its box.
    int32_t m_alignment = 3;
    int32_t m_runIn = 0;
    // The label as built for display: the list label or term with the user's label.
    std::unique_ptr<CObjectList> m_shownLabel;
    std::unique_ptr<CTagHandle> m_tag;
};

// The labels a paragraph inside list environments starts with, one level per enclosing environment (at most four):
// bullets, numbers, labels the user typed and the terms of description items. The paragraph owns it; it is written
// as the first command of the paragraph's text.
class CLeadin : public CDocObject {
public:
    enum : int { MAX_LEVELS = 4, SELECTOR = 15 };

    // An empty lead-in without levels (the reader's).
    explicit CLeadin(uint16_t mode);
    // The lead-in of a paragraph from its environment levels; the innermost level gets the keyword of its tag. A
    // new description item (made by a split, codes 22 and 24) asks for its description at once.
    CLeadin(CParagraph* paragraph, uint16_t mode, const CCommandMessage* message, bool hidden);
    CLeadin(const CLeadin& source, CTexParagraph* paragraph);
    ~CLeadin() override;

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    bool IsEmpty() override { return !(m_hasLevels && m_shown); }
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    bool FillMessageValues(CCommandMessage& message) override;
    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    bool IsBoxValid(LayoutKey key, bool deep) override;
    void InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) override;
    // The levels side by side before the paragraph's text, each as wide as its label and the style's spaces ask.
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    // The labels' stretch: from where the first level starts to the lead-in's end, the position being its left edge.
    FixRect GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position, int32_t endX,
                           CFormatState& state) override;
    // A lead-in holds no position: a hit on it lies after it.
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;
    // The dialog request of a shown lead-in: a description item's term and label (code 72), else every level's
    // keyword, environment name and label (code 67). The labels it points to are copies that the lead-in keeps
    // until its next request.
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;

    // A list environment was entered: the level after the innermost is cleared and the innermost takes its tag's
    // keyword. Whether the paragraph has levels.
    bool OnEnvironmentEntered(CParagraph* paragraph);
    // The paragraph's environments changed: the innermost level takes its tag's keyword and the outer ones become
    // plain. Lists inside a description item and description lists inside a list are refused: a warning is queued,
    // the new environment removed and the answer is false.
    bool OnEnvironmentChanged(CParagraph* paragraph, bool shown);
    // Whether the label at the index stands on a line of its own.
    bool HasOwnLineAt(int index) const;
    // Whether one of the first n levels has a label of its own that breaks the line.
    bool NeedsLabelBreak(int n) const;
    // The labels are asked first; then the paragraph's owner hears of a description term: 1 removed, 2 added, 3
    // and 4 re-attached.
    int CollectDependents(int mode, CParagraph* paragraph) override;

    bool HasLevels() const { return m_hasLevels; }
    bool IsShown() const { return m_shown; }
    // Shows (numbers) or hides the labels; whether that changed, the cached boxes then being invalid.
    bool SetShown(bool shown);
    // Level 0 and the innermost level are marked while the lead-in is shown; a level between them when it has a
    // label of its own.
    bool IsLevelMarked(int level) const;
    const CLeadinLevel* GetLevel(int index) const;

private:
    // The number of leading levels in use.
    int CountLevels() const;
    // Whether the markup names the levels: shown, and the innermost level not plain.
    bool WritesLevels() const;
    // Drops what the reading made of the levels: the markup is kept as written.
    uint16_t KeepAsWritten();
    bool IsDescription() const { return m_levels[0] && m_levels[0]->m_keyword == KEYWORD_QDT; }
    int EnvironmentCount() const;
    void MakeLevels();
    void NotifyTerm(int kind, const CCharString& term, const CCharString& oldTerm = CCharString()) const;
    // The values of the properties dialog; false when they do not fit the paragraph.
    bool ApplyDialogValues(CCommandMessage& message);
    // Layout of the levels (leadin_layout.cpp).
    void BuildShownLabel(int index, CFormatState& state);
    void ReadLevelStyle(int index, CFormatState& state);
    void MakeLevelTag(int index, CFormatState& state);
    void MeasureLevel(int index, CFormatState& state, int32_t limit);
    void PlaceLevels(int n, CFormatState& state, CLeadinBox& record);
    void DrawLevel(int index, CFormatState& state, int32_t x, int32_t y);

    bool m_hasLevels = false;
    bool m_shown = false;
    std::unique_ptr<CLeadinLevel> m_levels[MAX_LEVELS];
    CParagraph* m_paragraph = nullptr;
    // What the last properties request points to.
    std::array<std::unique_ptr<CObjectList>, MAX_LEVELS> m_requestLabels;
    std::array<CObjectList*, MAX_LEVELS> m_requestArray{};
};
