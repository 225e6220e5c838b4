#include "filter_fixture.h"
#include "filter_writing.h"
#include "typesetting.h"

#include "latex_source.h"
#include "math_markup.h"

#include "foundation/accented_letters.h"
#include "support/paragraph_drawing_check.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string_view>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

// The file's bytes, a gzip file uncompressed; empty when it cannot be read.
std::string ReadSource(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return {};
    std::string bytes;
    char block[65536];
    int got = 0;
    while ((got = gzread(file, block, sizeof block)) > 0)
        bytes.append(block, static_cast<size_t>(got));
    gzclose(file);
    return bytes;
}

// The environments whose content LaTeX sets as math.
bool IsMathEnvironment(std::string_view name) {
    static const std::set<std::string, std::less<>> names = {
        "equation", "equation*", "eqnarray", "eqnarray*", "align",     "align*",      "flalign", "flalign*",
        "gather",   "gather*",   "multline", "multline*", "alignat",   "alignat*",    "math",    "displaymath",
        "dmath",    "dmath*",    "xalignat", "xxalignat", "subequations"};
    return names.count(name) != 0;
}

// What opens a raw field: its first control sequence ("\\begin" with its environment) or its first character, past
// blanks.
std::string FirstToken(std::string_view bytes) {
    size_t at = bytes.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos)
        return {};
    if (static_cast<unsigned char>(bytes[at]) >= 0x80)
        return "(a character beyond ASCII)";
    if (bytes[at] != '\\')
        return std::string(1, bytes[at]);
    size_t end = at + 1;
    while (end < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes[end])))
        ++end;
    if (end == at + 1 && end < bytes.size())
        ++end;
    std::string token(bytes.substr(at, end - at));
    if (token == "\\begin" && end < bytes.size() && bytes[end] == '{') {
        const size_t close = bytes.find('}', end);
        if (close != std::string_view::npos)
            token += std::string(bytes.substr(end, close + 1 - end));
    }
    return token;
}

// What of a document's source LaTeX does not set as its text: the environments of verbatim text, code listings and
// comments (those of LaTeX and its common packages, and those the preamble declares so), and the characters that
// open short verbatim text besides "\\verb" (by "\\MakeShortVerb", and "|" in the classes of LaTeX's own guides).
struct CVerbatimText {
    std::set<std::string, std::less<>> environments = {"verbatim",      "verbatim*",     "Verbatim",     "Verbatim*",
                                                       "BVerbatim",     "LVerbatim",     "SaveVerbatim", "VerbatimOut",
                                                       "lstlisting",    "minted",        "comment",      "filecontents",
                                                       "filecontents*", "verbatimwrite", "tcblisting"};
    std::string shortVerbs;

    explicit CVerbatimText(const std::string& source) {
        static const std::regex declared(
            R"(\\(DefineVerbatimEnvironment|lstnewenvironment|newtcblisting|NewTCBListing|excludecomment|)"
            R"(newenvironment|renewenvironment|newminted)\*?\s*(\[([A-Za-z*]+)\])?\s*\{([A-Za-z*]+)\}(.*))");
        const size_t bodyBegin = source.find("\\begin{document}");
        const std::string preamble = source.substr(0, bodyBegin);
        for (std::sregex_iterator it(preamble.begin(), preamble.end(), declared), last; it != last; ++it) {
            const std::string how = (*it)[1], name = (*it)[4], rest = (*it)[5];
            if (how == "newminted")
                environments.insert((*it)[3].matched ? std::string((*it)[3]) : name + "code");
            else if (how.find("environment") == std::string::npos || how == "DefineVerbatimEnvironment" ||
                     how == "lstnewenvironment" || rest.find("\\verbatim") != std::string::npos ||
                     rest.find("\\Verbatim") != std::string::npos)
                environments.insert(name);
        }
        // At a line's start, not where a text quotes it.
        for (size_t at = source.find("\n\\MakeShortVerb"); at != std::string::npos;
             at = source.find("\n\\MakeShortVerb", at + 1)) {
            const size_t escape = source.find('\\', at + 2);
            if (escape != std::string::npos && escape + 1 < source.size() && escape < at + 20)
                shortVerbs += source[escape + 1];
        }
        static const std::regex guide(R"(\\documentclass(\[[^\]]*\])?\{(ltxdoc|l3doc|ltxguide)\})");
        if (std::regex_search(preamble, guide))
            shortVerbs += '|';
    }
};

// The bytes of LaTeX source that LaTeX sets in math: between "$", "$$", "\\(", "\\[" and their ends, and in the math
// environments; comments, verbatim text and what short verbatim commands quote are no math, wherever they stand.
size_t MathBytes(std::string_view source, const CVerbatimText& verbatim) {
    size_t bytes = 0;
    int inMath = 0;
    std::string environment;
    // Where the verbatim text whose delimiter stands at `delimiter` ends, past its closing one.
    const auto shortVerbEnd = [&](size_t delimiter) {
        const size_t close = delimiter < source.size() ? source.find(source[delimiter], delimiter + 1) : delimiter;
        return close == std::string_view::npos ? source.size() : close + 1;
    };
    for (size_t at = 0; at < source.size();) {
        const char c = source[at];
        size_t next = at + 1;
        if (c == '%') {
            at = std::min(source.find('\n', at), source.size());
            continue;
        }
        if (verbatim.shortVerbs.find(c) != std::string::npos) {
            at = shortVerbEnd(at);
            continue;
        }
        if (c == '\\' && at + 1 < source.size()) {
            const char d = source[at + 1];
            next = at + 2;
            while (std::isalpha(static_cast<unsigned char>(d)) && next < source.size() &&
                   std::isalpha(static_cast<unsigned char>(source[next])))
                ++next;
            const std::string_view word = source.substr(at, next - at);
            const bool braced = word == "\\lstinline" || word == "\\mintinline";
            if (braced || word == "\\verb" || word == "\\Verb") {
                next += next < source.size() && source[next] == '*' ? 1 : 0;
                if (next < source.size() && source[next] == '[')
                    next = std::min(source.find(']', next), source.size() - 1) + 1;
                if (word == "\\mintinline" && next < source.size() && source[next] == '{')
                    next = std::min(source.find('}', next), source.size() - 1) + 1;
                // The code of "\\lstinline" and "\\mintinline" may be braced.
                at = braced && next < source.size() && source[next] == '{'
                         ? std::min(source.find('}', next), source.size() - 1) + 1
                         : shortVerbEnd(next);
                continue;
            }
            if ((word == "\\begin" || word == "\\end") && next < source.size() && source[next] == '{') {
                const size_t close = source.find('}', next);
                const std::string_view name =
                    close == std::string_view::npos ? std::string_view() : source.substr(next + 1, close - next - 1);
                if (word == "\\begin" && verbatim.environments.count(name)) {
                    const size_t end = source.find("\\end{" + std::string(name) + "}", close);
                    at = end == std::string_view::npos ? source.size() : end + name.size() + 6;
                    continue;
                }
                if (IsMathEnvironment(name) && word == "\\begin" && inMath == 0) {
                    inMath = 1;
                    environment = name;
                } else if (word == "\\end" && name == environment && !environment.empty()) {
                    bytes += close + 1 - at;
                    inMath = 0;
                    environment.clear();
                    at = close + 1;
                    continue;
                }
            } else if (inMath == 0 && (word == "\\(" || word == "\\[")) {
                inMath = 1;
            } else if (inMath == 1 && environment.empty() && (word == "\\)" || word == "\\]")) {
                inMath = 0;
            }
        } else if (c == '$' && environment.empty()) {
            const bool wasMath = inMath != 0;
            if (at + 1 < source.size() && source[at + 1] == '$')
                next = at + 2;
            inMath = inMath ? 0 : 1;
            if (wasMath) {
                bytes += next - at;
                at = next;
                continue;
            }
        }
        if (inMath)
            bytes += next - at;
        at = next;
    }
    return bytes;
}

// The empty raw field that ends a record a paragraph goes on from.
constexpr std::string_view kContinued = "\\RAWTEX{}{}";

bool GoesOn(std::string_view body) {
    return body.size() >= kContinued.size() && body.substr(body.size() - kContinued.size()) == kContinued;
}

// A paragraph that goes on over several records, measured as the one body it is: each record's mark of going on
// dropped, and a raw field that a record's end cut joined to the one the next record opens with, as the source holds
// them (so that a verbatim environment is known as one over all its records).
void JoinContinued(std::string& paragraph, std::string_view body) {
    if (GoesOn(paragraph))
        paragraph.resize(paragraph.size() - kContinued.size());
    // A raw field's bytes and where the field ends.
    const auto field = [](std::string_view text, size_t at) {
        const size_t open = text.find("}{", at);
        const size_t length = open == std::string_view::npos ? 0 : std::strtoul(text.data() + at + 8, nullptr, 10);
        const size_t end = open == std::string_view::npos ? text.size() : std::min(open + 3 + length, text.size());
        return std::make_pair(open == std::string_view::npos ? std::string_view() : text.substr(open + 2, length), end);
    };
    size_t last = std::string::npos;
    for (size_t at = 0; at < paragraph.size();) {
        if (paragraph.compare(at, 8, "\\RAWTEX{") != 0) {
            ++at;
            continue;
        }
        const size_t end = field(paragraph, at).second;
        last = end == paragraph.size() ? at : std::string::npos;
        at = end;
    }
    if (last == std::string::npos || body.compare(0, 8, "\\RAWTEX{") != 0) {
        paragraph += body;
        return;
    }
    const auto [next, nextEnd] = field(body, 0);
    const std::string joined = std::string(field(paragraph, last).first) + std::string(next);
    paragraph.resize(last);
    paragraph += "\\RAWTEX{" + std::to_string(joined.size()) + "}{" + joined + "}";
    paragraph += body.substr(nextEnd);
}

// The bytes of a raw field in math that LaTeX sets: all but its comments.
size_t SetBytes(std::string_view field) {
    size_t bytes = 0;
    for (size_t at = 0; at < field.size();) {
        if (field[at] == '\\') {
            bytes += std::min<size_t>(2, field.size() - at);
            at += 2;
        } else if (field[at] == '%') {
            at = std::min(field.find('\n', at), field.size());
        } else {
            ++bytes;
            ++at;
        }
    }
    return bytes;
}

// What the math reader stops at in a raw field of the text that opens with math ("$", "$$", "\\(", "\\[" or a
// display environment): the reader is asked again, with the math words of the filter's data file but those the
// preamble defines, and the math packages the source names, taking text in math that holds no command, group or math
// of its own. Empty for a field that opens otherwise, or math the reader takes so (a field kept raw for its
// surroundings).
class CMathRefusals {
public:
    explicit CMathRefusals(const std::string& dataFile) { m_loaded = m_names.Load(dataFile); }

    void StartDocument(const std::string& source) {
        m_document = m_names;
        const bool amsmath = source.find("amsmath") != std::string::npos ||
                             source.find("mathtools") != std::string::npos ||
                             source.find("{amsart}") != std::string::npos;
        m_document.SetPackages({.amstext = amsmath, .amsmath = amsmath,
                                .bm = source.find("{bm}") != std::string::npos,
                                .argumentWords = argument_words::LoadedPackages([&source](std::string_view name) {
                                    return source.find("{" + std::string(name) + "}") != std::string::npos;
                                })});
        m_document.SetEncoding("utf-8");
        // The words the document defines keep their own meaning, as the filter reads them.
        const std::string_view preamble = std::string_view(source).substr(0, source.find("\\begin{document}"));
        m_document.TakeDefinedWords(preamble, preamble.size());
    }

    std::string Refusal(std::string_view field) const {
        using namespace latex_source;
        if (!m_loaded)
            return "(no data file)";
        const size_t at = BlanksEnd(field, 0);
        std::string_view kind, content;
        if (field.substr(at, 1) == "$") {
            const size_t shift = field.substr(at, 2) == "$$" ? 2 : 1;
            const size_t close = MathShiftEnd(field, at);
            if (close == npos)
                return "(unclosed $)";
            kind = shift == 2 ? "$$" : "$";
            content = field.substr(at + shift, close - at - 2 * shift);
        } else if (field.substr(at, 2) == "\\(" || field.substr(at, 2) == "\\[") {
            const bool display = field[at + 1] == '[';
            const size_t close = FindClosing(field, at + 2, display ? "\\]" : "\\)");
            if (close == npos)
                return "(unclosed " + std::string(field.substr(at, 2)) + ")";
            kind = display ? "\\[" : "$";
            content = field.substr(at + 2, close - 2 - at - 2);
        } else if (field.substr(at, 7) == "\\begin{") {
            const size_t nameEnd = field.find('}', at);
            if (nameEnd == npos)
                return {};
            kind = field.substr(at + 7, nameEnd - at - 7);
            if (!IsMathEnvironment(kind))
                return {};
            const size_t close = EnvironmentEnd(field, nameEnd + 1, kind, EnvironmentText::Latex);
            if (close == npos)
                return "(an environment its field does not close)";
            content = field.substr(nameEnd + 1, close - nameEnd - 1 - kind.size() - 6);
        } else {
            return {};
        }
        std::string refusal, markup;
        const CMathContext context{m_document, &CMathRefusals::PlainText, CMathContext::Follower::Unknown, &refusal,
                                   &CMathRefusals::TagText};
        const bool read = kind == "$" ? MathMarkup(content, context, 0, markup) && !markup.empty()
                                      : DisplayMarkup(kind, content, context, markup);
        return read ? "(read)" : refusal.empty() ? "(unnamed)" : refusal;
    }

private:
    static bool PlainText(std::string_view text, std::string& markup) {
        if (text.empty() || text.find_first_of("\\{}$%") != std::string_view::npos)
            return false;
        markup = text;
        return true;
    }

    // A tag holds math and raw fields of its own: past it to what else stops the math.
    static bool TagText(std::string_view text, std::string& markup) {
        markup = text;
        return !text.empty() && text.find('%') == std::string_view::npos;
    }

    CMathNames m_names;
    CMathNames m_document;
    bool m_loaded = false;
};

// How much of the bodies is kept in raw fields, how many objects of each markup they hold, how much of the math is
// objects, and what most often opens a raw field.
struct CBodyFigures {
    size_t bodyBytes = 0;
    size_t rawBytes = 0;
    // The bytes of math read as objects (the markup of "$...$" runs and displays but for raw fields in them) and
    // the bytes of math kept raw (raw fields in math, and the math in raw fields of the text).
    size_t mathObjectBytes = 0;
    size_t mathRawBytes = 0;
    std::map<std::string, size_t> objects;
    std::map<std::string, size_t> rawOpeners;
    // The raw bytes of math by what opens the raw field holding them (a field of the text in parentheses).
    std::map<std::string, size_t> mathRawOpeners;
    // The raw bytes of math in fields of the text that open with math, by what the math reader stopped at.
    std::map<std::string, size_t> mathRefusals;

    void Add(const std::string& body, const CVerbatimText& verbatim, const CMathRefusals& refusals) {
        bodyBytes += body.size();
        // Whether the markup stands in a math run, and where the display it stands in ends.
        bool inlineMath = false;
        std::vector<size_t> displayEnds;
        for (size_t at = 0; at < body.size();) {
            while (!displayEnds.empty() && displayEnds.back() <= at)
                displayEnds.pop_back();
            const bool inMath = inlineMath || !displayEnds.empty();
            if (body.compare(at, 8, "\\RAWTEX{") == 0 || body.compare(at, 10, "\\VERBATIM{") == 0) {
                const bool raw = body[at + 1] == 'R';
                const size_t open = body.find("}{", at);
                const size_t length =
                    open == std::string::npos ? 0 : std::strtoul(body.c_str() + body.find('{', at) + 1, nullptr, 10);
                const size_t next = open == std::string::npos ? body.size() : open + 2 + length + 1;
                if (raw && open != std::string::npos) {
                    const std::string_view bytes = std::string_view(body).substr(open + 2, length);
                    rawBytes += length;
                    const std::string first = FirstToken(bytes);
                    if (!first.empty())
                        ++rawOpeners[first];
                    const size_t math = inMath ? SetBytes(bytes) : MathBytes(bytes, verbatim);
                    mathRawBytes += math;
                    if (math)
                        mathRawOpeners[inMath ? first : "(" + first + ")"] += math;
                    if (const std::string refusal = inMath ? "" : refusals.Refusal(bytes); math && !refusal.empty())
                        mathRefusals[refusal] += math;
                }
                at = next;
                continue;
            }
            for (const char* markup : {"\\DISPLAY{", "\\TABLE", "\\MATRIX", "\\QTR{", "\\QIT{", "\\VERBATIM{",
                                       "\\KEYFIELD{", "\\CITEFIELD{", "\\LINK{", "$"}) {
                if (body.compare(at, std::strlen(markup), markup) == 0)
                    ++objects[markup];
            }
            if (body.compare(at, 9, "\\DISPLAY{") == 0) {
                // The display's five groups.
                size_t end = at + 8;
                for (int group = 0; group < 5 && end < body.size() && body[end] == '{'; ++group) {
                    int depth = 0;
                    do {
                        if (body.compare(end, 8, "\\RAWTEX{") == 0) {
                            const size_t open = body.find("}{", end);
                            end = open == std::string::npos
                                      ? body.size()
                                      : open + 2 + std::strtoul(body.c_str() + end + 8, nullptr, 10) + 1;
                            continue;
                        }
                        if (body[end] == '\\') {
                            end += 2;
                            continue;
                        }
                        depth += body[end] == '{' ? 1 : body[end] == '}' ? -1 : 0;
                        ++end;
                    } while (depth > 0 && end < body.size());
                }
                displayEnds.push_back(end);
            } else if (body[at] == '\\' && at + 1 < body.size()) {
                // A control symbol such as "\\$" is no math shift.
                mathObjectBytes += inMath ? 2 : 0;
                at += 2;
                continue;
            } else if (body[at] == '$' && displayEnds.empty()) {
                inlineMath = !inlineMath;
            }
            if (inMath || body[at] == '$' || !displayEnds.empty())
                ++mathObjectBytes;
            ++at;
        }
    }

    // The openers of a table, the most frequent first.
    static std::vector<std::pair<std::string, size_t>> Top(const std::map<std::string, size_t>& openers, size_t count) {
        std::vector<std::pair<std::string, size_t>> sorted(openers.begin(), openers.end());
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        sorted.resize(std::min(sorted.size(), count));
        return sorted;
    }
};

// How often each letter and digit occurs in the text.
std::map<char, size_t> LettersAndDigits(const std::string& text) {
    std::map<char, size_t> counts;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            ++counts[c];
    }
    return counts;
}

// The letters and digits of a saved file, an accented letter (in UTF-8, else Latin-1) counted as its base letter, as
// the accent command it may have been read from counts its letter.
std::map<char, size_t> SavedLettersAndDigits(const std::string& bytes) {
    std::map<char, size_t> counts;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        char16_t letter = byte;
        if (byte >= 0xC2 && byte < 0xE0 && (next & 0xC0) == 0x80) {
            letter = static_cast<char16_t>(((byte & 0x1F) << 6) | (next & 0x3F));
            ++i;
        }
        char16_t mark = 0;
        if (SplitAccentedLetter(letter, mark) && letter == 0x131)
            letter = 'i';
        if (letter < 128 && std::isalnum(letter))
            ++counts[static_cast<char>(letter)];
    }
    return counts;
}

// The letters and digits that the filter must keep: the source without the environment and command names that the
// records' headers, the preamble block and the objects stand for.
std::string KeptSource(const std::string& source) {
    static const std::regex structure(
        // An alignat of one column pair is held as the align it sets as, a repeat of columns as its columns, each
        // without its count.
        R"(\\begin\{alignat\*?\}\s*\{?1\}?(?![0-9])|\*\{[0-9]+\}(?=\{)|)"
        R"(\\(begin|end)\{[^}]*\}|\\(item|par|usepackage|title|author|date|address|keywords|subjclass|email|dedicatory|)"
        R"(and|section|subsection|subsubsection|)"
        R"(paragraph|subparagraph|emph|textit|textbf|texttt|textsf|hline|nonumber|notag|tag|label|newtheorem|)"
        // Text commands that the objects hold as links.
        R"(footnote|url|href|)"
        // Math names that the objects hold as another word, a character code or a function name ("\\prime" as the
        // apostrophe that typesets the same prime).
        R"(le|ge|ne|to|gets|land|lor|lnot|owns|lbrace|rbrace|vert|lvert|rvert|lVert|rVert|mbox|dotsb|dotsm|iff|)"
        R"(implies|impliedby|medspace|prime|)"
        R"(thickspace|operatorname|grave|acute|hat|tilde|bar|breve|dot|ddot|mathring|check|)"
        // A root with an index, which the objects hold as "\root{index}\of{radicand}".
        R"(sqrt(?=\s*\[))(?![A-Za-z]))");
    // A text accent over a letter, which the objects hold as the accented letter: a letter apart from its neighbours,
    // as the objects' characters beyond ASCII are.
    static const std::regex accent(R"(\\(["'`^~=.]|[cvuHrk](?=\{))\s*\{?([A-Za-z])\}?)");
    // An included picture's options, of which a picture frame holds the size they give ("0.4\textwidth" as points).
    static const std::regex pictureOptions(R"(\\includegraphics\s*\[[^\]]*\])");
    return std::regex_replace(std::regex_replace(std::regex_replace(source, pictureOptions, "\\includegraphics"),
                                                 structure, ""),
                              accent, " $2 ");
}

// A body without the words of the objects' markup; what raw and verbatim fields hold is kept as it stands.
std::string WithoutMarkupWords(const std::string& body) {
    static const char* const words[] = {"QTR",     "QIT",  "QLE",   "QLD",    "QLS", "QLC", "QDT",      "DISPLAYLINE",
                                        "DISPLAY", "CELL", "TABLE", "MATRIX", "VR",  "HR",  "KEYFIELD", "CITEFIELD", "LINK"};
    std::string text;
    for (size_t at = 0; at < body.size();) {
        if (body[at] != '\\') {
            text += body[at++];
            continue;
        }
        size_t end = at + 1;
        while (end < body.size() && std::isalpha(static_cast<unsigned char>(body[end])))
            ++end;
        const std::string word = body.substr(at + 1, end - at - 1);
        // A character by its code stands apart from the letters around it (the text's own beyond ASCII are no
        // letters of the source's words); an accented letter is its base letter (math's accent over a letter).
        char16_t letter = word == "U" && body.compare(end, 1, "{") == 0
                              ? static_cast<char16_t>(std::strtoul(body.c_str() + end + 1, nullptr, 16))
                              : 0;
        char16_t mark = 0;
        if (letter) {
            // A dotless i under its accent is the source's i ("\\'{\\i}", "\\'i").
            if (SplitAccentedLetter(letter, mark) && letter == 0x131)
                letter = 'i';
            text += mark && letter < 128 ? std::string{' ', static_cast<char>(letter), ' '} : std::string(" ");
            const size_t close = body.find('}', end);
            at = close == std::string::npos ? body.size() : close + 1;
            continue;
        }
        if (word == "RAWTEX" || word == "VERBATIM") {
            const size_t open = body.find("}{", end);
            const size_t length = open == std::string::npos ? 0 : std::strtoul(body.c_str() + end + 1, nullptr, 10);
            if (open != std::string::npos)
                text += body.substr(open + 2, length) + " ";
            at = open == std::string::npos ? body.size() : open + 2 + length + 1;
            continue;
        }
        bool markup = false;
        for (const char* name : words)
            markup = markup || word == name;
        if (!markup)
            text += body.substr(at, end - at);
        at = end;
    }
    return text;
}

// What the filter handed out without the records' headers and the words of the objects' markup.
std::string HandedOutText(const CFilterOutput& output) {
    std::string text;
    for (const std::string& record : output.records)
        text +=
            WithoutMarkupWords(record.substr(static_cast<size_t>(CParaRecord::ParseDigits(record.c_str(), 0)))) + " ";
    for (const auto& item : output.front)
        text += WithoutMarkupWords(item.text) + " ";
    for (const auto& slot : output.slots)
        text += slot.value_or("") + " ";
    return text;
}

// Words the records' headers, the preamble block and the objects stand for; any other word lost is a fault.
const std::set<std::string>& StructureWords() {
    static const std::set<std::string> words = {
        "begin",      "end",       "document",    "item",       "par",           "usepackage", "title",
        "author",     "date",      "and",         "abstract",   "section",       "address",    "keywords",
        "subjclass",  "email",     "dedicatory",  "subsection", "subsubsection", "paragraph",  "subparagraph",
        "itemize",    "enumerate", "description", "theorem",    "lemma",         "corollary",  "proposition",
        "definition", "example",   "remark",      "proof",      "quote",         "quotation",  "verbatim",
        "emph",       "textit",    "textbf",      "texttt",     "textsf",        "equation",   "eqnarray",
        "align",      "flalign",   "gather",      "multline",   "tabular",       "matrix",     "pmatrix",
        "bmatrix",    "Bmatrix",   "vmatrix",     "Vmatrix",    "array",         "hline",      "nonumber",   "notag",
        "tag",        "t",         "b",           "label",         "footnote",   "url",        "href",
        "genfrac",    "0pt",       "cal",         "bf",            "rm",         "sf",         "tt",
        "dots"};
    return words;
}

// Real documents: every file named in the list that TESVIK_FILTER_CORPUS names (one path a line) is read through the
// filter, and every record it gives is loaded as the document loads it. Without the variable there is nothing to
// read. Figures go to the standard output.
// How often the control word (with its backslash) stands in the text, not as the start of a longer one.
size_t ControlWords(std::string_view text, std::string_view word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        count += end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end])) ? 1 : 0;
    }
    return count;
}

TEST_F(StyleFilterTest, RealDocumentsReadWhole) {
    const char* list = std::getenv("TESVIK_FILTER_CORPUS");
    if (!list)
        GTEST_SKIP() << "TESVIK_FILTER_CORPUS names no list of files";
    std::ifstream in(list);
    ASSERT_TRUE(in) << list;
    size_t files = 0, records = 0, bytes = 0, unreadable = 0, mismatched = 0, oversized = 0;
    double slowest = 0;
    CBodyFigures figures;
    CMathRefusals refusals(TESVIK_STYLE_FILTER_DATA);
    const std::set<std::string>& structure = StructureWords();
    std::map<std::string, size_t> lost;
    size_t missing = 0;
    std::string slowestFile;
    // The pictures the documents include, and how many of them were read as picture frames.
    size_t pictures = 0, framed = 0;
    std::string path;
    while (std::getline(in, path)) {
        if (path.empty())
            continue;
        const std::string source = ReadSource(path);
        ++files;
        bytes += source.size();
        const auto start = std::chrono::steady_clock::now();
        const CFilterOutput output = Read(source);
        refusals.StartDocument(source);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const CVerbatimText verbatim(source);
        if (seconds > slowest) {
            slowest = seconds;
            slowestFile = path;
        }
        if (output.open <= 0 && !source.empty()) {
            ++unreadable;
            ADD_FAILURE() << path << " not opened";
            continue;
        }
        {
            const std::string handedOut = HandedOutText(output);
            const std::map<char, size_t> kept = LettersAndDigits(handedOut);
            for (const auto& [c, count] : LettersAndDigits(KeptSource(source))) {
                const auto found = kept.find(c);
                if ((found == kept.end() ? 0 : found->second) < count && ++missing <= 30)
                    ADD_FAILURE() << path << ": " << c << " missing";
            }
            const std::map<std::string, int> out = Words(handedOut);
            for (const auto& [word, count] : Words(source)) {
                const auto found = out.find(word);
                const int kept = found == out.end() ? 0 : found->second;
                const bool columns = word.find_first_not_of("lcr") == std::string::npos;
                if (kept < count && !structure.count(word) && !columns)
                    lost[word] += static_cast<size_t>(count - kept);
            }
        }
        const std::string kept = KeptSource(source);
        const size_t included = ControlWords(kept, "\\includegraphics");
        const size_t ownFrames = ControlWords(kept, "\\FRAME");
        pictures += included;
        std::string paragraph;
        size_t frames = 0;
        for (const std::string& record : output.records) {
            frames += ControlWords(Body(record), "\\FRAME");
            ++records;
            if (record.size() > STYLE_FILTER_MAX_RECORD)
                ++oversized;
            const std::string body = Body(record);
            JoinContinued(paragraph, body);
            if (!GoesOn(body)) {
                figures.Add(paragraph, verbatim, refusals);
                paragraph.clear();
            }
            const std::string written = LoadAndWrite(record);
            if (written != body && ++mismatched <= 30) {
                size_t differ = 0;
                while (differ < body.size() && differ < written.size() && body[differ] == written[differ])
                    ++differ;
                const size_t from = differ > 100 ? differ - 100 : 0;
                ADD_FAILURE() << path << "\n read:  " << body.substr(from, 200)
                              << "\n wrote: " << written.substr(from, 200);
            }
        }
        framed += std::min(included, frames > ownFrames ? frames - ownFrames : 0);
    }
    std::printf("files %zu, bytes %zu, records %zu, not opened %zu, bodies not written back %zu, oversized %zu, "
                "slowest %.3f s (%s)\n",
                files, bytes, records, unreadable, mismatched, oversized, slowest, slowestFile.c_str());
    std::printf("pictures included %zu, read as picture frames %zu (%.1f%%)\n", pictures, framed,
                pictures ? 100.0 * static_cast<double>(framed) / static_cast<double>(pictures) : 100.0);
    std::printf("body bytes %zu, in raw fields %zu;", figures.bodyBytes, figures.rawBytes);
    for (const auto& [markup, count] : figures.objects)
        std::printf(" %s %zu", markup.c_str(), markup == "$" ? count / 2 : count);
    std::printf("\n");
    const size_t mathBytes = figures.mathObjectBytes + figures.mathRawBytes;
    std::printf("bytes in math %zu, as objects %zu (%.1f%%), raw %zu; raw fields most often begin with:", mathBytes,
                figures.mathObjectBytes, mathBytes ? 100.0 * static_cast<double>(figures.mathObjectBytes) / mathBytes : 0.0,
                figures.mathRawBytes);
    for (const auto& [opener, count] : CBodyFigures::Top(figures.rawOpeners, 10))
        std::printf(" %s %zu", opener.c_str(), count);
    std::printf("\nraw bytes of math by what opens their field (a field of the text in parentheses):");
    for (const auto& [opener, count] : CBodyFigures::Top(figures.mathRawOpeners, 30))
        std::printf(" %s %zu", opener.c_str(), count);
    std::printf("\nraw bytes of math opening a field of the text, by what the math reader stops at:");
    for (const auto& [refusal, count] : CBodyFigures::Top(figures.mathRefusals, 40))
        std::printf(" %s %zu", refusal.c_str(), count);
    std::printf("\n");
    // Words split otherwise ("m c" in math is "mc") are told, not failed: their letters are checked above.
    std::printf("letters or digits missing: %zu; words not found as written:", missing);
    for (const auto& [word, count] : lost)
        std::printf(" %s %zu", word.c_str(), count);
    std::printf("\n");
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(mismatched, 0u);
    EXPECT_EQ(oversized, 0u);
}

// Real documents drawn: every record of every file in the list is loaded as the document loads it, laid out on the
// test device in a column and drawn; every character object, wherever it stands, must be drawn once, inside its
// paragraph. Figures go to the standard output.
TEST_F(StyleFilterTest, RealDocumentsDrawEveryCharacterOnce) {
    const char* list = std::getenv("TESVIK_FILTER_CORPUS");
    if (!list)
        GTEST_SKIP() << "TESVIK_FILTER_CORPUS names no list of files";
    std::ifstream in(list);
    ASSERT_TRUE(in) << list;
    static const int drawingView = 0;
    CTestOutputDevice device;
    CTestStyleTable styles;
    CTestFormatState state(device, styles, &drawingView);
    // A text column of 345pt, as the article class sets it.
    constexpr int32_t COLUMN = 34500;
    size_t files = 0, paragraphs = 0, faulty = 0;
    std::string path;
    while (std::getline(in, path)) {
        if (path.empty())
            continue;
        ++files;
        for (const std::string& record : Read(ReadSource(path)).records) {
            ++paragraphs;
            const std::unique_ptr<CTexParagraphImpl> paragraph = Load(record);
            const std::string faults = CheckParagraphDrawing(*paragraph, state, device, COLUMN);
            if (!faults.empty() && ++faulty <= 30)
                ADD_FAILURE() << path << ": " << faults << Body(record).substr(0, 300);
        }
    }
    std::printf("files %zu, paragraphs drawn %zu, with faults %zu\n", files, paragraphs, faulty);
    EXPECT_EQ(faulty, 0u);
}

// Real documents saved: each read, saved through the writing entries and read again gives the same records, preamble
// and front matter, a second save gives the same bytes, and no letter or digit of the source is missing from the
// saved file. The figures are printed.
TEST_F(StyleFilterTest, RealDocumentsSaveAndReadBack) {
    const char* list = std::getenv("TESVIK_FILTER_CORPUS");
    if (!list)
        GTEST_SKIP() << "TESVIK_FILTER_CORPUS names no list of files";
    std::ifstream in(list);
    ASSERT_TRUE(in) << list;
    const std::string styles = TESVIK_RESOURCE_DIR "/ENU/styles";
    size_t files = 0, sameRecords = 0, stable = 0, sameBytes = 0, keptWhole = 0, edited = 0, editConfined = 0;
    std::string path;
    while (std::getline(in, path)) {
        const std::string source = ReadSource(path);
        if (path.empty() || source.empty())
            continue;
        ++files;
        const CFilterOutput first = Read(source);
        // Saved to new files, as the filter lays them out.
        std::filesystem::remove(Path("saved.tex"));
        std::filesystem::remove(Path("again.tex"));
        if (first.open <= 0 || WriteThroughFilter(m_library, Path("saved.tex"), styles, first) <= 0) {
            ADD_FAILURE() << path << " not saved";
            continue;
        }
        const std::string saved = FileBytes(Path("saved.tex"));
        sameBytes += saved == source;
        const CFilterOutput second = ReadThroughFilter(m_library, Path("saved.tex"), styles);
        bool same = second.records == first.records && second.slots == first.slots &&
                    second.definitions == first.definitions && second.front.size() == first.front.size();
        for (size_t i = 0; same && i < first.front.size(); ++i)
            same = second.front[i].text == first.front[i].text;
        if (same) {
            ++sameRecords;
            // Saved over the file it was read from, a document that reads back the same is its own bytes.
            if (SaveThroughFilter(m_library, Path("doc.tex"), styles, first) > 0 &&
                FileBytes(Path("doc.tex")) == source)
                ++keptWhole;
            else
                ADD_FAILURE() << path << ": saved over itself, it changed";
            // A word put before the paragraph in the middle of the document reads back as the file laid out anew
            // does, and the file changes around that paragraph alone.
            CFilterOutput changed = first;
            for (size_t i = changed.records.size() / 2; i < changed.records.size(); ++i) {
                std::string& record = changed.records[i];
                const std::string body = Body(record);
                // Paragraphs over several records are left alone: a word put between two of them joins them.
                if (Header(record).find("tag=") != std::string::npos || body.empty() || body.rfind("\\QIT", 0) == 0 ||
                    body.find("\\RAWTEX{}{}") != std::string::npos ||
                    (i > 0 && changed.records[i - 1].find("\\RAWTEX{}{}") != std::string::npos))
                    continue;
                record = Header(record) + "Zebra " + body;
                ++edited;
                std::filesystem::remove(Path("saved.tex"));
                if (SaveThroughFilter(m_library, Path("saved.tex"), styles, changed) <= 0 ||
                    SaveThroughFilter(m_library, Path("doc.tex"), styles, changed) <= 0) {
                    ADD_FAILURE() << path << ": not saved with an edit";
                    break;
                }
                const std::string over = FileBytes(Path("doc.tex"));
                EXPECT_EQ(ReadThroughFilter(m_library, Path("doc.tex"), styles).records,
                          ReadThroughFilter(m_library, Path("saved.tex"), styles).records)
                    << path;
                size_t head = 0, tail = 0;
                while (head < over.size() && head < source.size() && over[head] == source[head])
                    ++head;
                while (tail < over.size() - head && tail < source.size() - head &&
                       over[over.size() - 1 - tail] == source[source.size() - 1 - tail])
                    ++tail;
                editConfined += over.size() - head - tail <= body.size() + 100;
                break;
            }
        } else {
            // The first difference, to show what was not written back.
            std::string first1, second1;
            for (size_t i = 0; i < std::max(first.records.size(), second.records.size()) && first1 == second1; ++i) {
                first1 = i < first.records.size() ? first.records[i] : "(none)";
                second1 = i < second.records.size() ? second.records[i] : "(none)";
            }
            size_t at = 0;
            while (at < first1.size() && at < second1.size() && first1[at] == second1[at])
                ++at;
            at = at > 60 ? at - 60 : 0;
            ADD_FAILURE() << path << ": read back otherwise\n read:  " << first1.substr(at, 200)
                          << "\n again: " << second1.substr(at, 200);
        }
        if (WriteThroughFilter(m_library, Path("again.tex"), styles, second) > 0 &&
            FileBytes(Path("again.tex")) == saved)
            ++stable;
        else
            ADD_FAILURE() << path << ": a second save gives other bytes";
        const std::map<char, size_t> kept = SavedLettersAndDigits(saved);
        for (const auto& [c, count] : LettersAndDigits(KeptSource(source))) {
            const auto found = kept.find(c);
            if ((found == kept.end() ? 0 : found->second) < count) {
                ADD_FAILURE() << path << ": " << c << " missing from the saved file";
                break;
            }
        }
    }
    std::printf("%zu documents saved: %zu read back the same, %zu save again to the same bytes, %zu saved to their "
                "own bytes, %zu saved over themselves to their own bytes, %zu of %zu with an edited paragraph "
                "changed around it alone\n",
                files, sameRecords, stable, sameBytes, keptWhole, editConfined, edited);
    EXPECT_EQ(editConfined, edited);
}

// How many documents that typeset as they stand are typeset saved.
constexpr size_t kTypesetSample = 30;

// The lines of a text, each with its line end.
std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// How often each run of letters and each run of digits occurs in the text ("LaTeX3" is "LaTeX" and "3").
std::map<std::string, int> LetterAndDigitRuns(const std::string& text) {
    std::map<std::string, int> counts;
    std::string run;
    for (const char c : text + " ") {
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (!run.empty() &&
            (!(letter || digit) || (letter != (std::isalpha(static_cast<unsigned char>(run[0])) != 0)))) {
            ++counts[run];
            run.clear();
        }
        if (letter || digit)
            run += c;
    }
    return counts;
}

// A number of the path's own, the same every run (FNV-1a).
uint32_t PathSeed(const std::string& path) {
    uint32_t hash = 2166136261u;
    for (const char c : path)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Real documents saved over themselves with a word typed at the start of one paragraph (a plain paragraph of the
// body, chosen at random but the same every run), their preamble block as the program gives it back: the saved file
// reads back as edited and differs from the original in that paragraph's lines alone. By a line diff the change is
// one run of lines holding the word, whose original lines hold no empty line (which would end the paragraph) and,
// but for the first and last (which it may share with its neighbours), no word but the paragraph's own and the words
// of the structure. In at least 99 of 100 edits that run is the one line the paragraph begins on; the share and the
// edits that changed most are printed. Typesetting the whole corpus takes too long: of every 10th document edited,
// until 30 of them, one whose original typesets in the test's folder alone must typeset saved. The figures are
// printed.
TEST_F(StyleFilterTest, RealDocumentsSavedWithAnEditChangeThatParagraphAlone) {
    const char* list = std::getenv("TESVIK_FILTER_CORPUS");
    if (!list)
        GTEST_SKIP() << "TESVIK_FILTER_CORPUS names no list of files";
    std::ifstream in(list);
    ASSERT_TRUE(in) << list;
    const std::string styles = TESVIK_RESOURCE_DIR "/ENU/styles";
    size_t files = 0, edited = 0, readBack = 0, confined = 0, sampled = 0, typeset = 0, typesetSaved = 0;
    size_t firstLineAlone = 0;
    // The edits that changed more than the paragraph's first line: how many lines, where.
    std::vector<std::pair<size_t, std::string>> wider;
    std::string path;
    while (std::getline(in, path)) {
        const std::string source = ReadSource(path);
        if (path.empty() || source.empty())
            continue;
        ++files;
        const CFilterOutput read = Read(source);
        std::vector<size_t> paragraphs;
        for (size_t i = 0; i < read.records.size(); ++i) {
            const std::string body = Body(read.records[i]);
            // Paragraphs over several records are left alone: what the program makes of them is not the filter's.
            if (Header(read.records[i]).find("tag=") == std::string::npos && !body.empty() &&
                body.rfind("\\QIT", 0) != 0 && body.find(kContinued) == std::string::npos &&
                (i == 0 || read.records[i - 1].find(kContinued) == std::string::npos))
                paragraphs.push_back(i);
        }
        if (paragraphs.empty())
            continue;
        ++edited;
        const size_t paragraph = paragraphs[std::mt19937(PathSeed(path))() % paragraphs.size()];
        CFilterOutput changed = KeptByTheProgram(read);
        const std::string body = Body(changed.records[paragraph]);
        changed.records[paragraph] = Header(changed.records[paragraph]) + "Zq " + body;
        if (SaveThroughFilter(m_library, Path("doc.tex"), styles, changed) <= 0) {
            ADD_FAILURE() << path << ": not saved";
            continue;
        }
        const std::string saved = FileBytes(Path("doc.tex"));
        const std::vector<std::string> again = ReadThroughFilter(m_library, Path("doc.tex"), styles).records;
        const auto differs = std::mismatch(again.begin(), again.end(), changed.records.begin(), changed.records.end());
        if (differs.first == again.end() && differs.second == changed.records.end())
            ++readBack;
        else
            ADD_FAILURE() << path << ": the saved file reads otherwise, first at record "
                          << differs.second - changed.records.begin() << " (the edited one is " << paragraph
                          << ")\n edited: " << (differs.second == changed.records.end() ? "" : *differs.second)
                          << "\n read:   " << (differs.first == again.end() ? "" : *differs.first);
        const std::vector<std::string_view> before = TextLines(source), after = TextLines(saved);
        size_t head = 0, tail = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head])
            ++head;
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        std::string removed, added, inside;
        bool emptyLine = false;
        for (size_t k = head; k < before.size() - tail; ++k) {
            removed += before[k];
            emptyLine = emptyLine || before[k].find_first_not_of(" \t\r\n") == std::string_view::npos;
            // Its first and last lines may hold the end of the record before it and the start of the one after.
            if (k > head && k + 1 < before.size() - tail)
                inside += before[k];
        }
        for (size_t k = head; k < after.size() - tail; ++k)
            added += after[k];
        // At best the word goes into the line the paragraph begins on, and no other line changes.
        const size_t changedLines = std::max(before.size() - tail - head, after.size() - tail - head);
        if (changedLines == 1 && before.size() == after.size() && added.find("Zq") != std::string::npos)
            ++firstLineAlone;
        else
            wider.emplace_back(changedLines, path + ", paragraph " + std::to_string(paragraph) + ": " +
                                                 WithoutMarkupWords(body).substr(0, 60));
        // The paragraph's words, and those its math makes where TeX takes an argument unbraced ("\\frac12", "x_jl").
        std::string unbraced = WithoutMarkupWords(body);
        unbraced.erase(std::remove_if(unbraced.begin(), unbraced.end(), [](char c) { return c == '{' || c == '}'; }),
                       unbraced.end());
        std::map<std::string, int> own = LetterAndDigitRuns(WithoutMarkupWords(body));
        own.merge(LetterAndDigitRuns(unbraced));
        std::string foreign;
        for (const auto& [word, count] : LetterAndDigitRuns(KeptSource(inside))) {
            // An array's or a table's columns ("lcr", "lp{...}") are the objects' column letters and widths.
            const bool columns = word.find_first_not_of("lcrpmb") == std::string::npos;
            if (!own.count(word) && !StructureWords().count(word) && !columns)
                foreign += " " + word;
        }
        if (added.find("Zq") != std::string::npos && !emptyLine && foreign.empty())
            ++confined;
        else
            ADD_FAILURE() << path << ": lines " << head + 1 << " to " << before.size() - tail
                          << " changed beyond the paragraph (words of others:" << foreign << ")\n was:\n"
                          << removed.substr(0, 1500) << "\n now:\n"
                          << added.substr(0, 1500);
        // A file that begins its document otherwise than by "\\begin{document}" (an environment or command of its
        // own) is all body to the filter: a word typed in its first paragraph may go before the class is loaded.
        if (typeset == kTypesetSample || edited % 10 != 1 || !CanTypeset() ||
            source.find("\\begin{document}") == std::string::npos)
            continue;
        ++sampled;
        WriteFile("original.tex", source);
        const int pages = TypesetPages(Path(""), "original");
        if (pages < 0)
            continue;
        ++typeset;
        const bool savedTypesets = TypesetPages(Path(""), "doc") > 0;
        typesetSaved += savedTypesets;
        EXPECT_TRUE(savedTypesets) << path;
    }
    std::printf("%zu documents, %zu with a paragraph edited: %zu read back as edited, %zu changed in that "
                "paragraph's lines alone; %zu sampled for typesetting, %zu of them typeset as they stand, %zu of "
                "those saved\n",
                files, edited, readBack, confined, sampled, typeset, typesetSaved);
    std::printf("%zu of %zu edited paragraphs (%.2f%%) changed in their first line alone; those changed most:\n",
                firstLineAlone, edited, edited ? 100.0 * static_cast<double>(firstLineAlone) / edited : 100.0);
    std::stable_sort(wider.begin(), wider.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < wider.size() && k < 10; ++k)
        std::printf("  %zu lines: %s\n", wider[k].first, wider[k].second.c_str());
    EXPECT_EQ(readBack, edited);
    EXPECT_EQ(confined, edited);
    EXPECT_GE(firstLineAlone * 100, edited * 99);
}

} // namespace
