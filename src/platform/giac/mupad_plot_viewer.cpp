/*
 * Loads a plot file into geometry and drawing options, replays them on a canvas or into a recorded
 * picture, and answers property reads about the result. LoadFile must succeed before Draw does
 * anything. Each successful Draw stores its size, and Picture and Invoke work from that stored
 * size, so what they report follows the last drawing; until then the natural size stands in.
 */
#include "mupad_plot_viewer.h"

#include "plot_geometry_render.h"
#include "plot_render_frame.h"

#include "compute/engines/maple/maple_plot_driver.h"
#include "compute/engines/maple/maple_plot_entry.h"
#include "compute/engines/mupad/mupad_plot_file.h"
#include "compute/engines/mupad/ole_value.h"
#include "platform/ole_values/ole_value_variant.h"
#include "plots/plot_area_insets.h"

#include <QVariantList>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Insets are fractions of a side in 1/65536 steps.
constexpr double kInsetUnit = 65536.0;
constexpr int32_t kHundredthsOfMmPerInch = 2540;
// Failure codes of the property exchange: a member the viewer does not have, an access it does not allow.
constexpr int32_t kUnknownMember = static_cast<int32_t>(0x80020003);
constexpr int32_t kNotAllowed = static_cast<int32_t>(0x80020008);
constexpr int32_t kMemberRanges = 1;
constexpr int32_t kMemberWidth = 2;
constexpr int32_t kMemberHeight = 3;
constexpr int32_t kMemberRect = 4;

// The extent of the plot area inside the insets along a side of the given length.
int32_t AreaExtent(int32_t length, int32_t lowInset, int32_t highInset) {
    // The insets are summed before the single rounding: a side of 640 with insets of 8192 and 8192
    // gives 640 * (1 - 0.25) = 480.
    return static_cast<int32_t>(std::lround(length * (1 - (lowInset + highInset) / kInsetUnit)));
}

} // namespace

bool CGiacPlotViewer::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string drawing;
    PlotGeometry geometry;
    // A file that cannot be opened leaves the stream failed without reaching its end.
    if (!in.good() && !in.eof())
        return false;
    if (!DecodeMupadPlotFile(bytes, drawing, geometry))
        return false;
    // Members change only from here on, so a failed load keeps the plot loaded before.
    m_geometry = std::move(geometry);
    m_options = ReadPlotDrawOptions(drawing);
    // Set after the options are read, because the assignment above replaces the whole structure.
    m_options.insets = kMupadPlotAreaInsets;
    m_loaded = true;
    return true;
}

bool CGiacPlotViewer::Draw(CPlotCanvas& target, CPlotCanvas& attribute, const CItemRect& rect) {
    if (!m_loaded || rect.width <= 0 || rect.height <= 0)
        return false;
    MaplePlotEntry entry;
    entry.left = rect.left;
    entry.top = rect.top;
    entry.width = rect.width;
    entry.height = rect.height;
    entry.output = entry.secondOutput = &target;
    entry.attribute = &attribute;
    // The drawing starts with the thinnest black pen and a black brush.
    entry.penWidth = 0;
    entry.penColor = 0;
    entry.brushColor = 0;
    // The canvas gets the same pen and brush as the entry's fields, so the two agree when
    // rendering starts.
    target.SetPen(0, 0);
    target.SetBrush(0);
    // A non-null result means failure; the stored size then stays that of the last successful
    // drawing.
    if (RenderPlotGeometry(m_geometry, m_options, MaplePlotDriverTable(), &entry) != nullptr)
        return false;
    m_width = rect.width;
    m_height = rect.height;
    return true;
}

std::unique_ptr<CPlotPictureRecord> CGiacPlotViewer::Picture(CPlotCanvas& measure) {
    auto picture = std::make_shared<CPlotPicture>();
    CPlotPicture::CRecorder recorder(*picture, measure);
    // Draw writes both members, so the size is copied first and used for the recording and the
    // record alike.
    const int32_t width = m_width;
    const int32_t height = m_height;
    if (!Draw(recorder, measure, {0, 0, width, height}) || picture->IsEmpty())
        return nullptr;
    auto record = std::make_unique<CPlotPictureRecord>();
    // At least 1, as it divides below. At 96 dots per inch a plot of 640 by 480 becomes 16933 by
    // 12700 hundredths of a millimetre.
    const int32_t resolution = std::max(1, measure.ResolutionY());
    record->picture = std::move(picture);
    record->width = static_cast<int32_t>(std::lround(width * double(kHundredthsOfMmPerInch) / resolution));
    record->height = static_cast<int32_t>(std::lround(height * double(kHundredthsOfMmPerInch) / resolution));
    record->unitsPerInch = kHundredthsOfMmPerInch;
    return record;
}

int32_t CGiacPlotViewer::Invoke(COlePropertyRecord& record) {
    if (!record.HasMemberId())
        return kUnknownMember;
    // Checked before the member number, so writing to an unknown member gives kNotAllowed, not
    // kUnknownMember.
    if (record.GetAccess() != COlePropertyRecord::ACCESS_GET)
        return kNotAllowed;
    const std::array<int32_t, 4>& insets = m_options.insets;
    // Insets 0 and 2 belong to the horizontal sides, 1 and 3 to the vertical ones.
    const int32_t areaWidth = AreaExtent(m_width, insets[0], insets[2]);
    const int32_t areaHeight = AreaExtent(m_height, insets[1], insets[3]);
    QVariant value;
    switch (record.GetMemberId()) {
    case kMemberWidth:
        value = QVariant::fromValue(areaWidth);
        break;
    case kMemberHeight:
        value = QVariant::fromValue(areaHeight);
        break;
    case kMemberRect:
        value = QVariantList{0, 0, areaWidth, areaHeight};
        break;
    case kMemberRanges: {
        // The point query widens the ranges of a constrained plot itself.
        PlotDrawOptions unconstrained = m_options;
        // Changed on a copy, so that later drawings keep their constrained scaling.
        unconstrained.constrained = false;
        const PlotRenderFrame frame = MakePlotRenderFrame(m_geometry, unconstrained, m_width, m_height);
        QVariantList ranges;
        for (const double bound : frame.ranges)
            ranges.push_back(bound);
        value = ranges;
        break;
    }
    default:
        return kUnknownMember;
    }
    return FromVariant(record.result, value);
}
