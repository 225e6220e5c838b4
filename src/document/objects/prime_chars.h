#pragma once

// In math a typed apostrophe becomes a prime in a superscript.
enum : char16_t { APOSTROPHE = u'\'', PRIME = u'\u2032' };
