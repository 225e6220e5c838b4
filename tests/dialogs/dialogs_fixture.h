#pragma once

#include "../app/documents/documents_fixture.h"

#include "app/main_frame.h"
#include "dialogs/dialog_folders.h"
#include "dialogs/framework/dlg_view.h"
#include "platform/modal/modal_seam.h"
#include "view/document_view_factory.h"
#include "view/image_cache.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QTest>
#include <functional>
#include <sys/stat.h>

// Documents in the main frame's windows with the program's own view and the dialogs the program installs.
class DialogsTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        // The program's start-up makes the image cache that the dialogs' pictures come from.
        g_ImageCache = std::make_unique<CImageCache>();
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
        RegisterDialogs(m_app->GetDialogs());
        m_app->GetMainFrame()->show();
    }
    void TearDown() override {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentsTest::TearDown();
        g_ImageCache.reset();
    }
    // Opens the LaTeX body as a document and gives its view the keyboard.
    CTesvikView* OpenView(const std::string& body, const std::string& name = "docs/a.tex", bool readOnly = false) {
        WriteFile(name, Latex("", body));
        if (readOnly)
            chmod(Path(name).c_str(), 0444);
        CTesvikDoc* document = Open(name);
        if (!document || !document->FirstView())
            return nullptr;
        auto* view = static_cast<CTesvikView*>(document->FirstView()->GetWidget());
        QApplication::setActiveWindow(view->window());
        view->setFocus();
        QCoreApplication::processEvents();
        return view;
    }
    // The framed dialogs that are open.
    static std::vector<CDlgFrameWnd*> OpenFrames() {
        std::vector<CDlgFrameWnd*> frames;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* frame = dynamic_cast<CDlgFrameWnd*>(widget); frame && frame->IsLive())
                frames.push_back(frame);
        return frames;
    }
    bool DocumentWindowsEnabled() const { return m_app->GetMainFrame()->GetMdiArea()->isEnabled(); }
    // Lets closed dialogs go.
    static void Settle() {
        QCoreApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The dialogs registered as the program registers them; each modal run is counted and answered by
// `m_answer` (Cancel without one), as a user would.
class AnsweredDialogsTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        SetModalAnswerer([this](QDialog& dialog) {
            ++m_runs;
            return m_answer ? m_answer(dialog) : static_cast<int>(QDialog::Rejected);
        });
    }
    void TearDown() override {
        SetModalAnswerer(nullptr);
        DialogsTest::TearDown();
    }
    // Accepts the dialog as its OK button does: the result it ends with, Accepted only when it took the entries.
    static int PressOk(QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    }

    std::function<int(QDialog&)> m_answer;
    int m_runs = 0;
};
