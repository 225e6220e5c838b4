/*
 * Keeps one document item per file path and lets it open the file or redraw the views. Watch and
 * Open both go through Hold, which returns the item already made for the path or builds a new one.
 * The item's notifications come back to the handler set there: a verb opens the file, a change
 * repaints each view.
 */
#include "view/frame_file_items.h"

#include "app/program_messages.h"
#include "compute/engines/mupad/item_notification.h"
#include "compute/engines/mupad/tesvik_cntr_item.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/embedded_file/embedded_file.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

namespace {

// The window message of a double click, carried with the verb.
constexpr int32_t kDoubleClickMessage = 0x0203;

// The item takes over the embedded file, so the file pointer only borrows it and is good as long
// as the item lives.
struct HeldFile {
    std::unique_ptr<CTesvikCntrItem> item;
    CEmbeddedFile* file = nullptr;
};

std::map<std::string, HeldFile>& Held() {
    static std::map<std::string, HeldFile> held;
    return held;
}

void RedrawViews() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* view = dynamic_cast<CTesvikView*>(widget)) {
            view->GetPainter().InvalidateAll();
            view->update();
        }
    }
}

// Null when the item refuses the file; nothing is stored then, so the next call for that path
// tries again.
HeldFile* Hold(const std::string& path) {
    auto found = Held().find(path);
    if (found != Held().end())
        return &found->second;
    HeldFile held;
    held.item = std::make_unique<CTesvikCntrItem>();
    // The frame answers for its item: a verb opens the file, a change redraws.
    CTesvikCntrItem& item = *held.item;
    auto file = std::make_unique<CEmbeddedFile>(std::vector<const CPictureFilter*>{});
    // Taken before the move below empties the owner; the handler captures it too, which works
    // because entries are never removed from the map.
    CEmbeddedFile* object = file.get();
    if (!item.HoldObject(std::move(file), path))
        return nullptr;
    held.file = object;
    item.SetNotificationTarget([object](const std::string&, CItemNotification& notification) {
        if (notification.code == CItemNotification::DO_VERB)
            notification.result = object->OpenWithProgram();
        else if (notification.code == CItemNotification::CHANGED)
            RedrawViews();
    });
    return &Held().emplace(path, std::move(held)).first->second;
}

} // namespace

namespace FrameFileItems {

void Watch(const std::string& path) {
    Hold(path);
}

bool Open(const std::string& path) {
    HeldFile* held = Hold(path);
    if (!held || !held->file->Exists()) {
        ShowMessage(MSG_WARNING, MSG_FILE_MISSING, path.c_str());
        return false;
    }
    // The verb's result comes from the handler set in Hold, by way of OpenWithProgram.
    return held->item->DoVerb(0, kDoubleClickMessage);
}

} // namespace FrameFileItems
