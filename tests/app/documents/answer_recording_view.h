#pragma once

#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "view/tesvik_view.h"
#include "view/view_source.h"

#include <functional>
#include <vector>

// A document view that keeps a copy of each insertion, change and split it runs, then runs it as the view does.
class CAnswerRecordingView : public CTesvikView {
public:
    using CTesvikView::CTesvikView;
    int ExecuteRequest(CCommandMessage& request) override {
        const int code = request.GetCode();
        if (code == CMD_INSERT_OBJECT || code == CMD_DECORATE || code == CMD_SPLIT) {
            m_answers.push_back(request);
            if (m_onAnswer)
                m_onAnswer(request);
        }
        return CTesvikView::ExecuteRequest(request);
    }
    std::vector<CCommandMessage> m_answers;
    // Reads what an answer points to while its sender still owns it.
    std::function<void(const CCommandMessage&)> m_onAnswer;
};

// The documents' views as recording views in the shell.
inline CVMRMultiDocTemplate::ViewFactory MakeAnswerRecordingViewFactory(CViewShell& shell) {
    return [&shell](CTesvikDoc& document) -> CDocumentView* {
        CViewSource source;
        source.document = &document;
        source.content = document.GetContent();
        source.styles = document.GetDocStyleTable();
        source.contentEditor = document.EditorKey();
        source.owner = &document;
        return new CAnswerRecordingView(source, &shell);
    };
}
