#pragma once

#include "body_builder.h"
#include "latex_document.h"

#include <string>
#include <string_view>
#include <vector>

// Reads the body of a LaTeX file into paragraph records: blank lines and "\\par" end paragraphs, the environments
// of the style's tags enclose them, headings and verbatim text are records of their own, and each paragraph's text
// is read into pieces of the objects' markup or raw fields. An abstract that opens the body goes to the document's
// front-matter items; front-matter commands in the body stay where they stand.
class CLatexBodyReader {
public:
    CLatexBodyReader(std::string_view source, const CStyleTags& tags, const CMathNames& names, size_t limit,
                     CLatexDocument& document)
        : m_source(source), m_tags(tags), m_names(names), m_limit(limit), m_document(document) {}

    void ReadBody(size_t begin, size_t end);
    // Reads the content between `begin` and `end` as one run of text.
    std::string InlineBody(size_t begin, size_t end, bool frontMatter = false);
    // The front-matter command at `at` ("\title" and the like) when it is one, its items added to the document's;
    // the index after it, else npos.
    size_t FrontMatterCommand(size_t at, size_t end);

private:
    size_t InlineElement(size_t at, size_t end, CBodyBuilder& builder, bool frontMatter);
    bool IsPlainAt(size_t at, size_t end) const;
    // Whether the source between holds, outside groups and comments, what the body's reading ends a paragraph at.
    bool HoldsStructure(size_t begin, size_t end) const;
    // Whether what stands at `at` is what the body's reading ends a paragraph at: a "\\par", an item, a heading, the
    // beginning or end of an environment of a tag.
    bool IsStructureAt(size_t at, size_t end) const;
    size_t CrossReference(size_t at, size_t nameEnd, size_t end, std::string_view name, CBodyBuilder& builder);
    bool Math(std::string_view kind, std::string_view content, std::string_view source, CBodyBuilder& builder);
    bool Table(std::string_view environment, size_t begin, size_t close, std::string_view source,
               CBodyBuilder& builder);
    size_t CommandWithArguments(size_t at, size_t end) const;
    // A character beyond ASCII in the file's encoding as the character the objects hold; npos when it has no such
    // form there.
    size_t Character(size_t at, size_t end, CBodyBuilder& builder);
    // The constructs of text that the objects hold otherwise than as they are written: a control space, and links
    // ("\\href", "\\url", "\\footnote"); the index after the command, npos when it is none of them in that form.
    size_t TextConstruct(size_t at, size_t nameEnd, size_t end, std::string_view name, CBodyBuilder& builder);
    // The group at `at` when it reads whole as text of a link's face: its markup and the index past it, npos when not.
    size_t FaceGroup(size_t at, size_t end, std::string& markup);
    std::string_view NameAfter(size_t at, size_t end, size_t& next) const;

    bool OpensBody(size_t at) const;
    // Whether what stands before, but for blanks, is the body's first paragraph, ended by "\\maketitle".
    bool TitleEndsFirstParagraph(size_t at) const;
    // Drops what was read of the body from `begin` to `end` (the records and front-matter items past the counts
    // given) and keeps it whole as raw TeX.
    void KeepWhole(size_t begin, size_t end, size_t records, size_t frontItems);
    void EndParagraph();
    // Ends the paragraph and the innermost environment.
    void CloseEnvironment();
    // The records of the pieces; `whole`, when given, is all the source they were read from.
    void AddRecords(const std::string& tag, std::vector<CBodyPiece> pieces, std::string_view whole = {});
    void AddRecord(std::string record, std::string_view source);
    std::vector<std::string> EnvironmentNames() const;
    std::string OuterLevels() const;
    std::string Leadin(std::string_view label, bool labelled);
    // The lead-in that opens an environment of its own: an empty theorem title at the innermost level.
    std::string OpeningLeadin() const;
    void AddFront(int kind, const char* caption, std::string text);

    std::string_view m_source;
    const CStyleTags& m_tags;
    const CMathNames& m_names;
    size_t m_limit;
    size_t m_bodyBegin = 0;
    CLatexDocument& m_document;
    struct CEnvironmentFrame {
        std::string name;
        TagKind kind;
        // The number of records before the environment began.
        size_t firstRecord;
    };
    std::vector<CEnvironmentFrame> m_frames;
    // The environments up to the one that closed last, while no record came after it.
    std::vector<std::string> m_closed;
    CBodyBuilder m_paragraph;
    // A "$" of the paragraph was kept as it stands, closing nothing. Inline math written "\\(...\\)" after it is kept
    // so too: a save writes inline math "$...$", whose first sign that one would close.
    bool m_shiftLeftOpen = false;
    std::string m_leadin;
    // The item command the lead-in was read from; empty for a lead-in of no command of its own.
    std::string_view m_leadinSource;
};
