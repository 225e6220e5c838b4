#include "text_environments.h"

#include <array>
#include <utility>

namespace text_environments {

std::optional<std::string_view> ArgumentsOf(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 37> environments = {{
        {"center", ""},         {"flushleft", ""},    {"flushright", ""},   {"figure", "o"},
        {"figure*", "o"},       {"table", "o"},       {"table*", "o"},      {"multicols", "mo"},
        {"multicols*", "mo"},   {"minipage", "ooom"}, {"wrapfigure", "omom"}, {"wraptable", "omom"},
        {"subfigure", "om"},    {"subtable", "om"},   {"verse", ""},        {"titlepage", ""},
        {"sloppypar", ""},      {"samepage", ""},     {"landscape", ""},    {"adjustwidth", "mm"},
        {"adjustwidth*", "mm"}, {"spacing", "m"},     {"singlespace", ""},  {"onehalfspace", ""},
        {"doublespace", ""},    {"tiny", ""},         {"scriptsize", ""},   {"footnotesize", ""},
        {"small", ""},          {"normalsize", ""},   {"large", ""},        {"Large", ""},
        {"LARGE", ""},          {"huge", ""},         {"Huge", ""},         {"widetext", ""},
        {"subequations", ""},
    }};
    for (const auto& [environment, arguments] : environments) {
        if (environment == name)
            return arguments;
    }
    return std::nullopt;
}

} // namespace text_environments
