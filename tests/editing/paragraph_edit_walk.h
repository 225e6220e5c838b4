#pragma once

#include "editing/edit_material.h"
#include "editing/tex_paragraph.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CStyleTable;

// What is wrong with a mark's path: empty when it leads from the paragraph's root through the children it names to a
// valid position before the paragraph's end. Each level is compared with the child the level above names before
// anything of it is used, so that a mark into freed content is reported, not followed.
std::string DanglingMark(CTexParagraphImpl& paragraph, int mark);

// What the walk checks after each step besides the marks, which it always checks. Either check can be switched off
// while the faults it finds are being mended elsewhere.
struct CEditWalkChecks {
    // Every edit that recorded material is replayed on a copy of the paragraph as it stood after the edit, which
    // must give back the body as it was before the edit, byte for byte.
    bool replay = true;
    // The body written reads back into a paragraph that writes the same bytes.
    bool readBack = true;
};

// Random edits of one paragraph of tag "Body" while marks are held in it: edits at a mark and between two marks,
// caret steps, splitting and joining paragraphs and undo on the paragraph itself. After every step each held mark
// must name a position of the content (its path leads from the root through the children it names), and is used:
// its text read, the format asked at it, compared with the others. Two bytes make a step; the walk is the same for
// the same bytes, so that a fault found by the fuzzer is replayed by a test.
class CParagraphEditWalk {
public:
    enum Outcome { STEP_OK, STEP_MARK_FAULT, STEP_REPLAY_FAULT, STEP_READ_BACK_FAULT };
    static constexpr int MARKS = 6;

    // The body read into the paragraph; the marks spread over it, the first at its start. `styles` names the tags.
    CParagraphEditWalk(const std::string& body, CStyleTable* styles, CEditWalkChecks checks = {});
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

    std::unique_ptr<CTexParagraphImpl> NewParagraph(const std::string& body);
    Outcome EditAtMark(int mark, uint8_t argument);
    Outcome EditBetweenMarks(int a, int b, uint8_t argument);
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
    std::unique_ptr<CTexParagraphImpl> m_paragraph;
    std::array<int, MARKS> m_marks{};
    // The last edit's material and the body before it, for undo on the paragraph itself; empty after other steps.
    std::unique_ptr<Recorded> m_last;
    std::string m_failure;
    std::string m_log;
    int m_nextId = 1;
};
