/*
 * Converts between the display bits of a frame's flags and the word that stands for them. Both
 * directions share one table, so a mode's word reads back as the same mode; the default marker
 * takes precedence over the mode bits.
 */
#include "graphics/frames/frame_display_word.h"

#include "graphics/frames/frame_object.h"

#include <cstring>
#include <strings.h>

namespace {

struct DisplayName {
    const char* name;
    uint32_t mode;
};
constexpr DisplayName kDisplayNames[] = {{"ICON", 0}, {"FRAME", 1}, {"PICT", 2}, {"FULL", 3}};
constexpr char kUseDefaultDisplay[] = "USEDEF";

} // namespace

const char* FrameDisplayWord(uint32_t flags) {
    if (flags & FRAME_USE_DEFAULT_DISPLAY)
        return kUseDefaultDisplay;
    for (const DisplayName& name : kDisplayNames) {
        if (name.mode == (flags & FRAME_DISPLAY_MODE))
            return name.name;
    }
    return kUseDefaultDisplay;
}

uint32_t WithFrameDisplayWord(uint32_t flags, const char* word, uint32_t defaultMode) {
    const uint32_t kept = flags & ~(FRAME_DISPLAY_MODE | FRAME_USE_DEFAULT_DISPLAY);
    // Six letters are compared, so a longer word that starts with USEDEF, in any case, also
    // matches.
    if (strncasecmp(word, kUseDefaultDisplay, sizeof kUseDefaultDisplay - 1) == 0)
        return kept | FRAME_USE_DEFAULT_DISPLAY | (defaultMode & FRAME_DISPLAY_MODE);
    uint32_t mode = 3;
    for (const DisplayName& name : kDisplayNames) {
        if (strcasecmp(word, name.name) == 0)
            mode = name.mode;
    }
    return kept | mode;
}
