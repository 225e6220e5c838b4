#include "line_up.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

// Beyond this many cells the changed middle is not lined up: nothing in it is matched.
constexpr size_t kLargestTable = size_t{1} << 22;

} // namespace

std::vector<size_t> LineUp(const std::vector<std::string_view>& before, const std::vector<std::string_view>& now) {
    // Texts are compared by number: equal texts share one.
    std::unordered_map<std::string_view, uint32_t> numbers;
    const auto numbered = [&numbers](const std::vector<std::string_view>& texts) {
        std::vector<uint32_t> result;
        for (const std::string_view text : texts)
            result.push_back(numbers.emplace(text, static_cast<uint32_t>(numbers.size())).first->second);
        return result;
    };
    const std::vector<uint32_t> a = numbered(before);
    const std::vector<uint32_t> b = numbered(now);
    std::vector<size_t> match(b.size(), kNoMatch);
    // The common start and end line up as they stand; only the middle between them is searched.
    size_t first = 0;
    for (; first < a.size() && first < b.size() && a[first] == b[first]; ++first)
        match[first] = first;
    size_t last = 0;
    for (; last < a.size() - first && last < b.size() - first && a[a.size() - 1 - last] == b[b.size() - 1 - last];
         ++last)
        match[b.size() - 1 - last] = a.size() - 1 - last;
    const size_t n = a.size() - first - last;
    const size_t m = b.size() - first - last;
    if (n == 0 || m == 0 || n + 1 > kLargestTable / (m + 1))
        return match;
    // length(i, k): the longest common subsequence of the middles from old record i and new record k on.
    std::vector<uint32_t> lengths((n + 1) * (m + 1), 0);
    const auto length = [&lengths, m](size_t i, size_t k) -> uint32_t& { return lengths[i * (m + 1) + k]; };
    for (size_t i = n; i-- > 0;) {
        for (size_t k = m; k-- > 0;)
            length(i, k) =
                a[first + i] == b[first + k] ? length(i + 1, k + 1) + 1 : std::max(length(i + 1, k), length(i, k + 1));
    }
    for (size_t i = 0, k = 0; i < n && k < m;) {
        if (a[first + i] == b[first + k]) {
            match[first + k] = first + i;
            ++i;
            ++k;
        } else if (length(i + 1, k) >= length(i, k + 1)) {
            ++i;
        } else {
            ++k;
        }
    }
    return match;
}
