/*
 * Imports old metafiles by converting them to SVG in memory. ImportFile reads the file, sniffs its
 * header and has the record chain checked before either converter sees the bytes. The kind then
 * selects emf2svg or libwmf, and the extent comes from the header, or from libwmf's scan for a
 * plain metafile. Finally the two resolutions are reduced to one and a CMetafilePicture is built
 * from the result.
 */
#include "platform/picture_filters/metafile_picture_filter.h"

#include "foundation/himetric.h"
#include "foundation/path_name.h"
#include "graphics/pictures/image_stream_errors.h"
#include "platform/picture_filters/metafile_header.h"
#include "platform/picture_filters/metafile_picture.h"

#include <QFile>
#include <cmath>
#include <cstdlib>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace {

// A plain metafile's extent is first taken as screen pixels; one that would be larger than 3 inches so is taken
// in hundredths of a millimetre instead.
constexpr int32_t kScreenPerInch = 96;
constexpr int64_t kLargestPlainHimetric = 7620;

const unsigned char* Bytes(const QByteArray& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

} // namespace

QByteArray WindowsMetafileToSvg(const QByteArray& bytes, int32_t& width, int32_t& height) {
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    wmfAPI* api = nullptr;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // Creation can fail and still leave an api object behind, which has to be released here.
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    // The library reads from the buffer and does not change it.
    QByteArray input = bytes;
    QByteArray svg;
    wmfD_Rect box{};
    // The order matters: the scan measures the box that the device's bounds, the display size and
    // the playing below all depend on.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(input.data()), input.size()) == wmf_E_None &&
        wmf_scan(api, 0, &box) == wmf_E_None) {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->Description = nullptr;
        device->bbox = box;
        unsigned int shownWidth = 0;
        unsigned int shownHeight = 0;
        wmf_display_size(api, &shownWidth, &shownHeight, kScreenPerInch, kScreenPerInch);
        device->width = shownWidth;
        device->height = shownHeight;
        device->flags |= WMF_SVG_INLINE_IMAGES;
        const bool played = device->out && wmf_play(api, 0, &box) == wmf_E_None;
        char* text = nullptr;
        unsigned long length = 0;
        // Closing the memory stream is what hands over the text, so it happens even when playing
        // failed; the text is then used only if playing succeeded.
        if (device->out)
            wmf_stream_destroy(api, device->out, &text, &length);
        // The text belongs to the library until it is destroyed.
        if (played && text)
            svg = QByteArray(text, static_cast<qsizetype>(length));
        // The extent is set once the scan succeeds, even if playing fails; if opening or scanning
        // fails, the caller's values stay untouched.
        width = static_cast<int32_t>(std::lround(std::fabs(box.BR.x - box.TL.x)));
        height = static_cast<int32_t>(std::lround(std::fabs(box.BR.y - box.TL.y)));
    }
    // Destroying the api frees the library's text, so the result had to be copied into the
    // QByteArray before this.
    wmf_api_destroy(api);
    return svg;
}

QByteArray EnhancedMetafileToSvg(const QByteArray& bytes) {
    generatorOptions options{};
    char empty[] = "";
    options.nameSpace = empty;
    options.svgDelimiter = true;
    options.emfplus = true;
    QByteArray input = bytes;
    char* text = nullptr;
    size_t length = 0;
    const int done = emf2svg(input.data(), static_cast<size_t>(input.size()), &text, &length, &options);
    QByteArray svg;
    if (done && text)
        svg = QByteArray(text, static_cast<qsizetype>(length));
    // The converter's buffer is the caller's to free, whether or not the conversion succeeded;
    // freeing null does nothing.
    free(text);
    return svg;
}

bool CNativeMetafileFilter::CheckFileType(const CPathName& path, bool& vector) const {
    vector = true;
    QFile file(QString::fromLocal8Bit(path.GetOsText().GetString()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The leading bytes suffice to tell the kind, so the rest stays unread; a shorter file yields
    // fewer bytes and is rejected by the sniffing.
    const QByteArray head = file.read(CMetafileHeader::SNIFF_BYTES);
    return SniffMetafileFile(Bytes(head), static_cast<size_t>(head.size())).kind != CMetafileHeader::KIND_NONE;
}

bool CNativeMetafileFilter::ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture,
                                       int& code) const {
    picture.reset();
    // Set in advance for the later returns that do not name a code: broken records and a drawing
    // that cannot be built.
    code = PICTURE_CODE_NOT_RECOGNISED;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        code = PICTURE_CODE_BAD_DATA;
        return false;
    }
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > MAX_FILE_BYTES) {
        code = PICTURE_CODE_TOO_LARGE;
        return false;
    }
    const QByteArray bytes = file.readAll();
    const CMetafileHeader header = SniffMetafileFile(Bytes(bytes), static_cast<size_t>(bytes.size()));
    if (!MetafileRecordsAreWhole(header, Bytes(bytes), static_cast<size_t>(bytes.size())))
        return false;
    int32_t width = header.width;
    int32_t height = header.height;
    int32_t perInchX = header.unitsPerInchX;
    int32_t perInchY = header.unitsPerInchY;
    QByteArray svg;
    if (header.kind == CMetafileHeader::KIND_ENHANCED) {
        svg = EnhancedMetafileToSvg(bytes);
    } else {
        int32_t measuredWidth = 0;
        int32_t measuredHeight = 0;
        // Placeable files keep the extent from their header; the measured one serves plain files
        // only.
        svg = WindowsMetafileToSvg(bytes, measuredWidth, measuredHeight);
        if (header.kind == CMetafileHeader::KIND_PLAIN) {
            width = measuredWidth;
            height = measuredHeight;
            // One side over the limit is enough. With 2540 units per inch, 288 pixels come to
            // exactly 7620 and stay pixels, while 289 come to 7646 and switch both directions to
            // hundredths of a millimetre.
            const bool large = int64_t{width} * HIMETRIC_PER_INCH / kScreenPerInch > kLargestPlainHimetric ||
                               int64_t{height} * HIMETRIC_PER_INCH / kScreenPerInch > kLargestPlainHimetric;
            perInchX = perInchY = large ? HIMETRIC_PER_INCH : kScreenPerInch;
        }
    }
    // Reached when an enhanced header lacks a usable device size or a placeable one states 0 units
    // per inch; it also keeps the division below from dividing by zero.
    if (perInchX <= 0 || perInchY <= 0)
        perInchX = perInchY = HIMETRIC_PER_INCH;
    // One resolution for both directions: the height is given in the horizontal one.
    height = static_cast<int32_t>(int64_t{height} * perInchX / perInchY);
    picture = CMetafilePicture::FromSvg(svg, width, height, perInchX);
    if (!picture)
        return false;
    code = 0;
    return true;
}
