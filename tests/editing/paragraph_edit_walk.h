#pragma once

#include "editing/edit_material.h"
#include "editing/tex_paragraph.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAppServices;
class CByteBuffer;
class CCommandMessage;
class CDocStyleTable;
class CStyleTable;

// What is wrong with a mark's path: empty when it leads from the paragraph's root through the children it names to a
// valid position before the paragraph's end. Each level is compared with the child the level above names before
// anything of it is used, so that a mark into freed content is reported, not followed.
std::string DanglingMark(CTexParagraphImpl& paragraph, int mark);

// What the walk checks after each step besides the marks, which it always checks. Either check can be switched off
// while the faults it finds are being mended elsewhere.
struct CEditWalkChecks {
    // Every edit that recorded material is replayed on a copy of the paragraph as it stood after the edit, which
    // must give back the format and the body as they were before the edit, byte for byte; so must undo on the
    // paragraph itself. Without this check undo still replays, and the marks are checked after it.
    bool replay = true;
    // The body written reads back into a paragraph that writes the same bytes.
    bool readBack = true;
};

// The tags a walk gives its paragraphs: paragraph tags (the first the one it starts with), environments entered
// (each one a level of the environment stack) and run tags that wrap a selection.
struct CWalkTags {
    std::vector<std::string> paragraph{"Body"};
    std::vector<std::string> environment;
    std::vector<std::string> run{"em"};

    // Every tag of the style, by its kind; the style's default tag first.
    static CWalkTags Of(CDocStyleTable& styles);
};

// The style a new document gets (the program's default style file), loaded once.
CDocStyleTable& DefaultStyleTable();

// Random edits of one paragraph while marks are held in it: edits at a mark and between two marks,
// caret steps, splitting and joining paragraphs and undo on the paragraph itself. After every step each held mark
// must name a position of the content (its path leads from the root through the children it names), and is used:
// its text read, the format asked at it, compared with the others. The paragraph starts with the first paragraph
// tag; the edits give it the others and enter and leave the environments, and what a replay must give back is the
// format (tag, environments, a list item's lead-in) with the body. Two bytes make a step; the walk is the same for
// the same bytes, so that a fault found by the fuzzer is replayed by a test.
class CParagraphEditWalk {
public:
    enum Outcome { STEP_OK, STEP_MARK_FAULT, STEP_REPLAY_FAULT, STEP_READ_BACK_FAULT };
    static constexpr int MARKS = 6;

    // The body read into the paragraph; the marks spread over it, the first at its start. `styles` names the tags;
    // the paragraphs belong to `owner`, whose application hands them the keyword catalogue.
    CParagraphEditWalk(const std::string& body, CStyleTable* styles, CParagraphOwner* owner,
                       CEditWalkChecks checks = {}, CWalkTags tags = {});
    ~CParagraphEditWalk();

    // One step: `op` picks the operation and the mark it concerns, `argument` its variant.
    Outcome Step(uint8_t op, uint8_t argument);
    // Steps from the bytes, two a step, up to the first fault; `mostSteps` cuts long inputs.
    Outcome Run(const uint8_t* data, size_t size, size_t mostSteps);

    // What went wrong at the failed step: the step, the fault and the body.
    const std::string& Failure() const { return m_failure; }
    // The steps taken so far, one a line, for the report of a failure.
    const std::string& Log() const { return m_log; }
    std::string Body();
    CTexParagraphImpl& Paragraph() { return *m_paragraph; }
    int HeldMark(int i) const { return m_marks[static_cast<size_t>(i % MARKS)]; }

private:
    struct Recorded;

    // A paragraph of the body read under the walk's first tag, or under the format (tag and environments) of
    // another paragraph, as a record of that format is read.
    std::unique_ptr<CTexParagraphImpl> NewParagraph(const std::string& body,
                                                    const CTexParagraphImpl* formatOf = nullptr);
    // Gives the paragraph the tag and, for some picks, an environment the pick names, as the editor does.
    void Format(CTexParagraphImpl& paragraph, uint8_t pick);
    // The format and the body, as a replay must give them back.
    static std::string State(CTexParagraphImpl& paragraph);
    CCommandMessage AtMarkMessage(uint8_t variant, CByteBuffer& pasted) const;
    CCommandMessage BetweenMarksMessage(uint8_t variant, CByteBuffer& typed) const;
    // The edit at the mark, or with `other` between the two marks.
    Outcome Edit(int mark, int other, CCommandMessage& message);
    void MoveMark(int mark, uint8_t argument);
    void PlaceMark(int mark, uint8_t argument);
    Outcome SplitAndMergeBack(int mark);
    void SplitKeepingFirst(int mark);
    void MergeAtEnd(int mark, uint8_t argument);
    Outcome UndoLastEdit(int a, int b);
    // The checks after an edit that gave material.
    Outcome AfterEdit(const std::string& before, bool done, const CEditMaterial& material);
    Outcome ReplayOnCopy(const std::string& before, const CEditMaterial& material);
    Outcome CheckMarks();
    Outcome CheckReadBack();
    Outcome Fail(Outcome outcome, const std::string& why);

    CStyleTable* m_styles;
    CEditWalkChecks m_checks;
    CWalkTags m_tags;
    CParagraphOwner* m_owner;
    // Set before the first paragraph is made from it.
    int m_nextId = 1;
    std::unique_ptr<CTexParagraphImpl> m_paragraph;
    std::array<int, MARKS> m_marks{};
    // The last edit's material and the body before it, for undo on the paragraph itself; empty after other steps.
    std::unique_ptr<Recorded> m_last;
    std::string m_failure;
    std::string m_log;
};
