/*
 * Draws seeded noise pictures, writes a document that refers to them by file name, and starts the
 * program on it. Pictures and document both go into "docs", so the bare names match files beside
 * the document. The constructor stops at the first step that fails, and View() may be used only
 * when Failure() is null.
 */
#include "picture_page.h"

#include <QImage>
#include <QRandomGenerator>
#include <QString>

namespace {

bool WritePhoto(const std::filesystem::path& path, int seed) {
    QImage photo(640, 480, QImage::Format_RGB32);
    QRandomGenerator random(static_cast<quint32>(seed));
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const quint32 noise = random.generate();
            // Each channel adds 0 to 63 of noise, from its own byte of one random number, to a
            // tint and wraps past 255: seed 20 gives red 240, and noise of 63 makes 303, stored as
            // 47.
            line[x] = qRgb((seed * 12 + (noise & 0x3F)) & 0xFF, (x / 3 + ((noise >> 8) & 0x3F)) & 0xFF,
                           (y / 2 + ((noise >> 16) & 0x3F)) & 0xFF);
        }
    }
    return photo.save(QString::fromStdString(path.string()), "PNG");
}

} // namespace

bool WritePagePhotos(const BenchFolders& folders) {
    for (int i = 0; i < kPagePictures; ++i) {
        const std::string name = "docs/photo" + std::to_string(i) + ".png";
        if (!WritePhoto(folders.Path(name.c_str()), i + 1))
            return false;
    }
    return true;
}

std::string PicturePageDocument(const std::string& letters) {
    std::string text = "\\documentclass{article}\n\\begin{document}\n";
    for (int i = 0; i < kPagePictures; ++i) {
        const std::string name = "photo" + std::to_string(i) + ".png";
        text += "The photograph number " + std::to_string(i) + " follows in a frame of its own.\n\n";
        // The frame keeps the 4:3 shape of the 640 by 480 pictures.
        text += "\\FRAME{" + letters + "}{2.5in}{1.875in}{0pt}{\\Qcb{Photograph " + std::to_string(i) + "}}{}{" + name +
                "}{\\special{language \"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";valid_file \"F\";width 2.5in;"
                "height 1.875in;depth 0pt;original-width 0pt;original-height 0pt;cropleft \"0\";croptop \"1\";"
                "cropright \"1\";cropbottom \"0\";filename '" +
                name + "';}}\n\n";
    }
    return text + "\\end{document}\n";
}

PicturePageProgram::PicturePageProgram(const char* bench, const char* program, const std::string& letters)
    : m_folders(bench) {
    if (!UseXDisplay(m_display)) {
        m_failure = "no X server could be started (is Xvfb installed?)";
    } else if (!m_folders.IsReady()) {
        m_failure = "no temporary folder could be made";
    } else if (!WritePagePhotos(m_folders)) {
        m_failure = "a picture could not be written";
    } else {
        // The program starts only once the display and folders have set the environment. Declared
        // after them, it is destroyed before its files and X server go.
        m_program.emplace(program, m_folders.WriteDocument("pictures.tex", PicturePageDocument(letters)), nullptr);
        m_failure = m_program->Failure();
    }
}
