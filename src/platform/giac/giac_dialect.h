#pragma once

#include <string_view>

// The language a Giac child reads and answers in: the Maple engine's or the MuPAD engine's. The child takes it as
// its argument after the memory cap; the Maple dialect needs none.
enum class GiacDialect { Maple, Mupad };

inline constexpr std::string_view kMupadDialectArgument = "--mupad";
