#include "record_text.h"

#include <algorithm>
#include <cstdio>

std::string RecordHeader(const std::string& tag, const std::vector<std::string>& environments) {
    std::string text = "<p type=\"texpara\"";
    if (!tag.empty())
        text += " tag=\"" + tag + "\"";
    for (const std::string& name : environments)
        text += " et=\"" + name + "\"";
    text += " >";
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(std::min<size_t>(text.size() + 3, 999)));
    return digits + text;
}

namespace {

// Raw fields of at most `room` bytes each, holding the source whole.
std::vector<std::string> RawChunks(std::string_view source, size_t room) {
    // "\RAWTEX{" + up to five digits + "}{" + "}".
    const size_t overhead = 16;
    const size_t step = room > overhead ? room - overhead : 1;
    std::vector<std::string> chunks;
    for (size_t at = 0; at < source.size(); at += step)
        chunks.push_back(RawField(source.substr(at, step)));
    return chunks;
}

} // namespace

std::vector<std::string> PackRecords(const std::string& header, const std::vector<CBodyPiece>& pieces, size_t limit) {
    std::vector<std::string> records;
    // Room is kept for the blank at a cut and the mark of a paragraph that goes on.
    const size_t reserve = kContinuedMark.size() + 1;
    const size_t room = limit > header.size() + reserve ? limit - header.size() - reserve : 0;
    std::string body;
    auto flush = [&] {
        if (!body.empty())
            records.push_back(header + body);
        body.clear();
    };
    auto add = [&](const std::string& markup, bool blank) {
        if (!body.empty() && body.size() + markup.size() > room) {
            // The blank the paragraph is cut at stays with the first record, before the mark.
            if (blank)
                body += markup;
            body += kContinuedMark;
            flush();
            if (blank)
                return;
        }
        if (!(blank && body.empty()))
            body += markup;
    };
    for (const CBodyPiece& piece : pieces) {
        if (piece.markup.size() <= room) {
            add(piece.markup, piece.blank);
            continue;
        }
        for (const std::string& chunk : RawChunks(piece.source, room))
            add(chunk, false);
    }
    flush();
    if (records.empty())
        records.push_back(header);
    return records;
}
