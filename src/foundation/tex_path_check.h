#pragma once

// Whether a path is unfit to be handed to TeX: true unless it ends in ".tex" (any case) and, after an optional drive
// ("C:"), holds only ASCII letters, digits, separators ("/" or "\") and the marks that pdflatex and BibTeX read in
// a file name ("-", ".", "_", "+", ",", "=", "@"), with ".." only at its start or between two separators. Blanks,
// "%", "~", ":" (the search paths' separator) and the other marks stay unsafe.
bool IsUnsafeTexPath(const char* path);
// Whether a file name of any extension holds what TeX cannot read in a file name: the same test without the ".tex"
// ending. Pictures so named are typeset from copies.
bool IsUnsafeTexFileName(const char* path);
