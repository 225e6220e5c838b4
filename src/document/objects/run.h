#pragma once

#include "document/objects/object_list.h"
#include "document/objects/run_kinds.h"
#include "document/objects/tag_handle.h"

#include <memory>

// A stretch of a paragraph in one mode or under one tag: a MATH run holds inline math inside text ("$...$"), a TEXT
// run text inside math (the text keyword with a braced argument), a TAGDRUN content under a paragraph-level tag
// inside another tag (the tagged-run keyword, the tag's name and the content in braces), and a NOTAGSLIST content
// without a tag. Runs nest: text in math in text, and either under a tag.
class CRun : public CObjectList {
public:
    // Attribute changes of ApplyRunAttributes.
    enum : int { LIFT_MATH = 0, LIFT_TEXT = 1, TAG_INWARDS = 2 };

    // `type` is a run kind (RUN_*); any other type makes a MATH run.
    CRun(int type, uint16_t mode);
    // A TAGDRUN takes its own copy of the tag; the other types have none.
    CRun(int type, uint16_t mode, CTexParagraph* paragraph, const CTagHandle* tag);
    CRun(const CRun& source, CTexParagraph* paragraph);

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    // A run is entered through its children.
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    // The surroundings the run can stand in: 1 text only (MATH), 2 math only (TEXT), 0 either.
    int GetContentMode() override;
    std::unique_ptr<CObjectList> ApplyRunAttributes(int type, CTexParagraph* paragraph,
                                                    CPositionPath* caretPath) override;
    int GetSubtype() const override { return m_tag ? static_cast<int>(m_tag->GetId()) : 0; }
    bool IsSameKind(const CDocObject& object) const override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    bool ReplaceRange(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                      CTexParagraph* paragraph) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    int MergeWith(CDocObject& other, CTexParagraph* paragraph, int flag,
                  std::unique_ptr<CPositionPath>* joinPath) override;
    bool GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) override;
    bool GetFormatAtPosition(CInputState& input, const CPositionPath* path) override;
    bool GetOwnFormat(CInputState& input) override;
    CTagHandle* GetTag() override { return m_tag.get(); }
    std::unique_ptr<CTagHandle> SetTag(std::unique_ptr<CTagHandle> tag) override;

private:
    uint16_t ReadMath(CParagraph* owner, CTextScanner& scanner);
    uint16_t ReadText(CParagraph* owner, uint16_t style, CTextScanner& scanner);
    uint16_t ReadTagged(CParagraph* owner, uint16_t style, CTextScanner& scanner);
    // The whole run with its markup around the children.
    void WriteWhole(CByteBuffer& buffer, CTexWriterState& state);
    void WriteTagOpening(CByteBuffer& buffer, CTexWriterState& state) const;
    std::unique_ptr<CObjectList> LiftRuns(int32_t liftedKind, CTexParagraph* paragraph, CPositionPath* caretPath);
    std::unique_ptr<CObjectList> MoveTagInwards(CTexParagraph* paragraph);
    // The part after the path as a list; this run keeps the part before it.
    std::unique_ptr<CObjectList> TakeAfter(const CPositionPath& at, CTexParagraph* paragraph);
    // Removes the first child, also the last one, and hands it over.
    std::unique_ptr<CDocObject> TakeFirstChild();
    // A new run of this run's kind, mode word and tag.
    std::unique_ptr<CRun> NewSibling(CTexParagraph* paragraph, uint16_t mode) const;

    std::unique_ptr<CTagHandle> m_tag;
};
