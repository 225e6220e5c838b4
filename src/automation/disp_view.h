#pragma once

#include "automation/automation_kind.h"

#include <QDBusObjectPath>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class CActionRef;
class CDispDoc;
class CDocumentView;
class CTesvikDoc;

// The View objects: one at "/Document/<n>/View/<k>" for each view (document window) handed to clients, below the
// Document object of its document; however met, it is the same object. It stays while its window stands or clients
// hold it; once its window is gone every member answers ViewGone. Its commands run the editor actions of the command
// table with the document's target, as the user's keys do.
class CDispView : public CAutomationKind {
public:
    CDispView(CAutomationServer& server, CDispDoc& documents);

    // The path of the view's object (made when it has none) with the client's reference.
    QDBusObjectPath HandOut(CTesvikDoc& document, CDocumentView& view, const QString& client);

    bool Owns(const QString& path) const override;
    bool Exists(const QString& path) const override;
    std::vector<QString> ObjectPaths() const override;
    void OnFinalRelease(const QString& path) override;

private:
    struct CViewObject {
        int document;
        CDocumentView* view;
        // The view's widget, to learn that the view went.
        QPointer<QWidget> widget;
    };
    // A member's answer with the view of the call's object and its document; ViewGone once the view went.
    using ViewAnswer = std::function<CAutomationReply(CTesvikDoc&, CDocumentView&, const CAutomationCall&)>;
    CAutomationMember::Handler WithView(ViewAnswer answer) const;
    // The view of the object at the path and its document; false when the view went.
    bool Resolve(const QString& path, CTesvikDoc*& document, CDocumentView*& view) const;
    // Hides the view's window, and the main window too when no document shows a window any more and the user has no
    // control.
    void HideView(CDocumentView& view) const;
    CAutomationReply RunAction(const CAutomationCall& call, int action, const std::function<bool(CActionRef&)>& give,
                               bool checked) const;
    // A property of the view's Document object, read or set through it.
    CAutomationMember DocumentProperty(int dispid, const QString& name, const QString& type, bool settable);
    CAutomationMemberTable MakeMembers();

    CDispDoc& m_documents;
    std::map<QString, CViewObject> m_objects;
    int m_lastNumber = 0;
};
