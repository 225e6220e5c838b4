#pragma once

#include "foundation/app_services.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAutoSubstTable;
class CCharString;
class CCommandRoute;
class CCommandTarget;
class CFileTypeList;
class CKeyTranslator;
class CPathName;
class CSpellChecker;
class CViewFrame;
class CWorkspaceReader;
struct UrlFileHook;

// What a document view asks of the application beyond the core's services: to become the active view, the road of
// menu commands and the key map, the state of computing, outside programs and links, the file types, what its
// editors start from, and the main window. The application implements it and hands it to each view it makes; a view
// made without one (a test's) does without all of it, and so does a view that outlives it.
class CViewShell : public CAppServices {
public:
    CViewShell() = default;
    ~CViewShell() override { WithdrawFromViews(); }

    // The view and document that commands and requests go to; the view's commands become the command road's view
    // stop (none without a view).
    virtual void SetActiveViewAndDocument(CViewServices* view, CDocServices* document,
                                          CCommandTarget* viewCommands = nullptr) = 0;
    // The active document's style mode; 0 without an active document.
    virtual int32_t GetActiveDocMode() const = 0;

    // The road of menu and tool-bar commands past the view, and the key translator the views hand their keystrokes
    // to (null before start-up makes it).
    virtual CCommandRoute& GetCommandRoute() = 0;
    virtual CKeyTranslator* GetKeyMap() const = 0;

    // Computing is available while no open document forbids it and an engine runs or is chosen; while one forbids
    // it, computations are dropped. The chosen engine starts at the first computation: whether an engine runs.
    virtual bool IsComputeAvailable() const = 0;
    virtual bool IsComputeDisabled() const = 0;
    virtual bool StartChosenEngine() = 0;
    // The program options sheet; false when it is not installed.
    virtual bool OnUserSetup() = 0;

    // Starts an outside program with its arguments, each handed to it as it stands; false, having said why, when it
    // does not start.
    virtual bool LaunchProgram(const CCharString& program, const std::vector<CCharString>& arguments, int value) = 0;
    // Follows a link target "file#marker" from the document at `base`.
    virtual void OpenLinkTarget(const CPathName& base, const CCharString& target) = 0;

    // The file types for opening; an ".rtf" file made LaTeX by the text converter (empty when there is none); the
    // hook through which files at URLs are read.
    virtual CFileTypeList& GetOpenTypes() const = 0;
    virtual CPathName ConvertText(const CPathName& path) = 0;
    virtual const UrlFileHook* GetUrlFileHook() const = 0;

    // What a new editor starts from: the saved workspace (while it is restored, the window's entry places the caret)
    // and the automatic substitution table of math typing (null before start-up makes it).
    virtual CWorkspaceReader& GetWorkspace() = 0;
    virtual CAutoSubstTable* GetAutoSubstTable() const = 0;
    // The spelling checker, made on first use.
    virtual CSpellChecker& GetSpellChecker() = 0;

    // The main window; null before start-up makes it.
    virtual CViewFrame* GetViewFrame() = 0;

    // What the shell's guarded pointers read (CViewShellPointer): the shell, until it withdraws from its views.
    std::shared_ptr<CViewShell* const> GetGuard() const { return m_guard; }

protected:
    // The views made in the shell do without it from now on: windows left behind as the application ends go after
    // it.
    void WithdrawFromViews() { *m_guard = nullptr; }

private:
    std::shared_ptr<CViewShell*> m_guard = std::make_shared<CViewShell*>(this);
};

// A pointer to the shell, guarded as QPointer guards a widget: null for none, and once the shell has withdrawn from
// its views. A view, and the work it hands on, keep the shell through it.
class CViewShellPointer {
public:
    CViewShellPointer(CViewShell* shell = nullptr) : m_guard(shell ? shell->GetGuard() : nullptr) {}
    operator CViewShell*() const { return m_guard ? *m_guard : nullptr; }
    CViewShell* operator->() const { return *this; }

private:
    std::shared_ptr<CViewShell* const> m_guard;
};

// The shell's main window; null without a shell.
inline CViewFrame* ViewFrameOf(CViewShell* shell) {
    return shell ? shell->GetViewFrame() : nullptr;
}
