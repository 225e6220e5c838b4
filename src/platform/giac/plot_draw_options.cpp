/*
 * Reads the drawing options out of a plot command's text. The command is cut into statements at
 * colons, each statement into a head and arguments, and each name=value argument goes to the
 * plot-wide options or to those of the statement's item. Names and values not recognised are
 * skipped, leaving the defaults or what an earlier argument set. The pieces are views into the
 * caller's text, which must outlive the parsing; what the options keep is copied.
 */
#include "plot_draw_options.h"

#include "compute/engines/maple/maple_plot_driver_api.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace {

std::string_view Trimmed(std::string_view text) {
    // The casts matter: std::isspace is undefined for a negative char.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The text split at the separator where no bracket, brace, parenthesis or quote is open.
std::vector<std::string_view> SplitOutsideBrackets(std::string_view text, char separator) {
    // At commas, "a,[b,c],d" gives "a", "[b,c]" and "d". An empty text gives one empty part, so
    // the result is never empty.
    std::vector<std::string_view> parts;
    int depth = 0;
    char quote = 0;
    size_t start = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        // Inside quotes only the same quote character counts; brackets and separators there are
        // plain text.
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '`') {
            quote = c;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            // A stray closing bracket must not take the depth below zero, or later separators
            // would no longer be seen as top-level.
            depth = std::max(0, depth - 1);
        } else if (c == separator && depth == 0 && !(separator == ':' && k + 1 < text.size() && text[k + 1] == '=')) {
            // A colon followed by an equals sign does not get here, which keeps "QPLT1:=plot(...)"
            // in one piece.
            parts.push_back(text.substr(start, k - start));
            start = k + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The arguments of a call's text "head(arguments)", and its head.
bool SplitCall(std::string_view call, std::string_view& head, std::vector<std::string_view>& arguments) {
    const size_t open = call.find('(');
    // The last character is read only after a parenthesis was found, so the text is not empty
    // then.
    if (open == std::string_view::npos || call.back() != ')')
        return false;
    head = Trimmed(call.substr(0, open));
    // The length leaves out the head and both parentheses: "plot(x,y)" has 9 characters with the
    // opening one at 4, which leaves the 3 of "x,y".
    arguments = SplitOutsideBrackets(call.substr(open + 1, call.size() - open - 2), ',');
    return true;
}

// The numbers of a list "[a,b,...]" or of a call's arguments "COLOR(RGB, r, g, b)".
std::vector<double> OptionNumbers(std::string_view list) {
    std::vector<double> numbers;
    const size_t open = list.find_first_of("[(");
    const size_t close = list.find_last_of("])");
    // Without a proper pair of brackets the list is empty, so a bare number gives nothing.
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open)
        return numbers;
    for (std::string_view part : SplitOutsideBrackets(list.substr(open + 1, close - open - 1), ',')) {
        const std::string text(Trimmed(part));
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // Where no number can be read, strtod leaves the end at the start. The entry is skipped,
        // which is how the RGB in "COLOR(RGB,1,0,0)" drops out and leaves three numbers.
        if (end != text.c_str())
            numbers.push_back(value);
    }
    return numbers;
}

// The engine's colour names.
bool NamedColor(std::string_view name, uint32_t& color) {
    // The names are in capitals to match the upper-cased input; the colours are 0xRRGGBB.
    static const std::pair<const char*, uint32_t> kNames[] = {
        {"BLACK", 0x000000}, {"BLUE", 0x0000ff},   {"BROWN", 0x993300},   {"CYAN", 0x00ffff},   {"GRAY", 0x808080},
        {"GREY", 0x808080},  {"GREEN", 0x00ff00},  {"MAGENTA", 0xff00ff}, {"MAROON", 0x800000}, {"NAVY", 0x000080},
        {"RED", 0xff0000},   {"ORANGE", 0xff8000}, {"YELLOW", 0xffff00},  {"WHITE", 0xffffff},
    };
    const std::string upper = UpperCase(Trimmed(name));
    for (const auto& [text, rgb] : kNames)
        if (upper == text) {
            color = rgb;
            return true;
        }
    return false;
}

// Takes either an RGB call with exactly three components or a colour name; on failure the colour
// is left as it was.
bool CommandColor(std::string_view value, uint32_t& color) {
    if (UpperCase(value).rfind("COLOR(RGB", 0) == 0) {
        const std::vector<double> parts = OptionNumbers(value);
        if (parts.size() != 3)
            return false;
        color = PlotRgb(parts[0], parts[1], parts[2]);
        return true;
    }
    return NamedColor(value, color);
}

void ReadStyle(std::string_view value, PlotItemDrawOptions& item) {
    // Several names share a style, so PATCHCONTOUR draws as PATCH and CONTOUR as WIREFRAME.
    static const std::pair<const char*, PlotItemDrawOptions::Style> kStyles[] = {
        {"LINE", PlotItemDrawOptions::STYLE_LINE},           {"POINT", PlotItemDrawOptions::STYLE_POINT},
        {"PATCH", PlotItemDrawOptions::STYLE_PATCH},         {"PATCHCONTOUR", PlotItemDrawOptions::STYLE_PATCH},
        {"CONTOUR", PlotItemDrawOptions::STYLE_WIREFRAME},   {"PATCHNOGRID", PlotItemDrawOptions::STYLE_PATCH_NO_GRID},
        {"WIREFRAME", PlotItemDrawOptions::STYLE_WIREFRAME}, {"HIDDEN", PlotItemDrawOptions::STYLE_HIDDEN},
    };
    const std::string upper = UpperCase(value);
    for (const auto& [name, style] : kStyles)
        if (upper == name)
            item.style = style;
}

void ReadSymbol(std::string_view value, PlotItemDrawOptions& item) {
    static const std::pair<const char*, int> kSymbols[] = {
        {"POINT", MAPLE_MARKER_POINT}, {"CIRCLE", MAPLE_MARKER_CIRCLE},   {"CROSS", 0},
        {"BOX", MAPLE_MARKER_SQUARE},  {"DIAMOND", MAPLE_MARKER_DIAMOND},
    };
    // A name not in the table leaves the item's symbol unchanged.
    const std::string upper = UpperCase(value);
    for (const auto& [name, symbol] : kSymbols)
        if (upper == name)
            item.symbol = symbol;
}

void ReadShading(std::string_view value, PlotItemDrawOptions& item) {
    static const std::pair<const char*, PlotItemDrawOptions::Shading> kShadings[] = {
        {"XYZ", PlotItemDrawOptions::SHADING_XYZ},
        {"XY", PlotItemDrawOptions::SHADING_XY},
        {"Z", PlotItemDrawOptions::SHADING_Z},
        {"ZHUE", PlotItemDrawOptions::SHADING_Z},
        {"ZGRAYSCALE", PlotItemDrawOptions::SHADING_Z_GREY},
        {"ZGREYSCALE", PlotItemDrawOptions::SHADING_Z_GREY},
    };
    const std::string upper = UpperCase(value);
    // Scheme names are tried first. Only a value that is none of them is read as a colour, so
    // "red" gives SHADING_COLOR with 0xff0000.
    for (const auto& [name, shading] : kShadings)
        if (upper == name) {
            item.shading = shading;
            return;
        }
    uint32_t color = 0;
    if (NamedColor(value, color)) {
        item.shading = PlotItemDrawOptions::SHADING_COLOR;
        item.shadingColor = color;
    }
}

// A label without its quotes or backquotes.
std::string LabelText(std::string_view entry) {
    entry = Trimmed(entry);
    // Repeats for nested quotes. The size test keeps a lone quote character from being paired with
    // itself.
    while (entry.size() >= 2 && (entry.front() == '`' || entry.front() == '"') && entry.back() == entry.front())
        entry = entry.substr(1, entry.size() - 2);
    return std::string(entry);
}

// The bounds of "low..high".
bool RangeOf(std::string_view text, double& low, double& high) {
    const size_t dots = text.find("..");
    if (dots == std::string_view::npos)
        return false;
    const std::string lowText(Trimmed(text.substr(0, dots)));
    const std::string highText(Trimmed(text.substr(dots + 2)));
    char* lowEnd = nullptr;
    char* highEnd = nullptr;
    // Both bounds are written even when one cannot be read and the result is false, so they count
    // only on success.
    low = std::strtod(lowText.c_str(), &lowEnd);
    high = std::strtod(highText.c_str(), &highEnd);
    return lowEnd != lowText.c_str() && highEnd != highText.c_str();
}

// The list's entries "[a,b,c]" split at its top-level commas.
std::vector<std::string_view> ListEntries(std::string_view value) {
    value = Trimmed(value);
    // A value that is no bracketed list gives no entries, and the loops over them then change
    // nothing.
    if (value.size() < 2 || value.front() != '[' || value.back() != ']')
        return {};
    return SplitOutsideBrackets(value.substr(1, value.size() - 2), ',');
}

// A plot-wide option; false when the name is not one.
bool ReadPlotOption(const std::string& name, std::string_view value, PlotDrawOptions& options) {
    // The result tells whether the name is plot-wide, not whether its value made sense: a known
    // name with a bad value still returns true and is not tried as an item option.
    if (name == "AXES") {
        static const std::pair<const char*, PlotDrawOptions::Axes> kAxes[] = {{"NORMAL", PlotDrawOptions::AXES_NORMAL},
                                                                              {"BOXED", PlotDrawOptions::AXES_BOXED},
                                                                              {"FRAME", PlotDrawOptions::AXES_FRAME},
                                                                              {"NONE", PlotDrawOptions::AXES_NONE}};
        for (const auto& [text, axes] : kAxes)
            if (UpperCase(value) == text)
                options.axes = axes;
    } else if (name == "LABELS") {
        const std::vector<std::string_view> entries = ListEntries(value);
        for (size_t k = 0; k < entries.size() && k < 3; ++k)
            options.labels[k] = LabelText(entries[k]);
    } else if (name == "VIEW") {
        const std::vector<std::string_view> entries = ListEntries(value);
        // Entry k fills bounds 2k and 2k+1, so the second axis has 2 and 3. An entry that is no
        // range clears the axis's flag, and the bounds count only where the flag is set.
        for (size_t k = 0; k < entries.size() && k < 3; ++k)
            options.viewSet[k] = RangeOf(entries[k], options.view[2 * k], options.view[2 * k + 1]);
    } else if (name == "SCALING") {
        // Any other value turns constrained scaling off.
        options.constrained = UpperCase(value) == "CONSTRAINED";
    } else if (name == "ORIENTATION") {
        const std::vector<double> angles = OptionNumbers(value);
        // The angles are taken together; a single one changes neither.
        if (angles.size() >= 2) {
            options.theta = static_cast<int>(angles[0]);
            options.phi = static_cast<int>(angles[1]);
        }
    } else if (name == "LIGHT") {
        const std::vector<double> light = OptionNumbers(value);
        // A light needs all five numbers. Each further LIGHT option adds another one.
        if (light.size() == 5)
            options.lights.push_back(PlotLight{light[0], light[1], light[2], light[3], light[4]});
    } else if (name == "AMBIENTLIGHT") {
        const std::vector<double> ambient = OptionNumbers(value);
        for (size_t k = 0; k < ambient.size() && k < 3; ++k)
            options.ambient[k] = ambient[k];
    } else if (name == "TICKMARKS") {
        const std::vector<double> ticks = OptionNumbers(value);
        for (size_t k = 0; k < ticks.size() && k < 3; ++k)
            options.ticks[k] = std::max(0, static_cast<int>(ticks[k]));
    } else {
        // AXESFONT is accepted as plot-wide but has no effect.
        return name == "AXESFONT";
    }
    return true;
}

void ReadItemOption(const std::string& name, std::string_view value, PlotItemDrawOptions& item) {
    if (name == "COLOR" || name == "COLOUR") {
        CommandColor(value, item.color);
    } else if (name == "LINESTYLE") {
        // atoi gives 0 for text that is no number.
        item.lineStyle = std::atoi(std::string(value).c_str());
    } else if (name == "THICKNESS") {
        item.thickness = std::max(0, std::atoi(std::string(value).c_str()));
    } else if (name == "STYLE") {
        ReadStyle(value, item);
    } else if (name == "SYMBOL") {
        ReadSymbol(value, item);
    } else if (name == "SHADING") {
        ReadShading(value, item);
    }
}

// The item number of a statement "QPLTn:=call"; 1 for any other statement.
int ItemNumber(std::string_view& statement) {
    const size_t assign = statement.find(":=");
    if (assign == std::string_view::npos)
        return 1;
    const std::string_view name = Trimmed(statement.substr(0, assign));
    // The caller's statement is cut down to the call itself, whatever the assigned name is:
    // "QPLT3:=plot(x)" returns 3 and leaves "plot(x)".
    statement = Trimmed(statement.substr(assign + 2));
    if (name.rfind("QPLT", 0) != 0)
        return 1;
    const int n = std::atoi(std::string(name.substr(4)).c_str());
    // A missing, zero or negative number falls back to the first item.
    return n >= 1 ? n : 1;
}

void ReadStatement(std::string_view statement, PlotDrawOptions& options) {
    statement = Trimmed(statement);
    if (statement.empty())
        return;
    // Must come before SplitCall, which would otherwise take the assignment as part of the head.
    const int n = ItemNumber(statement);
    std::string_view head;
    std::vector<std::string_view> arguments;
    if (!SplitCall(statement, head, arguments))
        return;
    // Heads are compared in lower case as written, unlike option names; the logarithmic axes then
    // hold for the whole plot.
    if (head == "loglogplot")
        options.logX = options.logY = true;
    else if (head == "logplot")
        options.logY = true;
    const bool display = head == "display";
    // A display call has no item of its own. For other calls the list grows to the item's number,
    // so a lone QPLT3 leaves items 1 and 2 with defaults.
    if (!display && options.items.size() < static_cast<size_t>(n))
        options.items.resize(static_cast<size_t>(n));
    bool colored = false;
    bool shaded = false;
    for (std::string_view argument : arguments) {
        argument = Trimmed(argument);
        const size_t equals = argument.find('=');
        // Arguments without a name, such as the plotted expression, are passed over. One like
        // x=0..1 goes on as "X", which neither reader knows.
        if (equals == std::string_view::npos || equals == 0)
            continue;
        const std::string name = UpperCase(Trimmed(argument.substr(0, equals)));
        const std::string_view value = Trimmed(argument.substr(equals + 1));
        // The plot-wide reader runs first, for display too. The display test then stops before the
        // item access, as the list may still be empty.
        if (ReadPlotOption(name, value, options) || display)
            continue;
        ReadItemOption(name, value, options.items[static_cast<size_t>(n) - 1]);
        colored = colored || name == "COLOR" || name == "COLOUR";
        shaded = shaded || name == "SHADING";
    }
    // A surface given a colour and no shading is shown in that colour.
    if (colored && !shaded) {
        // Not reached for a display call, whose arguments leave colored false, so the index is
        // valid. With both options given, the explicit shading stands.
        PlotItemDrawOptions& item = options.items[static_cast<size_t>(n) - 1];
        item.shading = PlotItemDrawOptions::SHADING_COLOR;
        item.shadingColor = item.color;
    }
}

} // namespace

uint32_t PlotRgb(double red, double green, double blue) {
    // Clamps each component to 0..1 and rounds by adding a half, so (1, 0.5, 0) becomes 255, 128,
    // 0 and the packed colour 0xff8000.
    const auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    return (byte(red) << 16) | (byte(green) << 8) | byte(blue);
}

const PlotItemDrawOptions& PlotDrawOptions::ItemOptions(int n) const {
    static const PlotItemDrawOptions kDefaults;
    // Items are counted from 1. A number outside the list gets the shared defaults, so callers
    // need no check; a reference into the list lasts only until the list changes.
    return n >= 1 && static_cast<size_t>(n) <= items.size() ? items[static_cast<size_t>(n) - 1] : kDefaults;
}

PlotDrawOptions ReadPlotDrawOptions(std::string_view command) {
    PlotDrawOptions options;
    command = Trimmed(command);
    // A closing semicolon has to go, as SplitCall accepts only text that ends in a parenthesis.
    while (!command.empty() && (command.back() == ';' || command.back() == ':'))
        command.remove_suffix(1);
    for (std::string_view statement : SplitOutsideBrackets(command, ':'))
        ReadStatement(statement, options);
    return options;
}
