/*
 * Answers a client's calls on collection objects that list the open documents. A collection is no
 * more than a number in a set and the path made from it: the list itself is asked anew from the
 * document template at every call, so all collections show the same documents at a given moment.
 * Documents leave as object paths through the Document kind's HandOut, and stepping through them
 * is passed on to the enumerator kind. The enumerators and views walk OpenDocuments too.
 */
#include "automation/disp_documents.h"

#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "automation/automation_paths.h"
#include "automation/automation_server.h"
#include "automation/disp_doc.h"
#include "automation/disp_enumerator.h"
#include "foundation/path_name.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/code_pages/file_name_bytes.h"

#include <vector>

// Gives an empty list when there is no application or no document template, so callers can loop or
// take the size without a check. The result is a vector of its own, separate from the template's
// list.
std::vector<CTesvikDoc*> OpenDocuments() {
    CVMRMultiDocTemplate* documents = g_App ? g_App->GetDocTemplate() : nullptr;
    return documents ? documents->GetDocuments() : std::vector<CTesvikDoc*>();
}

CAutomationReply OpenDocumentForClient(const QString& path, CTesvikDoc*& document) {
    // Cleared first, so that an error reply leaves null behind and the test after the open also
    // covers a missing application.
    document = nullptr;
    const CPathName file = CPathName::FromNative(FileNameText(path));
    if (!file.IsAbsolute())
        return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                       QStringLiteral("Not an absolute path: %1").arg(path));
    if (g_App)
        document = g_App->OpenDocumentFile(file);
    if (!document)
        return CAutomationReply::Error(QString::fromLatin1(ERROR_OPEN_FAILED),
                                       QStringLiteral("Not opened: %1").arg(path));
    return CAutomationReply();
}

namespace {

// The document an index names: a whole number counts from 1, a text is a title compared byte for byte.
CTesvikDoc* FindDocument(const QVariant& index) {
    const std::vector<CTesvikDoc*> documents = OpenDocuments();
    const QMetaType type = index.metaType();
    // Just these two integer types count as a number. With three documents open, 1 gives
    // documents[0] and 3 gives documents[2], while 0, -1 and 4 give null.
    if (type == QMetaType::fromType<int>() || type == QMetaType::fromType<short>()) {
        const int n = index.toInt();
        return n >= 1 && n <= static_cast<int>(documents.size()) ? documents[static_cast<size_t>(n - 1)] : nullptr;
    }
    if (type == QMetaType::fromType<QString>()) {
        // The index is converted once, before the loop, and the first match in list order wins
        // when two documents share a title.
        const CCharString title = ToAnsi(index.toString());
        for (CTesvikDoc* document : documents)
            if (document->GetTitle() == title)
                return document;
    }
    return nullptr;
}

} // namespace

CDispDocuments::CDispDocuments(CAutomationServer& server, CDispDoc& documents, CDispEnumerator& enumerators)
    : CAutomationKind(server, QStringLiteral("org.tesvik.Editor.Documents"), DOCUMENTS_PATH, QStringLiteral("Item")),
      m_documents(documents), m_enumerators(enumerators) {
    SetMembers(MakeMembers());
}

// The number is raised before use, so the first collection is number 1 and a released number is
// not given out again. The client's reference is in place before the path is returned.
QDBusObjectPath CDispDocuments::Make(const QString& client) {
    m_collections.insert(++m_lastNumber);
    const QString path = DOCUMENTS_PATH + QLatin1Char('/') + QString::number(m_lastNumber);
    GetServer().AddReference(path, client);
    return QDBusObjectPath(path);
}

bool CDispDocuments::Exists(const QString& path) const {
    return m_collections.count(ObjectNumber(path, DOCUMENTS_PATH)) != 0;
}

std::vector<QString> CDispDocuments::ObjectPaths() const {
    std::vector<QString> paths;
    for (const int number : m_collections)
        paths.push_back(NumberedPath(DOCUMENTS_PATH, number));
    return paths;
}

void CDispDocuments::OnFinalRelease(const QString& path) {
    m_collections.erase(ObjectNumber(path, DOCUMENTS_PATH));
}

CAutomationMemberTable CDispDocuments::MakeMembers() {
    const auto application = [this](const CAutomationCall& call) {
        GetServer().AddReference(APPLICATION_PATH, call.m_client);
        return CAutomationReply::Of(QVariant::fromValue(QDBusObjectPath(APPLICATION_PATH)));
    };
    return {
        ReadOnlyProperty(1, QStringLiteral("Application"), QStringLiteral("o"), application),
        ReadOnlyProperty(2, QStringLiteral("Parent"), QStringLiteral("o"), application),
        ReadOnlyProperty(
            3, QStringLiteral("Count"), QStringLiteral("i"),
            [](const CAutomationCall&) { return CAutomationReply::Of(static_cast<int>(OpenDocuments().size())); }),
        Method(4, QStringLiteral("Close"), QString(), QString(),
               [](const CAutomationCall&) {
                   // The loop walks the vector that OpenDocuments returned, not the template's own
                   // list, so a document leaving that list while it closes does not disturb the
                   // iteration.
                   for (CTesvikDoc* document : OpenDocuments())
                       document->OnCloseDocument();
                   return CAutomationReply();
               }),
        Method(5, QStringLiteral("Item"), QStringLiteral("v"), QStringLiteral("o"),
               [this](const CAutomationCall& call) {
                   return CAutomationReply::Of(
                       QVariant::fromValue(m_documents.HandOut(FindDocument(call.m_arguments[0]), call.m_client)));
               }),
        Method(6, QStringLiteral("Add"), QStringLiteral("s"), QStringLiteral("o"),
               [this](const CAutomationCall& call) {
                   CTesvikDoc* document = g_App ? g_App->CreateClientDocument(true) : nullptr;
                   if (document)
                       document->SetTitle(ToAnsi(call.m_arguments[0].toString()));
                   return CAutomationReply::Of(QVariant::fromValue(m_documents.HandOut(document, call.m_client)));
               }),
        Method(7, QStringLiteral("Open"), QStringLiteral("ss"), QStringLiteral("o"),
               [this](const CAutomationCall& call) {
                   // After a reply that is no error `document` is non-null, so HandOut gets a real
                   // document here, while Item and Add may pass it null.
                   CTesvikDoc* document = nullptr;
                   const CAutomationReply opened = OpenDocumentForClient(call.m_arguments[0].toString(), document);
                   if (opened.IsError())
                       return opened;
                   return CAutomationReply::Of(QVariant::fromValue(m_documents.HandOut(document, call.m_client)));
               }),
        ReadOnlyProperty(-4, QStringLiteral("_NewEnum"), QStringLiteral("o"),
                         [this](const CAutomationCall& call) {
                             // Document number 0 selects the document list instead of the views of
                             // one Document object.
                             return CAutomationReply::Of(QVariant::fromValue(m_enumerators.Make(0, call.m_client)));
                         }),
    };
}
