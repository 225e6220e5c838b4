#pragma once

#include "math_names.h"

#include <functional>
#include <string>
#include <string_view>

// Reads text inside math (the argument of "\text"), a view into the source, into the objects' text markup; false
// when it has no form there.
using MathTextReader = std::function<bool(std::string_view text, std::string& markup)>;

// What math is read with: the words it knows, how its text is read, and whether the document has amsmath's text
// commands ("\text" typesets "\textbf" and the like in math as it typesets them alone).
struct CMathContext {
    const CMathNames& names;
    MathTextReader text;
    // What follows the math, which amsmath's dots look at: the math shift ("$"), a command they pass over ("\\)",
    // "\\]", "\\end", a line break), or what they cannot be told to see (the template that TeX puts in at the end
    // of an alignment's cell).
    enum class Follower { Shift, Command, Unknown };
    Follower after = Follower::Unknown;
    // Where a refused read names what it stopped at (a command with its backslash, a character, or what is wrong
    // with the whole), when given: the innermost refusal is kept.
    std::string* refusal = nullptr;
    // How a display line's tag is read: text that may hold math and raw fields.
    MathTextReader tag;
};

// Math source in the objects' markup when every token of it has a form there: letters, digits, operators and
// punctuation, character words, spacing, scripts, accents, decorations, fractions, roots, fences, alphabets, text,
// operator names and matrices. Blanks go; each character word is followed by one blank. Up to `tabs` alignment marks
// "&" are kept. False when something has no such form: the caller keeps the source raw.
bool MathMarkup(std::string_view math, const CMathContext& context, int tabs, std::string& out);

// A display line's number, tag and key, which its commands set wherever they stand in it.
struct CLineNumbering {
    bool label = false;
    // 0 none, 1 its number, 2 a tag, 3 a starred tag.
    int numbering = 1;
    std::string tag;
    std::string key;
};

// One line of a display as MathMarkup reads math, its "\label", "\tag" and "\nonumber" going to `numbering`.
bool MathLineMarkup(std::string_view line, const CMathContext& context, int tabs, CLineNumbering& numbering,
                    std::string& out);

// A display environment (or "\[", "$$") as a DISPLAY object of the type that stands for it: its lines, their
// alignment marks, numbers, tags and keys. False when the environment is not one of them or something in it has no
// form in the objects.
bool DisplayMarkup(std::string_view environment, std::string_view content, const CMathContext& context,
                   std::string& out);
