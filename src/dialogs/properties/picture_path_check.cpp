/*
 * Sorts a picture path by what is on disk, and offers the two repairs a caller may choose: making
 * a file writable and creating its folder. The check itself changes nothing.
 */
#include "dialogs/properties/picture_path_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

PicturePathCheck CheckPicturePath(const std::string& path) {
    PicturePathCheck check;
    const QFileInfo file(QString::fromStdString(path));
    if (file.exists()) {
        check.problem = PATH_EXISTS;
        check.readOnly = !file.isWritable();
        return check;
    }
    const QString folder = file.absolutePath();
    // The folder is there and the file is not, so the result keeps its default, PATH_FREE.
    if (QFileInfo(folder).isDir())
        return check;
    // The nearest folder that is there tells whether the missing ones can be made where it lies.
    QString existing = folder;
    // For /a/b/c/x.eps with only /a present this climbs from /a/b/c to /a. The root test ends the
    // loop.
    while (!QFileInfo(existing).isDir() && existing != QDir::rootPath())
        existing = QFileInfo(existing).absolutePath();
    const QStorageInfo storage(existing);
    if (!storage.isValid() || !storage.isReady() || !QFileInfo(existing).isWritable()) {
        check.problem = PATH_MOUNT_UNAVAILABLE;
        check.place = (storage.isValid() ? storage.rootPath() : existing).toStdString();
        return check;
    }
    check.problem = PATH_FOLDER_MISSING;
    check.place = folder.toStdString();
    return check;
}

bool MakeOwnerWritable(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // Adding to the present permissions keeps those of group and others.
    return file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
}

bool CreatePictureFolder(const std::string& folder) {
    return QDir().mkpath(QString::fromStdString(folder));
}
