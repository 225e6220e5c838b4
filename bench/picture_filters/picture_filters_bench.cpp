// A 6000 × 4000 photograph (a JPEG of about 20 MB) inserted and drawn in a frame of 1000 × 667 pixels: read through
// the filter and drawn the first time (limit 500 ms), and drawn again from what it holds (limit 16 ms).
// That photograph and a 4000 × 3000 PNG each imported and drawn at 100 per cent in the frame a new picture gets (as
// wide as the text, 345pt: 458 pixels): under 1 s on one core, holding under 64 MB once drawn.
#include "document/objects/device_picture.h"
#include "foundation/char_string.h"
#include "platform/picture_filters/image_picture_filter.h"
#include "platform/picture_filters/qt_picture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
const QRect kFrame(0, 0, 1000, 667);

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "picture_filters_bench";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// Noise over a gradient, saved at the best quality, so that the file is as large as a photograph's.
const std::string& PhotoPath() {
    static const std::string path = [] {
        const std::string file = QDir::tempPath().toStdString() + "/tesvik-bench-photo.jpg";
        QImage photo(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < kPhotoHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < kPhotoWidth; ++x) {
                const quint32 noise = random.generate();
                line[x] = qRgb((x * 255 / kPhotoWidth + (noise & 0x3F)) & 0xFF,
                               (y * 255 / kPhotoHeight + ((noise >> 8) & 0x3F)) & 0xFF, (noise >> 16) & 0xFF);
            }
        }
        QImageWriter writer(QString::fromStdString(file), "jpeg");
        writer.setQuality(100);
        writer.write(photo);
        return file;
    }();
    return path;
}

std::unique_ptr<CDevicePicture> Import(const CImagePictureFilter& filter) {
    std::unique_ptr<CDevicePicture> picture;
    int code = 0;
    filter.ImportFile(PhotoPath(), picture, code);
    return picture;
}

void Draw(CDevicePicture& picture, QImage& target) {
    QPainter painter(&target);
    dynamic_cast<CQtPicture&>(picture).Paint(painter, kFrame);
}

void BM_PhotoInsertedAndDrawn(benchmark::State& state) {
    EnsureApplication();
    PhotoPath();
    const CImagePictureFilter filter(CCharString("QtImage"), CPictureFilter::DIRECTION_IMPORT);
    QImage target(kFrame.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        std::unique_ptr<CDevicePicture> picture = Import(filter);
        if (!picture) {
            state.SkipWithError("the photograph could not be read");
            return;
        }
        Draw(*picture, target);
    }
}
BENCHMARK(BM_PhotoInsertedAndDrawn)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PhotoRedrawn(benchmark::State& state) {
    EnsureApplication();
    const CImagePictureFilter filter(CCharString("QtImage"), CPictureFilter::DIRECTION_IMPORT);
    std::unique_ptr<CDevicePicture> picture = Import(filter);
    if (!picture) {
        state.SkipWithError("the photograph could not be read");
        return;
    }
    QImage target(kFrame.size(), QImage::Format_RGB32);
    Draw(*picture, target);
    for (auto _ : state)
        Draw(*picture, target);
}
BENCHMARK(BM_PhotoRedrawn)->Unit(benchmark::kMillisecond);

// A PNG of a photograph's size: noise over a gradient, which compresses as little as a photograph does.
const std::string& PngPath() {
    static const std::string path = [] {
        const std::string file = QDir::tempPath().toStdString() + "/tesvik-bench-picture.png";
        QImage picture(4000, 3000, QImage::Format_RGB32);
        QRandomGenerator random(11);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                const quint32 noise = random.generate();
                line[x] = qRgb((x * 255 / picture.width() + (noise & 0x1F)) & 0xFF,
                               (y * 255 / picture.height() + ((noise >> 8) & 0x1F)) & 0xFF, 128);
            }
        }
        picture.save(QString::fromStdString(file), "PNG");
        return file;
    }();
    return path;
}

void BM_PictureImportedAndDrawnAtFullZoom(benchmark::State& state) {
    EnsureApplication();
    const std::string& file = state.range(0) == 0 ? PhotoPath() : PngPath();
    const CImagePictureFilter filter(CCharString("QtImage"), CPictureFilter::DIRECTION_IMPORT);
    size_t held = 0;
    for (auto _ : state) {
        std::unique_ptr<CDevicePicture> picture;
        int code = 0;
        if (!filter.ImportFile(file, picture, code) || !picture) {
            state.SkipWithError("the picture could not be read");
            return;
        }
        // The frame's width is the text's; its height keeps the picture's aspect.
        const QRect frame(0, 0, 458, 458 * picture->GetHeight() / picture->GetWidth());
        QImage target(frame.size(), QImage::Format_RGB32);
        QPainter painter(&target);
        if (!dynamic_cast<CQtPicture&>(*picture).Paint(painter, frame)) {
            state.SkipWithError("the picture could not be drawn");
            return;
        }
        held = picture->GetHeldBytes();
    }
    state.counters["held_MB"] = static_cast<double>(held) / (1 << 20);
    if (held >= size_t{64} << 20)
        state.SkipWithError("the picture holds 64 MB or more once drawn");
}
BENCHMARK(BM_PictureImportedAndDrawnAtFullZoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
