#pragma once

#include "editing/edit_action.h"
#include "foundation/char_string.h"

#include <memory>

class CDocumentHost;
class CSettingsStore;

// The stack handle through which every user of an action makes, parameterises, runs and destroys it. A code without
// an action class (and an allocation failure) leaves the reference empty: it then does nothing and refuses every
// parameter. Its actions read their options from the settings store it is given (null for none).
class CActionRef {
public:
    CActionRef(int code, CSettingsStore* settings) : m_settings(settings) { Create(code); }
    CActionRef(const CActionRef&) = delete;
    CActionRef& operator=(const CActionRef&) = delete;

    // Replaces the action by a new one of the code.
    void Create(int code);
    int GetCode() const { return m_code; }
    bool IsEmpty() const { return !m_action; }

    void Execute(CDocumentHost* target);
    bool SetParamText(const CCharString& text);
    bool SetParamList(const CCharString* list);
    void SetPlotKind(int operation);
    CCharString& GetValueText(CCharString& out, CDocumentHost* target, int which);

private:
    CSettingsStore* m_settings;
    int m_code = 0;
    std::unique_ptr<CEditAction> m_action;
};
