#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

inline constexpr size_t kNoMatch = std::numeric_limits<size_t>::max();

// The old text each new one equals, by a longest common subsequence of the two sequences; kNoMatch for the others.
// The common start and end line up as they stand; a middle too large to search is left unmatched.
std::vector<size_t> LineUp(const std::vector<std::string_view>& before, const std::vector<std::string_view>& now);
