#pragma once

#include <cstdint>

// What an embedded item asks of its container: a notification handed over with an edit command message that names
// the item; the container's handler writes its answer into `result`.
struct CItemNotification {
    enum Code : int32_t {
        DO_VERB = 2,
        CHANGED = 9,
    };

    int32_t code = 0;
    int32_t* rectangle = nullptr;
    int32_t* size = nullptr;
    int32_t reserved = 0;
    uint16_t flag = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t value4 = 0;
    int32_t result = 0;
};
