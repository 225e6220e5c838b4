#pragma once

#include <string>

class CResourceCatalog;

// Whether the markup holds each letter and digit of the body's text at least as often as the body does. The text's
// letters and digits are those that the scanner reads as words and characters; the names of commands and the text
// of comments are markup, which a reader may pass over. The markup holds a letter as itself or in a form that reads
// back as it: its code, or an accented letter the reader composed with it. `math`: the body is read as the content
// of math, where accents reach over blanks. The keyword catalogue names the commands.
bool KeepsTextLettersAndDigits(const CResourceCatalog* keywords, const std::string& body, const std::string& markup,
                               bool math);
// The letters and digits of the body's text that the markup does not hold, each as often as it is missing.
std::string MissingTextLettersAndDigits(const CResourceCatalog* keywords, const std::string& body,
                                        const std::string& markup, bool math);
