/*
 * Forwards each request to the action the factory made for the code. Without an action nothing
 * runs, parameters are refused and the value text comes back empty.
 */
#include "editing/action_ref.h"

#include "editing/action_factory.h"

void CActionRef::Create(int code) {
    // The code is kept even when no action results, so GetCode still answers it.
    m_code = code;
    m_action = MakeEditAction(code, m_settings);
}

void CActionRef::Execute(CDocumentHost* target) {
    if (m_action)
        m_action->Execute(target);
}

bool CActionRef::SetParamText(const CCharString& text) {
    return m_action && m_action->SetTextParam(text);
}

bool CActionRef::SetParamList(const CCharString* list) {
    return m_action && m_action->SetParamList(list);
}

void CActionRef::SetPlotKind(int operation) {
    if (m_action)
        m_action->SetPlotKind(operation);
}

CCharString& CActionRef::GetValueText(CCharString& out, CDocumentHost* target, int which) {
    if (m_action)
        return m_action->GetValueText(out, target, which);
    out.Empty();
    return out;
}
