/*
 * Answers the calls that clients make on the single Application object. The constructor builds the
 * member table once, pairing numbers, names and type signatures with functions that run at each
 * call. Those that need the main window look it up at that moment, and without one they give a
 * default answer or do nothing. Active documents and views are found through the frame and handed
 * out by the Document and View objects under the client's name. SetViews has to be called before
 * ActiveView can answer with a view.
 */
#include "automation/disp_app.h"

#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "automation/automation_member.h"
#include "automation/automation_paths.h"
#include "automation/automation_server.h"
#include "automation/disp_doc.h"
#include "automation/disp_documents.h"
#include "automation/disp_view.h"
#include "automation/screen_coordinate.h"
#include "automation/view_frames.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/view_services.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <algorithm>

namespace {

// The store's room, its terminator left out: a longer text is cut.
enum : int { DEFAULT_FILE_PATH_LENGTH = 255 };

CMainFrame* ProgramWindow() {
    return g_App ? g_App->GetMainFrame() : nullptr;
}

// A property of the main window: answers `none` while there is no window.
CAutomationMember WindowProperty(int dispid, const QString& name, const QString& type, const QVariant& none,
                                 std::function<QVariant(CMainFrame&)> get,
                                 std::function<void(CMainFrame&, const QVariant&)> set) {
    return Property(
        dispid, name, type,
        [none, get](const CAutomationCall&) {
            CMainFrame* frame = ProgramWindow();
            return CAutomationReply::Of(frame ? get(*frame) : none);
        },
        [set](const CAutomationCall& call) {
            // Without a window the value is dropped, and the client still gets a plain success
            // reply.
            if (CMainFrame* frame = ProgramWindow())
                set(*frame, call.m_arguments[0]);
            return CAutomationReply();
        });
}

// A geometry property of the main window: the value set is a screen coordinate, or nothing moves.
CAutomationMember WindowGeometry(int dispid, const QString& name, std::function<int(CMainFrame&)> get,
                                 std::function<void(CMainFrame&, int)> set) {
    return Property(
        dispid, name, QStringLiteral("d"),
        [get](const CAutomationCall&) {
            CMainFrame* frame = ProgramWindow();
            // Both branches are doubles, so the reply fits the signature "d" even when there is no
            // window.
            return CAutomationReply::Of(frame ? double(get(*frame)) : 0.0);
        },
        [name, set](const CAutomationCall& call) {
            int pixels = 0;
            // The check comes before the window is looked up, so a bad number is an error for the
            // client even when there is nothing to move.
            if (!ToScreenCoordinate(call.m_arguments[0], pixels))
                return NotAScreenCoordinate(name, call.m_arguments[0]);
            if (CMainFrame* frame = ProgramWindow())
                set(*frame, pixels);
            return CAutomationReply();
        });
}

// The size of the window's frame around its contents, which the outer rectangle includes.
QSize FrameExtra(const CMainFrame& frame) {
    // resize() takes the size of the contents, while clients read and set the outer size. With an
    // outer height of 640 and contents of 610 the extra is 30, so a Height of 700 becomes a resize
    // to 670.
    return frame.frameGeometry().size() - frame.geometry().size();
}

// The main frame's active view and its document: the view of the frame's current document window (which is
// current even while the main window has no focus), else the view that commands go to. Null without one.
CDocumentView* FrameActiveView(CTesvikDoc*& document) {
    // Cleared first so that the two results agree: a null view comes with a null document.
    document = nullptr;
    const std::vector<CTesvikDoc*> documents = OpenDocuments();
    for (CTesvikDoc* open : documents)
        if (CDocumentView* current = CurrentViewOf(*open)) {
            document = open;
            return current;
        }
    // The cast gives null when the active view is of another class, and the search below then
    // finds nothing.
    auto* active = g_App ? dynamic_cast<CDocumentView*>(g_App->GetActiveView()) : nullptr;
    // The caller needs the view's document too, so the view is looked for among those of each open
    // document; a view that belongs to none of them is not returned.
    for (CTesvikDoc* open : documents) {
        const std::vector<CDocumentView*>& views = open->GetViews();
        if (active && std::find(views.begin(), views.end(), active) != views.end()) {
            document = open;
            return active;
        }
    }
    return nullptr;
}

// The main frame's active document: the one of the active view, else the one shown in the frame's current document
// window.
CTesvikDoc* FrameActiveDocument() {
    if (!g_App)
        return nullptr;
    // The application's own answer comes first. The search by view is the fallback and may still
    // end in null, which HandOut turns into the null path.
    if (CTesvikDoc* active = g_App->GetActiveTesvikDoc())
        return active;
    CTesvikDoc* document = nullptr;
    FrameActiveView(document);
    return document;
}

// Shared by methods whose call succeeds but changes nothing.
CAutomationReply Nothing(const CAutomationCall&) {
    return CAutomationReply();
}

} // namespace

// MakeMembers runs in the body, when both references are already bound, since its lambdas reach
// them through `this`.
CDispApp::CDispApp(CAutomationServer& server, CDispDoc& documents, CDispDocuments& collections)
    : CAutomationKind(server, QStringLiteral("org.tesvik.Editor.Application"), APPLICATION_PATH,
                      QStringLiteral("Name")),
      m_documents(documents), m_collections(collections) {
    SetMembers(MakeMembers());
}

bool CDispApp::Exists(const QString& path) const {
    return path == APPLICATION_PATH;
}

std::vector<QString> CDispApp::ObjectPaths() const {
    return {APPLICATION_PATH};
}

// The table is filled in the order of the numbers: a list up to 20, a loop for 21 to 28, then
// `rest`. Lambdas that capture `this` read its fields when called, so `m_views` may be set after
// the table is built.
CAutomationMemberTable CDispApp::MakeMembers() {
    // Application and Parent both answer with this same object. The client's reference is added
    // before the path goes out.
    const auto application = [this](const CAutomationCall& call) {
        GetServer().AddReference(APPLICATION_PATH, call.m_client);
        return CAutomationReply::Of(QVariant::fromValue(QDBusObjectPath(APPLICATION_PATH)));
    };
    const QVariant nullObject = QVariant::fromValue(NullObjectPath());
    const auto nullAnswer = [nullObject](const CAutomationCall&) { return CAutomationReply::Of(nullObject); };
    const auto empty = QStringLiteral("s");
    CAutomationMemberTable members = {
        ReadOnlyProperty(1, QStringLiteral("Application"), QStringLiteral("o"), application),
        ReadOnlyProperty(2, QStringLiteral("Parent"), QStringLiteral("o"), application),
        ReadOnlyProperty(3, QStringLiteral("ActiveDocument"), QStringLiteral("v"),
                         [this](const CAutomationCall& call) {
                             // The signature is "v", so the object path is wrapped in a
                             // QDBusVariant: the inner QVariant holds the path, the outer one the
                             // wrapper. With no active document HandOut gives the null path,
                             // wrapped in the same way.
                             return CAutomationReply::Of(QVariant::fromValue(QDBusVariant(
                                 QVariant::fromValue(m_documents.HandOut(FrameActiveDocument(), call.m_client)))));
                         }),
        WindowProperty(
            4, QStringLiteral("Caption"), QStringLiteral("s"), QString(),
            [](CMainFrame& frame) { return QVariant(frame.windowTitle()); },
            [](CMainFrame& frame, const QVariant& value) { frame.setWindowTitle(value.toString()); }),
        Property(
            5, QStringLiteral("DefaultFilePath"), QStringLiteral("s"),
            [this](const CAutomationCall&) { return CAutomationReply::Of(m_defaultFilePath); },
            [this](const CAutomationCall& call) {
                // A longer path is cut without an error: of 300 characters the first 255 are kept,
                // and a later read gives the short text.
                m_defaultFilePath = call.m_arguments[0].toString().left(DEFAULT_FILE_PATH_LENGTH);
                return CAutomationReply();
            }),
        ReadOnlyProperty(6, QStringLiteral("Documents"), QStringLiteral("o"),
                         [this](const CAutomationCall& call) {
                             return CAutomationReply::Of(QVariant::fromValue(m_collections.Make(call.m_client)));
                         }),
        ReadOnlyProperty(7, QStringLiteral("FullName"), QStringLiteral("s"),
                         [](const CAutomationCall&) {
                             // completeBaseName drops the directory and everything from the last
                             // dot on: /opt/bin/editor.bin gives "editor".
                             return CAutomationReply::Of(
                                 QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
                         }),
        WindowGeometry(
            8, QStringLiteral("Height"), [](CMainFrame& frame) { return frame.frameGeometry().height(); },
            [](CMainFrame& frame, int value) { frame.resize(frame.width(), value - FrameExtra(frame).height()); }),
        WindowProperty(
            9, QStringLiteral("Interactive"), QStringLiteral("b"), false,
            [](CMainFrame& frame) { return QVariant(frame.isEnabled()); },
            [](CMainFrame& frame, const QVariant& value) { frame.setEnabled(value.toBool()); }),
        WindowGeometry(
            10, QStringLiteral("Left"), [](CMainFrame& frame) { return frame.frameGeometry().x(); },
            [](CMainFrame& frame, int value) { frame.move(value, frame.frameGeometry().y()); }),
        ReadOnlyProperty(11, QStringLiteral("Name"), QStringLiteral("s"),
                         [](const CAutomationCall&) { return CAutomationReply::Of(QStringLiteral("Corvanta")); }),
        ReadOnlyProperty(12, QStringLiteral("Path"), QStringLiteral("s"),
                         [](const CAutomationCall&) { return CAutomationReply::Of(QString()); }),
        WindowProperty(
            13, QStringLiteral("State"), QStringLiteral("n"), short(0),
            [](CMainFrame& frame) {
                // Minimized is tested first because Qt can report a window as both minimized and
                // maximized; such a window answers 2. The cast to short fits the signature "n", a
                // 16-bit integer.
                return QVariant(short(frame.isMinimized() ? 2 : frame.isMaximized() ? 1 : 0));
            },
            [](CMainFrame& frame, const QVariant&) { frame.showNormal(); }),
        FixedProperty(14, QStringLiteral("StatusBar"), empty, QString()),
        WindowGeometry(
            15, QStringLiteral("Top"), [](CMainFrame& frame) { return frame.frameGeometry().y(); },
            [](CMainFrame& frame, int value) { frame.move(frame.frameGeometry().x(), value); }),
        WindowProperty(
            16, QStringLiteral("Visible"), QStringLiteral("b"), false,
            [](CMainFrame& frame) { return QVariant(frame.isVisible()); },
            [](CMainFrame& frame, const QVariant& value) {
                frame.setVisible(value.toBool());
                // repaint() asks for drawing at once instead of waiting for the event loop; on a
                // hidden window it does nothing.
                frame.repaint();
            }),
        WindowGeometry(
            17, QStringLiteral("Width"), [](CMainFrame& frame) { return frame.frameGeometry().width(); },
            [](CMainFrame& frame, int value) { frame.resize(value - FrameExtra(frame).width(), frame.height()); }),
        FixedProperty(18, QStringLiteral("DefaultFragmentPath"), empty, QString()),
        FixedProperty(19, QStringLiteral("DefaultGraphicsPath"), empty, QString()),
        FixedProperty(20, QStringLiteral("DefaultContentsPath"), empty, QString()),
    };
    // The eight names take 21 to 28 in the order listed, and `rest` starts at 29. Adding, removing
    // or moving a name shifts the numbers that follow it.
    int dispid = 21;
    for (const char* name : {"ShowInvisibles", "ShowMatrixLines", "ShowInputBoxes", "ShowIndexFields",
                             "ShowMarkerFields", "ShowObjectAndTools", "ShowSymbols", "ShowStatus"})
        members.push_back(FixedProperty(dispid++, QString::fromLatin1(name), QStringLiteral("b"), true));
    const CAutomationMemberTable rest = {
        FixedProperty(29, QStringLiteral("WorkingMagnification"), QStringLiteral("d"), 0.0),
        ReadOnlyProperty(30, QStringLiteral("ApplicationSettings"), QStringLiteral("o"), nullAnswer),
        ReadOnlyProperty(31, QStringLiteral("ActiveView"), QStringLiteral("o"),
                         [this, nullObject](const CAutomationCall& call) {
                             CTesvikDoc* document = nullptr;
                             CDocumentView* view = FrameActiveView(document);
                             // `document` needs no test of its own, as FrameActiveView sets it
                             // whenever it returns a view. `m_views` is null until SetViews has
                             // been called.
                             if (!view || !m_views)
                                 return CAutomationReply::Of(nullObject);
                             return CAutomationReply::Of(
                                 QVariant::fromValue(m_views->HandOut(*document, *view, call.m_client)));
                         }),
        Property(
            32, QStringLiteral("UserControl"), QStringLiteral("b"),
            [this](const CAutomationCall&) { return CAutomationReply::Of(GetServer().IsUserControl()); },
            [this](const CAutomationCall& call) {
                GetServer().SetUserControl(call.m_arguments[0].toBool());
                return CAutomationReply();
            }),
        Method(33, QStringLiteral("ZoomState"), QString(), QString(),
               [](const CAutomationCall&) {
                   // Stays 0 without a settings store, and then the window is left alone.
                   int maximized = 0;
                   if (g_Settings)
                       g_Settings->GetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MAXIMIZED, maximized,
                                          SETTINGS_LEVEL_USER_MACHINE);
                   // A value other than 0 maximizes the window; 0 leaves it as it is and does not
                   // restore a maximized one.
                   if (CMainFrame* frame = ProgramWindow(); frame && maximized != 0)
                       frame->showMaximized();
                   return CAutomationReply();
               }),
        // The window closes as File > Exit closes it; it stays while a dialog is open or a document was kept.
        Method(34, QStringLiteral("Quit"), QString(), QString(),
               [](const CAutomationCall&) {
                   // close() returns false when the window refuses to close, and that becomes the
                   // error. With no window there is nothing to close, and the client gets success.
                   if (CMainFrame* frame = ProgramWindow(); frame && !frame->close())
                       return CAutomationReply::Error(
                           QString::fromLatin1(ERROR_COMMAND_FAILED),
                           QStringLiteral("The program did not end: a dialog is open, or a document was kept open"));
                   return CAutomationReply();
               }),
        Method(35, QStringLiteral("Repeat"), QString(), QString(), Nothing),
        Method(36, QStringLiteral("Undo"), QString(), QString(), Nothing),
        Method(37, QStringLiteral("Help"), QStringLiteral("sis"), QString(), Nothing),
        // A property with an index is a method on the bus.
        Method(38, QStringLiteral("MRUFile"), QStringLiteral("n"), QStringLiteral("s"),
               [](const CAutomationCall&) { return CAutomationReply::Of(QString()); }),
        Method(40, QStringLiteral("Tile"), QString(), QString(),
               [](const CAutomationCall&) {
                   if (CMainFrame* frame = ProgramWindow())
                       frame->GetMdiArea()->tileSubWindows();
                   return CAutomationReply();
               }),
        Method(41, QStringLiteral("FileOpen"), QStringLiteral("s"), QString(),
               [](const CAutomationCall& call) {
                   CTesvikDoc* document = nullptr;
                   return OpenDocumentForClient(call.m_arguments[0].toString(), document);
               }),
        Method(42, QStringLiteral("FileNew"), QString(), QString(),
               [](const CAutomationCall&) {
                   if (g_App)
                       g_App->OnFileNew();
                   return CAutomationReply();
               }),
        Method(43, QStringLiteral("BringToTop"), QString(), QString(),
               [](const CAutomationCall&) {
                   if (CMainFrame* frame = ProgramWindow()) {
                       // raise() puts the window above the others, and activateWindow() asks for
                       // the keyboard focus; neither does the other's work.
                       frame->raise();
                       frame->activateWindow();
                   }
                   return CAutomationReply();
               }),
    };
    members.insert(members.end(), rest.begin(), rest.end());
    return members;
}
