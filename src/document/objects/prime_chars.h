#pragma once

// In math a typed apostrophe becomes a prime in a superscript.
inline constexpr char16_t APOSTROPHE = u'\'';
inline constexpr char16_t PRIME = u'\u2032';
