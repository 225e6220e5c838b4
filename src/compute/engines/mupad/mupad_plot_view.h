#pragma once

#include "compute/engines/mupad/embedded_item_ref.h"
#include "compute/engines/mupad/ole_item_spec.h"
#include "foundation/char_string.h"
#include "foundation/handle_array.h"
#include "foundation/plot_draw_record.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CAppServices;
class CPlotRecord;

// What the viewer answered of a plot's geometry: its size, the rectangle of its plot area (x0, y0, x1, y1, y upwards)
// and its six coordinate bounds; the valid bits say which (bit 0 the size, bit 1 the rectangle, bit 2 the ranges).
struct CMupadPlotGeometry {
    enum : uint32_t { VALID_SIZE = 1, VALID_RECT = 2, VALID_RANGES = 4 };
    uint32_t valid = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::array<int32_t, 4> rect{};
    std::array<double, 6> ranges{};
};

// One plot file of the view: the item spec its viewer item is made from (null for an entry without a file), and the
// geometry last fetched from the item.
struct CMupadPlotEntry {
    std::unique_ptr<COleItemSpec> spec;
    CMupadPlotGeometry geometry;
};

// The view of the MuPAD server's plot files: each loaded file under a plot handle, shown by a viewer item of the
// viewer class (an embedded object the program serves) made from the file. At most three viewer items live at a
// time, in a cache of slots in front of the handle table that evicts the slot filled longest ago. The viewer's
// geometry maps points of the plot back to plot coordinates and gives the plot's ranges.
class CMupadPlotView : public CHandleArray {
public:
    static constexpr int kCacheSlots = 3;

    // Printing and copying a plot run in the application's modal phase (none without an application).
    CMupadPlotView(std::string viewerClassId, CAppServices* app)
        : m_viewerClassId(std::move(viewerClassId)), m_app(app) {}
    // Removes every plot (deleting its file) and the viewer items.
    ~CMupadPlotView() override;

    const std::string& GetViewerClassId() const { return m_viewerClassId; }

    // Empties the cache slot of the handle, then releases the handle's entry, which deletes its plot file.
    void Remove(int handle) override;
    void RemoveAll();
    // An entry for the plot file; its handle, 0 (the file deleted) when no handle can be had.
    int LoadPlotFile(const std::string& path);
    CMupadPlotEntry* GetEntry(int handle) const { return static_cast<CMupadPlotEntry*>(Lookup(handle)); }
    // The viewer item of the cached plot; null when the plot is not cached.
    CEmbeddedItemRef* GetPlotItem(int handle) const;

    // Draws the plot into the request's rectangle on its canvas, then fetches the geometry again (cleared when the
    // drawing failed).
    bool DrawPlot(int handle, const CPlotDrawRecord& request);
    // Draws the plot at the request's origin, its size unzoomed, on the request's canvas; the geometry stays.
    bool PrintPlot(int handle, const CPlotDrawRecord& request);
    // The viewer's picture of the plot into `picture` (when given), then the geometry again; without a picture the
    // geometry is cleared. Whether a picture was handed out.
    bool CopyPlotPicture(int handle, const CPlotDrawRecord& request, std::unique_ptr<CPlotPictureRecord>* picture);
    // The record's plot's six bounds as "%.15g, ..." (a flat range widened by 5e-16 each way, for good): 1; -1
    // without a plot or ranges.
    int GetViewRanges(const CPlotRecord& record, CCharString& ranges);
    // The plot coordinates "x,y" of a device point (y upwards) of a plot of the size: 0; -1 without a plot or its
    // size and rectangle.
    int PointQuery(const CPlotRecord& record, int x, int y, int width, int height, int engine, CCharString* out,
                   bool polar);

protected:
    void CreateItem() override;
    void DestroyItem(void* object) override;

private:
    struct CacheSlot {
        std::unique_ptr<CEmbeddedItemRef> item;
        int handle = 0;
        uint32_t stamp = 0;
    };

    // The slot whose viewer item shows the plot, made (and the item created, loaded and run) when needed; null
    // without an entry or a file.
    CacheSlot* FindCacheSlot(int handle);
    bool FillSlot(CacheSlot& slot, const CMupadPlotEntry& entry);
    // The four geometry properties of the slot's item; false when none came.
    bool FetchGeometry(CacheSlot& slot, CMupadPlotGeometry& geometry);

    uint32_t m_useCounter = 1;
    std::string m_viewerClassId;
    CAppServices* m_app;
    std::array<CacheSlot, kCacheSlots> m_cache;
    // The entry LoadPlotFile prepared, taken by the create hook.
    std::unique_ptr<CMupadPlotEntry> m_prepared;
};
