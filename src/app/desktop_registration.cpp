#include "app/desktop_registration.h"

#include "app/application_title.h"
#include "foundation/atomic_file.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <sys/stat.h>

namespace {

const char* const kExtensions[] = {"shl", "qiz", "rap", "msg"};
const char* const kTexMimeType = "text/x-tex";
const char* const kDefaultsGroup = "[Default Applications]";

QString DesktopFileName() {
    return QString::fromLatin1(APPLICATION_TITLE) + QStringLiteral(".desktop");
}

// An argument of an Exec line: quoted, with the characters that are special inside quotes escaped.
QString ExecArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A desktop entry's own escapes apply on top of the Exec quoting; "%" is a field code.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// An argument of the Exec line of a D-Bus service file, which the bus splits as a shell would: quoted, with the
// characters special inside quotes escaped.
QString ServiceExecArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The session bus's service file: a client calling the program's name starts it for automation.
QString BusServiceFile(const CRegistration& registration) {
    QString exec = ServiceExecArgument(FileNameString(registration.m_program));
    if (!registration.m_settingsFolder.IsEmpty())
        exec += QLatin1Char(' ') +
                ServiceExecArgument(QStringLiteral("/I") + FileNameString(registration.m_settingsFolder));
    return QStringLiteral("[D-BUS Service]\nName=") + QString::fromLatin1(AUTOMATION_SERVICE_NAME) +
           QStringLiteral("\nExec=") + exec + QStringLiteral(" -Automation\n");
}

// A value of a desktop entry: line ends would start a new key.
QString EntryValue(const QString& value) {
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    escaped.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return escaped;
}

// Writes the text unless the file holds it already: a start that changes nothing writes nothing. True when written.
bool WriteFile(const QString& path, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return false;
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    return ReplaceFileContents(QFile::encodeName(path).constData(), bytes.constData(),
                               static_cast<size_t>(bytes.size()), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
}

QString DesktopEntry(const CRegistration& registration) {
    QString exec = ExecArgument(FileNameString(registration.m_program));
    if (!registration.m_settingsFolder.IsEmpty())
        exec += QLatin1Char(' ') + ExecArgument(QStringLiteral("/I") + FileNameString(registration.m_settingsFolder));
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=") + QString::fromLatin1(APPLICATION_TITLE) +
           QStringLiteral("\nExec=") + exec + QStringLiteral(" %F\nMimeType=") + QString::fromLatin1(kTexMimeType) +
           QLatin1Char(';') + QString::fromLatin1(DOCUMENT_MIME_TYPE) + QStringLiteral(";\nTerminal=false\n") +
           QStringLiteral("X-Tesvik-Version=") + EntryValue(FileNameString(registration.m_version)) + QLatin1Char('\n');
}

// The extensions that no type of the MIME database claims yet (or that are ours already).
QStringList FreeExtensions() {
    const QMimeDatabase database;
    QStringList free;
    for (const char* extension : kExtensions) {
        const QString name = QStringLiteral("x.") + QString::fromLatin1(extension);
        const QMimeType type = database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        if (type.isDefault() || type.name() == QString::fromLatin1(DOCUMENT_MIME_TYPE))
            free << QString::fromLatin1(extension);
    }
    return free;
}

QString MimePackage(const QStringList& extensions) {
    QString globs;
    for (const QString& extension : extensions)
        globs += QStringLiteral("    <glob pattern=\"*.") + extension + QStringLiteral("\"/>\n");
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"") +
           QString::fromLatin1(DOCUMENT_MIME_TYPE) + QStringLiteral("\">\n    <comment>") +
           QString::fromLatin1(APPLICATION_TITLE) + QStringLiteral(" document</comment>\n") + globs +
           QStringLiteral("  </mime-type>\n</mime-info>\n");
}

// mimeapps.list with the program as the default of each type whose default is not set yet.
QString WithDefaults(const QString& existing, const QStringList& types) {
    QStringList lines = existing.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    qsizetype group = lines.indexOf(QString::fromLatin1(kDefaultsGroup));
    if (group < 0) {
        lines << QString::fromLatin1(kDefaultsGroup);
        group = lines.size() - 1;
    }
    qsizetype end = group + 1;
    while (end < lines.size() && !lines[end].startsWith(QLatin1Char('[')))
        ++end;
    for (const QString& type : types) {
        bool present = false;
        for (qsizetype i = group + 1; i < end; ++i)
            present = present || lines[i].section(QLatin1Char('='), 0, 0).trimmed() == type;
        if (!present)
            lines.insert(end++, type + QLatin1Char('=') + DesktopFileName() + QLatin1Char(';'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The shell file: the folder joined with the name, its extension changed to ".shl".
QString ShellFile(const CRegistration& registration) {
    QString name = FileNameString(registration.m_shellName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    QString folder = FileNameString(registration.m_shellFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name + QStringLiteral(".shl");
}

} // namespace

void RegisterDesktopFiles(const CRegistration& registration, const QString& dataHome) {
    QString data = dataHome;
    if (data.isEmpty())
        data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return;
    const QString applications = data + QStringLiteral("/applications/");
    WriteFile(applications + DesktopFileName(), DesktopEntry(registration));
    WriteFile(data + QStringLiteral("/dbus-1/services/") + QString::fromLatin1(AUTOMATION_SERVICE_NAME) +
                  QStringLiteral(".service"),
              BusServiceFile(registration));

    const QStringList extensions = FreeExtensions();
    const QString mime = data + QStringLiteral("/mime");
    const QString package =
        mime + QStringLiteral("/packages/") + QString::fromLatin1(APPLICATION_TITLE) + QStringLiteral(".xml");
    const bool packageWritten = WriteFile(package, MimePackage(extensions));
    // The MIME cache is rebuilt only when the package changed or there is none: the rebuild syncs every file it
    // writes, which took half a second and more of every start. It is waited for: without the cache, Qt reads the
    // MIME database from its XML, slower still.
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!updater.isEmpty() && (packageWritten || !QFile::exists(mime + QStringLiteral("/mime.cache")))) {
        QProcess update;
        update.setStandardOutputFile(QProcess::nullDevice());
        update.setStandardErrorFile(QProcess::nullDevice());
        update.start(updater, {mime});
        update.waitForFinished();
    }

    const QString list = applications + QStringLiteral("mimeapps.list");
    const QStringList types{QString::fromLatin1(kTexMimeType), QString::fromLatin1(DOCUMENT_MIME_TYPE)};
    WriteFile(list, WithDefaults(ReadText(list), types));

    const QString templateEntry = data + QStringLiteral("/templates/") + DesktopFileName();
    if (registration.m_shellFolder.IsEmpty() || registration.m_shellName.IsEmpty()) {
        QFile::remove(templateEntry);
        return;
    }
    WriteFile(templateEntry, QStringLiteral("[Desktop Entry]\nType=Link\nName=") +
                                 QString::fromLatin1(APPLICATION_TITLE) + QStringLiteral(" document\nURL=") +
                                 EntryValue(ShellFile(registration)) + QLatin1Char('\n'));
}
