#pragma once

#include <optional>
#include <string_view>

// The environments of LaTeX and its common packages whose content is running text set as any other (centred,
// floated, in columns or a box, displays numbered as one): the body reader reads that content as paragraphs and keeps
// the environment's beginning with its arguments, and its end, as raw fields. Any other environment the style does not
// tag (verbatim text, pictures, code listings, one a package defines) is kept whole, as its content may be no LaTeX
// text.
namespace text_environments {

// The arguments after "\\begin{name}" of a text environment, one letter each: "o" an optional one in brackets, "m"
// a braced one; nothing when the environment is no text environment.
std::optional<std::string_view> ArgumentsOf(std::string_view name);

} // namespace text_environments
