/*
 * Gives documents numbered objects and answers the calls that clients make on them. One map leads
 * from a document to its number, the other from the number to a guarded pointer that turns null
 * when the document is destroyed. A call arrives with an object path, whose number leads to the
 * document or, once that is gone, to a fixed answer. An object is dropped when its document is
 * gone and no client holds it. These two events come in either order, so OnDocumentGone and
 * OnFinalRelease each handle one of them.
 */
#include "automation/disp_doc.h"

#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "automation/automation_paths.h"
#include "automation/automation_server.h"
#include "automation/disp_views.h"
#include "automation/document_saving.h"
#include "automation/view_frames.h"
#include "foundation/app_services.h"
#include "foundation/path_name.h"
#include "foundation/wait_cursor.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/code_pages/file_name_bytes.h"

#include <pwd.h>
#include <unistd.h>

namespace {

const QString DELETED_NAME = QStringLiteral("__Document Deleted");
// The stores' room, their terminators left out: a longer text is cut.
enum : int { AUTHOR_LENGTH = 79, COMMENTS_LENGTH = 255, KEYWORDS_LENGTH = 999 };

// The answer of methods that need the document, such as FileSave. Properties give a fixed value
// instead, so a client can still read the object of a closed document.
CAutomationReply DocumentGone() {
    return CAutomationReply::Error(QString::fromLatin1(ERROR_DOCUMENT_GONE), DELETED_NAME);
}

QString PathText(const CTesvikDoc& document) {
    return FileNameString(document.GetPathName().GetOsText());
}

// A store's property: every Document object reads and sets the same text.
CAutomationMember StoreProperty(int dispid, const QString& name, QString& store, int length) {
    // `store` is captured by reference, so it has to be a field that lives as long as the table; a
    // local would leave the lambdas with a dangling reference. No document is looked up, so these
    // properties also work after the document has closed.
    return Property(
        dispid, name, QStringLiteral("s"), [&store](const CAutomationCall&) { return CAutomationReply::Of(store); },
        [&store, length](const CAutomationCall& call) {
            store = call.m_arguments[0].toString().left(length);
            return CAutomationReply();
        });
}

// The account's full name (the first field of its comment), else its login name.
QString AccountAuthor() {
    // The entry lies in storage that the C library may overwrite at the next lookup, so its texts
    // are copied at once and the pointer is not kept.
    const passwd* entry = getpwuid(getuid());
    if (!entry)
        return QString();
    // A comment of "Full Name,Room 4,555" gives "Full Name"; a null comment counts as empty.
    const QString fullName = QString::fromLocal8Bit(entry->pw_gecos ? entry->pw_gecos : "").section(u',', 0, 0);
    return fullName.trimmed().isEmpty() ? QString::fromLocal8Bit(entry->pw_name ? entry->pw_name : "")
                                        : fullName.trimmed();
}

} // namespace

// The account is read once, here. The table is made in the body, after the text fields exist,
// because it keeps references to them.
CDispDoc::CDispDoc(CAutomationServer& server)
    : CAutomationKind(server, QStringLiteral("org.tesvik.Editor.Document"), DOCUMENT_PATH, QStringLiteral("Name")),
      m_author(AccountAuthor().left(AUTHOR_LENGTH)) {
    SetMembers(MakeMembers());
}

// The reference is added before the path is returned, so the object is already held when the
// client learns of it. A document handed out before keeps its path.
QDBusObjectPath CDispDoc::HandOut(CTesvikDoc* document, const QString& client) {
    if (!document)
        return NullObjectPath();
    const QString path = NumberedPath(DOCUMENT_PATH, NumberOf(*document));
    GetServer().AddReference(path, client);
    return QDBusObjectPath(path);
}

// Numbers start at 1 and are not given out twice, so a path kept from a closed document cannot
// come to mean another one. No reference is added here; that is left to HandOut.
int CDispDoc::NumberOf(CTesvikDoc& document) {
    auto link = m_numbers.find(&document);
    if (link == m_numbers.end()) {
        // The counter is raised inside this call, so the next line files the object under the same
        // number.
        link = m_numbers.emplace(&document, ++m_lastNumber).first;
        m_objects.emplace(m_lastNumber, &document);
        // Kept only as a key for the lookup. When `destroyed` is emitted, the derived part of the
        // document no longer exists, so nothing may be read through this pointer.
        const CTesvikDoc* gone = &document;
        // Connected once for each document, when its number is made. With `this` as the context,
        // Qt drops the connection if this object goes first.
        QObject::connect(&document, &QObject::destroyed, this, [this, gone] { OnDocumentGone(gone); });
    }
    return link->second;
}

CTesvikDoc* CDispDoc::DocumentOf(int number) const {
    const auto object = m_objects.find(number);
    // Null covers two cases: no object with this number, and an object whose document has been
    // destroyed.
    return object == m_objects.end() ? nullptr : object->second.data();
}

bool CDispDoc::Exists(const QString& path) const {
    // True also for a closed document that a client still holds, since its entry stays in the map;
    // DocumentOf tells whether there is still a document behind it.
    return m_objects.count(ObjectNumber(path, DOCUMENT_PATH)) != 0;
}

std::vector<QString> CDispDoc::ObjectPaths() const {
    std::vector<QString> paths;
    for (const auto& [number, document] : m_objects)
        paths.push_back(NumberedPath(DOCUMENT_PATH, number));
    return paths;
}

void CDispDoc::OnDocumentGone(const CTesvikDoc* document) {
    const auto link = m_numbers.find(document);
    if (link == m_numbers.end())
        return;
    const int number = link->second;
    // The address has to go even if the object stays: a later document may be created at the same
    // address and would otherwise be given this number.
    m_numbers.erase(link);
    // Held by a client, the object stays to answer as a deleted document.
    if (GetServer().GetReferenceCount(DOCUMENT_PATH + QLatin1Char('/') + QString::number(number)) == 0)
        m_objects.erase(number);
}

// Called when the last client lets go. The entry of a destroyed document is dropped, a hidden
// document is closed, and a visible one keeps its number, so the next HandOut gives the same path.
void CDispDoc::OnFinalRelease(const QString& path) {
    const int number = ObjectNumber(path, DOCUMENT_PATH);
    const auto object = m_objects.find(number);
    if (object == m_objects.end())
        return;
    CTesvikDoc* document = object->second.data();
    if (!document) {
        m_objects.erase(object);
        return;
    }
    // A document made hidden for a client goes with the client's last reference; a visible one stays.
    if (!IsDocumentVisible(*document))
        document->OnCloseDocument();
}

// One table serves all Document objects, so no lambda may hold a particular document;
// `call.m_path` tells which object was asked.
CAutomationMemberTable CDispDoc::MakeMembers() {
    const auto application = [this](const CAutomationCall& call) {
        GetServer().AddReference(APPLICATION_PATH, call.m_client);
        return CAutomationReply::Of(QVariant::fromValue(QDBusObjectPath(APPLICATION_PATH)));
    };
    // A member that reads or changes the document: `gone` answers once the document is closed.
    const auto withDocument = [this](auto answer, CAutomationReply gone) {
        // `answer` and `gone` are copied into the returned function, which runs after MakeMembers
        // has ended. `gone` is built once and given at each call that finds no document.
        return [this, answer, gone](const CAutomationCall& call) {
            CTesvikDoc* document = DocumentOf(ObjectNumber(call.m_path, DOCUMENT_PATH));
            return document ? answer(*document, call) : gone;
        };
    };
    const QVariant nullObject = QVariant::fromValue(NullObjectPath());
    const QString printArguments = QStringLiteral("nnnnnb");
    return {
        ReadOnlyProperty(1, QStringLiteral("Application"), QStringLiteral("o"), application),
        ReadOnlyProperty(2, QStringLiteral("Parent"), QStringLiteral("o"), application),
        StoreProperty(3, QStringLiteral("Author"), m_author, AUTHOR_LENGTH),
        StoreProperty(4, QStringLiteral("Comments"), m_comments, COMMENTS_LENGTH),
        ReadOnlyProperty(5, QStringLiteral("FullName"), QStringLiteral("s"),
                         withDocument([](CTesvikDoc& document,
                                         const CAutomationCall&) { return CAutomationReply::Of(PathText(document)); },
                                      CAutomationReply::Of(QString()))),
        StoreProperty(6, QStringLiteral("Keywords"), m_keywords, KEYWORDS_LENGTH),
        ReadOnlyProperty(7, QStringLiteral("Name"), QStringLiteral("s"),
                         withDocument(
                             [](CTesvikDoc& document, const CAutomationCall&) {
                                 const QString path = PathText(document);
                                 // For "/home/u/a.tex" the last slash is at 7, so the name starts
                                 // at 8 and is "a.tex". With no slash lastIndexOf gives -1, and
                                 // the whole text is the name.
                                 return CAutomationReply::Of(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
                             },
                             CAutomationReply::Of(DELETED_NAME))),
        ReadOnlyProperty(8, QStringLiteral("Path"), QStringLiteral("s"),
                         withDocument([](CTesvikDoc& document,
                                         const CAutomationCall&) { return CAutomationReply::Of(PathText(document)); },
                                      CAutomationReply::Of(QString()))),
        ReadOnlyProperty(
            9, QStringLiteral("ReadOnly"), QStringLiteral("b"),
            withDocument([](CTesvikDoc& document,
                            const CAutomationCall&) { return CAutomationReply::Of(document.IsReadOnly()); },
                         CAutomationReply::Of(true))),
        ReadOnlyProperty(10, QStringLiteral("Saved"), QStringLiteral("b"),
                         withDocument(
                             [](CTesvikDoc& document, const CAutomationCall&) {
                                 // Both flags have to be clear; a change noted by either one makes
                                 // the document unsaved.
                                 return CAutomationReply::Of(!document.IsModified() && !document.IsContentModified());
                             },
                             CAutomationReply::Of(true))),
        FixedProperty(11, QStringLiteral("Subject"), QStringLiteral("s"), QString()),
        Property(
            12, QStringLiteral("Title"), QStringLiteral("s"),
            withDocument([](CTesvikDoc& document,
                            const CAutomationCall&) { return CAutomationReply::Of(FromAnsi(document.GetTitle())); },
                         CAutomationReply::Of(QString())),
            withDocument(
                [](CTesvikDoc& document, const CAutomationCall& call) {
                    // The title passes through the ANSI code page when it is set and again when it
                    // is read. On a closed document the value is dropped, and the reply is still a
                    // success.
                    document.SetTitle(ToAnsi(call.m_arguments[0].toString()));
                    return CAutomationReply();
                },
                CAutomationReply())),
        FixedProperty(13, QStringLiteral("StyleName"), QStringLiteral("s"), QString()),
        ReadOnlyProperty(14, QStringLiteral("SyleOptions"), QStringLiteral("o"),
                         [nullObject](const CAutomationCall&) { return CAutomationReply::Of(nullObject); }),
        FixedProperty(15, QStringLiteral("Latex2e"), QStringLiteral("b"), true),
        ReadOnlyProperty(16, QStringLiteral("DocInfo"), QStringLiteral("o"),
                         [nullObject](const CAutomationCall&) { return CAutomationReply::Of(nullObject); }),
        ReadOnlyProperty(17, QStringLiteral("FrontMatter"), QStringLiteral("o"),
                         [nullObject](const CAutomationCall&) { return CAutomationReply::Of(nullObject); }),
        ReadOnlyProperty(18, QStringLiteral("Views"), QStringLiteral("o"),
                         [this, nullObject](const CAutomationCall& call) {
                             const int number = ObjectNumber(call.m_path, DOCUMENT_PATH);
                             // A closed document gives the null path, and so does an object asked
                             // before SetViewsCollections has been called.
                             if (!DocumentOf(number) || !m_views)
                                 return CAutomationReply::Of(nullObject);
                             return CAutomationReply::Of(QVariant::fromValue(m_views->Make(number, call.m_client)));
                         }),
        ReadOnlyProperty(19, QStringLiteral("StartOfDocument"), QStringLiteral("o"),
                         [nullObject](const CAutomationCall&) { return CAutomationReply::Of(nullObject); }),
        ReadOnlyProperty(20, QStringLiteral("EndOfDocument"), QStringLiteral("o"),
                         [nullObject](const CAutomationCall&) { return CAutomationReply::Of(nullObject); }),
        ReadOnlyProperty(21, QStringLiteral("AllOfDocument"), QStringLiteral("o"),
                         [nullObject](const CAutomationCall&) { return CAutomationReply::Of(nullObject); }),
        ReadOnlyProperty(
            22, QStringLiteral("Visible"), QStringLiteral("b"),
            withDocument([](CTesvikDoc& document,
                            const CAutomationCall&) { return CAutomationReply::Of(IsDocumentVisible(document)); },
                         CAutomationReply::Of(false))),
        IdleMethod(23, QStringLiteral("Activate"), QString()),
        IdleMethod(24, QStringLiteral("Print"), printArguments),
        IdleMethod(25, QStringLiteral("PrintOut"), printArguments),
        IdleMethod(26, QStringLiteral("PrintPreview"), QString()),
        IdleMethod(27, QStringLiteral("RevertToSaved"), QString()),
        IdleMethod(28, QStringLiteral("Send"), QStringLiteral("n")),
        IdleMethod(29, QStringLiteral("AddRoutingSlip"), QStringLiteral("n")),
        IdleMethod(30, QStringLiteral("Close"), QStringLiteral("bs")),
        // A document that stays open (its save failed or was refused) is a failure the client hears of.
        Method(31, QStringLiteral("FileClose"), QString(), QString(),
               withDocument(
                   [](CTesvikDoc& document, const CAutomationCall&) {
                       // SaveModified has to come first, while the document is still open; when it
                       // returns false the close is given up.
                       if (!document.SaveModified())
                           return CAutomationReply::Error(QString::fromLatin1(ERROR_CLOSE_FAILED),
                                                          QStringLiteral("Not closed: %1").arg(DocumentName(document)));
                       document.OnCloseDocument();
                       return CAutomationReply();
                   },
                   DocumentGone())),
        Method(32, QStringLiteral("FileCloseNoPrompt"), QString(), QString(),
               withDocument(
                   [](CTesvikDoc& document, const CAutomationCall&) {
                       // Unlike FileClose, this does not go through SaveModified, so unsaved
                       // changes do not hold up the close.
                       document.OnCloseDocument();
                       return CAutomationReply();
                   },
                   DocumentGone())),
        Method(33, QStringLiteral("FileSave"), QString(), QString(),
               withDocument([](CTesvikDoc& document, const CAutomationCall&) { return SaveDocument(document); },
                            DocumentGone())),
        // Saved as the document's Save As saves (its open record and companion files follow the new name). A failed
        // save is answered as one, and whatever stood at the path stays as it was.
        Method(34, QStringLiteral("FileSaveAs"), QStringLiteral("sb"), QString(),
               withDocument(
                   [](CTesvikDoc& document, const CAutomationCall& call) {
                       const QString target = call.m_arguments[0].toString();
                       const CPathName path = CPathName::FromNative(FileNameText(target));
                       // A relative path would depend on this program's working directory, which
                       // the client may not know, so it is refused before the document is touched.
                       if (!path.IsAbsolute())
                           return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                          QStringLiteral("Not an absolute path: %1").arg(target));
                       // Set before the save, so that the client's choice is in place when
                       // SaveDocumentAs runs.
                       document.SetKeepReadOnly(call.m_arguments[1].toBool() ? 2 : 0);
                       // Lives until the function returns, so it spans the save and ends on the
                       // failure path as well.
                       CWaitCursor wait(g_App);
                       if (!document.SaveDocumentAs(path))
                           return CAutomationReply::Error(QString::fromLatin1(ERROR_SAVE_FAILED),
                                                          QStringLiteral("Not saved to %1").arg(target));
                       return CAutomationReply();
                   },
                   DocumentGone())),
        Method(35, QStringLiteral("NewWindow"), QStringLiteral("s"), QStringLiteral("o"),
               [nullObject](const CAutomationCall&) { return CAutomationReply::Of(nullObject); }),
        IdleMethod(36, QStringLiteral("Compile"), QStringLiteral("nsbb")),
    };
}
