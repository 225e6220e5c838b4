/*
 * Builds the automation side of the program: a factory object through which clients obtain the
 * application or a new document, and the start-up routine that wires all object kinds to one
 * server on the session bus. StartAutomationServer creates the kinds in order of dependency, since
 * each takes references to earlier ones, then hands their ownership to the server and takes the
 * service name last. If a step there fails, the caller gets null and the half-built server is
 * destroyed.
 */
#include "automation/automation_factory.h"

#include "app/main_frame.h"
#include "app/tesvik_app.h"
#include "automation/automation_paths.h"
#include "automation/automation_server.h"
#include "automation/disp_app.h"
#include "automation/disp_doc.h"
#include "automation/disp_documents.h"
#include "automation/disp_enumerator.h"
#include "automation/disp_view.h"
#include "automation/disp_views.h"

#include <QCoreApplication>
#include <QTimer>

CAutomationFactory::CAutomationFactory(CAutomationServer& server, CDispDoc& documents)
    : CAutomationKind(server, QStringLiteral("org.tesvik.Editor.Factory"), FACTORY_PATH, QString()),
      m_documents(documents) {
    SetMembers({
        Method(1, QStringLiteral("CreateApplication"), QString(), QStringLiteral("o"),
               [this](const CAutomationCall& call) {
                   // The reference is counted for the calling client before the path goes out, so
                   // the client already holds the object when the answer arrives.
                   GetServer().AddReference(APPLICATION_PATH, call.m_client);
                   return CAutomationReply::Of(QVariant::fromValue(QDBusObjectPath(APPLICATION_PATH)));
               }),
        Method(2, QStringLiteral("CreateDocument"), QString(), QStringLiteral("o"),
               [this](const CAutomationCall& call) {
                   CTesvikDoc* document = g_App ? g_App->CreateClientDocument(false) : nullptr;
                   // A missing application and a failed creation end in the same error, so HandOut
                   // never sees a null document.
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

std::vector<QString> CAutomationFactory::ObjectPaths() const {
    return {FACTORY_PATH};
}

std::unique_ptr<CAutomationServer> StartAutomationServer(bool userControl) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    auto server = std::make_unique<CAutomationServer>(bus);
    server->SetUserControl(userControl);
    auto documents = std::make_unique<CDispDoc>(*server);
    auto views = std::make_unique<CDispView>(*server, *documents);
    auto enumerators = std::make_unique<CDispEnumerator>(*server, *documents, *views);
    auto collections = std::make_unique<CDispDocuments>(*server, *documents, *enumerators);
    auto viewCollections = std::make_unique<CDispViews>(*server, *documents, *views, *enumerators);
    auto application = std::make_unique<CDispApp>(*server, *documents, *collections);
    auto factory = std::make_unique<CAutomationFactory>(*server, *documents);
    // These two links run against the order of construction, so they are set once both ends exist.
    application->SetViews(*views);
    documents->SetViewsCollections(*viewCollections);
    // The program that no user controls ends once no client holds an object, after the answer to the last call.
    const CAutomationServer* state = server.get();
    // The handler holds a plain pointer to the server that stores it; returning the unique_ptr
    // moves only the ownership, so the address stays valid.
    server->SetLastReleaseHandler([state] {
        if (!state->IsUserControl())
            QTimer::singleShot(0, [] {
                // A hidden main window's close ends no event loop by itself.
                CMainFrame* frame = g_App ? g_App->GetMainFrame() : nullptr;
                // A main window that refuses to close keeps the program running.
                if (frame && frame->close())
                    QCoreApplication::quit();
            });
    });
    // The View objects and Views collections lie below their Document objects.
    CAutomationKind& host = *documents;
    // The host reference was bound before the documents pointer is moved from below; the move
    // leaves the object where it is, so all references to it still hold.
    server->AddGuestKind(std::move(views), host);
    server->AddGuestKind(std::move(viewCollections), host);
    // The checks stop at the first failure, and the name comes last, so clients can find the
    // service by name only after its objects are in place.
    if (!server->AddKind(std::move(documents), true) || !server->AddKind(std::move(collections), true) ||
        !server->AddKind(std::move(enumerators), true) || !server->AddKind(std::move(application), false) ||
        !server->AddKind(std::move(factory), false) || !server->TakeServiceName())
        return nullptr;
    return server;
}
