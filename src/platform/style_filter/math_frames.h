#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// Environments in math that the objects hold as a frame around the math of their cells: the "\\begin" with its
// arguments, the alignment marks, the line breaks, the rows' own commands and the "\\end" are raw fields, the cells
// objects. Only environments whose cells are known to be math are frames: the content of any other (a picture, text
// in columns, an environment the document defines) has a meaning of its own, and stays raw whole.
namespace math_frames {

struct CFrameKind {
    std::string_view environment;
    // The arguments after "\\begin{name}", one letter each, as the environment reads them: "O" an option in
    // brackets, also past blanks; "m" a braced group; "c" a braced column spec whose columns set their cells in math;
    // "d" a delimiter of the delarray package before the column spec, which then takes one after it too; "n" a
    // braced column spec of nicematrix, which may set delimiters around its columns and the rules of sub-matrices.
    std::string_view arguments;
    // One of amsmath's own, which stands for itself only where the document has amsmath.
    bool amsmath = false;
    // One of nicematrix's, whose cells may open blocks of cells ("\\Block{2-2}{A}") holding math.
    bool blocks = false;
};

// The frame kind of an environment; null for one whose cells are not known to be math.
const CFrameKind* FrameKindOf(std::string_view environment);

// Whether the columns of a spec set their cells in math: the alignments l, c and r, the fixed widths w and W, rules
// and the texts around columns ("@{}", ">{...}"), the `marks` a package takes between them, and repeats of these.
// Paragraph columns (p, m, b, X) set text, and other letters what their package makes of them. A "\\" among the
// marks stands for the braces "\\{" and "\\}".
bool ColumnsHoldMath(std::string_view spec, std::string_view marks = {});

// The marks of a nicematrix column spec: the delimiters it sets around columns, and the letter its `options` declare
// for the rules of sub-matrices ("vlines-in-sub-matrix = I").
std::string NiceColumnMarks(std::string_view options);

// Where the first of `marks` stands from `from` to `to` outside groups, environments and comments: a character, the
// line break "\\\\", or a control word (not the start of a longer one); `to` when none does.
size_t FindAtTopLevel(std::string_view source, size_t from, size_t to, std::initializer_list<std::string_view> marks);

// Past the arrow of a commutative diagram at an "@" within `to`, its labels with it ("@>f>g>", "@VVV", "@="); npos
// when none stands there.
size_t ArrowEnd(std::string_view source, size_t at, size_t to);

} // namespace math_frames
