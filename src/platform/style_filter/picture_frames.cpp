/*
 * Rewrites a picture inclusion as a \FRAME block with its sizes in points. The folders read from
 * the preamble are passed in with each picture: FrameMarkup searches them for the file, measures
 * what it finds, and lets the options turn that natural size into the frame's box. A file that is
 * not found still gets a frame, sized from an assumed natural size. Options, names or placements
 * that a frame cannot hold end in an empty optional. The placement letters are built apart from
 * this and enter the block through the caller's parts.
 */
#include "picture_frames.h"

#include "latex_source.h"
#include "picture_sizes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

using namespace latex_source;

namespace picture_frames {

namespace {

// The lengths of the article class at 10pt on letter paper that pictures are commonly sized by, in points: the text
// block's width (a line's and a column's in a figure) and height.
constexpr std::array<std::pair<std::string_view, double>, 5> kBlockLengths = {{
    {"textwidth", 345},
    {"linewidth", 345},
    {"columnwidth", 345},
    {"hsize", 345},
    {"textheight", 550},
}};

// TeX's units in points.
constexpr std::array<std::pair<std::string_view, double>, 10> kUnits = {{
    {"pt", 1},
    {"bp", 72.27 / 72},
    {"in", 72.27},
    {"cm", 72.27 / 2.54},
    {"mm", 72.27 / 25.4},
    {"pc", 12},
    {"dd", 1238.0 / 1157},
    {"cc", 12 * 1238.0 / 1157},
    {"em", 10},
    {"ex", 4.30554},
}};

// The extensions pdfTeX tries, in its order, for a file named without one.
constexpr std::array<std::string_view, 9> kExtensions = {".pdf", ".png", ".jpg", ".mps", ".jpeg",
                                                         ".PDF", ".PNG", ".JPG", ".JPEG"};

// The result is a view into the argument, so it lives no longer than the text behind it.
std::string_view Trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") + 1 - begin);
}

// A length of the options in points: a number and a unit, or a factor (1 when none) of a length of the text block.
std::optional<double> Points(std::string_view text) {
    text = Trimmed(text);
    size_t number = 0;
    // A sign is no part of the number, so "-2cm" is left whole as the unit and matches nothing.
    while (number < text.size() && (IsDigit(text[number]) || text[number] == '.'))
        ++number;
    const double factor = number == 0 ? 1 : std::strtod(std::string(text.substr(0, number)).c_str(), nullptr);
    const std::string_view unit = Trimmed(text.substr(number));
    // Zero is refused too, so a length that comes back is greater than zero.
    if (factor <= 0)
        return std::nullopt;
    for (const auto& [name, points] : kUnits) {
        // A unit needs its number: "2cm" gives 2 * 72.27 / 2.54, about 56.91, while a bare "cm" is
        // no length.
        if (unit == name && number > 0)
            return factor * points;
    }
    for (const auto& [name, points] : kBlockLengths) {
        // The size test comes first, so an empty unit is not indexed. "0.5\textwidth" gives 0.5 *
        // 345 = 172.5, and a bare "\textwidth" gives 345.
        if (unit.size() == name.size() + 1 && unit[0] == '\\' && unit.substr(1) == name)
            return factor * points;
    }
    return std::nullopt;
}

// A length in points as the frame keeps it: two decimals at most.
std::string LengthText(double points) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", points);
    std::string length(text);
    // The format writes two decimals, so the point stops this loop before it reaches whole digits:
    // "172.50" becomes "172.5", and "550.00" becomes "550." and then "550".
    while (length.back() == '0')
        length.pop_back();
    if (length.back() == '.')
        length.pop_back();
    return length + "pt";
}

// The size the options give a picture of its own size `natural` (none when unknown), in points; none for an option
// a frame cannot show.
struct CPictureBox {
    double width = 0;
    double height = 0;
};
// Options are read from left to right and a repeated key overrides the earlier one. The box is
// worked out after the loop, so the order of different keys does not matter.
std::optional<CPictureBox> SizeOf(std::string_view options, const std::optional<CPictureSize>& natural) {
    std::optional<double> width, height;
    double scale = 1;
    bool keepAspect = false;
    for (size_t at = 0; at <= options.size();) {
        size_t end = at;
        // A braced group is stepped over whole, so a comma inside it does not split the option;
        // the minimum keeps a group without an end within the text.
        while (end < options.size() && options[end] != ',')
            end = options[end] == '{' ? std::min(GroupEnd(options, end), options.size()) : end + 1;
        const std::string_view option = Trimmed(options.substr(at, end - at));
        at = end + 1;
        if (option.empty())
            continue;
        const size_t equals = option.find('=');
        const std::string_view key = Trimmed(option.substr(0, equals));
        const std::string_view value = equals == npos ? std::string_view() : Trimmed(option.substr(equals + 1));
        // "keepaspectratio=false" does not match here and falls through to the refusal at the end
        // of the chain.
        if (key == "keepaspectratio" && (value.empty() || value == "true")) {
            keepAspect = true;
        } else if (key == "width" || key == "height" || key == "totalheight") {
            const std::optional<double> length = Points(value);
            if (!length)
                return std::nullopt;
            (key == "width" ? width : height) = length;
        } else if (key == "scale") {
            char* end = nullptr;
            const std::string number(value);
            scale = std::strtod(number.c_str(), &end);
            // The number must fill the whole value: "0.5x" stops before the "x" and is refused.
            if (number.empty() || *end != '\0' || scale <= 0)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // pdfTeX's big points in TeX's points.
    const double naturalWidth = natural ? natural->width * 72.27 / 72 : 72.27;
    const double naturalHeight = natural ? natural->height * 72.27 / 72 : 72.27;
    // The scale counts when neither width nor height is given; the cases below replace this box.
    // Without a measured file the natural size is a square of one inch, 72.27 points a side.
    CPictureBox box{naturalWidth * scale, naturalHeight * scale};
    if (width && height && keepAspect) {
        // The smaller ratio makes the picture fit both lengths: a natural 200 by 100 asked for as
        // 100 by 100 gives min(0.5, 1) = 0.5, so the box is 100 by 50.
        const double fit = std::min(*width / naturalWidth, *height / naturalHeight);
        box = {naturalWidth * fit, naturalHeight * fit};
    } else if (width && height) {
        box = {*width, *height};
    } else if (width) {
        // The missing side follows the natural proportions: 200 by 100 at width 80 becomes 80 by
        // 40.
        box = {*width, *width * naturalHeight / naturalWidth};
    } else if (height) {
        box = {*height * naturalWidth / naturalHeight, *height};
    }
    return box;
}

bool IsFile(const std::string& path) {
    // The overload with an error code makes a failed lookup count as "no file" instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The file a name stands for as LaTeX looks for it: the name as the frame writes it (relative to the document's
// folder, with the extension found) and its path; the name as written and no path when it is found nowhere.
std::pair<std::string, std::string> FoundFile(std::string_view file, const CPictureFolders& folders) {
    // The name must not be empty, since its first character is read below; FrameMarkup refuses
    // empty names before it calls this.
    const std::string name(file);
    const std::string extension = std::filesystem::path(name).extension().string();
    std::vector<std::string> prefixes = {""};
    if (name.front() != '/')
        prefixes.insert(prefixes.end(), folders.searched.begin(), folders.searched.end());
    // The empty prefix comes first, so the document's own folder wins over the searched ones. With
    // the document in "/doc" and "img/" searched, "plot" is tried as "/doc/plot.pdf" and the other
    // extensions, then as "/doc/img/plot.pdf".
    for (const std::string& prefix : prefixes) {
        const std::string written = prefix + name;
        const std::string path =
            written.front() == '/' || folders.document.empty() ? written : folders.document + "/" + written;
        // Without a document folder a relative path would be resolved against the process's
        // working directory, so it is skipped.
        if (written.front() != '/' && folders.document.empty())
            continue;
        // A name such as "fig.v2" counts as having an extension: it is tried as it stands, then as
        // "fig.v2.pdf" and so on.
        if (!extension.empty() && IsFile(path))
            return {written, path};
        for (const std::string_view added : kExtensions) {
            if (IsFile(path + std::string(added)))
                return {written + std::string(added), path + std::string(added)};
        }
    }
    return {name, {}};
}

} // namespace

CPictureFolders PictureFoldersOf(std::string_view preamble, std::string folder) {
    CPictureFolders folders{std::move(folder), {}};
    for (size_t at = preamble.find("\\graphicspath"); at != npos; at = preamble.find("\\graphicspath", at + 1)) {
        // The search also hits longer control words that begin the same way and commands that are
        // commented out.
        if (!StartsControlWord(preamble, at, "\\graphicspath") || InComment(preamble, at))
            continue;
        const size_t open = BlanksEnd(preamble, at + 13);
        const size_t close = open < preamble.size() && preamble[open] == '{' ? GroupEnd(preamble, open) : npos;
        if (close == npos)
            continue;
        // A later command replaces the folders of an earlier one instead of adding to them.
        folders.searched.clear();
        for (size_t item = open + 1; item < close - 1;) {
            item = BlanksEnd(preamble, item);
            // Anything but a braced folder ends the list, and the folders read so far are kept.
            if (item >= close - 1 || preamble[item] != '{')
                break;
            const size_t end = GroupEnd(preamble, item);
            if (end == npos || end > close)
                break;
            std::string path(Trimmed(preamble.substr(item + 1, end - item - 2)));
            // The file search joins prefix and name directly, so "{figs}" has to become "figs/".
            if (!path.empty() && path.back() != '/')
                path += '/';
            if (!path.empty())
                folders.searched.push_back(path);
            item = end;
        }
    }
    return folders;
}

std::optional<std::string> FrameMarkup(std::string_view options, std::string_view file, const CPictureFolders& folders,
                                       const CFrameParts& parts) {
    file = Trimmed(file);
    // The name is written between single quotes inside braces, so characters that would end
    // either, or that TeX reads specially, are refused.
    if (file.empty() || file.find_first_of("'\"\\{}%#;$~^&\r\n") != npos)
        return std::nullopt;
    const auto [written, path] = FoundFile(file, folders);
    // An empty path means that no file was found, so nothing is opened and the options work on the
    // assumed size.
    const std::optional<CPictureBox> box = SizeOf(options, path.empty() ? std::nullopt : PictureSizeOf(path));
    if (!box)
        return std::nullopt;
    const std::string width = LengthText(box->width), height = LengthText(box->height);
    // The block holds the name twice: as the document wrote it, and as the search found it, with
    // folder and extension.
    return "\\FRAME{" + parts.letters + "}{" + width + "}{" + height + "}{0pt}{" + parts.captions + "}{" + parts.label +
           "}{" + std::string(file) +
           "}{\\special{language \"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";valid_file \"F\";width " + width +
           ";height " + height +
           ";depth 0pt;original-width 0pt;original-height 0pt;cropleft \"0\";croptop \"1\";cropright \"1\";"
           "cropbottom \"0\";filename '" +
           written + "';}}";
}

std::optional<std::string> FigureLetters(std::string_view positions, bool starred, bool captionAbove, bool captioned) {
    if (positions.find_first_not_of("htbp") != npos)
        return std::nullopt;
    std::string letters = "f";
    // The letters follow this fixed order and not the order of the input, and duplicates collapse:
    // "ht" with a caption below gives "fthFU", and empty positions without a caption give "ftbpF".
    for (const char position : std::string_view(positions.empty() ? "tbp" : "tbph")) {
        if (positions.empty() || positions.find(position) != npos)
            letters += position;
    }
    letters += starred ? "F*" : "F";
    if (captioned)
        letters += captionAbove ? "O" : "U";
    return letters;
}

} // namespace picture_frames
