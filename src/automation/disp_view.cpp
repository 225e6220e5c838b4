/*
 * Stands for the documents' view windows towards automation clients. HandOut gives a window an
 * object path the first time it is met, and the same path for as long as the window stands.
 * Resolve turns the path of a call back into a document and a view, through WithView for members
 * that work on them directly and through RunAction for those that run an editing action; a window
 * that is gone is answered with an error. Some properties are passed on to the Document object.
 * Showing and hiding views also governs whether the main window is seen.
 */
#include "automation/disp_view.h"

#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/mdi_child_wnd.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "automation/automation_paths.h"
#include "automation/automation_server.h"
#include "automation/definition_pieces.h"
#include "automation/disp_doc.h"
#include "automation/disp_documents.h"
#include "automation/document_saving.h"
#include "automation/screen_coordinate.h"
#include "automation/view_commands.h"
#include "automation/view_frames.h"
#include "compute/engines/computation_session.h"
#include "document/objects/input_state.h"
#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/number_format.h"
#include "foundation/settings_store.h"
#include "platform/code_pages/ansi_text.h"

#include <QMdiSubWindow>
#include <algorithm>

namespace {

// The zoom a client may set, in per cent.
enum : int { MIN_WORKING_MAGNIFICATION = 50, MAX_WORKING_MAGNIFICATION = 400 };
// The engine options' numbers for the engine option action.
enum : int { OPTION_COMPUTE_DIGITS = 1, OPTION_ERROR_LEVEL = 5 };

CAutomationReply ViewGone() {
    return CAutomationReply::Error(QString::fromLatin1(ERROR_VIEW_GONE), QStringLiteral("The view's window is gone"));
}

// Takes a call it does not read, so that it can answer for any member that has no object to give.
// The reply is still an object path, as the signature `o` requires.
CAutomationReply NullObject(const CAutomationCall&) {
    return CAutomationReply::Of(QVariant::fromValue(NullObjectPath()));
}

// The view's place among its document's views; -1 when it is none of them.
int IndexOf(const CTesvikDoc& document, const CDocumentView& view) {
    // The search compares addresses alone and does not look into `view`, so Resolve can ask about
    // a pointer it has not yet confirmed.
    const std::vector<CDocumentView*>& views = document.GetViews();
    const auto found = std::find(views.begin(), views.end(), &view);
    return found == views.end() ? -1 : static_cast<int>(found - views.begin());
}

// Activates the window of the view that lies `step` places from this one; nothing past either end.
void ActivateNeighbour(const CTesvikDoc& document, const CDocumentView& view, int step) {
    const int index = IndexOf(document, view);
    const std::vector<CDocumentView*>& views = document.GetViews();
    const int next = index + step;
    // The index is tested on its own because -1 plus a step of 1 is 0 and would pass as the first
    // view. With three views, a step of 1 from place 2 gives 3 and a step of -1 from place 0 gives
    // -1; both end here without wrapping round.
    if (index < 0 || next < 0 || next >= static_cast<int>(views.size()))
        return;
    if (auto* frame = dynamic_cast<VMRMDIChildWnd*>(FrameOf(*views[static_cast<size_t>(next)])))
        frame->ActivateFrame(VMRMDIChildWnd::SHOW_KEEP);
}

// Null when there is no session or when it is of another class; ShowDefinitions then works with an
// empty listing.
CComputationSession* Session() {
    return dynamic_cast<CComputationSession*>(g_CasSession);
}

} // namespace

CDispView::CDispView(CAutomationServer& server, CDispDoc& documents)
    : CAutomationKind(server, QStringLiteral("org.tesvik.Editor.View"), DOCUMENT_PATH, QStringLiteral("Name")),
      m_documents(documents) {
    SetMembers(MakeMembers());
}

// The address alone does not identify a view: a new view can be allocated where a destroyed one
// lay while a client still holds the old object. An entry whose widget is gone is therefore passed
// over, and the new view gets a path of its own.
QDBusObjectPath CDispView::HandOut(CTesvikDoc& document, CDocumentView& view, const QString& client) {
    auto object = std::find_if(m_objects.begin(), m_objects.end(), [&view](const auto& entry) {
        return entry.second.view == &view && !entry.second.widget.isNull();
    });
    if (object == m_objects.end()) {
        // The counter runs over the views of all documents, so the last number in a path tells
        // objects apart and says nothing about the view's place in its document.
        const int number = m_documents.NumberOf(document);
        const QString path = DocumentChildPath(number, VIEW_NODE, ++m_lastNumber);
        object = m_objects.emplace(path, CViewObject{number, &view, view.GetWidget()}).first;
        // The lambda keeps its own copy of the path and looks the entry up by key, so it needs no
        // iterator or reference into the map. With `this` as the context, Qt drops the connection
        // when this object is destroyed.
        QObject::connect(view.GetWidget(), &QObject::destroyed, this, [this, path] {
            // Held by a client, the object stays to answer that its window is gone.
            if (GetServer().GetReferenceCount(path) == 0)
                m_objects.erase(path);
        });
    }
    GetServer().AddReference(object->first, client);
    return QDBusObjectPath(object->first);
}

bool CDispView::Owns(const QString& path) const {
    return ParentDocumentNumber(path, VIEW_NODE) != 0;
}

bool CDispView::Exists(const QString& path) const {
    return m_objects.count(path) != 0;
}

std::vector<QString> CDispView::ObjectPaths() const {
    return KeysOf(m_objects);
}

void CDispView::OnFinalRelease(const QString& path) {
    // The object of a standing window stays, so that it is the same however met.
    const auto object = m_objects.find(path);
    // The counterpart of the destroyed handler in HandOut: an object whose window went while
    // clients held it is erased here, once the last of them lets go.
    if (object != m_objects.end() && object->second.widget.isNull())
        m_objects.erase(object);
}

// Fails when the path has no object, when the window is destroyed, when the document is gone, and
// when the document no longer lists the view. Both pointers are non-null after true; after false
// they may have been set all the same, so callers must not use them.
bool CDispView::Resolve(const QString& path, CTesvikDoc*& document, CDocumentView*& view) const {
    const auto object = m_objects.find(path);
    if (object == m_objects.end() || object->second.widget.isNull())
        return false;
    document = m_documents.DocumentOf(object->second.document);
    view = object->second.view;
    return document && IndexOf(*document, *view) >= 0;
}

// The view is looked up at each call, not when the member table is built, so `answer` can use both
// references without checks of its own. The handler keeps a copy of `answer`, as it outlives this
// call.
CAutomationMember::Handler CDispView::WithView(ViewAnswer answer) const {
    return [this, answer](const CAutomationCall& call) {
        CTesvikDoc* document = nullptr;
        CDocumentView* view = nullptr;
        return Resolve(call.m_path, document, view) ? answer(*document, *view, call) : ViewGone();
    };
}

// Runs an editing action for a member. `give` hands the action its parameters and says whether
// they were taken. With `checked` the client is told: a refusal answers false without executing,
// and a run that was not stopped answers true. Without it a refusal is ignored, the action
// executes anyway and the reply is empty.
CAutomationReply CDispView::RunAction(const CAutomationCall& call, int action,
                                      const std::function<bool(CActionRef&)>& give, bool checked) const {
    CTesvikDoc* document = nullptr;
    CDocumentView* view = nullptr;
    if (!Resolve(call.m_path, document, view))
        return ViewGone();
    // The road of a key press: the action's messages go to the active view, which is this one, as after a click
    // in its window.
    if (!view->IsActiveView())
        view->MakeActiveView();
    CActionRef reference(action, g_Settings.get());
    if (give && !give(reference) && checked)
        return CAutomationReply::Of(false);
    bool stopped = false;
    {
        // One user command: a computation that the user stops (or the time limit ends) leaves its mark until the
        // command's end.
        const CCasCommandScope command(g_CasSession);
        reference.Execute(document->GetDocumentHost());
        // Has to be read inside the block, before `command` goes and the mark with it. Without a
        // session the flag stays false.
        stopped = g_CasSession && g_CasSession->IsCommandStopped();
    }
    if (stopped)
        return CAutomationReply::Error(QString::fromLatin1(ERROR_STOPPED),
                                       QStringLiteral("The computation was stopped"));
    return checked ? CAutomationReply::Of(true) : CAutomationReply();
}

// Makes a property of the view that is answered by the Document object's member of the same name.
// Reading and writing take the same road and differ just in the `set` flag.
CAutomationMember CDispView::DocumentProperty(int dispid, const QString& name, const QString& type, bool settable) {
    const auto forward = [this, name](bool set) {
        return WithView([this, name, set](CTesvikDoc& document, CDocumentView&, const CAutomationCall& call) {
            // The call is copied so that only its path changes: the client stays the caller, and a
            // value being set travels along in the arguments.
            CAutomationCall documentCall = call;
            documentCall.m_path = NumberedPath(DOCUMENT_PATH, m_documents.NumberOf(document));
            return m_documents.CallMember(name, documentCall, set);
        });
    };
    return settable ? Property(dispid, name, type, forward(false), forward(true))
                    : ReadOnlyProperty(dispid, name, type, forward(false));
}

// Builds the table for the constructor. The lambdas at the top are small factories for kinds of
// member that recur; they are gone when this returns, so the handlers they make capture what they
// need by value.
CAutomationMemberTable CDispView::MakeMembers() {
    // Caption, Name and Title all rest on the frame's window title, so setting Caption or Title
    // changes what all three read. Without a frame the title reads as empty and a write does
    // nothing.
    const auto caption = [this](int dispid, const QString& name, bool settable) {
        const auto get = WithView([](CTesvikDoc&, CDocumentView& view, const CAutomationCall&) {
            const QMdiSubWindow* frame = FrameOf(view);
            return CAutomationReply::Of(frame ? frame->windowTitle() : QString());
        });
        const auto set = WithView([](CTesvikDoc&, CDocumentView& view, const CAutomationCall& call) {
            if (QMdiSubWindow* frame = FrameOf(view))
                frame->setWindowTitle(call.m_arguments[0].toString());
            return CAutomationReply();
        });
        return settable ? Property(dispid, name, QStringLiteral("s"), get, set)
                        : ReadOnlyProperty(dispid, name, QStringLiteral("s"), get);
    };
    const auto document = WithView([this](CTesvikDoc& document, CDocumentView&, const CAutomationCall& call) {
        return CAutomationReply::Of(QVariant::fromValue(m_documents.HandOut(&document, call.m_client)));
    });
    // A frame geometry value: `get` reads it, `set` moves or sizes the frame to the value, a screen coordinate (or
    // nothing moves).
    const auto geometry = [this](int dispid, const QString& name, std::function<int(QMdiSubWindow&, QWidget&)> get,
                                 std::function<void(QMdiSubWindow&, QWidget&, int)> set) {
        return Property(dispid, name, QStringLiteral("d"),
                        WithView([get](CTesvikDoc&, CDocumentView& view, const CAutomationCall&) {
                            QMdiSubWindow* frame = FrameOf(view);
                            return CAutomationReply::Of(frame ? double(get(*frame, *view.GetWidget())) : 0.0);
                        }),
                        WithView([name, set](CTesvikDoc&, CDocumentView& view, const CAutomationCall& call) {
                            // The value is checked before the frame is looked up, so one that is
                            // no screen coordinate is an error even when there is no frame to
                            // move.
                            int pixels = 0;
                            if (!ToScreenCoordinate(call.m_arguments[0], pixels))
                                return NotAScreenCoordinate(name, call.m_arguments[0]);
                            if (QMdiSubWindow* frame = FrameOf(view))
                                set(*frame, *view.GetWidget(), pixels);
                            return CAutomationReply();
                        }));
    };
    const auto engineOption = [this](int dispid, const QString& name, int option) {
        return Property(
            dispid, name, QStringLiteral("n"),
            WithView([option](CTesvikDoc& document, CDocumentView&, const CAutomationCall&) {
                // Reads through the same action that sets the option: the action writes the value
                // as text for this document, and the text is parsed back to a number.
                CActionRef action(ACT_ENGINE_OPTION, g_Settings.get());
                CCharString value;
                action.GetValueText(value, document.GetDocumentHost(), option);
                return CAutomationReply::Of(static_cast<short>(StringToDecimal(value.GetString())));
            }),
            [this, option](const CAutomationCall& call) {
                // The action takes the option's number and the new value as decimal texts:
                // ErrorLevel set to 2 gives "5" and "2".
                const CCharString list[2] = {CCharString(QByteArray::number(option).constData()),
                                             CCharString(QByteArray::number(call.m_arguments[0].toInt()).constData())};
                // RunAction resolves the path itself, so this handler needs no WithView. `list`
                // can be captured by reference, since `give` is done by the time RunAction
                // returns.
                const CAutomationReply reply = RunAction(
                    call, ACT_ENGINE_OPTION, [&list](CActionRef& action) { return action.SetParamList(list); }, true);
                return reply.IsError() ? reply : CAutomationReply();
            });
    };
    // Makes a method that clients can call without effect. It still goes through WithView, so a
    // window that is gone is an error here too.
    const auto idle = [this](int dispid, const QString& name, const QString& arguments) {
        return Method(dispid, name, arguments, QString(),
                      WithView([](CTesvikDoc&, CDocumentView&, const CAutomationCall&) { return CAutomationReply(); }));
    };
    const auto nullProperty = [this](int dispid, const QString& name) {
        return ReadOnlyProperty(
            dispid, name, QStringLiteral("o"),
            WithView([](CTesvikDoc&, CDocumentView&, const CAutomationCall& call) { return NullObject(call); }));
    };
    // Makes a property with one constant value: a write is accepted and dropped, and the next read
    // gives the constant again.
    const auto fixed = [this](int dispid, const QString& name, const QString& type, const QVariant& value) {
        return Property(
            dispid, name, type, WithView([value](CTesvikDoc&, CDocumentView&, const CAutomationCall&) {
                return CAutomationReply::Of(value);
            }),
            WithView([](CTesvikDoc&, CDocumentView&, const CAutomationCall&) { return CAutomationReply(); }));
    };
    const QString printArguments = QStringLiteral("nnnnnb");
    CAutomationMemberTable members = {
        ReadOnlyProperty(1, QStringLiteral("Application"), QStringLiteral("o"),
                         WithView([this](CTesvikDoc&, CDocumentView&, const CAutomationCall& call) {
                             GetServer().AddReference(APPLICATION_PATH, call.m_client);
                             return CAutomationReply::Of(QVariant::fromValue(QDBusObjectPath(APPLICATION_PATH)));
                         })),
        ReadOnlyProperty(2, QStringLiteral("Parent"), QStringLiteral("o"), document),
        ReadOnlyProperty(3, QStringLiteral("Document"), QStringLiteral("o"), document),
        caption(4, QStringLiteral("Caption"), true),
        nullProperty(5, QStringLiteral("Window")),
        geometry(
            6, QStringLiteral("Height"), [](QMdiSubWindow&, QWidget& view) { return view.height(); },
            [](QMdiSubWindow& frame, QWidget& view, int value) {
                // Keeps what the frame has around the view: with a frame 330 high and a view 300
                // high, a value of 400 resizes the frame to 330 + 400 - 300 = 430, which leaves
                // 400 for the view. Width works the same way.
                frame.resize(frame.width(), frame.height() + value - view.height());
            }),
        geometry(
            7, QStringLiteral("Left"), [](QMdiSubWindow& frame, QWidget&) { return frame.x(); },
            [](QMdiSubWindow& frame, QWidget&, int value) { frame.move(value, frame.y()); }),
        ReadOnlyProperty(8, QStringLiteral("Index"), QStringLiteral("n"),
                         WithView([](CTesvikDoc& document, CDocumentView& view, const CAutomationCall&) {
                             // Counts from 0, unlike the Item index of the Documents collection.
                             // WithView has already found the view in this list, so -1 does not
                             // occur.
                             return CAutomationReply::Of(static_cast<short>(IndexOf(document, view)));
                         })),
    };
    // The eight names take 9 to 16 in their order, and `rest` goes on at 17. A name added or moved
    // here shifts the numbers after it and can collide with WorkingMagnification.
    int dispid = 9;
    for (const char* name : {"ShowInvisibles", "ShowMatrixLines", "ShowInputBoxes", "ShowIndexFields",
                             "ShowMarkerFields", "ShowObjectAndTools", "ShowSymbols", "ShowStatus"})
        members.push_back(fixed(dispid++, QString::fromLatin1(name), QStringLiteral("b"), true));
    const CAutomationMemberTable rest = {
        Property(17, QStringLiteral("WorkingMagnification"), QStringLiteral("n"),
                 WithView([](CTesvikDoc&, CDocumentView& view, const CAutomationCall&) {
                     uint32_t flags = 0;
                     int zoom = 0;
                     view.GetDisplayState(flags, zoom);
                     return CAutomationReply::Of(static_cast<short>(zoom));
                 }),
                 WithView([](CTesvikDoc&, CDocumentView& view, const CAutomationCall& call) {
                     const int zoom = call.m_arguments[0].toInt();
                     uint32_t flags = 0;
                     int current = 0;
                     view.GetDisplayState(flags, current);
                     // A value outside 50 to 400 is ignored, not clamped, and the reply is no
                     // error: 49 and 401 both leave the zoom as it was. The present zoom is not
                     // set again.
                     if (zoom >= MIN_WORKING_MAGNIFICATION && zoom <= MAX_WORKING_MAGNIFICATION && zoom != current)
                         view.SetZoom(zoom);
                     return CAutomationReply();
                 })),
        DocumentProperty(18, QStringLiteral("Author"), QStringLiteral("s"), true),
        DocumentProperty(19, QStringLiteral("Comments"), QStringLiteral("s"), true),
        DocumentProperty(20, QStringLiteral("FullName"), QStringLiteral("s"), false),
        DocumentProperty(21, QStringLiteral("Keywords"), QStringLiteral("s"), true),
        caption(22, QStringLiteral("Name"), false),
        DocumentProperty(23, QStringLiteral("Path"), QStringLiteral("s"), false),
        fixed(24, QStringLiteral("ReadOnly"), QStringLiteral("b"), true),
        DocumentProperty(25, QStringLiteral("Saved"), QStringLiteral("b"), false),
        fixed(26, QStringLiteral("Subject"), QStringLiteral("s"), QString()),
        caption(27, QStringLiteral("Title"), true),
        fixed(28, QStringLiteral("StyleName"), QStringLiteral("s"), QString()),
        nullProperty(29, QStringLiteral("StyleOptions")),
        fixed(30, QStringLiteral("Latex2e"), QStringLiteral("b"), true),
        nullProperty(31, QStringLiteral("DocInfo")),
        nullProperty(32, QStringLiteral("FrontMatter")),
        DocumentProperty(33, QStringLiteral("Views"), QStringLiteral("o"), false),
        nullProperty(34, QStringLiteral("StartOfDocument")),
        nullProperty(35, QStringLiteral("EndOfDocument")),
        nullProperty(36, QStringLiteral("AllOfDocument")),
        ReadOnlyProperty(37, QStringLiteral("Visible"), QStringLiteral("b"),
                         WithView([](CTesvikDoc&, CDocumentView& view, const CAutomationCall&) {
                             return CAutomationReply::Of(IsViewShown(view));
                         })),
        geometry(
            38, QStringLiteral("Width"), [](QMdiSubWindow&, QWidget& view) { return view.width(); },
            [](QMdiSubWindow& frame, QWidget& view, int value) {
                frame.resize(frame.width() + value - view.width(), frame.height());
            }),
        geometry(
            39, QStringLiteral("Top"), [](QMdiSubWindow& frame, QWidget&) { return frame.y(); },
            [](QMdiSubWindow& frame, QWidget&, int value) { frame.move(frame.x(), value); }),
        // The application's input mode, whichever window this object stands for.
        Property(40, QStringLiteral("MathMode"), QStringLiteral("b"),
                 WithView([](CTesvikDoc&, CDocumentView&, const CAutomationCall&) {
                     const CInputState* state = g_App ? g_App->GetCurrentInputState() : nullptr;
                     return CAutomationReply::Of(state && state->GetValue(0) != 0);
                 }),
                 [this](const CAutomationCall& call) {
                     // A write runs an action and so makes this view the active one first, which a
                     // read does not. There are no parameters to give and the run is unchecked, so
                     // the reply is empty unless the view is gone or the run is stopped.
                     return RunAction(call, call.m_arguments[0].toBool() ? ACT_SET_MATH_MODE : ACT_SET_TEXT_MODE,
                                      nullptr, false);
                 }),
        engineOption(41, QStringLiteral("ComputeDigits"), OPTION_COMPUTE_DIGITS),
        engineOption(42, QStringLiteral("DisplayDigits"), OPTION_COMPUTE_DIGITS + 1),
        engineOption(43, QStringLiteral("SciNotThreshold"), OPTION_COMPUTE_DIGITS + 2),
        engineOption(44, QStringLiteral("ODESeriesOrder"), OPTION_COMPUTE_DIGITS + 3),
        engineOption(45, QStringLiteral("ErrorLevel"), OPTION_ERROR_LEVEL),
        Method(46, QStringLiteral("SetFocus"), QString(), QString(),
               WithView([](CTesvikDoc&, CDocumentView& view, const CAutomationCall&) {
                   if (QMdiSubWindow* frame = FrameOf(view))
                       frame->setFocus();
                   return CAutomationReply();
               })),
        Method(47, QStringLiteral("Activate"), QString(), QString(),
               WithView([](CTesvikDoc&, CDocumentView& view, const CAutomationCall&) {
                   if (auto* frame = dynamic_cast<VMRMDIChildWnd*>(FrameOf(view)))
                       frame->ActivateFrame(VMRMDIChildWnd::SHOW_KEEP);
                   return CAutomationReply();
               })),
        Method(48, QStringLiteral("ActivateNext"), QString(), QString(),
               WithView([](CTesvikDoc& document, CDocumentView& view, const CAutomationCall&) {
                   ActivateNeighbour(document, view, 1);
                   return CAutomationReply();
               })),
        Method(49, QStringLiteral("ActivatePrevious"), QString(), QString(),
               WithView([](CTesvikDoc& document, CDocumentView& view, const CAutomationCall&) {
                   ActivateNeighbour(document, view, -1);
                   return CAutomationReply();
               })),
        idle(50, QStringLiteral("Print"), printArguments),
        idle(51, QStringLiteral("PrintOut"), printArguments),
        idle(52, QStringLiteral("PrintPreview"), QString()),
        idle(53, QStringLiteral("RevertToSaved"), QString()),
        // The document's Save, as its FileSave runs it.
        Method(54, QStringLiteral("Save"), QString(), QString(),
               WithView([](CTesvikDoc& document, CDocumentView&, const CAutomationCall&) {
                   return SaveDocument(document);
               })),
        idle(55, QStringLiteral("Send"), QStringLiteral("n")),
        idle(56, QStringLiteral("AddRoutingSlip"), QStringLiteral("n")),
        idle(57, QStringLiteral("SetPosition"), QStringLiteral("o")),
        Method(58, QStringLiteral("Show"), QStringLiteral("b"), QString(),
               WithView([this](CTesvikDoc&, CDocumentView& view, const CAutomationCall& call) {
                   // True also gives the program to the user, after which HideView leaves the main
                   // window alone. False shows the windows without touching that flag.
                   if (call.m_arguments[0].toBool())
                       GetServer().SetUserControl(true);
                   if (CMainFrame* main = g_App ? g_App->GetMainFrame() : nullptr; main && !main->isVisible())
                       main->show();
                   if (QMdiSubWindow* frame = FrameOf(view))
                       frame->show();
                   return CAutomationReply();
               })),
        Method(59, QStringLiteral("Hide"), QString(), QString(),
               WithView([this](CTesvikDoc&, CDocumentView& view, const CAutomationCall&) {
                   HideView(view);
                   return CAutomationReply();
               })),
        // The window closes as when the user closes it: the last window of a modified document asks about saving.
        Method(60, QStringLiteral("Close"), QStringLiteral("bs"), QString(),
               WithView([this](CTesvikDoc&, CDocumentView& view, const CAutomationCall&) {
                   // Hidden first, so that HideView can also take down the main window when
                   // nothing else is visible. close() comes last because it may destroy the view.
                   HideView(view);
                   if (QMdiSubWindow* frame = FrameOf(view))
                       frame->close();
                   return CAutomationReply();
               })),
        idle(61, QStringLiteral("SaveAs"), QStringLiteral("sb")),
        idle(62, QStringLiteral("Compile"), QStringLiteral("nsbb")),
        Method(69, QStringLiteral("ShowDefinitions"), QString(), QStringLiteral("s"),
               WithView([](CTesvikDoc& document, CDocumentView&, const CAutomationCall&) {
                   CByteBuffer listing;
                   if (CComputationSession* session = Session())
                       session->ListDefinitions(
                           listing, static_cast<uint16_t>(session->GetDocumentId(document.GetDocumentHost())));
                   const QByteArray pieces = DefinitionMathPieces(
                       QByteArray(reinterpret_cast<const char*>(listing.GetData()), listing.GetLength()));
                   return CAutomationReply::Of(FromAnsi(pieces.constData(), static_cast<int>(pieces.size())));
               })),
        // A property with parameters is a method on the bus.
        Method(239, QStringLiteral("Selection"), QStringLiteral("voo"), QStringLiteral("o"),
               WithView([](CTesvikDoc&, CDocumentView&, const CAutomationCall& call) { return NullObject(call); })),
    };
    members.insert(members.end(), rest.begin(), rest.end());
    // RunAction is a member function, so the commands get it wrapped in a lambda. The lambda
    // captures `this`, so the table must not be used after this object is gone.
    const CAutomationMemberTable commands =
        MakeViewCommands([this](const CAutomationCall& call, int action, const std::function<bool(CActionRef&)>& give,
                                bool checked) { return RunAction(call, action, give, checked); });
    members.insert(members.end(), commands.begin(), commands.end());
    return members;
}

// Hides the view's frame, then the main window too if the program is not under the user's control
// and no open document is visible. Hide and Close both come through here.
void CDispView::HideView(CDocumentView& view) const {
    if (QMdiSubWindow* frame = FrameOf(view))
        frame->hide();
    if (GetServer().IsUserControl())
        return;
    // Asked after the frame is hidden, so that the answer takes this into account. One visible
    // document is enough to keep the main window.
    for (const CTesvikDoc* open : OpenDocuments())
        if (IsDocumentVisible(*open))
            return;
    if (CMainFrame* main = g_App ? g_App->GetMainFrame() : nullptr)
        main->hide();
}
