#pragma once

#include "view/object_dialog_records.h"

#include <cstdint>
#include <memory>

class CCommandMessage;
class CDocObject;
class CSpaceDescriptor;
class CTesvikView;

// The object dialogs of a view's requests and Insert commands. Each opener takes the request, null from a menu. It
// fills the dialog from the request or the remembered settings, runs it and on OK remembers the choice and sends the
// answer: code 13 changes the object that asked, code 10 inserts a new one. False, with a beep and nothing changed,
// when the dialog is not installed; a cancelled dialog ran.
class CObjectDialogOpeners {
public:
    explicit CObjectDialogOpeners(CTesvikView& view) : m_view(view) {}
    CObjectDialogOpeners(const CObjectDialogOpeners&) = delete;
    CObjectDialogOpeners& operator=(const CObjectDialogOpeners&) = delete;

    // Math objects (view_math_openers.cpp).
    bool EditGeneralizedFraction(CCommandMessage* request);
    bool EditFence(CCommandMessage* request);
    bool EditOperator(CCommandMessage* request);
    bool EditDecoration(CCommandMessage* request);
    bool EditLabel(CCommandMessage* request);
    bool EditFraction(CCommandMessage* request);
    bool EditRadical(CCommandMessage* request);
    bool EditCharacter(CCommandMessage* request);
    bool EditFunction(CCommandMessage* request);
    // Matrices and tables (view_array_openers.cpp).
    bool InsertMatrix(CCommandMessage* request);
    bool InsertTable(CCommandMessage* request);
    bool EditTable(CCommandMessage* request);
    bool EditArrayAlignment(CCommandMessage* request);
    // Fields and TeX buttons (view_field_openers.cpp).
    bool EditTexButton(CCommandMessage* request);
    bool EditKeyPairField(CCommandMessage* request);
    bool EditKeyField(CCommandMessage* request);
    bool EditKeyOptionField(CCommandMessage* request);
    bool EditInputField(CCommandMessage* request);
    // Spaces, rules and breaks, and how a class of spaces is inserted (view_space_openers.cpp).
    bool EditSpaceDefaults(CCommandMessage* request);
    bool ChooseSpaceDefaults(CCommandMessage* request);
    // How the class of spaces of the mode is inserted, asked in the space-defaults dialog, and the remembered space
    // when that asks for it; both written to the class's setting. False when the dialogs are not installed; the space
    // chosen, if any, in `descriptor`.
    bool ChooseSpaceClass(int mode, std::unique_ptr<CSpaceDescriptor>& descriptor);
    bool EditHorizontalSpace(CCommandMessage* request);
    bool EditVerticalSpace(CCommandMessage* request);
    bool EditRuleSpace(CCommandMessage* request);
    bool EditBreakSpace(CCommandMessage* request);
    // Modeless dialogs and sheets (view_modeless_openers.cpp).
    bool EditFrameProperties(CCommandMessage* request);
    // A frame's size or view changed with the mouse: applied as the frame sheet's answer.
    bool ApplyFrameDrag(CCommandMessage* request);
    bool EditDisplay(CCommandMessage* request);
    bool EditLeadin(CCommandMessage* request);
    bool EditTableCell(CCommandMessage* request);
    bool ShowRequestPanel(CCommandMessage* request);
    bool EditIndexEntry(CCommandMessage* request);
    bool ViewTexCommandField(CCommandMessage* request);
    bool EditTexCommandField(CCommandMessage* request);
    bool EditTexLink(CCommandMessage* request);
    bool EditExtCall(CCommandMessage* request);
    bool EditFormula(CCommandMessage* request);
    // The master document's sub-document field (request 103, or command 6528 for a new one; subdocument_requests.cpp):
    // false, with a beep, when the dialog is not installed, and false when it was cancelled or the sub-document's file
    // could not be made or its marker rewritten (message 4953).
    bool EditSubdocuments(const CCommandMessage* request);
    // The master document's bibliography field (request 109, command 6526; subdocument_requests.cpp): false, with a
    // beep, when the dialog is not installed, and false when it was cancelled.
    bool EditBibliography(const CCommandMessage* request);
    // The typesetting confirmation, and the main frame's panels as requests and commands reach them
    // (view_panel_openers.cpp); false, with a beep, when the frame does not show them.
    bool ConfirmTypesetRequest(CCommandMessage* request);
    bool ShowFunctionBar(CCommandMessage* request);
    bool ShowPlotBar(CCommandMessage* request);
    bool UpdatePlotBar(CCommandMessage* request);
    // Runs the modeless dialog the maker gives; whether it opened (one that did not is deleted, with the initial
    // object it was given).
    bool OpenModeless(const ModelessDialogMaker& maker, ModelessDialogInput& input, bool force);
    // Runs the opener of the request's code into `ran`; false when the code has no opener (view_request_openers.cpp).
    bool RunRequestOpener(CCommandMessage& request, bool& ran);

private:
    // A request that counts as one for the openers that change the object only when slot 0 is present and
    // non-zero.
    static bool IsObjectRequest(const CCommandMessage* request);
    // An answer to the document: code 13 (change the object that asked) or 10 (insert one), the selector in slot 0.
    CCommandMessage MakeAnswer(bool change, int selector) const;
    // Executes request 63 and gives the object it answers in slot 0 (the selection as an object, the caller's), or
    // null.
    CDocObject* SelectionAsObject();
    // The dialogs that keep a copy of the request and show one pane of the kind, not forced.
    bool OpenOnePane(const ModelessDialogMaker& maker, CCommandMessage* request, int paneKind);
    // A modeless dialog of an object that, opened from a menu over a selection (of math only, when asked), starts
    // from it: its panes of one kind, not forced; false with a beep when the dialog is not installed.
    bool OpenOverSelection(const ModelessDialogMaker& maker, CCommandMessage* request, int paneKind, int paneCount,
                           bool mathSelectionOnly);
    // Value n of the application's selection state; 0 without one.
    int32_t SelectionStateValue(int n) const;
    // The space openers' common road (view_space_openers.cpp).
    struct SpaceDialogRun;
    bool RunSpaceDialog(const SpaceDialogRun& run, CCommandMessage* request);
    // Sends the descriptor as a space: code 13 or 10, its type (or `type`) in slot 1; a descriptor the document
    // did not take is deleted here.
    void SendSpace(CSpaceDescriptor* descriptor, bool change, int type);

    CTesvikView& m_view;
};
