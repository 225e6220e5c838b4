/*
 * Gathers a body's pieces in source order, holding back the current raw run and the blanks after
 * it until the next call shows whether they join. Markup closes both, Raw tries to extend the run,
 * and Take closes the run and hands over the pieces. Joining compares addresses, so the views must
 * point into one living buffer.
 */
#include "body_builder.h"

void CBodyBuilder::FlushSpace() {
    if (!m_blanks.empty() && !m_pieces.empty())
        m_pieces.push_back({" ", m_blanks, false, true});
    m_blanks = {};
}

void CBodyBuilder::FlushRaw() {
    std::string_view rest = m_raw;
    m_raw = {};
    // With separated lines, "a\\b" gives a raw "a", the markup "\\" and a raw "b".
    for (size_t cut = m_separateLines ? rest.find("\\\\") : std::string_view::npos; cut != std::string_view::npos;
         cut = rest.find("\\\\")) {
        if (cut > 0)
            m_pieces.push_back({RawField(rest.substr(0, cut)), rest.substr(0, cut), true, false});
        m_pieces.push_back({"\\\\", rest.substr(cut, 2), false, false});
        rest.remove_prefix(cut + 2);
    }
    if (!rest.empty())
        m_pieces.push_back({RawField(rest), rest, true, false});
}

void CBodyBuilder::Markup(std::string markup, std::string_view source) {
    // The raw run goes first because the pending blanks were read after it.
    FlushRaw();
    FlushSpace();
    m_pieces.push_back({std::move(markup), source, false, false});
}

void CBodyBuilder::Raw(std::string_view source) {
    if (source.empty())
        return;
    // Blanks between two raw pieces stay inside the field, byte for byte.
    if (!m_raw.empty() && m_raw.data() + m_raw.size() + m_blanks.size() == source.data()) {
        m_raw = std::string_view(m_raw.data(), m_raw.size() + m_blanks.size() + source.size());
        m_blanks = {};
        return;
    }
    FlushRaw();
    FlushSpace();
    m_raw = source;
}

void CBodyBuilder::Blanks(std::string_view source) {
    if (m_blanks.empty())
        m_blanks = source;
    else if (m_blanks.data() + m_blanks.size() == source.data())
        m_blanks = std::string_view(m_blanks.data(), m_blanks.size() + source.size());
}

std::vector<CBodyPiece> CBodyBuilder::Take() {
    FlushRaw();
    m_blanks = {};
    return std::move(m_pieces);
}

std::string RawField(std::string_view bytes) {
    // The byte count stands first because the bytes go in unescaped, braces included: "a}b" gives
    // "\RAWTEX{3}{a}b}".
    std::string field = "\\RAWTEX{" + std::to_string(bytes.size()) + "}{";
    field.append(bytes);
    field += '}';
    return field;
}

std::string JoinPieces(const std::vector<CBodyPiece>& pieces) {
    std::string body;
    for (const CBodyPiece& piece : pieces)
        body += piece.markup;
    return body;
}
