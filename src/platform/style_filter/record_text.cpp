/*
 * Writes, fills and reads records, each a header that begins with its own length in three digits,
 * followed by a body. PackRecords spreads body pieces over as many records as the limit asks for
 * and notes which source each part came from. SplitRecord undoes the header, and CanonicalRecord
 * joins the two directions to bring a record into the form RecordHeader writes.
 */
#include "record_text.h"

#include "latex_source.h"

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
    // The count includes the three digits themselves: a header without tag or environments has 19
    // characters and begins with "022". The cap keeps the count at three digits.
    std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(std::min<size_t>(text.size() + 3, 999)));
    return digits + text;
}

namespace {

// Pieces of at most `room` bytes each as raw fields, holding the source whole.
std::vector<std::string_view> RawChunks(std::string_view source, size_t room) {
    // "\RAWTEX{" + up to five digits + "}{" + "}".
    const size_t overhead = 16;
    // At least one byte per chunk keeps the loop below moving. A room of 100 gives steps of 84, so
    // 200 bytes become 84, 84 and 32.
    const size_t step = room > overhead ? room - overhead : 1;
    std::vector<std::string_view> chunks;
    for (size_t at = 0; at < source.size(); at += step)
        chunks.push_back(source.substr(at, step));
    return chunks;
}

} // namespace

std::vector<CPackedRecord> PackRecords(const std::string& header, const std::vector<CBodyPiece>& pieces, size_t limit) {
    std::vector<CPackedRecord> records;
    // Room is kept for the blank at a cut and the mark of a paragraph that goes on.
    const size_t reserve = kContinuedMark.size() + 1;
    const size_t room = limit > header.size() + reserve ? limit - header.size() - reserve : 0;
    std::string body;
    std::string_view source;
    std::vector<CPackedRecord::CPiece> taken;
    auto flush = [&] {
        if (!body.empty())
            records.push_back({header + body, source, std::move(taken)});
        body.clear();
        source = {};
        taken.clear();
    };
    auto take = [&](const std::string& markup, std::string_view from) {
        body += markup;
        // The offset is the end of the piece within the body, with the header not counted.
        taken.push_back({body.size(), from});
        if (from.data() == nullptr)
            return;
        // The record's source grows to the smallest span that covers its pieces, so their sources
        // have to be views into one and the same text. Pieces without a source leave the span as
        // it is.
        const char* begin = source.data() ? std::min(source.data(), from.data()) : from.data();
        const char* end = std::max(source.data() + source.size(), from.data() + from.size());
        source = std::string_view(begin, static_cast<size_t>(end - begin));
    };
    auto add = [&](const std::string& markup, bool blank, std::string_view from) {
        // With room 10, a body of 8 and a piece of 4, the body is closed with the mark and the
        // piece opens the next record. An empty body takes its piece without this test.
        if (!body.empty() && body.size() + markup.size() > room) {
            // The blank the paragraph is cut at stays with the first record, before the mark.
            if (blank)
                take(markup, from);
            body += kContinuedMark;
            flush();
            if (blank)
                return;
        }
        // A blank is dropped where it would open a record.
        if (!(blank && body.empty()))
            take(markup, from);
    };
    for (const CBodyPiece& piece : pieces) {
        if (piece.markup.size() <= room) {
            add(piece.markup, piece.blank, piece.source);
            continue;
        }
        // A piece too long for one record is cut by its source and written as raw fields; its
        // markup is not used.
        const std::vector<std::string_view> chunks = RawChunks(piece.source, room);
        for (const std::string_view chunk : chunks)
            add(RawField(chunk), false, chunk);
    }
    flush();
    // Without any body the caller still gets one record, the bare header.
    if (records.empty())
        records.push_back({header, {}, {}});
    return records;
}

CRecordParts SplitRecord(std::string_view record) {
    CRecordParts parts;
    parts.body = record;
    // Text that fails these checks is no record with a header: it comes back whole as the body,
    // with no tag and no environments.
    if (record.size() < 7 || !latex_source::IsDigit(record[0]) || !latex_source::IsDigit(record[1]) ||
        !latex_source::IsDigit(record[2]))
        return parts;
    const size_t length = static_cast<size_t>((record[0] - '0') * 100 + (record[1] - '0') * 10 + (record[2] - '0'));
    if (length < 7 || length > record.size() || record.compare(3, 2, "<p") != 0)
        return parts;
    const std::string_view header = record.substr(5, length - 5);
    parts.body = record.substr(length);
    for (size_t at = 0;;) {
        const size_t equals = header.find("=\"", at);
        if (equals == latex_source::npos)
            break;
        // The attribute's name runs from the last blank before the equals sign. Names other than
        // "tag" and "et" are passed over, and the environments keep their order.
        const size_t nameStart = header.rfind(' ', equals);
        const size_t close = header.find('"', equals + 2);
        if (nameStart == latex_source::npos || close == latex_source::npos)
            break;
        const std::string_view name = header.substr(nameStart + 1, equals - nameStart - 1);
        std::string value(header.substr(equals + 2, close - equals - 2));
        if (name == "tag")
            parts.tag = std::move(value);
        else if (name == "et")
            parts.environments.push_back(std::move(value));
        at = close + 1;
    }
    return parts;
}

// The length is counted afresh and attributes other than tag and environments fall away; text
// without a header gains a plain one.
std::string CanonicalRecord(std::string_view record) {
    const CRecordParts parts = SplitRecord(record);
    return RecordHeader(parts.tag, parts.environments) + std::string(parts.body);
}
