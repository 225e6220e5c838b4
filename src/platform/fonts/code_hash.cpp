/*
 * Chooses a hash table's bucket count, leaving about a quarter more buckets than entries.
 */
#include "platform/fonts/code_hash.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int BUCKET_PRIMES[] = {211,  401,  601,  809,  1009, 1201, 1409, 1601, 1801,
                                 2003, 2203, 2411, 2609, 3001, 3511, 4001, 5003, 6007};

} // namespace

int CharMapBucketCount(int n) {
    if (n <= 0)
        return 1;
    const int count = n + n / 4;
    if (count < 2)
        return count;
    // 300 entries give 375, raised to 401; 5000 give 6250, beyond the list and kept.
    const int* prime = std::lower_bound(std::begin(BUCKET_PRIMES), std::end(BUCKET_PRIMES), count);
    return prime == std::end(BUCKET_PRIMES) ? count : *prime;
}
