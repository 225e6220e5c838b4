// A 4000 × 3000 PNG of another program pasted: its bytes written into the document's new picture file, read through
// the filter and drawn in a frame of 1000 × 750 pixels (limit 500 ms); and a copied picture frame of that file
// offered to other programs as "image/png" (limit 200 ms).
#include "document/objects/device_picture.h"
#include "foundation/atomic_file.h"
#include "foundation/char_string.h"
#include "platform/picture_filters/clipboard_picture.h"
#include "platform/picture_filters/image_picture_filter.h"
#include "platform/picture_filters/qt_picture.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// A quarter of the picture's width and height, so the drawing scales down by 4 and keeps the
// aspect.
const QRect kFrame(0, 0, 1000, 750);

// The clipboard and the painting need an application object, and the offscreen platform lets them
// run without a display. QGuiApplication refers to argc and argv for its whole life, so they are
// static.
void EnsureClipboardApplication() {
    static int argc = 1;
    static char name[] = "clipboard_picture_bench";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// A screenshot-like picture: flat areas with noise in stripes, as a PNG's bytes.
const QByteArray& PngBytes() {
    // Built on the first call and kept, so both benchmarks use the same bytes. The fixed seed
    // makes the picture the same in every run.
    static const QByteArray bytes = [] {
        QImage picture(kWidth, kHeight, QImage::Format_RGB32);
        QRandomGenerator random(11);
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            // Stripes are 100 rows high: rows 0 to 99 are noise, rows 100 to 199 a gradient, and
            // so on. In the gradient red grows with x, from 0 at the left through 127 at x = 2000
            // to 254 at the last pixel. The OR sets the top byte of the noise to FF, as
            // Format_RGB32 expects.
            for (int x = 0; x < kWidth; ++x)
                line[x] = (y / 100) % 2 ? qRgb(x * 255 / kWidth, 80, 160) : random.generate() | 0xFF000000u;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return png;
    }();
    return bytes;
}

// One path for both benchmarks; each writes the file before reading it. The string is built before
// main, when no application exists yet, which QDir::tempPath does not need.
const std::string kPasted = QDir::tempPath().toStdString() + "/tesvik-bench-pasted.png";

void BM_PngPastedInsertedAndDrawn(benchmark::State& state) {
    EnsureClipboardApplication();
    // Fetched before the loop, so that making and encoding the picture is not timed.
    const QByteArray& png = PngBytes();
    const CImagePictureFilter filter(CCharString("QtImage"), CPictureFilter::DIRECTION_IMPORT);
    QImage target(kFrame.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        if (!ReplaceFileContents(CCharString(kPasted.c_str()), png.constData(), static_cast<size_t>(png.size()),
                                 0666)) {
            state.SkipWithError("the pasted picture's file could not be written");
            return;
        }
        // A new picture in each iteration makes every Paint below a first drawing, with nothing
        // kept from the round before.
        std::unique_ptr<CDevicePicture> picture;
        int code = 0;
        if (!filter.ImportFile(kPasted, picture, code)) {
            state.SkipWithError("the pasted picture could not be read");
            return;
        }
        QPainter painter(&target);
        // The cast to a reference throws std::bad_cast if the filter made another kind of picture.
        // The painter is destroyed at the end of each iteration, which frees the target for the
        // next one's painter.
        dynamic_cast<CQtPicture&>(*picture).Paint(painter, kFrame);
    }
}
// A fixed count, because each iteration writes, decodes and draws a whole 12-megapixel picture.
BENCHMARK(BM_PngPastedInsertedAndDrawn)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PictureFrameCopied(benchmark::State& state) {
    EnsureClipboardApplication();
    const QByteArray& png = PngBytes();
    ReplaceFileContents(CCharString(kPasted.c_str()), png.constData(), static_cast<size_t>(png.size()), 0666);
    const CImagePictureFilter filter(CCharString("QtImage"), CPictureFilter::DIRECTION_IMPORT);
    std::unique_ptr<CDevicePicture> picture;
    int code = 0;
    // Writing and importing happen once, ahead of the loop; only making the clipboard's picture
    // and handing it over are timed.
    if (!filter.ImportFile(kPasted, picture, code)) {
        state.SkipWithError("the picture could not be read");
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (auto _ : state) {
        const CClipboardPicture made = MakeClipboardPicture(kPasted, picture.get());
        // The clipboard takes ownership in setMimeData and deletes the data when it is replaced,
        // so each iteration needs a new object and must not delete it.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), made.png);
        clipboard->setMimeData(data);
    }
}
BENCHMARK(BM_PictureFrameCopied)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
