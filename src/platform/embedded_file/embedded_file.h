#pragma once

#include "compute/engines/mupad/embedded_object.h"

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

class CPictureFilter;
class CQtPicture;
class QPainter;
class QRect;
class QSize;

// A file of another program held by a document: drawn as its picture where a picture filter reads it, else as its
// type's icon and its name; opened with the program the desktop gives its type; watched, so that a rewrite (in place
// or by renaming a new file over it) is told as one change once the writing has settled. It has no members.
class CEmbeddedFile : public IEmbeddedObject {
public:
    // The failure code of a member call: the object has no members.
    static constexpr int32_t kNoMembers = 7;
    // Rewrites closer together than this are told as one change.
    static constexpr int kSettleMs = 150;

    // The filters tried in turn on the file; they must outlive the object.
    explicit CEmbeddedFile(std::vector<const CPictureFilter*> filters);
    ~CEmbeddedFile() override;

    // Holds and watches the file; false for a path that is no readable file.
    bool LoadFile(const std::string& path) override;
    bool IsRunning() const override { return !m_path.isEmpty(); }
    bool Run() override { return IsRunning(); }
    bool Draw(CPlotCanvas& target, CPlotCanvas& attribute, const CItemRect& rect) override;
    std::unique_ptr<CPlotPictureRecord> Picture(CPlotCanvas& measure) override;
    int32_t Invoke(COlePropertyRecord& record) override;

    // Draws the file's picture stretched over the target, or its icon with its name below, centred in it.
    void Paint(QPainter& painter, const QRect& target) const;
    // The drawing as an SVG document at the object's own size.
    QByteArray SvgDrawing() const;
    // The size it is drawn at by itself, in pixels at 96 per inch.
    QSize NaturalSize() const;
    bool HasPicture() const { return m_picture != nullptr; }
    bool Exists() const;

    // The file's URL handed, as the one argument, to the desktop's opener; false when it could not be started.
    bool OpenWithProgram() const;

private:
    std::vector<const CPictureFilter*> m_filters;
    QString m_path;
    // The last picture read; kept while a rewrite leaves the file unreadable.
    std::unique_ptr<CQtPicture> m_picture;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_signature;

    QString Signature() const;
    void ReadPicture();
    void Watch();
    void Recheck();
};
