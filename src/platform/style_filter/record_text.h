#pragma once

#include "body_builder.h"

#include <string>
#include <string_view>
#include <vector>

// The header of a paragraph record: three digits of its length, "<p", the type, the tag (a starred tag with its
// star), one "et" per enclosing environment, outermost first, and " >".
std::string RecordHeader(const std::string& tag, const std::vector<std::string>& environments);

// The records of one paragraph: the header and as many pieces as fit, at most `limit` bytes a record; a paragraph
// too long for one record goes on in the next between pieces, and a piece longer than a record alone is kept as raw
// fields of its source bytes. A record that the paragraph goes on from ends with kContinuedMark (after the blank
// it was cut at, when it was cut at one).
inline constexpr std::string_view kContinuedMark = "\\RAWTEX{}{}";

// A record and the source its pieces came from, from the first one's start to the last one's end; empty, pointing
// nowhere, when none came from the source.
struct CPackedRecord {
    std::string text;
    std::string_view source;
    // Each piece of its body: where its markup ends in the body, and the source it came from.
    struct CPiece {
        size_t markupEnd = 0;
        std::string_view source;
    };
    std::vector<CPiece> pieces;
};

std::vector<CPackedRecord> PackRecords(const std::string& header, const std::vector<CBodyPiece>& pieces, size_t limit);

// What a record's header says for writing it: its tag and its environments, outermost first; the rest is its body.
// A record without a readable header is all body.
struct CRecordParts {
    std::string tag;
    std::vector<std::string> environments;
    std::string_view body;
};
CRecordParts SplitRecord(std::string_view record);
// The record in the one form of all those that are written alike: the header of its parts, then its body.
std::string CanonicalRecord(std::string_view record);
