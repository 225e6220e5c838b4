#pragma once

#include "platform/picture_filters/qt_picture.h"

#include <QSize>
#include <QString>
#include <memory>
#include <string>

class QPainter;
class QRect;

// A file no picture filter reads stands in a document as its type's icon (the desktop theme's, else a page of our
// own) with its name below.
void PaintFileIcon(QPainter& painter, const QRect& target, const QString& path);
// The size of that drawing in pixels at 96 per inch.
QSize FileIconSize(const QString& path);

// The same as a picture of the graphics manager, for a frame over such a file.
class CFileIconPicture : public CQtPicture {
public:
    explicit CFileIconPicture(QString path) : m_path(std::move(path)), m_size(FileIconSize(m_path)) {}

    int32_t GetWidth() const override { return m_size.width(); }
    int32_t GetHeight() const override { return m_size.height(); }
    int32_t GetUnitsPerInch() const override { return 96; }
    bool IsVector() const override { return true; }
    size_t GetHeldBytes() const override { return 0; }
    void ReleaseHeld() override {}
    bool Paint(QPainter& painter, const QRect& target) override;

private:
    QString m_path;
    QSize m_size;
};

// The graphics manager's maker of pictures for files no filter reads.
std::unique_ptr<CDevicePicture> MakeFileIconPicture(const std::string& path);
