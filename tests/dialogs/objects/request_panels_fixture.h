#pragma once

#include "../dialogs_fixture.h"

#include "app/tesvik_doc.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"

#include <QPushButton>
#include <string>

// The request panels over a real document: opened by their Insert commands or by the request their object builds,
// answered with their own buttons, and the document saved as a user would.
class RequestPanelsTest : public AnsweredDialogsTest {
protected:
    template <typename Widget>
    static Widget* Item(QWidget& dialog, int id) {
        return dialog.findChild<Widget*>(QString::number(id));
    }
    // The panel that opened last, or null.
    template <typename Panel>
    static Panel* OpenPanel() {
        Settle();
        const std::vector<CDlgFrameWnd*> frames = OpenFrames();
        return frames.empty() ? nullptr : dynamic_cast<Panel*>(frames.back()->GetDialog());
    }
    bool Run(unsigned command) {
        QApplication::setActiveWindow(m_view->window());
        m_view->setFocus();
        const bool ran = m_app->GetCommandRoute().Execute(command);
        Settle();
        return ran;
    }
    // A request addressed to the view's document, as the object that asks builds it.
    CCommandMessage Request(int code) const {
        return CCommandMessage(code, static_cast<CTesvikDoc*>(m_view->GetSource().owner)->GetDocumentHost());
    }
    // The panel that the request opens, or null.
    template <typename Panel>
    Panel* OpenRequest(CCommandMessage& request) {
        m_view->ExecuteRequest(request);
        return OpenPanel<Panel>();
    }
    static void Click(QWidget& panel, int id) {
        auto* button = Item<QAbstractButton>(panel, id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
        Settle();
    }
    std::string SaveAndRead() {
        static_cast<CTesvikDoc*>(m_view->GetSource().owner)->OnFileSave();
        return ReadFile("docs/a.tex");
    }
    // The body as the saved file holds it.
    std::string SavedBody() {
        const std::string saved = SaveAndRead();
        const std::string begin = "\\begin{document}\n";
        const size_t from = saved.find(begin);
        const size_t to = saved.rfind("\n\\end{document}");
        return from == std::string::npos || to == std::string::npos ? saved
                                                                    : saved.substr(from + begin.size(),
                                                                                   to - from - begin.size());
    }

    CTesvikView* m_view = nullptr;
};
