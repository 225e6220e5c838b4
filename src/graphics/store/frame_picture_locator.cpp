/*
 * Turns the text by which a paragraph's frame names its picture into a path, reaching the store
 * through the content that owns the paragraph.
 */
#include "graphics/store/frame_picture_locator.h"

#include "document/objects/paragraph.h"
#include "graphics/store/graphics_store.h"
#include "storage/doc_content.h"

std::string LocateFramePicture(CParagraph* owner, const std::string& text, bool alias) {
    auto* content = owner ? dynamic_cast<CDocContent*>(owner->GetOwner()) : nullptr;
    auto* store = content ? dynamic_cast<CGraphicsStore*>(content->GetGraphicsStore()) : nullptr;
    if (!store || text.empty())
        return {};
    if (alias) {
        const CGraphicEntry* entry = store->FindByAlias(text);
        const int slot = entry ? entry->FirstFilledSlot() : -1;
        const CGraphicFileRef* reference = slot >= 0 ? entry->GetSlot(slot) : nullptr;
        if (!reference)
            return {};
        // Any text other than the temporary alias yields the picture file; when both aliases are
        // equal, the temporary file is returned.
        return text == entry->tempAlias ? reference->temp : reference->file;
    }
    std::string path = text;
    std::string written;
    return store->ResolvePath(path, written) ? path : std::string();
}
