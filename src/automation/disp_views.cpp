/*
 * Serves the collections of a document's views to D-Bus clients. A collection is no more than a
 * path mapped to the number of its Document object. It keeps no document or view pointer, so its
 * members look the number up by the call's path, and those that need the document ask for it again
 * and read its current view list. Make enters a path in the map and takes the client's reference;
 * OnFinalRelease takes the path out again. Objects handed on through a collection are given out in
 * the name of the calling client.
 */
#include "automation/disp_views.h"

#include "app/document_view.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "automation/automation_paths.h"
#include "automation/automation_server.h"
#include "automation/disp_doc.h"
#include "automation/disp_enumerator.h"
#include "automation/disp_view.h"
#include "automation/view_frames.h"
#include "platform/code_pages/ansi_text.h"

#include <QMdiSubWindow>
#include <algorithm>
#include <vector>

namespace {

// The view an index names: a whole number counts from 1; a text is compared byte for byte with the title of the
// views' document, so that it names the first view.
CDocumentView* FindView(const CTesvikDoc& document, const QVariant& index) {
    const std::vector<CDocumentView*>& views = document.GetViews();
    const QMetaType type = index.metaType();
    // The type must match exactly: an index of another number type, such as a double or a 64-bit
    // integer, is not converted and finds no view.
    if (type == QMetaType::fromType<int>() || type == QMetaType::fromType<short>()) {
        const int n = index.toInt();
        // With two views, 1 gives views[0] and 2 gives views[1], while 0, -1 and 3 give null. The
        // range is tested before the cast, where 0 - 1 would wrap to a huge index.
        return n >= 1 && n <= static_cast<int>(views.size()) ? views[static_cast<size_t>(n - 1)] : nullptr;
    }
    if (type == QMetaType::fromType<QString>() && !views.empty() && document.GetTitle() == ToAnsi(index.toString()))
        return views.front();
    return nullptr;
}

// Item and Add answer with this, and not with an error, when they have no view to give.
QVariant NullObject() {
    return QVariant::fromValue(NullObjectPath());
}

} // namespace

// The table is built in the body, once the references are bound that its handlers reach through
// `this`.
CDispViews::CDispViews(CAutomationServer& server, CDispDoc& documents, CDispView& views, CDispEnumerator& enumerators)
    : CAutomationKind(server, QStringLiteral("org.tesvik.Editor.Views"), DOCUMENT_PATH, QString()),
      m_documents(documents), m_views(views), m_enumerators(enumerators) {
    SetMembers(MakeMembers());
}

// The counter is shared by the collections of all documents and does not go back on a release, so
// an old path is not given to a later collection: reads on documents 1, 2 and 1 get the numbers 1,
// 2 and 3. The document number is stored unchecked.
QDBusObjectPath CDispViews::Make(int document, const QString& client) {
    const QString path = DocumentChildPath(document, VIEWS_NODE, ++m_lastNumber);
    m_collections.emplace(path, document);
    GetServer().AddReference(path, client);
    return QDBusObjectPath(path);
}

// Judges the form of the path alone, so a collection already released is still owned here while
// Exists denies it.
bool CDispViews::Owns(const QString& path) const {
    return ParentDocumentNumber(path, VIEWS_NODE) != 0;
}

bool CDispViews::Exists(const QString& path) const {
    return m_collections.count(path) != 0;
}

std::vector<QString> CDispViews::ObjectPaths() const {
    return KeysOf(m_collections);
}

void CDispViews::OnFinalRelease(const QString& path) {
    m_collections.erase(path);
}

// One table serves all collections; a handler learns which one is meant from the call's path.
CAutomationMemberTable CDispViews::MakeMembers() {
    // The number of the collection's Document object.
    const auto documentNumber = [this](const CAutomationCall& call) {
        // Gives 0 for a path without an entry. An operator[] here would insert one and so make the
        // path exist.
        const auto collection = m_collections.find(call.m_path);
        return collection == m_collections.end() ? 0 : collection->second;
    };
    const auto parent = [this, documentNumber](const CAutomationCall& call) {
        // Answers both Parent and Document. The client gets a reference of its own to the Document
        // object, which it has to release like others.
        const QString path = NumberedPath(DOCUMENT_PATH, documentNumber(call));
        GetServer().AddReference(path, call.m_client);
        return CAutomationReply::Of(QVariant::fromValue(QDBusObjectPath(path)));
    };
    return {
        ReadOnlyProperty(1, QStringLiteral("Application"), QStringLiteral("o"),
                         [this](const CAutomationCall& call) {
                             GetServer().AddReference(APPLICATION_PATH, call.m_client);
                             return CAutomationReply::Of(QVariant::fromValue(QDBusObjectPath(APPLICATION_PATH)));
                         }),
        ReadOnlyProperty(2, QStringLiteral("Parent"), QStringLiteral("o"), parent),
        ReadOnlyProperty(3, QStringLiteral("Count"), QStringLiteral("i"),
                         [this, documentNumber](const CAutomationCall& call) {
                             // Counted at the call, so views opened or closed since the collection
                             // was made are taken into account; without a document the count is 0.
                             const CTesvikDoc* document = m_documents.DocumentOf(documentNumber(call));
                             return CAutomationReply::Of(document ? static_cast<int>(document->GetViews().size()) : 0);
                         }),
        ReadOnlyProperty(4, QStringLiteral("Document"), QStringLiteral("o"), parent),
        ReadOnlyProperty(-4, QStringLiteral("_NewEnum"), QStringLiteral("o"),
                         [this, documentNumber](const CAutomationCall& call) {
                             return CAutomationReply::Of(
                                 QVariant::fromValue(m_enumerators.Make(documentNumber(call), call.m_client)));
                         }),
        IdleMethod(6, QStringLiteral("Close"), QString()),
        Method(7, QStringLiteral("Item"), QStringLiteral("v"), QStringLiteral("o"),
               [this, documentNumber](const CAutomationCall& call) {
                   // A missing document and an index that fits no view get the same null object,
                   // so a client cannot tell them apart.
                   CTesvikDoc* document = m_documents.DocumentOf(documentNumber(call));
                   CDocumentView* view = document ? FindView(*document, call.m_arguments[0]) : nullptr;
                   if (!view)
                       return CAutomationReply::Of(NullObject());
                   return CAutomationReply::Of(QVariant::fromValue(m_views.HandOut(*document, *view, call.m_client)));
               }),
        // A new window on the document, hidden until its View's Show, titled with the caption.
        Method(8, QStringLiteral("Add"), QStringLiteral("s"), QStringLiteral("o"),
               [this, documentNumber](const CAutomationCall& call) {
                   CTesvikDoc* document = m_documents.DocumentOf(documentNumber(call));
                   CVMRMultiDocTemplate* documents = g_App ? g_App->GetDocTemplate() : nullptr;
                   if (!document || !documents)
                       return CAutomationReply::Of(NullObject());
                   // This has to be a copy, since the document's own list grows with the new frame
                   // and the new view is known only as the one the copy lacks: with A and B before
                   // and A, B and C after, C is handed out.
                   const std::vector<CDocumentView*> before = document->GetViews();
                   if (!documents->CreateNewFrame(*document, false))
                       return CAutomationReply::Of(NullObject());
                   for (CDocumentView* view : document->GetViews()) {
                       if (std::find(before.begin(), before.end(), view) != before.end())
                           continue;
                       // The caption goes to the window alone; Item still compares a text with the
                       // document's title. A view without a frame is handed out untitled.
                       if (QMdiSubWindow* frame = FrameOf(*view))
                           frame->setWindowTitle(call.m_arguments[0].toString());
                       return CAutomationReply::Of(
                           QVariant::fromValue(m_views.HandOut(*document, *view, call.m_client)));
                   }
                   // Reached when a frame was reported as made but the document lists no view that
                   // it did not have before.
                   return CAutomationReply::Of(NullObject());
               }),
    };
}
