#pragma once

// Whether a code unit lies in the ranges of East Asian text, wherever such text is treated apart: U+3000-U+33FF,
// U+4E00-U+9FFF, U+AC00-U+D7A3, the surrogates, U+F900-U+FAFF, U+FE30-U+FE6F and U+FF00-U+FFEF.
bool IsCjkChar(char16_t c);
