#pragma once

#include <string>
#include <string_view>

// The objects' link ("\\LINK{face}{second}{third}{target}") stands for three commands of LaTeX text: "\\href{target}
// {face}", "\\url{target}" (its face the address itself, its second part "url") and "\\footnote{face}" (its second
// part "footnote", no target). A link the program made, of no such second part, is written "\\href".
namespace text_links {

inline constexpr std::string_view kUrl = "url";
inline constexpr std::string_view kFootnote = "footnote";

// Whether the text is an address that "\\url" and "\\href" take as it stands and the objects hold in a link's target
// and, as text, in its face: printable ASCII without blanks, braces, backslashes, comment signs and the characters
// that the objects' text makes ligatures or commands of.
bool IsPlainAddress(std::string_view address);

// The face of a link to the address: its characters in the objects' markup of text, as the objects write them.
std::string AddressFace(std::string_view address);

// The LaTeX of a link from its parts, its face already written as LaTeX (`faceLatex`).
std::string LinkLatex(std::string_view face, std::string_view faceLatex, std::string_view second,
                      std::string_view target);

} // namespace text_links
