#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One source of an image: a bitmap resource, a bitmap file or a snapshot of a screen rectangle.
struct CImageKeyPart {
    enum Kind : uint32_t { KIND_NONE = 0, KIND_RESOURCE = 1, KIND_PATH = 2, KIND_SNAPSHOT = 3 };

    static CImageKeyPart Resource(unsigned id) { return {KIND_RESOURCE, id & 0xFFFF, {}}; }
    static CImageKeyPart Path(std::string path) { return {KIND_PATH, 0, std::move(path)}; }
    // Number 0 asks the cache for a new snapshot number.
    static CImageKeyPart Snapshot(uint32_t number) { return {KIND_SNAPSHOT, number, {}}; }

    // By kind, then resource id (unsigned), path bytes or snapshot number (signed).
    static bool Less(const CImageKeyPart& a, const CImageKeyPart& b);
    static bool Equals(const CImageKeyPart& a, const CImageKeyPart& b);

    uint32_t kind = KIND_NONE;
    // The resource id or the snapshot number.
    uint32_t value = 0;
    std::string path;
};

// A named image set: the built-in pictures that buttons and fields show, named by a string resource.
struct CImageKey {
    std::vector<CImageKeyPart> parts;
    CCharString name;

    friend bool operator==(const CImageKey& a, const CImageKey& b);
};
