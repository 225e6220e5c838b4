#include "kept_breaks.h"

#include "line_up.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// A text's words (runs of what is not blank) and the blanks around them: before each word, and last after the last.
struct CWords {
    std::vector<std::string_view> words;
    std::vector<std::string_view> gaps;
};

CWords Words(std::string_view text) {
    CWords result;
    for (size_t at = 0;;) {
        const size_t word = std::min(text.find_first_not_of(kBlanks, at), text.size());
        result.gaps.push_back(text.substr(at, word - at));
        if (word == text.size())
            return result;
        at = std::min(text.find_first_of(kBlanks, word), text.size());
        result.words.push_back(text.substr(word, at - word));
    }
}

// The words from `first` to `last` joined without the blanks between them.
std::string Joined(const std::vector<std::string_view>& words, size_t first, size_t last) {
    std::string joined;
    for (size_t k = first; k < last; ++k)
        joined += words[k];
    return joined;
}

// Whether the word opens a comment: a "%" that no backslash escapes.
bool OpensComment(std::string_view word) {
    for (size_t at = word.find('%'); at != std::string_view::npos; at = word.find('%', at + 1)) {
        if (at == 0 || word[at - 1] != '\\')
            return true;
    }
    return false;
}

// The text being written, with the column its current line has reached and whether that line is in a comment.
class CLines {
public:
    CLines(size_t column, size_t width, std::string_view indentation)
        : m_column(column), m_width(width), m_indentation(indentation) {}
    void Word(std::string_view word) {
        m_text += word;
        m_column += word.size();
        m_comment = m_comment || OpensComment(word);
    }
    void Gap(std::string_view gap) {
        m_text += gap;
        const size_t line = gap.rfind('\n');
        m_column = line == std::string_view::npos ? m_column + gap.size() : gap.size() - line - 1;
        m_comment = m_comment && line == std::string_view::npos;
    }
    // A gap before a new word: a blank that would take the line past the width breaks it, out of comments.
    void NewGap(std::string_view gap, std::string_view word) {
        if (gap == " " && !m_comment && m_column > m_indentation.size() && m_column + 1 + word.size() > m_width)
            Gap("\n" + std::string(m_indentation));
        else
            Gap(gap);
    }
    // The old gap beside words that replaced old ones, which only they changed; out of a comment that the new
    // words opened, whose line end the new gap brings.
    void OldGap(std::string_view gap, std::string_view fresh) {
        Gap(m_comment && gap.find('\n') == std::string_view::npos ? fresh : gap);
    }
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
    size_t m_column;
    size_t m_width;
    std::string_view m_indentation;
    bool m_comment = false;
};

} // namespace

std::string KeepLineBreaks(std::string_view before, std::string_view now, size_t column,
                           const std::vector<CSourceSpan>& laidOut) {
    const CWords old = Words(before);
    const CWords fresh = Words(now);
    // Whether the gap of `now` stands where it was laid out anew: it meets such a stretch, or an empty gap touches one.
    const auto isLaidOut = [&laidOut, now](std::string_view gap) {
        const size_t begin = static_cast<size_t>(gap.data() - now.data());
        const size_t end = begin + gap.size();
        return std::any_of(laidOut.begin(), laidOut.end(), [begin, end](const CSourceSpan& span) {
            return begin == end ? span.begin <= begin && begin <= span.end : begin < span.end && span.begin < end;
        });
    };
    // The old text's width, its longest line (none for text of one line), and the indentation of its lines after
    // the first.
    size_t width = before.find('\n') == std::string_view::npos ? std::string_view::npos : 0;
    for (size_t at = 0, lineColumn = column; at < before.size(); ++at) {
        lineColumn = before[at] == '\n' ? 0 : lineColumn + 1;
        width = width == std::string_view::npos ? width : std::max(width, lineColumn);
    }
    std::string_view indentation;
    for (const std::string_view gap : old.gaps) {
        if (gap.find('\n') != std::string_view::npos)
            indentation = gap.substr(gap.rfind('\n') + 1);
    }
    // What comes first: the old text's leading blanks where they are its author's indentation of the first line and
    // the new text brings none of its own. A single blank is what this program writes for a record's own leading
    // blank (a word moved away from its start): that one goes when the record no longer has it.
    const bool authorsIndentation = !old.gaps.front().empty() && old.gaps.front() != " ";
    const std::string_view lead =
        authorsIndentation && fresh.gaps.front().empty() ? old.gaps.front() : fresh.gaps.front();
    const std::vector<size_t> match = LineUp(old.words, fresh.words);
    CLines lines(column, width, indentation);
    // Between two words that line up (or an end), the new words and the old ones in their place.
    for (size_t k = 0, i = 0, j = 0; k <= fresh.words.size(); ++k) {
        if (k < fresh.words.size() && match[k] == kNoMatch)
            continue;
        const size_t anchor = k < fresh.words.size() ? match[k] : old.words.size();
        if (Joined(fresh.words, i, k) == Joined(old.words, j, anchor)) {
            // Unchanged but for blanks: the old bytes.
            for (size_t o = j; o < anchor; ++o) {
                lines.Gap(old.gaps[o]);
                lines.Word(old.words[o]);
            }
            lines.Gap(old.gaps[anchor]);
        } else {
            // A word that began a line begins one still, unless words are put before it alone on its line: they take
            // its place at the line's start, so that only that line changes.
            const bool lineStart =
                anchor > 0 && anchor < old.words.size() && old.gaps[anchor].find('\n') != std::string_view::npos;
            const bool putBefore = lineStart && j == anchor && fresh.gaps[k].find('\n') == std::string_view::npos;
            // Words in the place of old ones have the old ones' gaps around them: a display laid out on lines of
            // its own for a word still stands where the word stood.
            const bool replacing = j < anchor && i < k;
            for (size_t n = i; n < k; ++n) {
                if (!isLaidOut(fresh.gaps[n]))
                    lines.Gap(fresh.gaps[n]);
                else if (n == i && putBefore)
                    lines.Gap(old.gaps[anchor]);
                else if (n == 0)
                    lines.Gap(lead);
                else if (n == i && replacing)
                    lines.OldGap(old.gaps[j], fresh.gaps[n]);
                else
                    lines.NewGap(fresh.gaps[n], fresh.words[n]);
                lines.Word(fresh.words[n]);
            }
            if (!isLaidOut(fresh.gaps[k]))
                lines.Gap(fresh.gaps[k]);
            else if (k == 0)
                lines.Gap(lead);
            else if (replacing && anchor < old.words.size())
                lines.OldGap(old.gaps[anchor], fresh.gaps[k]);
            else
                lines.Gap(lineStart && !putBefore ? old.gaps[anchor] : fresh.gaps[k]);
        }
        if (k < fresh.words.size())
            lines.Word(fresh.words[k]);
        i = k + 1;
        j = anchor + 1;
    }
    return lines.Take();
}
