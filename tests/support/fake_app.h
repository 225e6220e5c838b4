#pragma once

#include "foundation/app_services.h"
#include "foundation/command_message.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// An application with settable answers that records what it is asked to do; a test hands it to what it builds.
class CFakeApp : public CAppServices {
public:
    struct Received {
        int mode;
        CCommandMessage message;
    };
    struct StatusText {
        int pane;
        CCharString text;
        bool clear;
    };
    struct CatalogEntry {
        unsigned catalog;
        std::string name;
        int id;
        int value;
    };

    CViewServices* GetActiveView() override { return m_activeView; }
    CDocServices* GetActiveDocument() override { return m_activeDocument; }
    int HandleCommandMessage(int mode, CCommandMessage& message) override;
    CCharString GetFolder(int id) override;
    CCharString GetUserStateFile() override { return m_userStateFile; }
    int DocumentPathOp(const CCharString& path, int flag) override;
    void ResolveMasterDocument(CCharString& path) override;
    const CResourceModule* GetResources() override { return m_resources; }
    int LookupNameId(unsigned catalog, const char* name, int length, int& value) override;
    bool LookupIdName(unsigned catalog, int id, CCharString& name, int& value) override;
    bool IsDbcsInput() override { return m_dbcsInput; }
    void GetCharsetPair(int& systemCharset, int& inputCharset) override;
    int GetAnsiCodePage() override { return m_ansiCodePage; }
    int GetInputCodePage() override { return m_inputCodePage; }
    CClipboard* GetClipboard() override { return m_clipboard; }
    void SetStatusText(int pane, const CCharString& text, bool clear) override;
    void BeginWaitCursor() override { ++m_waitCursor; }
    void EndWaitCursor() override { --m_waitCursor; }
    int SetModalPhase(bool raise) override { return raise ? ++m_modalPhase : --m_modalPhase; }
    bool PollUserStop() override { return m_stopRequested; }
    const CResourceCatalog* GetKeywordCatalog() override { return m_keywordCatalog; }
    PictureMaker GetPictureMaker() override { return m_pictureMaker; }
    CInputState* GetCurrentInputState() override { return m_inputState; }
    void PublishInputState(const CInputState* state, bool compareNames) override;

    CViewServices* m_activeView = nullptr;
    CDocServices* m_activeDocument = nullptr;
    std::vector<Received> m_received;
    std::map<int, std::string> m_folders;
    CCharString m_userStateFile;
    std::vector<std::pair<std::string, int>> m_documentOps;
    std::map<std::string, std::string> m_masters;
    std::vector<CatalogEntry> m_catalog;
    const CResourceCatalog* m_keywordCatalog = nullptr;
    const CResourceModule* m_resources = nullptr;
    PictureMaker m_pictureMaker = nullptr;
    bool m_dbcsInput = false;
    std::pair<int, int> m_charsets{1, 1};
    int m_ansiCodePage = 1252;
    int m_inputCodePage = 1252;
    CClipboard* m_clipboard = nullptr;
    std::vector<StatusText> m_statusTexts;
    int m_waitCursor = 0;
    int m_modalPhase = 0;
    // What every poll of the user's stop answers.
    bool m_stopRequested = false;
    CInputState* m_inputState = nullptr;
    std::vector<std::pair<const CInputState*, bool>> m_refreshedStyles;
    int m_result = 1;
};
