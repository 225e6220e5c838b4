#pragma once

#include "foundation/char_string.h"

class CDocumentHost;

// One editor action: a small command object that builds command messages for a document host and dispatches them
// at once. Actions keep no state between uses; the only state is their parameter. Callers give at most one
// parameter, execute only after a setter accepted it, and then destroy the action. The operations keep this order
// in every class.
class CEditAction {
public:
    CEditAction() = default;
    CEditAction(const CEditAction&) = delete;
    CEditAction& operator=(const CEditAction&) = delete;
    virtual ~CEditAction() = default;

    // Builds and dispatches the action's messages to the target.
    virtual void Execute(CDocumentHost* target) = 0;
    // Refused by every action.
    virtual bool SetParamSpare(int) { return false; }
    virtual bool SetIntParam(int) { return false; }
    // A list of texts that the action borrows until Execute returns.
    virtual bool SetParamList(const CCharString*) { return false; }
    virtual bool SetTextParam(const CCharString&) { return false; }
    virtual void SetPlotKind(int) {}
    // Values that automation reads from a fresh action; empty unless the action answers them.
    virtual CCharString& GetValueText(CCharString& out, CDocumentHost*, int) {
        out.Empty();
        return out;
    }
    virtual CCharString& GetDocumentValueText(CCharString& out, CDocumentHost*) {
        out.Empty();
        return out;
    }
};
