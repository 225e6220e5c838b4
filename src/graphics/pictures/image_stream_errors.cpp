/*
 * Shifts each range by its own offset.
 */
#include "graphics/pictures/image_stream_errors.h"

int MapImageStreamError(int code) {
    if ((code >= 5300 && code <= 5318) || (code >= 5341 && code <= 5344))
        return code + 100;
    if (code >= 5350 && code <= 5353)
        return code + 98;
    // Gives 5449 to 5451, the messages 5351 to 5353 also get.
    if (code >= 5381 && code <= 5383)
        return code + 68;
    return 5401;
}
