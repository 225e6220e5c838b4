#include "latex_file_writer.h"

#include "class_line.h"
#include "filter_session.h"
#include "frame_preamble.h"
#include "front_matter.h"
#include "latex_document.h"
#include "latex_source.h"
#include "markup_latex.h"
#include "preamble_definitions.h"
#include "record_text.h"
#include "slot_comment.h"

#include <cstdlib>

using namespace latex_source;

namespace {

// The front-matter environments of the records of the front-matter part ("f_" and the item's kind less 100).
constexpr std::string_view kFrontPrefix = "f_";

// The lead-in at the start of a body: "\\QIT{" with a level mark per outer environment and the innermost one's
// label: none ("\\QLD{}"), a list label ("\\QLS{...}", "\\QDT{}{...}") or a theorem's title ("\\QLC{...}").
struct CLeadinMarkup {
    enum class Kind { None, Item, Theorem } kind = Kind::None;
    bool labelled = false;
    std::string label;
};

CLeadinMarkup TakeLeadin(std::string_view& body, std::string_view encoding) {
    CLeadinMarkup leadin;
    if (body.compare(0, 5, "\\QIT{") != 0)
        return leadin;
    size_t end = 4;
    std::string_view inside;
    if (!TakeMarkupGroup(body, end, inside))
        return leadin;
    size_t at = 0;
    while (StartsControlWord(inside, at, "\\QLE"))
        at += 4;
    std::string_view first, second;
    const std::string_view word = inside.substr(at, 4);
    at += 4;
    CLeadinMarkup found;
    found.kind = word == "\\QLC" ? CLeadinMarkup::Kind::Theorem : CLeadinMarkup::Kind::Item;
    if (word == "\\QLD" && TakeMarkupGroup(inside, at, first)) {
    } else if ((word == "\\QLS" || word == "\\QLC") && TakeMarkupGroup(inside, at, first)) {
        // A theorem's empty title only opens a theorem of its own.
        found.labelled = word == "\\QLS" || !first.empty();
        found.label = MarkupToLatex(first, encoding);
    } else if (word == "\\QDT" && TakeMarkupGroup(inside, at, first) && TakeMarkupGroup(inside, at, second)) {
        found.labelled = !second.empty();
        found.label = MarkupToLatex(second, encoding);
    } else {
        return leadin;
    }
    if (at != inside.size())
        return leadin;
    body.remove_prefix(end);
    return found;
}

// Where the labels that end a heading's body begin: they are written after its title, where they were read from.
size_t TrailingLabels(std::string_view body) {
    constexpr std::string_view label = "\\KEYFIELD{label}{";
    for (size_t at = body.find(label); at != npos; at = body.find(label, at + 1)) {
        size_t next = at;
        std::string_view inside;
        for (size_t end = next + 9; body.compare(next, label.size(), label) == 0 &&
                                    TakeMarkupGroup(body, end, inside) && TakeMarkupGroup(body, end, inside);
             end = next + 9)
            next = end;
        if (next == body.size())
            return at;
    }
    return body.size();
}

} // namespace

std::string_view CLatexFileWriter::Encoding() const {
    return m_slots[CFilterSession::SLOT_ENCODING];
}

const CStyleTags& CLatexFileWriter::Tags() {
    if (!m_tagsLoaded) {
        m_tags.Load(StyleFilePath(m_styleFolder, m_slots[CFilterSession::SLOT_CLASS_LINE]));
        // The environments the document defines are written as they were read.
        TakeDefinitions(m_slots[CFilterSession::SLOT_OTHER_LINES], m_tags);
    }
    m_tagsLoaded = true;
    return m_tags;
}

void CLatexFileWriter::PutPreamble(const StyleFilterPreamble& preamble) {
    for (int slot = 0; slot < STYLE_FILTER_PREAMBLE_SLOTS; ++slot) {
        const StyleFilterSlot& value = preamble.slots[slot];
        m_hasSlot[slot] = value.text != nullptr && value.length >= 0 && !IsNumberSlot(slot);
        m_slots[slot] = m_hasSlot[slot] ? std::string(value.text, static_cast<size_t>(value.length)) : std::string();
    }
    const int mode = preamble.slots[kBibliographyModeSlot].length;
    m_bibliographyMode = IsWrittenMode(mode) ? mode : 0;
}

int CLatexFileWriter::WriteRecord(std::string_view record) {
    CRecordParts parts = SplitRecord(record);
    const bool front = m_part == STYLE_FILTER_PART_ABSTRACT && parts.environments.size() == 1 &&
                       parts.environments[0].compare(0, kFrontPrefix.size(), kFrontPrefix) == 0;
    if (!front) {
        WriteBodyRecord(parts.environments, parts.tag, parts.body);
        m_records.push_back(CanonicalRecord(record));
        m_spans.push_back({m_contentBegin, m_body.size()});
        return STYLE_FILTER_WRITTEN;
    }
    // An item begins with its caption line; the records after it are its further lines.
    std::string_view body = parts.body;
    const bool first = body.compare(0, 10, "\\QIT{\\QLS{") == 0;
    std::string_view caption;
    if (first) {
        size_t end = 4;
        std::string_view inside;
        size_t captionEnd = 4;
        if (TakeMarkupGroup(body, end, inside)) {
            body.remove_prefix(end);
            TakeMarkupGroup(inside, captionEnd, caption);
        }
    }
    if (first || m_front.empty() || m_front.back().environment != parts.environments[0])
        m_front.push_back({parts.environments[0], std::string(caption), {}, {}});
    m_front.back().markup.emplace_back(body);
    m_front.back().lines.push_back(MarkupToLatex(body, Encoding()));
    return STYLE_FILTER_WRITTEN;
}

void CLatexFileWriter::Separate(bool blankLine) {
    if (m_body.empty())
        return;
    // A record's text that ends in a comment ends with its line end already.
    if (m_body.size() == m_contentBegin || m_body.back() != '\n')
        m_body += '\n';
    if (blankLine)
        m_body += '\n';
}

void CLatexFileWriter::CloseEnvironments(size_t depth) {
    while (m_open.size() > depth) {
        Separate(false);
        m_body += "\\end{" + m_open.back() + "}";
        m_open.pop_back();
        m_last = Unit::End;
    }
}

void CLatexFileWriter::WriteBodyRecord(const std::vector<std::string>& environments, const std::string& tag,
                                       std::string_view body) {
    const bool continues = m_continues;
    m_continues = false;
    const CLeadinMarkup leadin = TakeLeadin(body, Encoding());
    size_t common = 0;
    while (common < m_open.size() && common < environments.size() && m_open[common] == environments[common])
        ++common;
    // A theorem's title opens a theorem of its own, also right after one of the same name; so does the empty title
    // that marks any other environment opening right after one of its name.
    if (leadin.kind == CLeadinMarkup::Kind::Theorem && common == environments.size() && common > 0)
        --common;
    CloseEnvironments(common);
    // A blank line stands between paragraphs, and at the outermost level around blocks.
    const auto blankBefore = [this](bool paragraph) {
        return (paragraph && m_last == Unit::Paragraph) ||
               (m_open.empty() && (m_last == Unit::Paragraph || m_last == Unit::End));
    };
    for (size_t k = common; k < environments.size(); ++k) {
        Separate(blankBefore(false));
        m_body += "\\begin{" + environments[k] + "}";
        if (k + 1 == environments.size() && leadin.kind == CLeadinMarkup::Kind::Theorem && leadin.labelled)
            m_body += "[" + leadin.label + "]";
        m_open.push_back(environments[k]);
        m_last = Unit::Begin;
    }
    // In a list that mark stands alone before the first item, and writes nothing but the list's beginning.
    if (leadin.kind == CLeadinMarkup::Kind::Theorem && !leadin.labelled && body.empty() && tag.empty() &&
        !environments.empty()) {
        const TagKind innermost = Tags().KindOf(environments.back());
        if (innermost == TagKind::List || innermost == TagKind::Description) {
            m_contentBegin = m_body.size();
            return;
        }
    }
    std::string_view verbatim;
    size_t verbatimEnd = 0;
    const bool starred = !tag.empty() && tag.back() == '*';
    const TagKind kind = Tags().KindOf(std::string_view(tag).substr(0, tag.size() - (starred ? 1 : 0)));
    if (kind == TagKind::Verbatim && !starred && body.compare(0, 10, "\\VERBATIM{") == 0 &&
        CountedField(body, 0, verbatim, verbatimEnd) && verbatimEnd == body.size()) {
        Separate(blankBefore(false));
        m_contentBegin = m_body.size();
        m_body += "\\begin{" + tag + "}" + std::string(verbatim) + "\\end{" + tag + "}";
        m_last = Unit::End;
        return;
    }
    if (kind == TagKind::Heading) {
        Separate(blankBefore(false));
        m_contentBegin = m_body.size();
        const size_t labels = TrailingLabels(body);
        m_body += "\\" + tag + "{" + MarkupToLatex(body.substr(0, labels), Encoding()) + "}" +
                  MarkupToLatex(body.substr(labels), Encoding());
        m_last = Unit::Heading;
        return;
    }
    const bool item = leadin.kind == CLeadinMarkup::Kind::Item;
    const std::string text = MarkupToLatex(body, Encoding());
    // A paragraph too long for one record goes on in the next after the blank that ends the first.
    const bool continued = continues && common == environments.size() && !item && tag.empty();
    // A label that opens the paragraph right after a heading would read as the heading's.
    const bool headingsLabel = m_last == Unit::Heading && StartsControlWord(text, 0, "\\label");
    if (!continued)
        Separate(!item && (blankBefore(true) || headingsLabel));
    m_contentBegin = m_body.size();
    if (item)
        m_body += leadin.labelled ? "\\item[" + leadin.label + "]" : std::string("\\item");
    if (item && !text.empty())
        m_body += ' ';
    m_body += text;
    m_last = Unit::Paragraph;
    // Only the mark the reader leaves says so: a paragraph the user wrote may well end in a blank.
    m_continues = tag.empty() && body.size() >= kContinuedMark.size() &&
                  body.substr(body.size() - kContinuedMark.size()) == kContinuedMark;
}

void CLatexFileWriter::Finish() {
    CloseEnvironments(0);
}

std::string CLatexFileWriter::CFrontItem::Joined() const {
    std::string joined;
    for (size_t i = 0; i < markup.size(); ++i)
        joined += (i ? "\\\\" : "") + markup[i];
    return joined;
}

std::string CLatexFileWriter::PreambleLines() const {
    // The items of front-matter commands, in order; the abstract opens the body.
    std::vector<std::pair<const CFrontCommand*, std::string>> items;
    for (const CFrontItem& item : m_front) {
        const CFrontCommand* command =
            item.environment.compare(0, kFrontPrefix.size(), kFrontPrefix) == 0
                ? FrontCommandOfKind(100 + std::atoi(item.environment.c_str() + kFrontPrefix.size()))
                : nullptr;
        // Its lines were cut at every "\\\\", in a group too: written as a whole, a group keeps its form.
        if (command)
            items.emplace_back(command, MarkupToLatex(item.Joined(), Encoding()));
    }
    // A command of the next items, at most `count` of them, all of one command, its items joined by "\\and".
    size_t next = 0;
    const auto command = [&](size_t count) {
        if (next >= items.size())
            return std::string();
        const CFrontCommand* of = items[next].first;
        std::string text = "\\" + std::string(of->command) + "{";
        for (size_t k = 0; k < count && next < items.size() && items[next].first == of; ++k, ++next)
            text += (k ? " \\and " : "") + items[next].second;
        return text + "}";
    };
    std::string text;
    const std::string& lines = m_slots[CFilterSession::SLOT_OTHER_LINES];
    std::vector<size_t> counts;
    for (size_t at = 0; at < lines.size();) {
        size_t end = lines.find('\n', at);
        end = end == npos ? lines.size() : end + 1;
        const std::string_view line = std::string_view(lines).substr(at, end - at);
        if (ParseFrontMark(line, counts)) {
            // The commands of a mark stood one after another, as they are written again.
            const size_t before = text.size();
            for (const size_t count : counts)
                text += command(count);
            if (text.size() > before)
                text += '\n';
        } else {
            text += line;
        }
        at = end;
    }
    // Items of no place, new ones among them, close the preamble; then the items no command writes. A last line
    // without a line end stays last: after it they would need one, which would read back as that line's own.
    const size_t lastLine = text.rfind('\n') == npos ? 0 : text.rfind('\n') + 1;
    const std::string unended = text.substr(lastLine);
    text.resize(lastLine);
    while (next < items.size())
        text += command(items.size()) + "\n";
    for (const CFrontItem& item : m_front) {
        const int kind = 100 + std::atoi(item.environment.c_str() + kFrontPrefix.size());
        if (item.environment.compare(0, kFrontPrefix.size(), kFrontPrefix) == 0 && IsItemLineKind(kind))
            text += FrontItemLine(kind, item.caption, item.Joined());
    }
    return text + unended;
}

std::string CLatexFileWriter::Abstract() const {
    std::string text;
    for (const CFrontItem& item : m_front) {
        if (item.environment != "f_5")
            continue;
        text += "\\begin{abstract}\n";
        // Its lines are its paragraphs; a line break with a blank beside it was one within a paragraph.
        for (size_t i = 0; i < item.lines.size(); ++i) {
            const std::string& line = item.lines[i];
            const bool within = i > 0 && ((!line.empty() && line.front() == ' ') ||
                                          (!item.lines[i - 1].empty() && item.lines[i - 1].back() == ' '));
            text += (i == 0 ? "" : within ? "\\\\" : "\n\n") + line;
        }
        text += "\n\\end{abstract}";
    }
    return text;
}

bool CLatexFileWriter::HasPreamble() const {
    bool written = !m_front.empty();
    for (int slot = 0; slot < STYLE_FILTER_PREAMBLE_SLOTS; ++slot) {
        const bool lines = slot == CFilterSession::SLOT_CLASS_LINE || slot == CFilterSession::SLOT_PACKAGES ||
                           slot == CFilterSession::SLOT_OTHER_LINES || slot == CFilterSession::SLOT_TRAILER ||
                           IsCommentSlot(slot);
        written = written || (lines && HasSlot(slot));
    }
    written = written || m_bibliographyMode != 0;
    return written;
}

bool CLatexFileWriter::HasSlot(int slot) const {
    // The class line the program keeps for a file without one is none of the file's; the program hands the class
    // line and the packages back from its record of them, empty when it has none.
    if (slot == CFilterSession::SLOT_CLASS_LINE && m_hasSlot[CFilterSession::SLOT_WITHOUT_CLASS_LINE])
        return false;
    const bool fromRecord = slot == CFilterSession::SLOT_CLASS_LINE || slot == CFilterSession::SLOT_PACKAGES;
    return m_hasSlot[slot] && !(fromRecord && m_slots[slot].empty());
}

CLaidOutText CLatexFileWriter::Layout() {
    CLaidOutText laid;
    laid.records = m_records;
    laid.spans = m_spans;
    std::string& text = laid.text;
    text = m_slots[CFilterSession::SLOT_BYTE_ORDER_MARK];
    // A body that opens a document environment of its own is written inside one: read alone, it would lose what
    // stands before that.
    if (!HasPreamble() && DocumentBound(m_body, 0, "begin", Tags()) == npos) {
        laid.bodyBegin = text.size();
        for (CSourceSpan& span : laid.spans)
            span = {span.begin + laid.bodyBegin, span.end + laid.bodyBegin};
        text += m_body;
        return laid;
    }
    if (HasSlot(CFilterSession::SLOT_CLASS_LINE)) {
        const std::string& written = m_slots[CFilterSession::SLOT_CLASS_SOURCE];
        const std::string& kept = m_slots[CFilterSession::SLOT_CLASS_LINE];
        text += (m_hasSlot[CFilterSession::SLOT_CLASS_SOURCE] && SameClass(kept, written) ? written : kept) + "\n";
    }
    // The package groups "[options]{names}", joined by ";" as the filter hands them out or on lines of their
    // "\\usepackage" as the program hands them back; what stands between groups is none of them.
    const std::string& packages = m_slots[CFilterSession::SLOT_PACKAGES];
    for (size_t at = packages.find_first_of("[{"); at != npos; at = packages.find_first_of("[{", at)) {
        size_t end = packages[at] == '[' ? OptionEnd(packages, at) : GroupEnd(packages, at);
        if (end != npos && packages[at] == '[') {
            const size_t names = packages.find_first_not_of(" \t", end);
            if (names == npos || packages[names] != '{') {
                at = end;
                continue;
            }
            end = GroupEnd(packages, names);
        }
        if (end == npos)
            break;
        text += "\\usepackage" + packages.substr(at, end - at) + "\n";
        at = end;
    }
    for (int slot = 0; slot < STYLE_FILTER_PREAMBLE_SLOTS; ++slot) {
        if (m_hasSlot[slot] && IsCommentSlot(slot))
            text += std::string(kSlotComment) + std::to_string(slot) + "=" + EscapeSlotText(m_slots[slot]) + "\n";
    }
    if (m_bibliographyMode != 0)
        text += std::string(kSlotComment) + std::to_string(kBibliographyModeSlot) + "=" +
                std::to_string(m_bibliographyMode) + "\n";
    text += PreambleLines();
    if (BodyHoldsFrame(m_body))
        text += FramesBlock(!PreambleLoads(text, "graphicx"));
    text += "\\begin{document}";
    laid.bodyBegin = text.size();
    text += '\n';
    std::string body = m_body;
    // Where the body's offsets stand in the file: past the line end that follows the document's beginning, and past
    // the abstract from where it goes in.
    size_t inserted = 0, insertedAt = 0;
    const std::string abstract = Abstract();
    if (!abstract.empty()) {
        // After the title the document makes, where it opens the body or ends its first paragraph, else first.
        const std::string_view title = "\\maketitle";
        const size_t firstEnd = m_spans.empty() ? 0 : m_spans[0].end;
        const bool opening =
            body.compare(0, title.size(), title) == 0 && (body.size() == title.size() || !IsLetter(body[title.size()]));
        const bool ending = !m_spans.empty() && m_spans[0].begin == 0 && firstEnd > title.size() &&
                            StartsControlWord(body, firstEnd - title.size(), title) &&
                            body[firstEnd - title.size() - 1] != '\\' &&
                            !std::string_view(m_records[0]).ends_with(kContinuedMark);
        const bool afterTitle = opening || ending;
        const std::string insert = afterTitle ? "\n" + abstract : abstract + (body.empty() ? "" : "\n\n");
        insertedAt = ending ? firstEnd : opening ? title.size() : 0;
        inserted = insert.size();
        body.insert(insertedAt, insert);
    }
    // The abstract at the start goes before everything; after the title, after the title's own text.
    const auto place = [&](size_t offset) {
        const bool after = offset > insertedAt || (offset == insertedAt && insertedAt == 0);
        return laid.bodyBegin + 1 + offset + (after ? inserted : 0);
    };
    for (CSourceSpan& span : laid.spans)
        span = {place(span.begin), place(span.end)};
    text += body;
    if (!body.empty())
        text += '\n';
    text += "\\end{document}" + m_slots[CFilterSession::SLOT_TRAILER];
    return laid;
}
