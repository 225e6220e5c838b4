#pragma once

// The private-use codes of the math symbols the view draws itself, and the run flag that keeps a text's style.

constexpr char16_t kNablaCode = 0x2207;
// The empty delimiter of \left. and \right.: drawn only as a marker, and not at all when the display hides it.
constexpr char16_t kNullDelimiterCode = 0xE08B;
constexpr char16_t kFirstDelimiterCode = 0xE080;
constexpr char16_t kLastDelimiterCode = 0xE096;
constexpr char16_t kFirstHorizontalCode = 0xE099;
constexpr char16_t kLastHorizontalCode = 0xE0A0;

// A text flag: the characters keep the style they were given instead of the math style's weight.
constexpr int kTextFlagKeepStyle = 0x8000;

// The vertically extensible delimiters.
constexpr bool IsDelimiterCode(char16_t c) {
    return c >= kFirstDelimiterCode && c <= kLastDelimiterCode;
}

// The horizontally extensible rules, arrows, braces and accents.
constexpr bool IsHorizontalExtensibleCode(char16_t c) {
    return c >= kFirstHorizontalCode && c <= kLastHorizontalCode;
}
