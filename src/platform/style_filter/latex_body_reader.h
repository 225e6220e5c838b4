#pragma once

#include "body_builder.h"
#include "latex_document.h"
#include "latex_stream.h"
#include "picture_frames.h"
#include "record_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    // Where the pictures the body includes are looked for.
    void SetPictureFolders(picture_frames::CPictureFolders folders) { m_pictureFolders = std::move(folders); }
    // Reads the content between `begin` and `end` as one run of text.
    std::string InlineBody(size_t begin, size_t end, bool frontMatter = false);
    // The front-matter command at `at` ("\title" and the like) when it is one, its items added to the document's;
    // the index after it, else npos.
    size_t FrontMatterCommand(size_t at, size_t end);

private:
    // What a construct's handler made of it: pieces given to the builder (the stream past them), source bytes to keep
    // raw (the stream past them), or nothing: the construct is read as any command with its arguments.
    enum class Reading { Pieces, Raw, General };
    // A handler of a command in running text, the stream just past its name.
    using InlineHandler = Reading (CLatexBodyReader::*)(size_t at, std::string_view name, CLatexStream& stream,
                                                        CBodyBuilder& builder);
    // A handler of a command that shapes the body (paragraphs, environments, items, headings), the stream just past
    // its name; false leaves it to be read as running text.
    using BodyHandler = bool (CLatexBodyReader::*)(size_t at, CLatexStream& stream);
    static InlineHandler InlineHandlerOf(std::string_view name);
    static BodyHandler BodyHandlerOf(std::string_view name);

    size_t InlineElement(size_t at, size_t end, CBodyBuilder& builder, bool frontMatter);
    Reading ReadCommand(const CLatexToken& command, CLatexStream& stream, CBodyBuilder& builder, bool frontMatter);
    Reading ReadMathShift(size_t at, CLatexStream& stream, CBodyBuilder& builder);
    // The arguments of a command up to `end` with the math in them read; false when none holds math it reads.
    bool ReadMathArguments(const CLatexToken& command, size_t end, CBodyBuilder& builder, bool frontMatter);
    // The text command of a style tag with its argument as a tagged run.
    bool ReadTaggedText(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder,
                        bool frontMatter);
    // The inline handlers.
    Reading ReadField(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    Reading ReadVerb(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    Reading ReadInlineCode(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    // From a verbatim's delimiter at `open`, in text that ends at `end`: past the verbatim text.
    size_t VerbatimEnd(size_t open, size_t end) const;
    Reading ReadBracketMath(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    Reading ReadEnvironment(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    Reading ReadAtLetter(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    Reading ReadControlSpace(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    Reading ReadLink(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    // An included picture as an in-line picture frame.
    Reading ReadPicture(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    // The arguments of "\\includegraphics" after its name (the stream past them): false for a starred or redefined
    // one, or the old form's bounding box.
    bool PictureArguments(CLatexStream& stream, std::string_view& options, std::string_view& file);
    // The frame markup of the "\\includegraphics" whose arguments the stream is at (past them) with the frame's parts.
    std::optional<std::string> PictureFrame(CLatexStream& stream, const picture_frames::CFrameParts& parts);
    // A figure of one picture, its caption and its label, from `at` to `close` past its end, as a floating picture
    // frame of the paragraph, or a centred picture alone as a displayed one; false where it holds more or other.
    bool ReadFigure(size_t at, std::string_view environment, CLatexStream& stream, size_t close);
    // A command of the program's own, a frame with its eight arguments or an external call with its six, handed on
    // as the program writes it.
    Reading ReadOwnCommand(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    // A TeX command field of the program's in the form it writes, its face and its paragraphs' text read as text.
    Reading ReadCommandField(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    // Text of a field (a paragraph's, a face) as the objects' text; false where it would not come back as it stands.
    bool FieldText(std::string_view text, std::string& markup);
    Reading ReadTextAccent(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder);
    // The group at the stream as the text of a link's face: false when it does not read whole so.
    bool ReadFace(CLatexStream& stream, std::string& markup);
    // A character beyond ASCII in the file's encoding as the character the objects hold; npos when it has no such
    // form there.
    size_t Character(size_t at, size_t end, CBodyBuilder& builder);

    // The body handlers.
    bool OpensTextOverParagraphs(const CLatexToken& command) const;
    // Where the text of a text box at the command begins, past its brace, when the box's head is to be kept raw and
    // its text read as the body's; else npos.
    size_t TextBoxContent(const CLatexToken& command) const;
    bool ReadPar(size_t at, CLatexStream& stream);
    bool ReadBegin(size_t at, CLatexStream& stream);
    bool ReadEnd(size_t at, CLatexStream& stream);
    bool ReadItem(size_t at, CLatexStream& stream);
    bool ReadHeading(size_t at, CLatexStream& stream);
    // The abstract at `at` as the document's front-matter item, the stream past it; false where it stays an
    // environment of the body.
    bool ReadAbstract(size_t at, CLatexStream& stream);
    // The abstract's paragraphs from `from` to `contentEnd` as the lines of one item; `faithful` cleared when they
    // would not come back so.
    std::string AbstractText(size_t from, size_t contentEnd, bool& faithful);
    bool ReadVerbatim(size_t at, std::string_view environment, CLatexStream& stream);
    // A text environment that the style does not tag, read as the body around it.
    bool ReadTextEnvironment(size_t at, std::string_view environment, CLatexStream& stream);
    // Whether the body before `at` declares the environment a theorem ("\\newtheorem{name}" in a file of chapters,
    // which has no preamble of its own).
    bool DeclaredAsTheorem(std::string_view environment, size_t at) const;
    // Finds the theorems that the body declares.
    void FindBodyTheorems();

    bool IsPlainAt(size_t at, size_t end) const;
    // Whether the source between holds, outside comments (and groups but with `inGroups`), what the body's reading
    // ends a paragraph at.
    bool HoldsStructure(size_t begin, size_t end, bool inGroups = false) const;
    // Whether what stands at `at` is what the body's reading ends a paragraph at: a "\\par", an item, a heading, the
    // beginning or end of an environment of a tag.
    bool IsStructureAt(size_t at, size_t end) const;
    bool Math(std::string_view kind, std::string_view content, std::string_view source, CBodyBuilder& builder);
    bool MathText(std::string_view text, std::string& markup);
    bool TagText(std::string_view text, std::string& markup);
    bool Table(std::string_view environment, size_t begin, size_t close, std::string_view source,
               CBodyBuilder& builder);
    // A table of text that no TABLE holds as a frame of raw fields around its cells' text; false leaves it raw whole.
    bool TableFrame(std::string_view environment, size_t begin, size_t close, std::string_view source,
                    CBodyBuilder& builder);
    void CellText(size_t from, size_t to, CBodyBuilder& builder);
    void FrameBlanks(size_t from, size_t to, CBodyBuilder& builder);

    bool OpensBody(size_t at) const;
    // Whether the paragraph from `at` (up to an empty line or `end`) holds "\\maketitle".
    bool TitleInParagraphAt(size_t at, size_t end) const;
    // Whether what stands before, but for blanks, is the body's first paragraph, ended by "\\maketitle".
    bool TitleEndsFirstParagraph(size_t at) const;
    // Drops what was read of the body (the records and front-matter items added since it began) and keeps it whole
    // as raw TeX.
    void KeepWhole();
    void EndParagraph();
    // Ends the paragraph and the innermost environment.
    void CloseEnvironment();
    // The records of the pieces; `whole`, when given, is all the source they were read from.
    void AddRecords(const std::string& tag, std::vector<CBodyPiece> pieces, std::string_view whole = {});
    void AddRecord(std::string record, std::string_view source, const std::vector<CPackedRecord::CPiece>& pieces = {});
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
    // The body being read: its bounds, and the records and front-matter items there were before it.
    size_t m_bodyBegin = 0;
    size_t m_bodyEnd = 0;
    size_t m_bodyRecords = 0;
    size_t m_bodyFrontItems = 0;
    // The theorems the body declares: where, and their names.
    std::vector<std::pair<size_t, std::string_view>> m_bodyTheorems;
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
    // The environments of packages read as text that are open, the innermost last.
    std::vector<std::string> m_packageEnvironments;
    CBodyBuilder m_paragraph;
    picture_frames::CPictureFolders m_pictureFolders;
    // A "$" of the paragraph was kept as it stands, closing nothing. Inline math written "\\(...\\)" after it is kept
    // so too: a save writes inline math "$...$", whose first sign that one would close.
    bool m_shiftLeftOpen = false;
    std::string m_leadin;
    // The item command the lead-in was read from; empty for a lead-in of no command of its own.
    std::string_view m_leadinSource;
};
