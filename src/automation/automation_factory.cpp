#include "automation/automation_factory.h"

#include "app/main_frame.h"
#include "app/tesvik_app.h"
#include "automation/automation_paths.h"
#include "automation/automation_server.h"
#include "automation/disp_app.h"
#include "automation/disp_doc.h"
#include "automation/disp_documents.h"

#include <QCoreApplication>
#include <QTimer>

CAutomationFactory::CAutomationFactory(CAutomationServer& server, CDispDoc& documents)
    : CAutomationKind(server, QStringLiteral("org.tesvik.Editor.Factory"), FACTORY_PATH, QString()),
      m_documents(documents) {
    SetMembers({
        Method(1, QStringLiteral("CreateApplication"), QString(), QStringLiteral("o"),
               [this](const CAutomationCall& call) {
                   GetServer().AddReference(APPLICATION_PATH, call.m_client);
                   return CAutomationReply::Of(QVariant::fromValue(QDBusObjectPath(APPLICATION_PATH)));
               }),
        Method(2, QStringLiteral("CreateDocument"), QString(), QStringLiteral("o"),
               [this](const CAutomationCall& call) {
                   CTesvikDoc* document = g_App ? g_App->CreateClientDocument(false) : nullptr;
                   if (!document)
                       return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                                      QStringLiteral("The document could not be created."));
                   return CAutomationReply::Of(QVariant::fromValue(m_documents.HandOut(document, call.m_client)));
               }),
    });
}

bool CAutomationFactory::Exists(const QString& path) const {
    return path == FACTORY_PATH;
}

std::unique_ptr<CAutomationServer> StartAutomationServer(bool userControl) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    auto server = std::make_unique<CAutomationServer>(bus);
    auto documents = std::make_unique<CDispDoc>(*server);
    auto collections = std::make_unique<CDispDocuments>(*server, *documents);
    auto application = std::make_unique<CDispApp>(*server, *documents, *collections, userControl);
    auto factory = std::make_unique<CAutomationFactory>(*server, *documents);
    // The program that no user controls ends once no client holds an object, after the answer to the last call.
    const CDispApp* state = application.get();
    server->SetLastReleaseHandler([state] {
        if (!state->IsUserControl())
            QTimer::singleShot(0, [] {
                // A hidden main window's close ends no event loop by itself.
                CMainFrame* frame = g_App ? g_App->GetMainFrame() : nullptr;
                if (frame && frame->close())
                    QCoreApplication::quit();
            });
    });
    if (!server->AddKind(std::move(documents), true) || !server->AddKind(std::move(collections), true) ||
        !server->AddKind(std::move(application), false) || !server->AddKind(std::move(factory), false) ||
        !server->TakeServiceName())
        return nullptr;
    return server;
}
