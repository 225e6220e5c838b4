/*
 * Runs RegisterDesktopFiles on a temporary data folder and reads back what it wrote: the desktop
 * entry, the MIME package and default applications, the template of a new document and the bus
 * service file. CRegistration supplies the program, version, settings folder and shell that go
 * into them. Several tests register twice in the same folder, to see what a repeat rewrites,
 * removes or leaves alone.
 */
#include "app/desktop_registration.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DesktopRegistrationTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so nothing is registered under an
    // unusable path.
    void SetUp() override { ASSERT_TRUE(m_data.isValid()); }

    // A file that cannot be opened reads as "<absent>", which keeps it apart from an empty one.
    QString Read(const QString& relative) const {
        QFile file(m_data.path() + QLatin1Char('/') + relative);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<absent>");
    }
    // Opening a file does not create its folder, so the caller has to make that first.
    void Write(const QString& relative, const QByteArray& text) const {
        QFile file(m_data.path() + QLatin1Char('/') + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static CRegistration Registration() {
        CRegistration registration;
        // The blank in the path makes the quotes around the program necessary in the Exec lines.
        registration.m_program = "/opt/te svik/tesvik";
        registration.m_version = "1.2.3";
        return registration;
    }

    QTemporaryDir m_data;
};

} // namespace

TEST_F(DesktopRegistrationTest, TheDesktopEntryStartsTheProgramWithItsSettingsFolder) {
    CRegistration registration = Registration();
    RegisterDesktopFiles(registration, m_data.path());
    const QString plain = Read(QStringLiteral("applications/tesvik.desktop"));
    EXPECT_TRUE(plain.contains(QStringLiteral("\nExec=\"/opt/te svik/tesvik\" %F\n"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("\nX-Tesvik-Version=1.2.3\n")));
    EXPECT_TRUE(plain.contains(QStringLiteral("\nMimeType=text/x-tex;application/x-tesvik-document;\n")));

    registration.m_settingsFolder = "/home/u/my \"set\"$";
    RegisterDesktopFiles(registration, m_data.path());
    const QString withFolder = Read(QStringLiteral("applications/tesvik.desktop"));
    // The folder is escaped twice: quoting the argument puts a backslash before each quote and
    // dollar sign, and the entry's string form then doubles that backslash. In the file, my "set"$
    // reads my \\"set\\"\\$. The "/I" and the folder stay one argument.
    EXPECT_TRUE(withFolder.contains(
        QStringLiteral("\nExec=\"/opt/te svik/tesvik\" \"/I/home/u/my \\\\\"set\\\\\"\\\\$\" %F\n")))
        << withFolder.toStdString();
}

TEST_F(DesktopRegistrationTest, ExtensionsAndDefaultsThatOthersHoldAreKept) {
    ASSERT_TRUE(QDir().mkpath(m_data.path() + QStringLiteral("/applications")));
    // Another program already holds text/x-tex in both sections, so only the document type, which
    // has no default yet, gains a line.
    Write(QStringLiteral("applications/mimeapps.list"),
          "[Added Associations]\ntext/x-tex=other.desktop;\n[Default Applications]\ntext/x-tex=editor.desktop;\n");
    RegisterDesktopFiles(Registration(), m_data.path());
    EXPECT_EQ(Read(QStringLiteral("applications/mimeapps.list")),
              QStringLiteral("[Added Associations]\ntext/x-tex=other.desktop;\n[Default Applications]\n"
                             "text/x-tex=editor.desktop;\napplication/x-tesvik-document=tesvik.desktop;\n"));
    // The package claims each extension that no other type of the MIME database claims.
    const QString package = Read(QStringLiteral("mime/packages/tesvik.xml"));
    const QMimeDatabase database;
    for (const char* extension : {"shl", "qiz", "rap", "msg", "txt"}) {
        const QMimeType type =
            database.mimeTypeForFile(QStringLiteral("x.") + QLatin1String(extension), QMimeDatabase::MatchExtension);
        const bool claimed = package.contains(QStringLiteral("<glob pattern=\"*.%1\"/>").arg(QLatin1String(extension)));
        const bool ours = QLatin1String(extension) != QLatin1String("txt");
        // What is free depends on the MIME database of the machine, so the expectation is worked
        // out here. A default type means that nobody claims the extension; the program's own type
        // counts as free too, as it may already be registered there. "txt" must stay unclaimed in
        // either case.
        EXPECT_EQ(claimed, ours && (type.isDefault() || type.name() == QLatin1String(DOCUMENT_MIME_TYPE)))
            << extension << " " << type.name().toStdString();
    }

    RegisterDesktopFiles(Registration(), m_data.path());
    EXPECT_EQ(Read(QStringLiteral("applications/mimeapps.list")).count(QStringLiteral("tesvik.desktop")), 1)
        << "a second start adds nothing";
}

TEST_F(DesktopRegistrationTest, TheShellFileIsTheTemplateOfANewDocument) {
    CRegistration registration = Registration();
    registration.m_shellFolder = "/usr/share/tesvik/shells";
    registration.m_shellName = "article.tex";
    RegisterDesktopFiles(registration, m_data.path());
    // The shell's extension is replaced: article.tex in the settings becomes article.shl in the
    // shell folder.
    EXPECT_TRUE(Read(QStringLiteral("templates/tesvik.desktop"))
                    .contains(QStringLiteral("\nURL=/usr/share/tesvik/shells/article.shl\n")));

    registration.m_shellName.Empty();
    // The template from the first call is still there, so this call has to delete it.
    RegisterDesktopFiles(registration, m_data.path());
    EXPECT_EQ(Read(QStringLiteral("templates/tesvik.desktop")), QStringLiteral("<absent>"))
        << "without the shell's name there is no template";
}

// The MIME cache's rebuild (an updater of the PATH that takes seconds, as a busy disk's syncs do) runs for a new
// package, and a start that finds the package as it was and a cache neither runs nor waits for it.
TEST_F(DesktopRegistrationTest, TheMimeCacheIsRebuiltOnlyWhenThePackageChanged) {
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString runs = tools.path() + QStringLiteral("/runs");
    {
        // The block closes the file before the script is used: its text must be on disk, and Linux
        // refuses to run a file that is open for writing.
        QFile updater(tools.path() + QStringLiteral("/update-mime-database"));
        ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
        // The script creates the cache in the folder it is given, adds a line to the runs file and
        // then sleeps for three seconds.
        updater.write(
            QStringLiteral("#!/bin/sh\n: > \"$1/mime.cache\"\necho run >> '%1'\nsleep 3\n").arg(runs).toUtf8());
        updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // The tools folder comes first in the PATH, so this script is found before an installed
    // updater.
    qputenv("PATH", QFile::encodeName(tools.path()) + ':' + path);
    const auto runCount = [&runs] {
        QFile file(runs);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };

    RegisterDesktopFiles(Registration(), m_data.path());
    EXPECT_EQ(runCount(), 1) << "the new package's cache is built";

    QElapsedTimer timer;
    timer.start();
    RegisterDesktopFiles(Registration(), m_data.path());
    // The script sleeps for three seconds, so a start that waited for it could not stay under two.
    EXPECT_LT(timer.elapsed(), 2000) << "the start waited for a rebuild";
    EXPECT_EQ(runCount(), 1) << "an unchanged package with its cache is not built again";
    // The environment belongs to the whole process, so later tests would otherwise search the
    // removed tools folder.
    qputenv("PATH", path);
}

TEST_F(DesktopRegistrationTest, TheBusServiceFileStartsTheProgramForAutomationWithItsSettingsFolder) {
    CRegistration registration = Registration();
    registration.m_settingsFolder = "/home/u/my \"set\"$";
    RegisterDesktopFiles(registration, m_data.path());
    // A quote or dollar sign gets one backslash here, not the doubled one of the desktop entry: my
    // "set"$ becomes my \"set\"\$.
    EXPECT_EQ(Read(QStringLiteral("dbus-1/services/org.tesvik.Editor.service")),
              QStringLiteral("[D-BUS Service]\nName=org.tesvik.Editor\n"
                             "Exec=\"/opt/te svik/tesvik\" \"/I/home/u/my \\\"set\\\"\\$\" -Automation\n"));
}
