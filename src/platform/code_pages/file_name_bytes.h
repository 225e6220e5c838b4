#pragma once

#include "foundation/char_string.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// File names pass between the core's byte strings and Qt as the file system's own bytes.
inline QByteArray FileNameBytes(const CCharString& name) {
    return QByteArray(name.GetString(), name.GetLength());
}

inline QString FileNameString(const CCharString& name) {
    return QFile::decodeName(FileNameBytes(name));
}

inline CCharString FileNameText(const QByteArray& bytes) {
    return CCharString(bytes.constData(), static_cast<int>(bytes.size()));
}

inline CCharString FileNameText(const QString& name) {
    return FileNameText(QFile::encodeName(name));
}
