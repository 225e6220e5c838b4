#pragma once

#include <cstdint>
#include <memory>

class CObjectList;
class CParagraph;
class CTextScanner;

// Limits placements of big operators and functions, also the answer of ReadScriptArguments: automatic (by style),
// limits above and below ("\limits"), scripts at the side ("\nolimits").
enum : int { LIMITS_AUTO = 0, LIMITS_ABOVE_BELOW = 1, LIMITS_AT_SIDE = 2 };

// Reads the "_" and "^" arguments after an object that carries scripts, each mark once, into new SUB and SUPER lists
// made for the style (a slot already holding a list ends the reading at its mark, which stays for the next object); a
// multi-line script keyword makes its object inside the list, and a limits keyword may come first. Answers the limits
// placement the markup names, or -1 when a list failed to read.
int ReadScriptArguments(CParagraph* owner, uint16_t style, std::unique_ptr<CObjectList>& sub,
                        std::unique_ptr<CObjectList>& super, CTextScanner& scanner);
