#pragma once

// Paragraph bodies as a mathematician's article has them, in the program's markup: running text with inline math,
// fractions, scripts, roots, emphasis, displays and list items. Each reads into objects and writes back byte for
// byte; the editing property test and fuzzer walk them as they walk the round-trip bodies.
inline constexpr const char* kArticleParagraphs[] = {
    "Let $f:\\mathbb{R}\\rightarrow \\mathbb{R}$ be a continuous function with $f(0)=0$.",
    "We claim that $\\frac{1}{n}\\sum_{k=1}^{n}a_{k}\\rightarrow 0$ as $n\\rightarrow \\infty $.",
    "By \\QTR{em}{induction} on $n$, the sequence $x_{n+1}=\\sqrt{x_{n}+2}$ is bounded by $2$.",
    "Hence \\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\int_{0}^{1}x^{2}dx=\\frac{1}{3}}}{1}{}{}{}} and the "
    "\\QTR{em}{claim} follows.",
    "\\QTR{bf}{Theorem.} If $p$ is prime and $p\\nmid a$, then $a^{p-1}\\equiv 1\\pmod{p}$.",
    "Then (i) the map $x\\mapsto x^{-1}$ is continuous on $G$;",
    "Write $\\left( a+b\\right) ^{2}=a^{2}+2ab+b^{2}$ for all $a,b$ in the ring $R$.",
    "The norm $\\Vert x\\Vert _{2}=\\sqrt{\\sum_{i}x_{i}^{2}}$ is \\QTR{em}{not} induced by $\\langle \\cdot ,\\cdot "
    "\\rangle _{1}$.",
};
