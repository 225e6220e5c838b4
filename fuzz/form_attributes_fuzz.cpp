// A form field's attribute text comes from the document file unchecked. This program parses arbitrary bytes, checks
// that every pair's key is a word of key characters, and writes the pairs back as the field writes them (values
// escaped in quotes, bare keys for empty values) to check that they parse to the same pairs.

#include "document/objects/attribute_list.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

bool Same(const CCharString& a, const CCharString& b) {
    return a.GetLength() == b.GetLength() && std::memcmp(a.GetString(), b.GetString(), a.GetLength()) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int length = static_cast<int>(size > 1 << 16 ? 1 << 16 : size);
    CAttributeList list;
    list.Parse(reinterpret_cast<const char*>(data), length);
    std::vector<const CAttributePair*> pairs;
    for (const CAttributePair& pair : list.GetPairs()) {
        Check(!pair.key.IsEmpty() && pair.key.FindOneOf(" \t\r\n\"=<>&") == -1);
        Check(list.Has(pair.key.GetString()));
        pairs.push_back(&pair);
    }
    // The text written from the pairs, in the order of the original text (the list holds them last first).
    CCharString text("<INPUT");
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        text += ' ';
        text += (*it)->key;
        if (!(*it)->value.IsEmpty())
            text += "=\"" + EscapeAttributeValue((*it)->value) + "\"";
    }
    text += '>';
    CAttributeList again;
    again.Parse(text);
    size_t index = 0;
    for (const CAttributePair& pair : again.GetPairs()) {
        Check(index < pairs.size());
        Check(Same(pair.key, pairs[index]->key) && Same(pair.value, pairs[index]->value));
        ++index;
    }
    Check(index == pairs.size());
    return 0;
}
