/*
 * Orders and compares the sources of an image set; two sets are equal when their names and their
 * parts, in sequence, match.
 */
#include "document/objects/image_key.h"

#include <cstring>

bool CImageKeyPart::Less(const CImageKeyPart& a, const CImageKeyPart& b) {
    if (a.kind != b.kind)
        return a.kind < b.kind;
    switch (a.kind) {
    case KIND_PATH:
        return a.path < b.path;
    case KIND_SNAPSHOT:
        // 0xFFFFFFFF counts as -1 here and sorts before 0.
        return static_cast<int32_t>(a.value) < static_cast<int32_t>(b.value);
    default:
        return a.value < b.value;
    }
}

bool CImageKeyPart::Equals(const CImageKeyPart& a, const CImageKeyPart& b) {
    // Goes by Less, so a field that the kind does not use cannot make two parts differ.
    return !Less(a, b) && !Less(b, a);
}

bool operator==(const CImageKey& a, const CImageKey& b) {
    if (a.parts.size() != b.parts.size() || std::strcmp(a.name.GetString(), b.name.GetString()) != 0)
        return false;
    for (size_t i = 0; i < a.parts.size(); ++i) {
        if (!CImageKeyPart::Equals(a.parts[i], b.parts[i]))
            return false;
    }
    return true;
}
