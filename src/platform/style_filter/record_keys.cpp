/*
 * Walks a record body once from left to right and gathers label keys and form field attributes in
 * the order they occur. Raw and verbatim fields are jumped over by their counted length, so a
 * backslash in the user's text is not taken for a command. The cells of a display line are walked
 * recursively into the same result.
 */
#include "record_keys.h"

#include "latex_source.h"
#include "markup_latex.h"

using namespace latex_source;

namespace {

// The second test keeps a longer control word with the same beginning from matching.
bool StartsWord(std::string_view markup, size_t at, std::string_view word) {
    return markup.compare(at, word.size(), word) == 0 && ControlSequenceEnd(markup, at) == at + word.size();
}

void Collect(std::string_view markup, CRecordKeys& keys) {
    for (size_t at = 0; at < markup.size();) {
        if (markup[at] != '\\') {
            ++at;
            continue;
        }
        std::string_view bytes, a, b, c, d, e;
        size_t next = 0;
        // What raw and verbatim fields hold is the user's text, not markup.
        if ((StartsWord(markup, at, "\\RAWTEX") || StartsWord(markup, at, "\\VERBATIM")) &&
            CountedField(markup, at, bytes, next)) {
            at = next;
            continue;
        }
        next = ControlSequenceEnd(markup, at);
        const std::string_view name = markup.substr(at + 1, next - at - 1);
        // `i` runs ahead over the groups, and `next` follows when all of them are there; otherwise
        // the walk goes on right after the word and looks inside whatever follows.
        size_t i = next;
        if (name == "KEYFIELD" && TakeMarkupGroup(markup, i, a) && TakeMarkupGroup(markup, i, b)) {
            if (a == "label" && !b.empty())
                keys.labels.emplace_back(b);
            next = i;
        } else if (name == "DISPLAYLINE" && TakeMarkupGroup(markup, i, a) && TakeMarkupGroup(markup, i, b) &&
                   TakeMarkupGroup(markup, i, c) && TakeMarkupGroup(markup, i, d) && TakeMarkupGroup(markup, i, e)) {
            // The line's cells come before its key, as a reader meets them.
            Collect(a, keys);
            if (!d.empty())
                keys.labels.emplace_back(d);
            next = i;
        } else if (name == "FORMFIELD" && TakeMarkupGroup(markup, i, a)) {
            keys.fields.emplace_back(a);
            next = i;
        }
        at = next;
    }
}

} // namespace

CRecordKeys CollectRecordKeys(std::string_view body) {
    CRecordKeys keys;
    Collect(body, keys);
    return keys;
}
