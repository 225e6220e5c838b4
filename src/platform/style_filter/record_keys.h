#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a record body holds that the document registers when it reads the record: the keys its labels define (label
// fields and the keys of display lines) and the attribute text of each of its form fields, in body order.
struct CRecordKeys {
    std::vector<std::string> labels;
    std::vector<std::string> fields;
};

// The kind the objects give the keys they define; a key is unique per kind.
inline constexpr int kLabelKeyKind = 7;

CRecordKeys CollectRecordKeys(std::string_view body);
