#pragma once

#include "automation/editor_on_bus.h"
#include "support/temp_folder.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

inline const QString APPLICATION = QStringLiteral("/Application");
inline const QString NULL_OBJECT = QStringLiteral("/");
inline const QString PROPERTIES = QStringLiteral("org.freedesktop.DBus.Properties");

inline QString PathOf(const QVariant& value) {
    return value.value<QDBusObjectPath>().path();
}

inline QString PathOf(const QDBusMessage& reply) {
    return reply.arguments().isEmpty() ? QString() : PathOf(reply.arguments().at(0));
}

// The real program started by an automation client: no document and no window of its own; paper.tex in the test's
// folder.
class AutomationTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Another user's client reaches the bus in the folder.
        chmod(Path("").c_str(), 0755);
        // The computations go to the engine (it starts on the first one).
        std::filesystem::create_directories(Path("run/config/tesvik"));
        WriteFile("run/config/tesvik/settings.conf", "[tesvik/Computation]\nEngine=1\n");
        m_editor = std::make_unique<CEditorOnBus>(Path("run"));
        ASSERT_TRUE(m_editor->Start({QStringLiteral("-Automation")}));
        WriteFile("paper.tex", "\\documentclass{article}\n\\begin{document}\nHello automation.\n\\end{document}\n");
    }
    void TearDown() override {
        m_editor.reset();
        TempFolderTest::TearDown();
    }

    QString Documents() {
        return PathOf(m_editor->Get(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("Documents")));
    }
    int Count() { return m_editor->Get(Documents(), DOCUMENTS_INTERFACE, QStringLiteral("Count")).toInt(); }
    QString Open(const std::string& name) {
        return PathOf(m_editor->Call(Documents(), DOCUMENTS_INTERFACE, QStringLiteral("Open"),
                                     {QString::fromStdString(Path(name)), QString()}));
    }
    QString OpenPaper() { return Open("paper.tex"); }
    QVariant DocumentProperty(const QString& document, const char* name) {
        return m_editor->Get(document, DOCUMENT_INTERFACE, QString::fromLatin1(name));
    }
    // Waits until the document count is the number; whether it became it.
    bool WaitForCount(int count) {
        const QDeadlineTimer deadline(10000);
        while (Count() != count && !deadline.hasExpired())
            QThread::msleep(20);
        return Count() == count;
    }

    std::unique_ptr<CEditorOnBus> m_editor;
};
