#pragma once

#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "document/objects/tag_handle.h"

#include <cstdint>
#include <memory>

// What a replacement with conversion (CDocObject::ReplaceInRange) carries: in, the material that replaces the
// range (an UNDOLIST when the range is only deleted) and the tag of a run it goes into; out, the paths around the
// inserted material, built up level by level as the call returns through the objects.
struct PasteRecord {
    std::unique_ptr<CObjectList> material;
    std::unique_ptr<CTagHandle> tag;
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    int32_t values[2] = {0, 0};

    void Reset() {
        material.reset();
        tag.reset();
        start.reset();
        end.reset();
        values[0] = values[1] = 0;
    }
    // Puts the object's level, at the index, above both out paths.
    void WrapAt(CDocObject* object, int32_t index) {
        for (std::unique_ptr<CPositionPath>* path : {&start, &end}) {
            auto level = std::make_unique<CPositionPath>(object, index);
            if (*path)
                level->SetDeeper(std::move(*path));
            *path = std::move(level);
        }
    }
};
