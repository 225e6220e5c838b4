// Reading pictures through their filters, drawing them, their natural size, and the budget of what they hold.
#include "document/objects/device_picture.h"
#include "document/objects/output_device.h"
#include "foundation/himetric.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/string_ids.h"
#include "graphics/pictures/graphics_manager.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

// The extension of a path with its dot, as the filter lists give it; empty without one.
std::string DottedExtensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // The dot must come after the last slash, or it belongs to a folder name: "/a.b/c" gives an
    // empty string, "/a.b/c.png" gives ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

// A folder or a path that cannot be examined counts as no file; a symbolic link counts as what it
// points to.
bool IsRegularFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Hundredths of a millimetre in one centimetre, and in an inch.
constexpr int64_t kCentimetre = 1000;

} // namespace

// The map keeps ownership of the entry. An unknown handle gives null, which callers test before
// use.
CPictureEntry* CGraphicsManager::FindEntry(int handle) const {
    const auto found = m_pictures.find(handle);
    return found == m_pictures.end() ? nullptr : found->second.get();
}

// The source link wins over the output link, the same preference LoadForDisplay has, so messages
// name the file that was read.
std::string CGraphicsManager::ReadPathOf(const CPictureEntry& picture) {
    const CGraphicFileEntry* link = picture.GetSourceLink() ? picture.GetSourceLink() : picture.GetOutputLink();
    return link ? link->GetReadPath() : std::string();
}

// Two steps: the dotted extension gives a filter id, and the id gives the filter. Null means that
// no import filter claims the extension.
const CPictureFilter* CGraphicsManager::ImportFilterOf(const std::string& path) const {
    int id = -1;
    if (!m_importFilters.FindByField(CCharString(DottedExtensionOf(path).c_str()), 5, id))
        return nullptr;
    return FindFilter(*m_importFilters.FindById(id), nullptr);
}

int CGraphicsManager::GetImportError(int handle) const {
    const CPictureEntry* picture = FindEntry(handle);
    return picture ? picture->GetImportError() : 0;
}

// True guarantees that the entry holds a loaded picture; DrawPicture and GetNaturalSize
// dereference it on that promise. False covers an unknown handle, an entry without links and a
// failed reading, whose error stays in the entry.
bool CGraphicsManager::LoadForDisplay(int handle, bool report) {
    CPictureEntry* picture = FindEntry(handle);
    if (!picture)
        return false;
    CGraphicFileEntry* link = picture->GetSourceLink() ? picture->GetSourceLink() : picture->GetOutputLink();
    if (!link)
        return false;
    // A picture is read again only when its file changed since it was read, or since reading it failed: a bad
    // file costs one attempt and one message, not one per repaint.
    const bool changed = link->HasChanged(*this);
    const std::string path = link->GetReadPath();
    if (!changed && (picture->GetLoaded() || picture->GetImportError() != 0)) {
        const CDevicePicture* loaded = picture->GetLoaded();
        if (!loaded || loaded->GetFailureCode() == 0)
            return loaded != nullptr;
        // Pixels found damaged when decoded fail the picture as a failed read does, with one message.
        const CPictureFilter* filter = ImportFilterOf(path);
        int error = filter ? filter->MessageOf(loaded->GetFailureCode()) : 0;
        if (error == 0)
            error = MSG_PICTURE_UNREADABLE;
        // The budget record is found through the loaded picture's address, so it has to be
        // released before that picture is dropped from the entry. The stored error then makes
        // later calls on an unchanged file return false without another message.
        ReleaseResource(handle);
        picture->SetLoaded(nullptr);
        picture->SetImportError(error);
        if (report)
            ReportPictureError(handle);
        return false;
    }
    ReleaseResource(handle);
    picture->SetLoaded(nullptr);
    // The earlier error is kept for comparison below: a changed file that fails again for the same
    // reason brings no second message.
    const int before = picture->GetImportError();
    int error = 0;
    std::unique_ptr<CDevicePicture> loaded;
    const CPictureFilter* filter = nullptr;
    if (!IsRegularFile(path))
        error = MSG_FILE_MISSING;
    else if (!(filter = ImportFilterOf(path))) {
        // A frame may hold a file of another program: it stands as its icon and name.
        if (m_platform.makeFilePicture)
            loaded = m_platform.makeFilePicture(path);
        if (!loaded)
            error = MSG_NO_PICTURE_FILTER;
    } else if (int code = 0; !filter->ImportFile(path, loaded, code) || !loaded) {
        // A failure whose code has no message still fails: the picture is not shown as read.
        error = filter->MessageOf(code);
        if (error == 0)
            error = MSG_PICTURE_UNREADABLE;
    }
    // The time is taken after a failed reading too, since the next call compares the file with
    // this attempt.
    link->RefreshTime(*this);
    picture->SetLoaded(std::move(loaded));
    picture->SetImportError(error);
    if (error == 0 && m_platform.watchFile)
        m_platform.watchFile(path);
    if (error != 0 && error != before && report)
        ReportPictureError(handle);
    return error == 0;
}

// The import error is itself a message number, so it goes to the queue as it is; zero means there
// is nothing to tell.
void CGraphicsManager::ReportPictureError(int handle) {
    const CPictureEntry* picture = FindEntry(handle);
    if (!picture || picture->GetImportError() == 0)
        return;
    const std::string path = ReadPathOf(*picture);
    // The filter message names the extension; every other one the file.
    const std::string named = picture->GetImportError() == MSG_NO_PICTURE_FILTER ? DottedExtensionOf(path) : path;
    QueueMessageF(m_messages, MSG_WARNING, static_cast<unsigned>(picture->GetImportError()), named.c_str());
}

bool CGraphicsManager::DrawPicture(int handle, COutputDevice& device, LayoutKey view, DevicePoint position,
                                   DeviceSize size, const FixRect& shown) {
    if (!LoadForDisplay(handle))
        return false;
    CDevicePicture* loaded = FindEntry(handle)->GetLoaded();
    const bool drawn = device.DrawPicture(view, *loaded, position, size, shown);
    // Registered after drawing, so that what the drawing made the picture hold is measured. This
    // happens even when the device reports failure.
    RegisterResource(handle);
    return drawn;
}

// The size in view units, from the picture's own size and resolution. An unreadable picture gives
// an empty size.
DeviceSize CGraphicsManager::GetNaturalSize(int handle, DeviceSize viewArea, bool limitToView) {
    if (!LoadForDisplay(handle))
        return {};
    const CDevicePicture& loaded = *FindEntry(handle)->GetLoaded();
    // The view counts as at least a centimetre each way.
    const auto centimetre = static_cast<int32_t>(kCentimetre * VIEW_UNITS_PER_INCH / HIMETRIC_PER_INCH);
    const DeviceSize area{std::max(viewArea.width, centimetre), std::max(viewArea.height, centimetre)};
    // A picture without a size of its own gets a square a quarter of the shorter side: an area of
    // 4000 by 3000 gives 750 by 750.
    if (loaded.GetWidth() <= 0 || loaded.GetHeight() <= 0) {
        const int32_t side = std::min(area.width, area.height) / 4;
        return {side, side};
    }
    // A resolution of zero or less counts as 1, which keeps the divisions below valid; the 64-bit
    // products leave room for large pictures.
    const int64_t unitsPerInch = std::max(loaded.GetUnitsPerInch(), 1);
    int64_t width = loaded.GetWidth() * int64_t{VIEW_UNITS_PER_INCH} / unitsPerInch;
    int64_t height = loaded.GetHeight() * int64_t{VIEW_UNITS_PER_INCH} / unitsPerInch;
    // Only a picture that exceeds the area is scaled, and both sides use one factor to keep the
    // proportions. With an area of 4000 by 3000 and a picture of 10000 by 6000, the ratios are
    // 2500 and 2000; the factor 2500 gives 3200 by 1920.
    if (limitToView && (width > area.width || height > area.height)) {
        // The larger relative side fills 80 per cent of the view.
        const int64_t factor = std::max(height * 1000 / area.height, width * 1000 / area.width);
        width = width * 800 / factor;
        height = height * 800 / factor;
    }
    // Integer division can bring a very thin picture down to zero, so each side is held at 1 or
    // more.
    return {static_cast<int32_t>(std::max<int64_t>(width, 1)), static_cast<int32_t>(std::max<int64_t>(height, 1))};
}

// --- Budget -----------------------------------------------------------------------------------------------------

std::list<CGdiResource>::iterator CGraphicsManager::FindResource(const CDevicePicture* picture) {
    return std::find_if(m_resources.begin(), m_resources.end(),
                        [picture](const CGdiResource& record) { return record.GetHandle() == picture; });
}

// Brings the budget up to date after a drawing. The list runs from the most recently drawn picture
// to the oldest, an order TrimResources relies on, and m_heldKilobytes follows the sum of the
// records.
void CGraphicsManager::RegisterResource(int handle) {
    const CPictureEntry* picture = FindEntry(handle);
    if (!picture || !picture->GetLoaded())
        return;
    CDevicePicture* loaded = picture->GetLoaded();
    auto record = FindResource(loaded);
    // A picture that holds nothing needs no record; the amount taken off is the one the record
    // last added.
    if (loaded->GetHeldBytes() == 0) {
        if (record != m_resources.end()) {
            m_heldKilobytes -= record->GetKilobytes();
            m_resources.erase(record);
        }
        return;
    }
    if (record != m_resources.end()) {
        record->AddUser(handle);
        // Remeasure gives the change since the last measurement, which may lower the total.
        m_heldKilobytes = static_cast<uint32_t>(m_heldKilobytes + record->Remeasure());
        // Splicing moves the record to the front without copying it, and the iterator stays valid.
        m_resources.splice(m_resources.begin(), m_resources, record);
    } else {
        m_resources.emplace_front(CGdiResource::KIND_BITMAP, loaded, handle);
        m_heldKilobytes += m_resources.front().GetKilobytes();
    }
    if (m_heldKilobytes >= m_budget)
        TrimResources(handle);
}

// Walks from newest to oldest, keeping what still fits. With a budget of 100 and records of 40,
// 30, 50 and 20, the 50 is freed because 70 + 50 exceeds the budget, while the older 20 stays and
// the total becomes 90. The front record and the given handle's picture are kept even if they
// alone exceed the budget.
void CGraphicsManager::TrimResources(int handle) {
    if (m_resources.empty())
        return;
    const CPictureEntry* picture = FindEntry(handle);
    const CDevicePicture* own = picture ? picture->GetLoaded() : nullptr;
    uint32_t running = m_resources.front().GetKilobytes();
    for (auto record = std::next(m_resources.begin()); record != m_resources.end();) {
        // Taken first, because FreeResource erases the record and its iterator with it.
        const auto next = std::next(record);
        if (running + record->GetKilobytes() < m_budget || record->GetHandle() == own)
            running += record->GetKilobytes();
        else
            FreeResource(record, true);
        record = next;
    }
    m_heldKilobytes = running;
}

// Gives up what the picture holds and forgets the record; the entry keeps its loaded picture.
// Without force, a record that still has users is left alone.
bool CGraphicsManager::FreeResource(std::list<CGdiResource>::iterator record, bool force) {
    if (!force && !record->HasNoUsers())
        return false;
    record->GetHandle()->ReleaseHeld();
    // Limited to the current total so that the unsigned count cannot wrap below zero. The record
    // is read here before it is erased.
    m_heldKilobytes -= std::min(m_heldKilobytes, record->GetKilobytes());
    m_resources.erase(record);
    return true;
}

// Takes one handle off the record, which goes only with its last user. True means a record was
// found, not that anything was freed.
bool CGraphicsManager::ReleaseResource(int handle) {
    const CPictureEntry* picture = FindEntry(handle);
    if (!picture || !picture->GetLoaded())
        return false;
    const auto record = FindResource(picture->GetLoaded());
    if (record == m_resources.end())
        return false;
    record->RemoveUser(handle);
    if (record->HasNoUsers())
        FreeResource(record, false);
    return true;
}
