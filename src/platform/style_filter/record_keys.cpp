#include "record_keys.h"

#include "latex_source.h"
#include "markup_latex.h"

using namespace latex_source;

namespace {

bool StartsWord(std::string_view markup, size_t at, std::string_view word) {
    return markup.compare(at, word.size(), word) == 0 && ControlSequenceEnd(markup, at) == at + word.size();
}

// The group at `at`: its inside, `at` moved past it; false when there is none.
bool Group(std::string_view markup, size_t& at, std::string_view& inside) {
    if (at >= markup.size() || markup[at] != '{')
        return false;
    const size_t close = MarkupGroupEnd(markup, at);
    if (close == npos)
        return false;
    inside = markup.substr(at + 1, close - at - 2);
    at = close;
    return true;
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
        size_t i = next;
        if (name == "KEYFIELD" && Group(markup, i, a) && Group(markup, i, b)) {
            if (a == "label" && !b.empty())
                keys.labels.emplace_back(b);
            next = i;
        } else if (name == "DISPLAYLINE" && Group(markup, i, a) && Group(markup, i, b) && Group(markup, i, c) &&
                   Group(markup, i, d) && Group(markup, i, e)) {
            // The line's cells come before its key, as a reader meets them.
            Collect(a, keys);
            if (!d.empty())
                keys.labels.emplace_back(d);
            next = i;
        } else if (name == "FORMFIELD" && Group(markup, i, a)) {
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
