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

std::vector<std::string> PackRecords(const std::string& header, const std::vector<CBodyPiece>& pieces, size_t limit);
