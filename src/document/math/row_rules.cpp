/*
 * Keeps a chain of column segments for each row boundary of a table, with an optional spacing and
 * marker, and converts them to and from markup. The three arrays share the boundary index: the
 * chains exist from construction, while the spacings and the markers stay empty until one is set,
 * so an empty array means that no boundary has one. Read fills them from a group's inner text, the
 * row, column and range methods edit them in place, and Write puts out a span of boundaries with
 * the separators that Read splits on. The column count comes in from the caller because the table
 * does not store it.
 */
#include "document/math/row_rules.h"

#include "document/math/markup_text.h"
#include "document/objects/dimension.h"
#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/format_string.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/markup_bytes.h"
#include "foundation/tex_char_output.h"

#include <algorithm>
#include <climits>

namespace {

// The two rule commands have names of this many letters.
constexpr uint32_t RULE_NAME = 5;

} // namespace

// There is one chain more than there are rows: a table of 3 rows has the boundaries 0 to 3.
CRowRuleTable::CRowRuleTable(int count)
    : m_count(static_cast<uint16_t>(count)), m_chains(static_cast<size_t>(count) + 1) {}

CRowRuleTable::CRowRuleTable(const CRowRuleTable& source)
    : m_count(source.m_count), m_chains(source.m_chains), m_markers(source.m_markers) {
    // Spacings are held by unique pointers, so each is copied as a new object. Null entries are
    // pushed too, which keeps an entry's index equal to its boundary.
    for (const auto& spacing : source.m_spacing)
        m_spacing.push_back(spacing ? std::make_unique<CDimension>(*spacing) : nullptr);
}

// The table keeps ownership; the pointer goes stale once this boundary's spacing is replaced or
// cleared or the boundary is removed.
const CDimension* CRowRuleTable::GetSpacing(int i) const {
    return m_spacing.empty() ? nullptr : m_spacing[static_cast<size_t>(i)].get();
}

void CRowRuleTable::SetSpacing(int i, std::unique_ptr<CDimension> spacing) {
    if (spacing) {
        // The first spacing sizes the array for all boundaries at once, so that it can be indexed
        // like the chains.
        if (m_spacing.empty())
            m_spacing.resize(m_chains.size());
        m_spacing[static_cast<size_t>(i)] = std::move(spacing);
        return;
    }
    // Clearing a spacing in a table that has none must not create the array.
    if (m_spacing.empty())
        return;
    m_spacing[static_cast<size_t>(i)].reset();
    if (std::none_of(m_spacing.begin(), m_spacing.end(), [](const auto& s) { return s != nullptr; }))
        m_spacing.clear();
}

void CRowRuleTable::UpdateFull(CRuleSegment& segment, int columns) {
    segment.full = segment.first == 1 && segment.last == columns;
}

int32_t CRowRuleTable::RuleSpacing(int i, CFormatState& state) const {
    COutputDevice* device = state.GetOutputDevice();
    if (!device)
        return 0;
    const Chain& chain = GetChain(i);
    int fullFollowed = 0;
    // Counts the leading full segments that have another segment behind them, be it full or
    // partial: two full rules give 1, two full rules and a partial one give 2, a lone rule gives
    // 0.
    for (size_t k = 0; k + 1 < chain.size() && chain[k].full; ++k)
        ++fullFollowed;
    return fullFollowed * device->GetFontParam13Twice(state.GetView(), state.GetCurrentFont());
}

void CRowRuleTable::InsertOrDeleteRows(int pos, int n) {
    const size_t at = static_cast<size_t>(pos);
    if (n > 0) {
        m_chains.insert(m_chains.begin() + pos + 1, static_cast<size_t>(n), m_chains[at]);
        // New boundaries start without a spacing. The null entries go in one at a time because a
        // unique pointer cannot be copied n times.
        for (int k = 0; k < n && !m_spacing.empty(); ++k)
            m_spacing.insert(m_spacing.begin() + pos + 1, nullptr);
        if (!m_markers.empty())
            m_markers.insert(m_markers.begin() + pos + 1, static_cast<size_t>(n), 0);
    } else if (n < 0) {
        // n is negative here, so subtracting it moves forward: pos 2 with n = -2 erases the
        // entries 2 and 3.
        m_chains.erase(m_chains.begin() + pos, m_chains.begin() + pos - n);
        if (!m_spacing.empty())
            m_spacing.erase(m_spacing.begin() + pos, m_spacing.begin() + pos - n);
        if (!m_markers.empty())
            m_markers.erase(m_markers.begin() + pos, m_markers.begin() + pos - n);
    }
    // One less than the number of chains, as in the constructor, so at least one boundary has to
    // remain.
    m_count = static_cast<uint16_t>(m_chains.size() - 1);
}

void CRowRuleTable::ShiftColumns(int c, int n) {
    const int removed = -n;
    for (Chain& chain : m_chains) {
        for (auto it = chain.begin(); it != chain.end();) {
            int first = it->first;
            int last = it->last;
            if (n > 0) {
                // A segment that ends at column c or starts right after it grows over the new
                // columns, and one further right moves. With c = 2 and n = 1, 1 to 2 becomes 1 to
                // 3, 3 to 4 becomes 3 to 5, and 4 to 5 becomes 5 to 6.
                if (last >= c)
                    last += n;
                if (first > c + 1)
                    first += n;
            } else if (last >= c) {
                // A segment wholly to the right of the removed columns moves left and keeps its
                // length.
                if (first > c + removed) {
                    first -= removed;
                    last -= removed;
                } else {
                    // Otherwise the ends are drawn in to what remains. With c = 1 and the columns
                    // 2 and 3 removed, 3 to 5 becomes 2 to 3, while 2 to 3 becomes 2 to 1, an
                    // empty span.
                    first = std::min(first, c + 1);
                    last = std::max(last - removed, c);
                }
            }
            // An empty span means that all of the segment's columns went. The erase already yields
            // the next segment, so the iterator is not advanced.
            if (last < first) {
                it = chain.erase(it);
                continue;
            }
            it->first = static_cast<uint16_t>(first);
            it->last = static_cast<uint16_t>(last);
            ++it;
        }
    }
}

void CRowRuleTable::ClearRange(int i, int a, int b, int keep, int columns) {
    Chain& chain = m_chains[static_cast<size_t>(i)];
    int kept = 0;
    for (size_t k = 0; k < chain.size();) {
        CRuleSegment& segment = chain[k];
        const int f = segment.first;
        const int t = segment.last;
        const bool keepIt = kept < keep;
        if (t < a || f > b) {
            ++k;
            continue;
        }
        // A segment inside the range goes before `keep` is applied, so that count is spent on
        // segments reaching beyond the range.
        if (a <= f && t <= b) {
            chain.erase(chain.begin() + static_cast<long>(k));
            continue;
        }
        if (keepIt) {
            ++kept;
            // A kept segment is stretched over the whole range: for 3 to 5, 1 to 3 becomes 1 to 5
            // and 4 to 6 becomes 3 to 6.
            if (f < a && t <= b) {
                segment.last = static_cast<uint16_t>(b);
                UpdateFull(segment, columns);
            } else if (f >= a && t > b) {
                segment.first = static_cast<uint16_t>(a);
                UpdateFull(segment, columns);
            }
            ++k;
            continue;
        }
        // The range lies strictly inside, so the segment is split: clearing 2 to 3 from 1 to 5
        // leaves 1 to 1 and 4 to 5. `segment` must not be used after the insertion, which may
        // reallocate the chain.
        if (f < a && t > b) {
            segment.last = static_cast<uint16_t>(a - 1);
            segment.full = false;
            CRuleSegment rest{static_cast<uint16_t>(b + 1), static_cast<uint16_t>(t), false};
            chain.insert(chain.begin() + static_cast<long>(k) + 1, rest);
            k += 2;
            continue;
        }
        if (f < a)
            segment.last = static_cast<uint16_t>(a - 1);
        else
            segment.first = static_cast<uint16_t>(b + 1);
        UpdateFull(segment, columns);
        ++k;
    }
}

void CRowRuleTable::AddRules(int i, int a, int b, int columns, int count, bool full, const CDimension* spacing) {
    // Comes before the early return, so the spacing is replaced, or cleared for null, even when no
    // rule has to be added.
    SetSpacing(i, spacing ? std::make_unique<CDimension>(*spacing) : nullptr);
    Chain& chain = m_chains[static_cast<size_t>(i)];
    int present = 0;
    for (const CRuleSegment& segment : chain) {
        if (segment.full || (segment.first >= a && segment.last <= b))
            ++present;
    }
    int missing = count - present;
    if (missing <= 0)
        return;
    // F: the first partial segment; the walk and the insertions start after the segment before it.
    size_t partial = 0;
    while (partial < chain.size() && chain[partial].full)
        ++partial;
    // Full rules go behind those already at the head of the chain, where RuleSpacing counts them
    // up to the first partial one.
    if (full) {
        const CRuleSegment rule{static_cast<uint16_t>(a), static_cast<uint16_t>(b), true};
        chain.insert(chain.begin() + static_cast<long>(partial), static_cast<size_t>(missing), rule);
        return;
    }
    size_t k = partial;
    for (; k < chain.size() && missing > 0; ++k) {
        CRuleSegment& segment = chain[k];
        // A segment ending just before the range is stretched over it, and a neighbour starting
        // just behind is merged in: 1 to 2 and 5 to 6 with the range 3 to 4 give 1 to 6.
        if (segment.last == a - 1) {
            segment.last = static_cast<uint16_t>(b);
            if (k + 1 < chain.size() && chain[k + 1].first == b + 1) {
                segment.last = chain[k + 1].last;
                chain.erase(chain.begin() + static_cast<long>(k) + 1);
            }
        } else if (segment.first == b + 1) {
            segment.first = static_cast<uint16_t>(a);
        } else if (a <= segment.first) {
            // The adjacency tests come first because a segment starting at b + 1 would also end
            // the walk here. k now marks where a new rule goes in, ahead of the segments that
            // start at or after a.
            break;
        } else {
            continue;
        }
        UpdateFull(segment, columns);
        --missing;
    }
    if (missing > 0) {
        const CRuleSegment rule{static_cast<uint16_t>(a), static_cast<uint16_t>(b), false};
        chain.insert(chain.begin() + static_cast<long>(k), rule);
    }
}

// Segments are appended to what the chains already hold, and after READ_LIST_END the entries read
// so far remain.
uint16_t CRowRuleTable::Read(const char* text, uint32_t length, int columns, const CResourceCatalog* keywords,
                             bool& corrected) {
    size_t entry = 0;
    uint32_t p = 0;
    auto addSegment = [&](int first, int last) {
        if (entry >= m_chains.size())
            return;
        // In a grid of 3 columns, 2 to 5 is cut to 2 to 3, while 4 to 5 becomes 4 to 3 and is
        // dropped.
        const int fitFirst = std::max(first, 1);
        const int fitLast = std::min(last, columns);
        if (fitFirst != first || fitLast != last)
            corrected = true;
        if (fitFirst > fitLast) {
            corrected = true;
            return;
        }
        CRuleSegment segment{static_cast<uint16_t>(fitFirst), static_cast<uint16_t>(fitLast), false};
        UpdateFull(segment, columns);
        m_chains[entry].push_back(segment);
    };
    while (p < length) {
        const char c = text[p];
        if (c == ',') {
            ++entry;
            ++p;
        } else if (c == '\\') {
            if (length - p - 1 < RULE_NAME)
                return READ_LIST_END;
            const unsigned id = KeywordLookup(keywords, text + p + 1, RULE_NAME);
            p += 1 + RULE_NAME;
            if (id == KEYWORD_HLINE) {
                addSegment(1, columns);
            } else if (id == KEYWORD_CLINE) {
                // The brace is optional, and one character of any kind passes as the separator
                // where Write puts a hyphen.
                if (p < length && text[p] == '{')
                    ++p;
                const int first = static_cast<int>(ReadDecimal(text, p, length, UINT16_MAX));
                p = SkipBlanks(text, length, p, Blanks::SPACING);
                if (p < length)
                    ++p;
                p = SkipBlanks(text, length, p, Blanks::SPACING);
                const int last = static_cast<int>(ReadDecimal(text, p, length, UINT16_MAX));
                while (p < length && text[p] != '}')
                    ++p;
                if (p < length)
                    ++p;
                addSegment(first, last);
            } else {
                return READ_LIST_END;
            }
        } else if (c == '[') {
            // The constructor moves an int position, which p takes over; the character then
            // stepped over is where Write puts the closing bracket.
            int position = static_cast<int>(p + 1);
            auto spacing = std::make_unique<CDimension>(text, position, static_cast<int>(length));
            p = static_cast<uint32_t>(position);
            if (p < length)
                ++p;
            p = SkipBlanks(text, length, p, Blanks::SPACING);
            if (entry < m_chains.size())
                SetSpacing(static_cast<int>(entry), std::move(spacing));
        } else if (c == '*') {
            if (entry < m_chains.size()) {
                if (m_markers.empty())
                    m_markers.resize(m_chains.size());
                m_markers[entry] = 1;
            }
            ++p;
        } else {
            // Blanks between the elements, and anything else the writer never produces, are passed over.
            ++p;
        }
    }
    return READ_OK;
}

int CRowRuleTable::Write(const CResourceCatalog* keywords, CByteBuffer& buffer, int first, int last) const {
    const uint32_t before = buffer.GetLength();
    TexWriteChar(keywords, buffer, KEYWORD_HR);
    buffer.AppendByte('{');
    // Boundary `first` becomes the first entry of the text, whatever its index was here.
    for (int i = first; i <= last; ++i) {
        if (HasMarker(i))
            buffer.AppendByte('*');
        if (const CDimension* spacing = GetSpacing(i)) {
            char text[DIMENSION_TEXT + 1];
            spacing->FormatToBuffer(text, sizeof text, false);
            buffer.AppendByte('[');
            buffer.Append(text);
            buffer.AppendByte(']');
        }
        for (const CRuleSegment& segment : GetChain(i)) {
            // A full rule is written without columns, so Read gives it the width of the grid it
            // reads for.
            if (segment.full) {
                TexWriteChar(keywords, buffer, KEYWORD_HLINE);
            } else {
                TexWriteChar(keywords, buffer, KEYWORD_CLINE);
                buffer.Append(FormatString("{%d-%d}", segment.first, segment.last).GetString());
            }
        }
        // Each comma moves Read on to the next boundary, so none follows the last entry.
        if (i != last)
            buffer.AppendByte(',');
    }
    buffer.AppendByte('}');
    return static_cast<int>(buffer.GetLength() - before);
}
