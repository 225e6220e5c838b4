#pragma once

#include <string>

// Whether the markup holds each letter and digit of the body's text at least as often as the body does. The text's
// letters and digits are those that the scanner reads as words and characters; the names of commands and the text
// of comments are markup, which a reader may pass over; an accented letter counts as its base letter. The markup
// holds a letter as itself or in a form that reads back as it. `math`: the body is read as the content of math, where
// accents reach over blanks.
bool KeepsTextLettersAndDigits(const std::string& body, const std::string& markup, bool math);
