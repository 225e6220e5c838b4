/*
 * Recognizes PDF and PostScript files by a mark near their start and reads both as CPdfPicture. A
 * PostScript file first goes through a Ghostscript process that writes a temporary PDF. Import
 * failures come back as false with a code, which tells a converter that could not run from one
 * that took too long and from one that rejected the file.
 */
#include "platform/picture_filters/document_picture_filters.h"

#include "foundation/path_name.h"
#include "graphics/pictures/image_stream_errors.h"
#include "platform/picture_filters/pdf_picture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>

namespace {

// The program and the arguments that make a PDF of a PostScript file: -dSAFER keeps the file from reading or
// writing any file but its own output.
constexpr char kGhostscript[] = "gs";

bool StartsWith(const std::string& path, const char* magic) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(64);
    // The mark may stand anywhere in the first 64 bytes, so a file with a few stray bytes before
    // it is still recognized.
    return head.contains(magic);
}

} // namespace

bool CPdfPictureFilter::CheckFileType(const CPathName& path, bool& vector) const {
    vector = true;
    return StartsWith(path.GetOsText().GetString(), "%PDF-");
}

bool CPdfPictureFilter::ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture,
                                   int& code) const {
    picture = CPdfPicture::Read(QString::fromStdString(path), code);
    return picture != nullptr;
}

bool CPostScriptPictureFilter::CheckFileType(const CPathName& path, bool& vector) const {
    vector = true;
    return StartsWith(path.GetOsText().GetString(), "%!") ||
           StartsWith(path.GetOsText().GetString(), "\xC5\xD0\xD3\xC6");
}

bool CPostScriptPictureFilter::ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture,
                                          int& code) const {
    picture.reset();
    // Held by pointer because the file is handed on to the picture at the end. On each early
    // return it is destroyed here, which deletes the file from the disk.
    auto converted = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tesvik-XXXXXX.pdf"));
    if (!converted->open()) {
        code = PICTURE_CODE_NO_READER;
        return false;
    }
    // Closing keeps the file and its name; Ghostscript then writes to it by that name.
    converted->close();
    QProcess ghostscript;
    ghostscript.setProcessChannelMode(QProcess::MergedChannels);
    // With empty input, a program that reads from standard input meets its end instead of waiting
    // for a user.
    ghostscript.setStandardInputFile(QProcess::nullDevice());
    // The arguments go as a list without a shell, so a path with spaces stays one argument.
    // -dBATCH and -dNOPAUSE let the run end without a prompt.
    ghostscript.start(QString::fromLatin1(kGhostscript),
                      {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                       QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"), QStringLiteral("-sDEVICE=pdfwrite"),
                       QStringLiteral("-sOutputFile=") + converted->fileName(), QStringLiteral("-f"),
                       QString::fromStdString(path)});
    if (!ghostscript.waitForStarted()) {
        code = PICTURE_CODE_NO_READER;
        return false;
    }
    if (!ghostscript.waitForFinished(m_timeLimitMs)) {
        ghostscript.kill();
        // Waits for the killed process to be gone before the QProcess and the temporary file are
        // destroyed.
        ghostscript.waitForFinished();
        code = PICTURE_CODE_TOO_SLOW;
        return false;
    }
    if (ghostscript.exitStatus() != QProcess::NormalExit || ghostscript.exitCode() != 0) {
        code = PICTURE_CODE_BAD_DATA;
        return false;
    }
    // The name is taken in a statement of its own: inside the call below, the move could be
    // evaluated first and leave converted empty.
    const QString output = converted->fileName();
    picture = CPdfPicture::Read(output, code, std::move(converted));
    return picture != nullptr;
}
