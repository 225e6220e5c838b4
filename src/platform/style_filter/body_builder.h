#pragma once

#include <string>
#include <string_view>
#include <vector>

// One piece of a paragraph body: markup the objects' reader reads back as it stands, or source bytes kept whole
// as a raw TeX field. Each piece knows the source it came from, so that a piece too large for a record can still be
// kept as raw fields.
struct CBodyPiece {
    std::string markup;
    std::string_view source;
    bool raw = false;
    bool blank = false;
};

// Collects the pieces of one body. Neighbouring raw pieces, with the blanks between them, become one raw field
// holding their source bytes; other blanks become one space between pieces and none at the edges.
class CBodyBuilder {
public:
    // With `separateLines` (front matter, whose texts are cut into lines at every "\\") a raw field never holds
    // "\\": it is cut there, so that each line is whole markup and the lines join back to the source.
    explicit CBodyBuilder(bool separateLines = false) : m_separateLines(separateLines) {}

    void Plain(std::string_view text) { Markup(std::string(text), text); }
    void Markup(std::string markup, std::string_view source);
    void Raw(std::string_view source);
    void Blanks(std::string_view source);
    bool IsEmpty() const { return m_pieces.empty() && m_raw.empty(); }
    std::vector<CBodyPiece> Take();

private:
    void FlushRaw();
    void FlushSpace();

    bool m_separateLines;
    std::vector<CBodyPiece> m_pieces;
    std::string_view m_raw;
    std::string_view m_blanks;
};

// The raw TeX field that keeps the bytes whole.
std::string RawField(std::string_view bytes);
// The pieces as one body.
std::string JoinPieces(const std::vector<CBodyPiece>& pieces);
