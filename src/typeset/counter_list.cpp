/*
 * Converts between the counter list text and counter entries, rewrites the counter lines of a
 * preamble, and finds the counters a preamble defines. ReadCounterList gives at least two entries,
 * and WriteCounters treats positions 0 and 1 as the main counters whatever their names. Both
 * preamble scans step over a backslash together with the character after it, so "\%" starts no
 * comment.
 */
#include "typeset/counter_list.h"

#include "typeset/option_file.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// The first snprintf only measures. The buffer has one more byte for the terminating zero, which
// the last resize drops; a negative length (a format error) counts as 0 and gives an empty line.
std::string CounterLine(const CounterTexts& texts, const std::string& name, int32_t number) {
    const int length = std::snprintf(nullptr, 0, texts.lineFormat.c_str(), name.c_str(), static_cast<int>(number));
    std::string line(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    std::snprintf(line.data(), line.size(), texts.lineFormat.c_str(), name.c_str(), static_cast<int>(number));
    line.resize(line.size() - 1);
    return line;
}

// Where the marker line begins: the first "%" (not escaped by a backslash) followed by the marker's key; the text's
// length without one.
size_t FindMarker(const std::string& text, const CounterTexts& texts) {
    const std::string key = texts.marker.substr(0, CounterTexts::MARKER_KEY);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '%') {
            if (text.compare(i, key.size(), key) == 0)
                return i;
            // Any other comment is skipped whole, so a key further along in it does not count; a
            // comment without a line end closes the search.
            const size_t end = text.find('\n', i);
            if (end == std::string::npos)
                break;
            i = end;
        }
    }
    return text.size();
}

} // namespace

std::vector<CounterEntry> ReadCounterList(const std::string& list, const CounterTexts& texts) {
    std::vector<CounterEntry> entries;
    for (const std::string& item : SplitCommaList(list.empty() ? std::string("1,1") : list)) {
        CounterEntry entry;
        // A bare number takes its name from its position: "5,section:3" gives firstName with 5,
        // then "section" with 3. An item with neither a leading digit nor a colon is a name with
        // number 1.
        if (!item.empty() && std::isdigit(static_cast<unsigned char>(item[0]))) {
            entry.name = entries.empty() ? texts.firstName : texts.laterName;
            entry.number = std::atoi(item.c_str());
        } else {
            const size_t colon = item.find(':');
            entry.name = item.substr(0, colon);
            entry.number = colon == std::string::npos ? 1 : std::atoi(item.c_str() + colon + 1);
        }
        entries.push_back(entry);
    }
    while (entries.size() < 2)
        entries.push_back({entries.empty() ? texts.firstName : texts.laterName, 1});
    return entries;
}

CounterWrite WriteCounters(const std::string& preamble, const std::vector<CounterEntry>& entries, int32_t first,
                           int32_t second, const CounterTexts& texts) {
    CounterWrite write;
    write.preamble = preamble.substr(0, FindMarker(preamble, texts));
    // Trailing zero characters go first, so that the newline test sees the last real character and
    // the marker starts its own line.
    while (!write.preamble.empty() && write.preamble.back() == '\0')
        write.preamble.pop_back();
    if (!write.preamble.empty() && write.preamble.back() != '\n')
        write.preamble += '\n';
    write.preamble += texts.marker;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The second counter is raised by one so that the shared "number - 1" below writes it
        // unchanged. With first 3, second 5 and a third entry of 4, the lines carry 2, 5 and 3 and
        // the list 3, 5 and 4.
        const int32_t number = i == 0 ? first : i == 1 ? second + 1 : entries[i].number;
        if (i > 1 && number == 1)
            continue;
        write.preamble += CounterLine(texts, entries[i].name, number - 1);
        if (!write.list.empty())
            write.list += ',';
        write.list += entries[i].name + ":" + std::to_string(i == 1 ? second : number);
    }
    return write;
}

std::vector<std::string> DefinedCounters(const std::string& preamble, const std::string& define,
                                         const std::string& defineWithTitle) {
    std::vector<std::string> names;
    for (size_t i = 0; i < preamble.size(); ++i) {
        if (preamble[i] == '%') {
            const size_t end = preamble.find('\n', i);
            if (end == std::string::npos)
                break;
            i = end;
            continue;
        }
        if (preamble[i] != '\\')
            continue;
        const bool plain = preamble.compare(i + 1, define.size(), define) == 0;
        const bool titled = !plain && preamble.compare(i + 1, defineWithTitle.size(), defineWithTitle) == 0;
        if (!plain && !titled) {
            // Skipping the next character keeps the second half of "\\" from being read as the
            // start of a command.
            ++i;
            continue;
        }
        const size_t open = preamble.find('{', i + 1);
        const size_t close = open == std::string::npos ? open : preamble.find('}', open);
        if (close == std::string::npos)
            break;
        if (!titled || (close + 1 < preamble.size() && preamble[close + 1] == '{'))
            names.push_back(preamble.substr(open + 1, close - open - 1));
        i = close;
    }
    return names;
}
