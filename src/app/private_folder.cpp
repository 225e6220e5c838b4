/*
 * Finds or makes a per-user folder and hands out its path only after checking it.
 */
#include "app/private_folder.h"

#include "app/application_title.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool IsPrivateFolder(const QByteArray& folder) {
    struct stat status {};
    // lstat looks at a link itself, so a link to a private folder is refused.
    return lstat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QByteArray PrivateSubfolder(const QByteArray& parent) {
    QByteArray folder = parent;
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    folder += '/' + QByteArray(APPLICATION_TITLE) + '-' + QByteArray::number(getuid());
    if (mkdir(folder.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QByteArray();
    // Checked after mkdir, because EEXIST says nothing about owner or mode.
    return IsPrivateFolder(folder) ? folder : QByteArray();
}
