#pragma once

#include "document/objects/doc_object.h"
#include "foundation/char_string.h"

#include <array>
#include <cstdint>
#include <memory>

class CObjectList;
class CStyleTable;
class CTextScanner;

// One label level of a lead-in: the keyword written for it, the label the user gave and, for a description item,
// its term.
class CLeadinLevel {
public:
    CLeadinLevel() = default;
    CLeadinLevel(const CLeadinLevel& source);
    ~CLeadinLevel();

    // Drops what layout built; with `all` also the keyword, the label and the term.
    void Clear(bool all);
    // The label becomes the markup read into a new label list.
    void SetLabelText(const CCharString& text, CParagraph* paragraph, const CTextScanner& outer, uint16_t mode);
    void SetLabel(std::unique_ptr<CObjectList> label);

    uint16_t m_keyword = 0;
    std::unique_ptr<CObjectList> m_label;
    CCharString m_term;
    // 2 centres and 3 right-aligns the label in its box.
    int32_t m_alignment = 3;
    int32_t m_runIn = 0;
};

// The labels a paragraph inside list environments starts with, one level per enclosing environment (at most four):
// bullets, numbers, labels the user typed and the terms of description items. The paragraph owns it; it is written
// as the first command of the paragraph's text.
class CLeadin : public CDocObject {
public:
    enum : unsigned {
        KEYWORD_LEADIN = 63132,
        KEYWORD_PLAIN = 63133,
        KEYWORD_DEFAULT_LABEL = 63134,
        KEYWORD_USER_LABEL = 63135,
        KEYWORD_OTHER_ENVIRONMENT = 63136,
        KEYWORD_DESCRIPTION = 63137,
    };
    enum : int { MAX_LEVELS = 4, SELECTOR = 15 };
    // Warnings queued when a list is refused: inside a description item, and a description list inside a list.
    enum : unsigned { MSG_LIST_IN_DESCRIPTION = 4826, MSG_DESCRIPTION_IN_LIST = 4827 };
    // The properties request of a description item.
    enum : int { CMD_DESCRIPTION_PROPERTIES = 72 };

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
    // Tells the paragraph's owner about a description term: 1 removed, 2 added, 3 and 4 re-attached.
    void CollectDependents(int mode, CParagraph* paragraph);

    bool HasLevels() const { return m_hasLevels; }
    bool IsShown() const { return m_shown; }
    const CLeadinLevel* GetLevel(int index) const;

private:
    // The number of leading levels in use.
    int CountLevels() const;
    bool IsDescription() const { return m_levels[0] && m_levels[0]->m_keyword == KEYWORD_DESCRIPTION; }
    int EnvironmentCount() const;
    void MakeLevels();
    void NotifyTerm(int kind, const CCharString& term, const CCharString& oldTerm = CCharString()) const;
    // The values of the properties dialog; false when they do not fit the paragraph.
    bool ApplyDialogValues(CCommandMessage& message);

    bool m_hasLevels = false;
    bool m_shown = false;
    std::unique_ptr<CLeadinLevel> m_levels[MAX_LEVELS];
    CParagraph* m_paragraph = nullptr;
    // What the last properties request points to.
    std::array<std::unique_ptr<CObjectList>, MAX_LEVELS> m_requestLabels;
    std::array<CObjectList*, MAX_LEVELS> m_requestArray{};
};
