#include "latex_document.h"

#include "argument_words.h"
#include "class_line.h"
#include "frame_preamble.h"
#include "front_matter.h"
#include "latex_body_reader.h"
#include "latex_source.h"
#include "picture_frames.h"
#include "slot_comment.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

using namespace latex_source;

namespace {

// After "\\begin" or "\\end" whose word ends at `nameEnd`: the environment's name in the braces right after it,
// `close` standing on their "}"; npos `close` when no braces follow.
std::string_view BracedName(std::string_view source, size_t nameEnd, size_t& close) {
    close = nameEnd < source.size() && source[nameEnd] == '{' ? source.find('}', nameEnd) : npos;
    return close == npos ? std::string_view() : source.substr(nameEnd + 1, close - nameEnd - 1);
}

// The bound, with every environment that closes stepped over, or the verbatim ones alone.
size_t FindDocumentBound(std::string_view source, size_t from, std::string_view command, const CStyleTags& tags,
                         bool wholeEnvironments) {
    for (size_t i = from; i < source.size();) {
        if (source[i] == '%') {
            i = CommentEnd(source, i);
            continue;
        }
        if (source[i] != '\\') {
            ++i;
            continue;
        }
        const size_t nameEnd = ControlSequenceEnd(source, i);
        const std::string_view word = source.substr(i + 1, nameEnd - i - 1);
        const size_t open = word == "verb" ? VerbDelimiter(source, i, nameEnd, source.size()) : npos;
        if (open != npos) {
            const size_t close = source.find(source[open], open + 1), line = source.find('\n', open + 1);
            i = close < line ? close + 1 : std::min(line, source.size());
            continue;
        }
        size_t nameClose = npos;
        const std::string_view name = BracedName(source, nameEnd, nameClose);
        if ((word != "begin" && word != "end") || nameClose == npos) {
            i = nameEnd;
            continue;
        }
        if (word == command && name == "document")
            return i;
        const bool whole = wholeEnvironments || tags.KindOf(name) == TagKind::Verbatim;
        const size_t close =
            word == "begin" && whole ? EnvironmentEnd(source, nameClose + 1, name, EnvironmentText::Verbatim) : npos;
        i = close != npos ? close : nameClose + 1;
    }
    return npos;
}

// Whether a line is read as more than a line kept as it stands: a line of ours, a class line, a package line.
bool ReadsAsMoreThanALine(std::string_view line) {
    for (const std::string_view start :
         {kSlotComment, kFrontMark, kFrontItemComment, std::string_view("\\documentclass"),
          std::string_view("\\documentstyle"), std::string_view("\\usepackage")}) {
        if (line.substr(0, start.size()) == start)
            return true;
    }
    return false;
}

// Where the preamble is back at its top level after a line kept as it stands that begins at `at`: the start of the
// first line after it outside the groups and environments it opened. Lines before that are their text (a
// `filecontents` file's class and package lines among them) and are kept as they stand too.
size_t TopLevelAfter(std::string_view preamble, size_t at) {
    int depth = 0;
    size_t i = at;
    do {
        const char c = preamble[i];
        if (c == '\\') {
            const size_t nameEnd = ControlSequenceEnd(preamble, i);
            size_t close = npos;
            const std::string_view name = BracedName(preamble, nameEnd, close);
            const size_t end = preamble.substr(i + 1, nameEnd - i - 1) == "begin" && close != npos
                                   ? EnvironmentEnd(preamble, close + 1, name, EnvironmentText::Verbatim)
                                   : npos;
            i = end == npos ? nameEnd : end;
        } else if (c == '%') {
            i = CommentEnd(preamble, i);
        } else {
            if (c == '{')
                ++depth;
            else if (c == '}' && depth > 0)
                --depth;
            ++i;
        }
    } while (i < preamble.size() && (depth > 0 || preamble[i - 1] != '\n'));
    return i;
}

// The preamble, line by line: the class line, plain package lines, the slot comments of ours, the front-matter
// commands; every other line kept as it stands. The lines read as slots and items of ours go to `ours`.
void ReadPreamble(std::string_view preamble, size_t start, CLatexBodyReader& reader, CMathNames& names,
                  CLatexDocument& document, std::vector<CSourceSpan>& ours) {
    // Lines kept as they stand, and from where: the lines in the groups and environments they open go with them.
    size_t keptUntil = 0;
    const auto keep = [&](size_t from, size_t to) {
        const std::string_view line = preamble.substr(from, to - from);
        names.TakeDefinedWords(preamble.substr(from), line.size());
        names.TakeDefinedEnvironments(preamble.substr(from), line.size());
        document.otherLines.append(line);
        // A line inside what an earlier one opened changes nothing of where that ends.
        if (from >= keptUntil)
            keptUntil = TopLevelAfter(preamble, from);
    };
    for (size_t at = start; at < preamble.size();) {
        size_t lineEnd = preamble.find('\n', at);
        lineEnd = lineEnd == npos ? preamble.size() : lineEnd + 1;
        const std::string_view line = preamble.substr(at, lineEnd - at);
        size_t content = line.find_first_not_of(" \t");
        content = content == npos ? line.size() : content;
        const std::string_view text = line.substr(content);
        if (text.substr(0, kFramesBegin.size()) == kFramesBegin) {
            // The frames' definitions are ours: written again by every save that needs them.
            size_t blockEnd = preamble.find(kFramesEnd, lineEnd);
            blockEnd = blockEnd == npos ? preamble.size() : preamble.find('\n', blockEnd);
            blockEnd = blockEnd == npos ? preamble.size() : blockEnd + 1;
            ours.push_back({at, blockEnd});
            document.framesBlock = true;
            at = blockEnd;
            continue;
        }
        std::vector<size_t> unused;
        if (ParseFrontMark(text, unused)) {
            // A mark of ours read as a line would put the commands twice; the commands make their own. A save
            // takes every line like it for one of ours, in a group too.
            at = lineEnd;
            continue;
        }
        if (at < keptUntil) {
            keep(at, lineEnd);
            at = lineEnd;
            continue;
        }
        size_t commandEnd = npos;
        const auto restIsBlank = [&](size_t from) { return line.find_first_not_of(" \t\r\n", from) == npos; };
        CFrontItem item;
        if (ParseFrontItemLine(text, item.kind, item.caption, item.text)) {
            document.front.push_back(std::move(item));
            ours.push_back({at, lineEnd});
            at = lineEnd;
            continue;
        }
        if (text.substr(0, kSlotComment.size()) == kSlotComment) {
            const std::string_view rest = text.substr(kSlotComment.size());
            const size_t equals = rest.find('=');
            int slot = 0;
            bool valid = equals != npos && equals > 0 && equals <= 2;
            for (size_t k = 0; valid && k < equals; ++k) {
                valid = IsDigit(rest[k]);
                slot = slot * 10 + (rest[k] - '0');
            }
            // A line of a slot never written so is an ordinary comment: read as the slot, it would be lost.
            std::string_view value = valid ? rest.substr(equals + 1) : std::string_view();
            while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
                value.remove_suffix(1);
            // The bibliography mode is a line of ours only with a mode it writes.
            const bool mode = slot == kBibliographyModeSlot && value.size() == 1 && IsWrittenMode(value[0] - '0');
            if (valid && (IsCommentSlot(slot) || mode)) {
                document.slots.emplace_back(slot, UnescapeSlotText(value));
                ours.push_back({at, lineEnd});
                at = lineEnd;
                continue;
            }
        }
        // Its options and its name may go on over several lines, with comments.
        const size_t command = at + content;
        if (const size_t end = document.classLine.empty() ? ClassLineEnd(preamble, command) : npos; end != npos) {
            document.classLine = std::string(preamble.substr(command, end - command));
            document.documentClass = text.substr(0, 14) == "\\documentclass";
            // What follows the class line on its last line is read as a line of its own, which a save makes it.
            size_t lastLineEnd = preamble.find('\n', end);
            lastLineEnd = lastLineEnd == npos ? preamble.size() : lastLineEnd + 1;
            at = preamble.find_first_not_of(" \t\r\n", end) >= lastLineEnd ? lastLineEnd : end;
            continue;
        }
        // Packages are the class line's: the program keeps them with it, and writes none without one.
        if (!document.classLine.empty() && text.substr(0, 11) == "\\usepackage" && ControlSequenceEnd(text, 0) == 11) {
            size_t end = 11;
            if (end < text.size() && text[end] == '[')
                end = OptionEnd(text, end);
            if (end != npos && end < text.size() && text[end] == '{') {
                commandEnd = GroupEnd(text, end);
                if (commandEnd != npos && restIsBlank(content + commandEnd)) {
                    if (!document.packages.empty())
                        document.packages += ';';
                    document.packages += std::string(text.substr(11, commandEnd - 11));
                    at = lineEnd;
                    continue;
                }
            }
        }
        // Front-matter commands at the start of a line, one after another, each over as many lines as it takes;
        // what follows them on their last line stays with the other lines, on a line of its own. When that line
        // would read as more than a line (a package line, a line of ours), the commands stay in the line instead.
        size_t front = at + content;
        std::vector<size_t> itemCounts;
        const size_t itemsBefore = document.front.size();
        for (size_t next, items = itemsBefore; (next = reader.FrontMatterCommand(front, preamble.size())) != npos;
             items = document.front.size()) {
            itemCounts.push_back(document.front.size() - items);
            front = next;
            while (front < preamble.size() && (preamble[front] == ' ' || preamble[front] == '\t'))
                ++front;
        }
        if (front != at + content) {
            size_t frontLineEnd = preamble.find('\n', front);
            frontLineEnd = frontLineEnd == npos ? preamble.size() : frontLineEnd + 1;
            const std::string_view rest = preamble.substr(front, frontLineEnd - front);
            if (!ReadsAsMoreThanALine(rest)) {
                // The commands go back where they stood.
                document.otherLines += FrontMarkLine(itemCounts);
                if (rest.find_first_not_of(" \t\r\n") != npos)
                    keep(front, frontLineEnd);
                at = frontLineEnd;
                continue;
            }
            document.front.resize(itemsBefore);
        }
        keep(at, lineEnd);
        at = lineEnd;
    }
}

// "utf-8" when every byte outside ASCII belongs to a well-formed UTF-8 sequence, "latin-1" when some does not, empty
// for ASCII alone. The lines read as slots and items of ours (in order) do not count: a save writes them escaped, in
// ASCII.
std::string EncodingOf(std::string_view source, const std::vector<CSourceSpan>& ours) {
    bool high = false;
    auto line = ours.begin();
    for (size_t i = 0; i < source.size();) {
        while (line != ours.end() && line->end <= i)
            ++line;
        if (line != ours.end() && line->begin <= i) {
            i = line->end;
            continue;
        }
        const auto byte = static_cast<unsigned char>(source[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        high = true;
        const size_t length = byte >= 0xF0 && byte < 0xF5 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 0;
        if (length == 0 || byte >= 0xF5 || i + length > source.size())
            return "latin-1";
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(source[i + k]) & 0xC0) != 0x80)
                return "latin-1";
        }
        i += length;
    }
    return high ? "utf-8" : std::string();
}

} // namespace

size_t DocumentBound(std::string_view source, size_t from, std::string_view command, const CStyleTags& tags) {
    const size_t at = FindDocumentBound(source, from, command, tags, true);
    return at != npos ? at : FindDocumentBound(source, from, command, tags, false);
}

namespace {

// Whether a package list ("[options]{names}" groups) or the class line names one of the names as a whole.
bool NamesOneOf(std::string_view list, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        for (size_t at = list.find(name); at != npos; at = list.find(name, at + 1)) {
            const char before = at > 0 ? list[at - 1] : '{';
            const char after = at + name.size() < list.size() ? list[at + name.size()] : '}';
            if ((before == '{' || before == ',') && (after == '}' || after == ','))
                return true;
        }
    }
    return false;
}

// Whether the body uses an environment that amsmath alone gives and the preamble does not define: a document
// that uses one has it, through a class or package not named here or, for a file without a preamble, the file
// that includes it.
bool UsesAmsmathEnvironment(std::string_view preamble, std::string_view body) {
    static constexpr std::string_view kEnvironments[] = {
        "align",   "align*",   "gather",  "gather*",   "multline", "multline*", "flalign",  "flalign*",
        "alignat", "alignat*", "split",   "aligned",   "gathered", "alignedat", "equation*"};
    const std::string_view begin = "\\begin{";
    for (size_t at = body.find(begin); at != npos; at = body.find(begin, at + 1)) {
        const size_t nameBegin = at + begin.size();
        const size_t close = body.find('}', nameBegin);
        if (close == npos)
            return false;
        const std::string_view name = body.substr(nameBegin, close - nameBegin);
        if (std::find(std::begin(kEnvironments), std::end(kEnvironments), name) != std::end(kEnvironments) &&
            preamble.find("nvironment{" + std::string(name) + "}") == npos &&
            preamble.find("nvironment*{" + std::string(name) + "}") == npos)
            return true;
    }
    return false;
}

// The packages of math that classes load themselves, as their documentation tells.
constexpr std::pair<std::string_view, std::string_view> kClassPackages[] = {{"amsart", "amsmath"},
                                                                            {"amsbook", "amsmath"},
                                                                            {"amsproc", "amsmath"},
                                                                            {"asmeconf", "amsmath,mathtools,bm"},
                                                                            {"asmejour", "amsmath,mathtools,bm"},
                                                                            {"seu-ml-assign", "amsmath,mathtools,bm"},
                                                                            {"shtthesis", "unicode-math"}};

// Whether the document loads the package `name` itself or through its class.
bool LoadsPackage(const CLatexDocument& document, std::string_view name) {
    return NamesOneOf(document.packages, {name}) ||
           std::any_of(std::begin(kClassPackages), std::end(kClassPackages), [&document, name](const auto& loaded) {
               return NamesOneOf(loaded.second, {name}) && NamesOneOf(document.classLine, {loaded.first});
           });
}

// The packages of math that the document loads, itself or through its class, or shows it uses.
CMathNames::CPackages MathPackages(const CLatexDocument& document, std::string_view preamble, std::string_view body) {
    const bool amsmath = LoadsPackage(document, "amsmath") || LoadsPackage(document, "mathtools") ||
                         UsesAmsmathEnvironment(preamble, body);
    return {.amstext = amsmath || LoadsPackage(document, "amstext"),
            .amsmath = amsmath,
            .bm = LoadsPackage(document, "bm"),
            .argumentWords = argument_words::LoadedPackages([&document, preamble](std::string_view name) {
                return LoadsPackage(document, name) || PreambleLoads(preamble, name);
            })};
}

// The document read with its characters beyond ASCII taken to be in the encoding `reading`.
CLatexDocument ReadInEncoding(std::string_view source, const CStyleTags& tags, const CMathNames& names,
                              size_t recordLimit, const std::string& reading, std::string_view folder) {
    CLatexDocument document;
    // The style's tags and those the document defines in its preamble.
    CStyleTags documentTags = tags;
    CMathNames documentNames = names;
    documentNames.SetEncoding(reading);
    CLatexBodyReader reader(source, documentTags, documentNames, recordLimit, document);
    const std::string_view beginText = "\\begin{document}";
    const std::string_view endText = "\\end{document}";
    // A byte-order mark opens the file before its first line.
    if (source.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        document.byteOrderMark = std::string(kByteOrderMark);
    const size_t start = document.byteOrderMark.size();
    const size_t begin = DocumentBound(source, start, "begin", documentTags);
    // A file that opens with its class line and never begins its document is all preamble, as LaTeX reads it (a
    // preamble whose body other files give): its body is empty, and text put into it is written after the preamble,
    // in a document environment.
    const bool preambleAlone = begin == npos && ClassLineEnd(source, BlanksAndCommentsEnd(source, start)) != npos;
    if (begin == npos && !preambleAlone) {
        // A file without a document environment is all body.
        document.bodyBegin = start;
        document.encoding = EncodingOf(source, {});
        documentNames.SetPackages(MathPackages(document, {}, source.substr(start)));
        reader.SetPictureFolders(picture_frames::PictureFoldersOf({}, std::string(folder)));
        reader.ReadBody(start, source.size());
        return document;
    }
    const size_t bodyBegin = preambleAlone ? source.size() : begin + beginText.size();
    const std::string_view preamble = source.substr(0, preambleAlone ? source.size() : begin);
    document.definitions = TakeDefinitions(preamble, documentTags);
    std::vector<CSourceSpan> ours;
    ReadPreamble(preamble, start, reader, documentNames, document, ours);
    document.encoding = EncodingOf(source, ours);
    document.bodyBegin = bodyBegin;
    size_t bodyEnd = preambleAlone ? npos : DocumentBound(source, bodyBegin, "end", documentTags);
    if (bodyEnd == npos)
        bodyEnd = source.size();
    else
        document.trailer = std::string(source.substr(bodyEnd + endText.size()));
    documentNames.SetPackages(MathPackages(document, preamble, source.substr(bodyBegin, bodyEnd - bodyBegin)));
    reader.SetPictureFolders(picture_frames::PictureFoldersOf(preamble, std::string(folder)));
    reader.ReadBody(bodyBegin, bodyEnd);
    return document;
}

} // namespace

bool PreambleLoads(std::string_view preamble, std::string_view name) {
    for (const std::string_view command : {"\\usepackage", "\\RequirePackage"}) {
        for (size_t at = preamble.find(command); at != npos; at = preamble.find(command, at + 1)) {
            if (InComment(preamble, at))
                continue;
            size_t open = BlanksEnd(preamble, at + command.size());
            const size_t options = open < preamble.size() && preamble[open] == '[' ? OptionEnd(preamble, open) : open;
            open = options == npos ? preamble.size() : BlanksEnd(preamble, options);
            const size_t close = open < preamble.size() && preamble[open] == '{' ? GroupEnd(preamble, open) : npos;
            if (close == npos)
                continue;
            std::string names(preamble.substr(open, close - open));
            std::erase_if(names, [](char c) { return IsBlank(c); });
            if (NamesOneOf(names, {name}))
                return true;
        }
    }
    return false;
}

CLatexDocument ReadLatexDocument(std::string_view source, const CStyleTags& tags, const CMathNames& names,
                                 size_t recordLimit, std::string_view folder) {
    // The preamble's front matter is read before its lines of ours are known, which do not count for the file's
    // encoding (a save writes them in ASCII): where they made the whole file's encoding another, the file is read
    // again in its own.
    const std::string whole = EncodingOf(source, {});
    CLatexDocument document = ReadInEncoding(source, tags, names, recordLimit, whole, folder);
    return document.encoding == whole ? document
                                      : ReadInEncoding(source, tags, names, recordLimit, document.encoding, folder);
}
