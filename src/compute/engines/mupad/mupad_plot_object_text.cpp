/*
 * Splits the engine's bracketed description of a plot object into its kind, two lists of names and
 * an optional further text. Parse walks the text once from left to right with a single position
 * that ScanList and the search for the next list both move forward. ScanList leaves that position
 * on the closing character, and the search for the next comma relies on this. The raw entries then
 * go through Clean, and the item names that remain give the style's parameter count.
 */
#include "compute/engines/mupad/mupad_plot_object_text.h"

#include "compute/engines/plot_texts.h"

#include <algorithm>

namespace {

// Opening characters at even places, each followed by its partner; a quote opens and closes a text.
const char kObjectTextPairs[] = "[](){}\"\"";
const char kObjectTextSeparators[] = ",";
const char kObjectTextEscape = '\\';

// The static empty string lets the getters return a reference that stays valid for an index out of
// range.
const std::string& ObjectTextEntry(const std::vector<std::string>& list, int i) {
    static const std::string empty;
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : empty;
}

} // namespace

CMupadPlotObjectText::CMupadPlotObjectText() = default;

const std::string& CMupadPlotObjectText::GetItemVarName(int i) const {
    return ObjectTextEntry(m_itemVarNames, i);
}

const std::string& CMupadPlotObjectText::GetDefaultVarName(int i) const {
    return ObjectTextEntry(m_defaultVarNames, i);
}

// Stops on the closer without passing it, or at the end of the text. With "]" as closer, "x,
// f(a,b)]" gives "x" and " f(a,b)", the blank still there for Clean to trim. Without a list the
// call only moves the position, which is how groups are skipped. The result is false only when the
// scan starts at or past the end.
bool CMupadPlotObjectText::ScanList(size_t& position, const std::string& closers, const std::string& separators,
                                    const std::string& pairs, std::vector<std::string>* list) const {
    const std::string stops = closers + separators + pairs + kObjectTextEscape;
    std::string current;
    bool ran = false;
    const auto add = [&]() {
        if (list)
            list->push_back(current);
        current.clear();
    };
    while (position < m_text.size()) {
        ran = true;
        const size_t stop = m_text.find_first_of(stops, position);
        const size_t end = stop == std::string::npos ? m_text.size() : stop;
        current += m_text.substr(position, end - position);
        position = end;
        if (stop == std::string::npos) {
            add();
            return ran;
        }
        const char c = m_text[stop];
        // Closers are tested before pairs, because inside a group the closing character is also in
        // the pairs; a quote, found at an even place, would otherwise open another group.
        if (closers.find(c) != std::string::npos) {
            add();
            return ran;
        }
        const size_t pair = pairs.find(c);
        // A closing character that nothing opened is kept as ordinary text.
        if (pair != std::string::npos && pair % 2 == 1) {
            current += c;
            ++position;
        } else if (pair != std::string::npos) {
            // A group is taken whole, up to its partner.
            size_t inner = stop + 1;
            ScanList(inner, std::string(1, pairs[pair + 1]), separators, pairs, nullptr);
            // A group that never closes leaves `inner` at the end of the text, so the step over
            // its partner is capped there.
            const size_t after = std::min(inner + 1, m_text.size());
            current += m_text.substr(stop, after - stop);
            position = after;
        } else if (c == kObjectTextEscape) {
            const size_t after = std::min(stop + 2, m_text.size());
            current += m_text.substr(stop, after - stop);
            position = after;
        } else if (c == ',') {
            add();
            ++position;
        } else {
            ++position;
        }
    }
    // Reached when the text ends right after a group, an escape or a separator; only a piece with
    // content is added.
    if (!current.empty())
        add();
    return ran;
}

// Empty entries between names stay so that the later ones keep their index: with prefix "p_", the
// entries " p_x", "", "p_y", "" become "x", "", "y".
void CMupadPlotObjectText::Clean(std::vector<std::string>& names, bool keepOne) const {
    size_t kept = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        names[i] = TrimmedPlotText(names[i]);
        if (!m_prefix.empty() && names[i].compare(0, m_prefix.size(), m_prefix) == 0)
            names[i].erase(0, m_prefix.size());
        if (!names[i].empty())
            kept = i + 1;
    }
    names.resize(kept == 0 && keepOne ? std::min<size_t>(names.size(), 1) : kept);
}

bool CMupadPlotObjectText::Parse(const PlotObjectStyle& style, const std::string& text, const std::string& prefix) {
    m_style = style;
    m_text = text;
    m_prefix = prefix;
    m_itemVarNames.clear();
    m_defaultVarNames.clear();
    m_extraText.clear();
    const size_t open = m_text.find('[');
    const size_t quote = open == std::string::npos ? std::string::npos : m_text.find('"', open);
    if (quote == std::string::npos)
        return false;
    size_t position = quote + 1;
    std::vector<std::string> kind;
    // Without separators or pairs, only the closing quote or a backslash stops this scan, so
    // commas and brackets inside the kind are plain text.
    ScanList(position, "\"", "", "", &kind);
    const std::string pairs = kObjectTextPairs;
    // The next list: after the next comma, from its opening bracket.
    const auto findList = [&]() {
        const size_t comma = m_text.find(',', position);
        const size_t bracket = comma == std::string::npos ? std::string::npos : m_text.find('[', comma);
        if (bracket == std::string::npos)
            return false;
        position = bracket + 1;
        return true;
    };
    if (!findList())
        return false;
    ScanList(position, "]", kObjectTextSeparators, pairs, &m_itemVarNames);
    // An empty list "[]" scans as one empty entry. It is dropped here, giving a parameter count of
    // 0, while the default names below keep it and count 1.
    Clean(m_itemVarNames, false);
    if (!findList())
        return false;
    bool result = ScanList(position, "]", kObjectTextSeparators, pairs, &m_defaultVarNames);
    Clean(m_defaultVarNames, true);
    m_style.parameterCount = static_cast<int>(m_itemVarNames.size());
    m_style.kind = kind.empty() ? PO_UNKNOWN_OBJECT : PlotObjectKindFromName(kind[0].c_str());
    // The position is at the end only when the second list has no closing bracket.
    if (position >= m_text.size())
        return false;
    const size_t comma = m_text.find(',', position);
    if (comma != std::string::npos) {
        position = comma + 1;
        std::vector<std::string> extra;
        // The scan runs to the outer closing bracket, and only the first entry found is kept as
        // the extra text.
        result = ScanList(position, "]", kObjectTextSeparators, pairs, &extra);
        m_extraText = extra.empty() ? std::string() : TrimmedPlotText(extra[0]);
    }
    return result;
}
