#include "frame_preamble.h"

#include <cctype>

namespace {

// A frame command "\FRAME{letters}{width}{height}{depth}{captions}{label}{name}{contents}" set by \includegraphics:
// letters "f" a figure ("*" figure*) at the positions t, b, p, h, "d" centred on a line of its own, "i" in line
// raised by its depth; "w" an empty box of the size, "X" a ruled border. The contents' block names the file and the
// crop fractions (a plot's block names its snapshot, the program's own copy, as the temporary file); the picture is
// cropped to them and scaled to width by height. \Qct and \Qcb give the captions above and below ("[short]"
// optional), \Qlb and \Qlt the label that goes with the caption below or above.
constexpr std::string_view kDefinitions = R"(\makeatletter
\def\tsvk@findfile#1;filename '#2'#3\tsvk@nil{\gdef\tsvk@file{#2}}
\def\tsvk@findcl#1;cropleft "#2"#3\tsvk@nil{\gdef\tsvk@cl{#2}}
\def\tsvk@findcr#1;cropright "#2"#3\tsvk@nil{\gdef\tsvk@cr{#2}}
\def\tsvk@findcb#1;cropbottom "#2"#3\tsvk@nil{\gdef\tsvk@cb{#2}}
\def\tsvk@findct#1;croptop "#2"#3\tsvk@nil{\gdef\tsvk@ct{#2}}
\def\tsvk@findtemp#1;tempfilename '#2'#3\tsvk@nil{\gdef\tsvk@file{#2}}
\def\tsvk@block#1{\tsvk@findfile;#1;filename ''\tsvk@nil
 \ifx\tsvk@file\@empty\tsvk@findtemp;#1;tempfilename ''\tsvk@nil\fi\tsvk@findcl;#1;cropleft "0"\tsvk@nil
 \tsvk@findcr;#1;cropright "1"\tsvk@nil\tsvk@findcb;#1;cropbottom "0"\tsvk@nil\tsvk@findct;#1;croptop "1"\tsvk@nil}
\def\tsvk@letter{\if i\tsvk@l\def\tsvk@place{i}\fi\if d\tsvk@l\def\tsvk@place{d}\fi\if f\tsvk@l\def\tsvk@place{f}\fi
 \if t\tsvk@l\edef\tsvk@pos{\tsvk@pos t}\fi\if b\tsvk@l\edef\tsvk@pos{\tsvk@pos b}\fi
 \if p\tsvk@l\edef\tsvk@pos{\tsvk@pos p}\fi\if h\tsvk@l\edef\tsvk@pos{\tsvk@pos h}\fi
 \if *\tsvk@l\def\tsvk@star{*}\fi\if w\tsvk@l\def\tsvk@blank{w}\fi\if X\tsvk@l\def\tsvk@rule{X}\fi}
\def\tsvk@emptybox#1#2{\hbox to #1{\vrule width\z@ height #2\hfil}}
\newdimen\tsvk@trl\newdimen\tsvk@trb\newdimen\tsvk@trr\newdimen\tsvk@trt
\def\tsvk@include#1#2{\setbox4\hbox{\includegraphics{\tsvk@file}}%
 \tsvk@trl=\tsvk@cl\wd4 \tsvk@trb=\tsvk@cb\ht4 \tsvk@trr=\wd4 \advance\tsvk@trr-\tsvk@cr\wd4
 \tsvk@trt=\ht4 \advance\tsvk@trt-\tsvk@ct\ht4
 \edef\tsvk@do{\noexpand\includegraphics[trim=\the\tsvk@trl\space\the\tsvk@trb\space\the\tsvk@trr\space
 \the\tsvk@trt,clip,width=#1,height=#2]{\tsvk@file}}\tsvk@do}
\def\Qct{\@ifnextchar[\tsvk@qct{\tsvk@qct[]}}
\def\tsvk@qct[#1]#2{\def\tsvk@above{\tsvk@caption{#1}{#2}}}
\def\Qcb{\@ifnextchar[\tsvk@qcb{\tsvk@qcb[]}}
\def\tsvk@qcb[#1]#2{\def\tsvk@below{\tsvk@caption{#1}{#2}}}
\def\tsvk@caption#1#2{\if\relax\detokenize{#1}\relax\caption{#2}\else\caption[#1]{#2}\fi}
\def\Qlb#1{\def\tsvk@label{\label{#1}}\def\tsvk@lside{b}}
\def\Qlt#1{\def\tsvk@label{\label{#1}}\def\tsvk@lside{t}}
\def\tsvk@set{\tsvk@above\if t\tsvk@lside\tsvk@label\fi\leavevmode\box\tw@\par
 \tsvk@below\if b\tsvk@lside\tsvk@label\fi}
\def\FRAME#1#2#3#4#5#6#7#8{\begingroup\gdef\tsvk@file{}\gdef\tsvk@cl{0}\gdef\tsvk@cr{1}\gdef\tsvk@cb{0}%
 \gdef\tsvk@ct{1}\setbox\z@\hbox{\let\special\tsvk@block\let\GRAPHICSPS\@firstofone\let\GRAPHICSHP\@firstofone
 \def\FILENAME##1{\gdef\tsvk@file{##1}}#8}%
 \def\tsvk@place{f}\let\tsvk@pos\@empty\let\tsvk@star\@empty\let\tsvk@blank\@empty\let\tsvk@rule\@empty
 \@tfor\tsvk@l:=#1\do{\tsvk@letter}%
 \setbox\tw@\hbox{\ifx\tsvk@blank\@empty\ifx\tsvk@file\@empty\tsvk@emptybox{#2}{#3}\else\tsvk@include{#2}{#3}\fi
 \else\tsvk@emptybox{#2}{#3}\fi}%
 \ifx\tsvk@rule\@empty\else\setbox\tw@\hbox{\fboxsep\z@\fbox{\box\tw@}}\fi
 \let\tsvk@above\@empty\let\tsvk@below\@empty\let\tsvk@label\@empty\def\tsvk@lside{b}#5#6%
 \ifx\tsvk@below\@empty\def\tsvk@lside{t}\fi\ifx\tsvk@above\@empty\def\tsvk@lside{b}\fi
 \if i\tsvk@place\leavevmode\raisebox{-#4}{\box\tw@}\else\if d\tsvk@place\par\begin{center}\def\@captype{figure}%
 \tsvk@set\end{center}\else\ifx\tsvk@pos\@empty\def\tsvk@pos{tbp}\fi\edef\tsvk@do{\noexpand\begin{figure\tsvk@star}%
 [\tsvk@pos]}\tsvk@do\centering\tsvk@set\edef\tsvk@do{\noexpand\end{figure\tsvk@star}}\tsvk@do\fi\fi\endgroup}
\makeatother
)";

} // namespace

bool BodyHoldsFrame(std::string_view body) {
    constexpr std::string_view command = "\\FRAME";
    for (size_t at = body.find(command); at != std::string_view::npos; at = body.find(command, at + 1)) {
        const size_t end = at + command.size();
        if ((end < body.size() && std::isalpha(static_cast<unsigned char>(body[end]))) ||
            (at > 0 && body[at - 1] == '\\'))
            continue;
        // Outside a comment: no unescaped "%" before it on its line.
        const size_t lineEnd = body.rfind('\n', at);
        const size_t lineStart = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
        const std::string_view line = body.substr(lineStart, at - lineStart);
        bool comment = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\')
                ++i;
            else if (line[i] == '%')
                comment = true;
        }
        if (!comment)
            return true;
    }
    return false;
}

std::string FramesBlock(bool loadGraphicx) {
    std::string block(kFramesBegin);
    block += '\n';
    if (loadGraphicx)
        block += "\\usepackage{graphicx}\n";
    block += kDefinitions;
    block += kFramesEnd;
    block += '\n';
    return block;
}
