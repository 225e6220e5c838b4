/*
 * Keeps loaded plot files by handle and draws, prints or copies them through embedded viewer
 * objects. Entries own the file's spec and the last known geometry, while a small cache holds the
 * live viewer objects and is refilled on demand from the entries. A successful draw or copy reads
 * the geometry back from the viewer. The range and point queries work from that stored geometry
 * alone, so they need an earlier draw or copy of the same handle.
 */
#include "compute/engines/mupad/mupad_plot_view.h"

#include "compute/engines/mupad/ole_value.h"
#include "compute/engines/plot_texts.h"
#include "foundation/fixed_point.h"
#include "foundation/modal_phase.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

constexpr int kFullZoom = 100;
// Insets are fractions of the whole picture in units of 1/65536, so 16384 stands for a quarter of
// the side.
constexpr double kInsetUnit = 65536.0;
// Flat ranges are widened by this much each way so that the axis has a length.
constexpr double kFlatRangeWidening = 5e-16;
// The viewer's geometry members: the ranges, the width, the height and the plot rectangle.
constexpr int32_t kMemberRanges = 1;
constexpr int32_t kMemberWidth = 2;
constexpr int32_t kMemberHeight = 3;
constexpr int32_t kMemberRect = 4;

// The integers or doubles of an array result.
template <typename T>
bool ArrayOf(const COleValue& value, COleValue::Kind kind, std::vector<T>& out) {
    // A result without dimensions is refused. Elements of another type are skipped, so the list
    // can be shorter than the array and callers check its size.
    if (value.GetKind() != kind || value.GetDimensionCount() == 0)
        return false;
    out.clear();
    for (const COleValue::Element& element : value.GetElements())
        if (const T* number = std::get_if<T>(&element))
            out.push_back(*number);
    return true;
}

} // namespace

CMupadPlotView::~CMupadPlotView() {
    RemoveAll();
    for (CacheSlot& slot : m_cache)
        slot = CacheSlot();
}

void CMupadPlotView::Remove(int handle) {
    // The slot is emptied before the entry goes, because its object was created from that entry's
    // spec. Handle 0 marks a free slot and must not match.
    for (CacheSlot& slot : m_cache)
        if (slot.handle == handle && handle != 0)
            slot = CacheSlot();
    if (handle >= 1)
        CHandleArray::Remove(handle);
}

void CMupadPlotView::RemoveAll() {
    // The next handle is asked for after the current one has been removed, so NextHandle has to
    // accept a handle that is already gone.
    for (int handle = NextHandle(0); handle != 0; handle = NextHandle(handle))
        Remove(handle);
}

void CMupadPlotView::CreateItem() {
    // A prepared entry passes its ownership to m_pendingItem; without one, an entry with no spec
    // is made, which FindCacheSlot refuses.
    m_pendingItem = m_prepared ? m_prepared.release() : new CMupadPlotEntry();
}

void CMupadPlotView::DestroyItem(void* object) {
    // Takes the entry back into ownership, so it is freed on return, and deletes its plot file
    // from the disk as well.
    std::unique_ptr<CMupadPlotEntry> entry(static_cast<CMupadPlotEntry*>(object));
    if (entry && entry->spec && !entry->spec->FileName().empty())
        ::unlink(entry->spec->FileName().c_str());
}

int CMupadPlotView::LoadPlotFile(const std::string& path) {
    // The entry waits in m_prepared while Add runs, because CreateItem has no parameter through
    // which to receive it.
    m_prepared = std::make_unique<CMupadPlotEntry>();
    m_prepared->spec = std::make_unique<COleItemSpec>(path, COleItemSpec::KIND_CLASS, m_viewerClassId);
    // A handle that cannot be had releases the entry, which deletes the file.
    const int handle = Add(0);
    m_prepared.reset();
    return handle;
}

// Looks in the cache only and loads nothing, so a valid handle gives null while no slot holds it.
CEmbeddedItemRef* CMupadPlotView::GetPlotItem(int handle) const {
    for (const CacheSlot& slot : m_cache)
        if (handle != 0 && slot.handle == handle)
            return slot.item.get();
    return nullptr;
}

// Returns the handle's slot, replacing the oldest one if needed, so a pointer from an earlier call
// may by then serve another plot. The result of FillSlot is not passed on: a slot can come back
// without a working object, and callers go by what their own drawing call returns.
CMupadPlotView::CacheSlot* CMupadPlotView::FindCacheSlot(int handle) {
    const CMupadPlotEntry* entry = GetEntry(handle);
    if (entry == nullptr || !entry->spec)
        return nullptr;
    for (CacheSlot& slot : m_cache)
        if (slot.handle == handle)
            return &slot;
    // The slot filled longest ago (an empty one has stamp 0; the first among equals).
    CacheSlot* oldest = &m_cache[0];
    for (CacheSlot& slot : m_cache)
        if (slot.stamp < oldest->stamp)
            oldest = &slot;
    oldest->item.reset();
    oldest->handle = handle;
    // The stamp is set on filling only; finding a plot in the cache does not make its slot
    // younger.
    oldest->stamp = m_useCounter++;
    FillSlot(*oldest, *entry);
    return oldest;
}

bool CMupadPlotView::FillSlot(CacheSlot& slot, const CMupadPlotEntry& entry) {
    if (!slot.item)
        slot.item = std::make_unique<CEmbeddedItemRef>();
    // Create, Load and Run depend on each other in this order, and the first failure skips the
    // rest. An object that already exists is only run.
    const bool ready = slot.item->HasObject() || (slot.item->Create(entry.spec.get()) && slot.item->Load(*entry.spec));
    return ready && slot.item->Run();
}

// Asks for all four members in one call, then clears the valid bit of each part that did not
// arrive in the expected form. The size bit needs both width and height. True means that at least
// one part is usable.
bool CMupadPlotView::FetchGeometry(CacheSlot& slot, CMupadPlotGeometry& geometry) {
    COlePropertyRecord records[4];
    // The records are read by their place in this list below, not by member number, so the two
    // orders must be changed together.
    const int32_t members[4] = {kMemberWidth, kMemberHeight, kMemberRect, kMemberRanges};
    for (int k = 0; k < 4; ++k)
        records[k].SetMember(members[k], 0, COlePropertyRecord::ACCESS_GET);
    uint32_t valid = CMupadPlotGeometry::VALID_SIZE | CMupadPlotGeometry::VALID_RECT | CMupadPlotGeometry::VALID_RANGES;
    if (!slot.item || slot.item->GetProperties(records, 4) != 0)
        valid = 0;
    COleValue::Element element;
    if (records[0].result.GetKind() == COleValue::OV_I4 && records[0].result.GetElement(element))
        geometry.width = std::get<int32_t>(element);
    else
        valid &= ~CMupadPlotGeometry::VALID_SIZE;
    if (records[1].result.GetKind() == COleValue::OV_I4 && records[1].result.GetElement(element))
        geometry.height = std::get<int32_t>(element);
    else
        valid &= ~CMupadPlotGeometry::VALID_SIZE;
    std::vector<int32_t> rect;
    if (ArrayOf(records[2].result, COleValue::OV_I4, rect) && rect.size() >= 4) {
        geometry.rect = {rect[0], rect[1], rect[2], rect[3]};
        // Turns the vertical positions over when the second is the larger: with height 200, 20 and
        // 180 become 180 and 20. PointQuery counts y in this direction. The height must have been
        // read before this point.
        if (geometry.rect[3] > geometry.rect[1]) {
            const int32_t y0 = geometry.rect[1];
            geometry.rect[1] = geometry.height - y0;
            geometry.rect[3] = geometry.height - rect[3];
        }
    } else {
        valid &= ~CMupadPlotGeometry::VALID_RECT;
    }
    std::vector<double> ranges;
    if (ArrayOf(records[3].result, COleValue::OV_R8, ranges))
        for (size_t k = 0; k < ranges.size() && k < geometry.ranges.size(); ++k)
            geometry.ranges[k] = ranges[k];
    else
        valid &= ~CMupadPlotGeometry::VALID_RANGES;
    geometry.valid = valid;
    return valid != 0;
}

bool CMupadPlotView::DrawPlot(int handle, const CPlotDrawRecord& request) {
    CacheSlot* slot = FindCacheSlot(handle);
    bool drawn = false;
    if (slot != nullptr && slot->item && request.target != nullptr)
        drawn = slot->item->DrawToCanvas(*request.target, request.attribute ? *request.attribute : *request.target,
                                         {request.left, request.top, request.width, request.height});
    // The geometry follows the last draw: it is read anew after a success and reset after a
    // failure, so that queries do not answer from an older picture. `drawn` implies that the slot
    // exists.
    if (CMupadPlotEntry* entry = GetEntry(handle)) {
        if (drawn)
            FetchGeometry(*slot, entry->geometry);
        else
            entry->geometry = CMupadPlotGeometry();
    }
    return drawn;
}

bool CMupadPlotView::PrintPlot(int handle, const CPlotDrawRecord& request) {
    // Held until the function returns, so it also covers loading the plot into a slot.
    const CModalPhase modal(m_app);
    int32_t width = request.width;
    int32_t height = request.height;
    // The size is scaled back to full zoom: a width of 600 at zoom 200 becomes 600 * 100 / 200 =
    // 300. A zoom of zero or less leaves the size alone, which also avoids a division by zero.
    if (request.zoom != kFullZoom && request.zoom > 0) {
        width = FixMulDiv(width, kFullZoom, request.zoom);
        height = FixMulDiv(height, kFullZoom, request.zoom);
    }
    CacheSlot* slot = FindCacheSlot(handle);
    bool drawn = false;
    if (slot != nullptr && slot->item && request.target != nullptr)
        drawn = slot->item->DrawToCanvas(*request.target, request.attribute ? *request.attribute : *request.target,
                                         {request.secondX, request.secondY, width, height});
    return drawn;
}

bool CMupadPlotView::CopyPlotPicture(int handle, const CPlotDrawRecord& request,
                                     std::unique_ptr<CPlotPictureRecord>* picture) {
    const CModalPhase modal(m_app);
    CacheSlot* slot = FindCacheSlot(handle);
    CMupadPlotEntry* entry = GetEntry(handle);
    CPlotCanvas* measure = request.attribute ? request.attribute : request.target;
    std::unique_ptr<CPlotPictureRecord> made;
    if (entry != nullptr && slot != nullptr && slot->item && measure != nullptr)
        made = slot->item->GetMetafilePicture(*measure);
    // The caller's pointer is assigned only when a picture was made. One made without a place to
    // put it is dropped, and the geometry then stays unchanged.
    const bool handed = made && picture != nullptr;
    if (handed) {
        *picture = std::move(made);
        FetchGeometry(*slot, entry->geometry);
    } else if (entry != nullptr && !made) {
        entry->geometry = CMupadPlotGeometry();
    }
    return handed;
}

int CMupadPlotView::GetViewRanges(const CPlotRecord& record, CCharString& ranges) {
    CMupadPlotEntry* entry = GetEntry(record.GetEngineHandle());
    if (entry == nullptr || !(entry->geometry.valid & CMupadPlotGeometry::VALID_RANGES))
        return -1;
    // A reference, so the widening is kept in the entry and later point queries use the widened
    // bounds too; equal bounds of 0 become -5e-16 and 5e-16.
    std::array<double, 6>& bounds = entry->geometry.ranges;
    for (int axis = 0; axis < 3; ++axis)
        if (bounds[2 * axis] == bounds[2 * axis + 1]) {
            bounds[2 * axis] -= kFlatRangeWidening;
            bounds[2 * axis + 1] += kFlatRangeWidening;
        }
    ranges = PlotRangesText(bounds.data()).c_str();
    return 1;
}

// Turns a position in a frame of the given size into plot coordinates. The stored plot rectangle
// is expressed as fractions of the whole picture, insets included, and those fractions are applied
// to the frame.
int CMupadPlotView::PointQuery(const CPlotRecord& record, int x, int y, int width, int height, int engine,
                               CCharString* out, bool polar) {
    const CMupadPlotEntry* entry = GetEntry(record.GetEngineHandle());
    if (entry == nullptr)
        return -1;
    const CMupadPlotGeometry& geometry = entry->geometry;
    const uint32_t needed = CMupadPlotGeometry::VALID_SIZE | CMupadPlotGeometry::VALID_RECT;
    // A plot or a frame without area has no point: its scale would divide by zero.
    if ((geometry.valid & needed) != needed || width <= 0 || height <= 0 || geometry.width <= 0 || geometry.height <= 0)
        return -1;
    double xmin = geometry.ranges[0], xmax = geometry.ranges[1];
    double ymin = geometry.ranges[2], ymax = geometry.ranges[3];
    const std::array<int32_t, 4> insets = record.GetPlotAreaInsets(engine);
    if (record.GetConstrained()) {
        const double dx = xmax - xmin;
        const double dy = ymax - ymin;
        // Widens the axis that has room to spare, so that a unit is equally long on both. For a
        // 400 by 200 frame and both ranges 0 to 1, t is 400 * 1 / 200 - 1 = 1 and x becomes -0.5
        // to 1.5.
        if (height * dx < width * dy) {
            const double t = width * dy / height - dx;
            xmin -= t / 2;
            xmax += t / 2;
        } else {
            const double t = height * dx / width - dy;
            ymin -= t / 2;
            ymax += t / 2;
        }
    }
    // The viewer's size covers only what the insets leave, so it is scaled up to the whole. A
    // width of 300 with left and right insets of 16384 gives sx = 600 and a left margin ox = 150.
    const double sx = geometry.width * kInsetUnit / (kInsetUnit - insets[0] - insets[2]);
    const double sy = geometry.height * kInsetUnit / (kInsetUnit - insets[1] - insets[3]);
    const double ox = insets[0] * sx / kInsetUnit;
    const double oy = insets[3] * sy / kInsetUnit;
    // With those numbers, a rectangle from 0 to 300 lies between the fractions 0.25 and 0.75 of
    // the whole width.
    const double tx0 = (geometry.rect[0] + ox) / sx;
    const double tx1 = (geometry.rect[2] + ox) / sx;
    const double ty0 = (geometry.rect[1] + oy) / sy;
    const double ty1 = (geometry.rect[3] + oy) / sy;
    // In a frame 800 wide these fractions put xmin at x = 200 and xmax at x = 600, so x = 400 is
    // the middle of the range. Positions outside the rectangle are extrapolated, not refused.
    double px = xmin + (xmax - xmin) * (x - width * tx0) / (width * (tx1 - tx0));
    // y is measured against ty1 because, after the turn in FetchGeometry, the rectangle's last
    // element is the lower value and belongs to ymin.
    double py = ymin + (ymax - ymin) * (y - height * ty1) / (height * (ty0 - ty1));
    SetPlotPointText(px, py, record.GetPlotType(), polar, out);
    return 0;
}
