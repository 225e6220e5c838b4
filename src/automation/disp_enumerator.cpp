/*
 * Lets a client walk the open documents, or one document's views, in steps. An enumeration is a
 * small record under its object path: which list, and the place of the next element. The list
 * itself is not stored, so counting and handing out both ask for it afresh, and elements added or
 * removed between two calls change what follows. Make starts a record, the members move its place,
 * and the final release drops it.
 */
#include "automation/disp_enumerator.h"

#include "app/tesvik_doc.h"
#include "automation/automation_paths.h"
#include "automation/automation_server.h"
#include "automation/disp_doc.h"
#include "automation/disp_documents.h"
#include "automation/disp_view.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <algorithm>

CDispEnumerator::CDispEnumerator(CAutomationServer& server, CDispDoc& documents, CDispView& views)
    : CAutomationKind(server, QStringLiteral("org.tesvik.Editor.Enumerator"), ENUMERATOR_PATH, QString()),
      m_documents(documents), m_views(views) {
    SetMembers(MakeMembers());
}

QDBusObjectPath CDispEnumerator::Make(int document, const QString& client) {
    return MakeAt({document, 0}, client);
}

// Shared by Make, which starts at 0, and Clone, which starts at another enumerator's place.
QDBusObjectPath CDispEnumerator::MakeAt(const CEnumeration& enumeration, const QString& client) {
    const QString path = NumberedPath(ENUMERATOR_PATH, ++m_lastNumber);
    m_enumerations.emplace(path, enumeration);
    GetServer().AddReference(path, client);
    return QDBusObjectPath(path);
}

bool CDispEnumerator::Exists(const QString& path) const {
    return m_enumerations.count(path) != 0;
}

std::vector<QString> CDispEnumerator::ObjectPaths() const {
    return KeysOf(m_enumerations);
}

void CDispEnumerator::OnFinalRelease(const QString& path) {
    m_enumerations.erase(path);
}

int CDispEnumerator::CountOf(const CEnumeration& enumeration) const {
    if (enumeration.document == 0)
        return static_cast<int>(OpenDocuments().size());
    // The views of a document that is gone: an empty list.
    const CTesvikDoc* document = m_documents.DocumentOf(enumeration.document);
    return document ? static_cast<int>(document->GetViews().size()) : 0;
}

// Needs a position below a CountOf taken just before: that count is 0 for a document that is gone,
// so neither a null document nor an index past the end gets this far.
QDBusObjectPath CDispEnumerator::HandOut(const CEnumeration& enumeration, int position, const QString& client) {
    if (enumeration.document == 0)
        return m_documents.HandOut(OpenDocuments()[static_cast<size_t>(position)], client);
    CTesvikDoc* document = m_documents.DocumentOf(enumeration.document);
    return m_views.HandOut(*document, *document->GetViews()[static_cast<size_t>(position)], client);
}

CAutomationMemberTable CDispEnumerator::MakeMembers() {
    return {
        // The next objects, up to the count, and whether there were as many.
        Method(1, QStringLiteral("Next"), QStringLiteral("i"), QStringLiteral("avb"),
               [this](const CAutomationCall& call) {
                   // at() throws for an unknown path, so the members need a path for which Exists
                   // holds.
                   CEnumeration& enumeration = m_enumerations.at(call.m_path);
                   const int count = std::max(0, call.m_arguments[0].toInt());
                   QDBusArgument items;
                   // The element type is given up front, so an empty result still goes out as an
                   // array of variants.
                   items.beginArray(QMetaType::fromType<QDBusVariant>());
                   int fetched = 0;
                   while (fetched < count && enumeration.position < CountOf(enumeration)) {
                       items << QDBusVariant(
                           QVariant::fromValue(HandOut(enumeration, enumeration.position++, call.m_client)));
                       ++fetched;
                   }
                   items.endArray();
                   CAutomationReply reply = CAutomationReply::Of(QVariant::fromValue(items));
                   // The second out value of `avb`. At place 1 of 3 elements, Next(5) gives two
                   // and false, Next(2) gives two and true, and Next(0) or a negative count gives
                   // none and true.
                   reply.m_more = {fetched == count};
                   return reply;
               }),
        Method(2, QStringLiteral("Skip"), QStringLiteral("i"), QStringLiteral("b"),
               [this](const CAutomationCall& call) {
                   CEnumeration& enumeration = m_enumerations.at(call.m_path);
                   const int count = std::max(0, call.m_arguments[0].toInt());
                   // Held at 0 because the list may have shrunk below the place, and a negative
                   // value would move the place backwards. At place 1 of 3, Skip(5) finds 2 left,
                   // moves to 3 and answers false.
                   const int left = std::max(0, CountOf(enumeration) - enumeration.position);
                   enumeration.position += std::min(count, left);
                   return CAutomationReply::Of(count <= left);
               }),
        Method(3, QStringLiteral("Reset"), QString(), QString(),
               [this](const CAutomationCall& call) {
                   m_enumerations.at(call.m_path).position = 0;
                   return CAutomationReply();
               }),
        Method(4, QStringLiteral("Clone"), QString(), QStringLiteral("o"),
               [this](const CAutomationCall& call) {
                   const CEnumeration copy = m_enumerations.at(call.m_path);
                   return CAutomationReply::Of(QVariant::fromValue(MakeAt(copy, call.m_client)));
               }),
    };
}
