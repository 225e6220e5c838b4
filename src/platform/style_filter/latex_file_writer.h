#pragma once

#include "laid_out_text.h"
#include "style_tags.h"

#include "storage/style_filter_api.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Builds the LaTeX file from what the program hands over when it saves: the preamble block, then the records of
// the front matter and of the body, part by part. The file is the preamble as it was read (class line, packages,
// every other line byte for byte, the slots without a LaTeX form as comment lines of ours), the front matter, and
// the body between "\begin{document}" and "\end{document}" with what followed it.
class CLatexFileWriter {
public:
    // The style folder holds the style files whose tags tell headings and verbatim environments from other tags.
    explicit CLatexFileWriter(std::string styleFolder) : m_styleFolder(std::move(styleFolder)) {}

    void PutPreamble(const StyleFilterPreamble& preamble);
    void BeginPart(int part) { m_part = part; }
    void EndPart() { m_part = 0; }
    // One record of the current part; the answer of the write-record entry.
    int WriteRecord(std::string_view record);
    // Closes the environments the last record left open.
    void Finish();
    // The file, with where the records of the body stand in it.
    CLaidOutText Layout();

private:
    struct CFrontItem {
        std::string environment;
        // The caption of its first line, and its lines in the objects' markup and in LaTeX.
        std::string caption;
        std::vector<std::string> markup;
        std::vector<std::string> lines;
        // Its markup as it was before the program cut it into lines at every "\\\\".
        std::string Joined() const;
    };
    void WriteBodyRecord(const std::vector<std::string>& environments, const std::string& tag, std::string_view body);
    void CloseEnvironments(size_t depth);
    void Separate(bool blankLine);
    // Whether the file has a preamble: for what it writes there (the program's slots of no LaTeX form, such as its
    // save stamp, are none of that), or for what follows the document's end.
    bool HasPreamble() const;
    // Whether the slot holds text of the file.
    bool HasSlot(int slot) const;
    // The other lines of the preamble with the front-matter commands where they stood.
    std::string PreambleLines() const;
    std::string Abstract() const;

    const CStyleTags& Tags();
    // The file's encoding, in which the characters of the records are written.
    std::string_view Encoding() const;

    std::string m_styleFolder;
    CStyleTags m_tags;
    bool m_tagsLoaded = false;
    int m_part = 0;
    std::string m_slots[STYLE_FILTER_PREAMBLE_SLOTS];
    bool m_hasSlot[STYLE_FILTER_PREAMBLE_SLOTS] = {};
    // The bibliography mode to write, 0 for none.
    int m_bibliographyMode = 0;
    std::vector<CFrontItem> m_front;
    std::string m_body;
    // The records of the body as written, and where each one's own text stands in the body.
    std::vector<std::string> m_records;
    std::vector<CSourceSpan> m_spans;
    // Where the text of the record being written begins, past the line ends and environments before it.
    size_t m_contentBegin = 0;
    std::vector<std::string> m_open;
    // What the last body unit was, for the line ends between units.
    enum class Unit { None, Paragraph, Heading, Begin, End } m_last = Unit::None;
    // The last record was a paragraph that the next record goes on with.
    bool m_continues = false;
};
