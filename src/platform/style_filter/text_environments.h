#pragma once

#include <optional>
#include <string_view>

// The environments of LaTeX and its common packages whose content is running text set as any other (centred,
// floated, in columns or a box, displays numbered as one): the body reader reads that content as paragraphs and keeps
// the environment's beginning with its arguments, and its end, as raw fields. Any other environment the style does not
// tag (verbatim text, pictures, code listings, one a package defines) is kept whole, as its content may be no LaTeX
// text, unless what it holds shows it to be text.
namespace text_environments {

// The arguments after "\\begin{name}" of a text environment, one letter each: "o" an optional one in brackets, "m"
// a braced one; nothing when the environment is no text environment.
std::optional<std::string_view> ArgumentsOf(std::string_view name);

// Whether an environment of a package, which the reader knows neither as a text environment nor as a tag, holds text
// all the same: its content holds paragraphs or items, or its name tells of text (a solution, a lemma), and neither
// its name nor its content tells of verbatim text, code, pictures, math or alignment, which its package sets otherwise
// than running text. It takes an option at most.
bool HoldsText(std::string_view name, std::string_view content);

// Whether the name of a command tells of arguments that are no typeset text (code, names, keys, references), in
// which a "$" is no math shift.
bool NamesOtherArguments(std::string_view command);

} // namespace text_environments
