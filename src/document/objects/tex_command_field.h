#pragma once

#include "document/objects/field_paragraph.h"
#include "document/objects/tex_button.h"

#include <memory>

class CResourceCatalog;

// A TeX command field: a button whose last argument may hold whole paragraphs of document content. Its caption names
// a tag of the style table that decides how the field is shown. The argument stays the button's content; when it
// consists of paragraph commands, each paragraph is also held as objects, and the field writes those.
class CTexCommandField : public CTexButton {
public:
    CTexCommandField(unsigned keywordId, uint16_t mode);
    // From an insert or apply-values message (button types 9-11); the paragraphs are read with the style table.
    CTexCommandField(const CCommandMessage& message, uint16_t mode, CParagraph* owner, CStyleTable* styles);
    CTexCommandField(const CTexCommandField& source, CTexParagraph* paragraph);
    ~CTexCommandField() override;

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    // Every paragraph of the argument is told as well; when any of them answers, bit 0x8000 of the answer is set.
    int CollectDependents(int mode, CParagraph* paragraph) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    void ClearContent() override;
    void SetContent(const CCharString& text, CParagraph* owner, CStyleTable* styles) override;

    // Builds the chain of paragraphs from the content, going on with the reading of `outer` when one is given.
    void ParseParagraphs(CParagraph* owner, CStyleTable* styles, CTextScanner* outer = nullptr);
    CFieldParagraph* GetParagraphs() const { return m_paragraphs.get(); }

private:
    std::unique_ptr<CFieldParagraph> m_paragraphs;
    // The keyword catalogue the paragraphs were read with, which names their commands where no writer's state
    // hands one (the properties message).
    const CResourceCatalog* m_keywords = nullptr;
};
