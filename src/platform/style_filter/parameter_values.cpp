#include "parameter_values.h"

#include "latex_source.h"

#include <algorithm>
#include <iterator>

using namespace latex_source;

size_t ParameterValueEnd(std::string_view source, size_t at, size_t end) {
    const auto parameter = [&](size_t from) {
        return from + 1 < end && source[from] == '\\' && IsLetter(source[from + 1])
                   ? std::min(ControlSequenceEnd(source, from), end)
                   : npos;
    };
    while (at < end && (source[at] == '+' || source[at] == '-' || IsBlank(source[at])))
        ++at;
    const size_t number = at;
    while (at < end && (IsDigit(source[at]) || source[at] == '.' || source[at] == ','))
        ++at;
    if (at == number)
        return parameter(at);
    if (at < end && source[at] == '\\')
        return parameter(at);
    // A number alone ends at what is no digit: a blank or a letter that is no unit is no part of it.
    static constexpr std::string_view units[] = {"pt", "em", "ex", "mm", "cm", "in",
                                                 "bp", "pc", "dd", "cc", "sp", "mu"};
    const std::string_view unit = source.substr(at, std::min<size_t>(2, end - at));
    return std::find(std::begin(units), std::end(units), unit) != std::end(units) ? at + 2 : at;
}
