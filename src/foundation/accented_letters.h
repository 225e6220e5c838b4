#pragma once

// Accented Latin letters and their base letters with one combining mark (U+0300-U+036F). The editor keeps accents as
// separate marks; these convert between the two forms.

// The system's private code for a dotless j.
constexpr char16_t DOTLESS_J = 57410;

// Splits a precomposed letter of U+00C0 to U+017E into its base (in place) and its mark. The lower-case i takes the
// dotless i (U+0131) as its base under a mark above, and j with circumflex the dotless j. False, with mark 0, for
// every other character.
bool SplitAccentedLetter(char16_t& c, char16_t& mark);
// The precomposed letter of an ASCII base letter (the dotless i counts as i) and a mark; 0 when there is none.
char16_t ComposeAccentedLetter(char16_t base, char16_t mark);
