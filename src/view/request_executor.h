#pragma once

class CCommandMessage;
class CTesvikView;

// The road of a request the view runs, past the view's gate (CTesvikView::ExecuteRequest): the compute road's
// requests to their installed answers, object requests to their dialogs, the requests the view answers itself, and
// the rest to the editor under the document's rules.
class CRequestExecutor {
public:
    explicit CRequestExecutor(CTesvikView& view) : m_view(view) {}
    CRequestExecutor(const CRequestExecutor&) = delete;
    CRequestExecutor& operator=(const CRequestExecutor&) = delete;

    // The request to its opener, the view's own answer or the editor.
    bool Dispatch(CCommandMessage& request);
    // The read-only rule, then the editor.
    bool RunOnEditor(CCommandMessage& request);
    // The editor in a drawing bracket; false without an editor.
    bool ProcessOnEditor(CCommandMessage& request);

private:
    CTesvikView& m_view;
};
