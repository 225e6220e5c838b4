#pragma once

#include "dialogs/framework/dlg_view.h"
#include "dialogs/objects/face_picture.h"
#include "document/objects/doc_object.h"
#include "foundation/command_message.h"
#include "view/object_dialog_records.h"

#include <memory>

class QComboBox;
class QPushButton;

// A cross-reference link: a button in the text (its face is pane 0, with two further texts in panes 1 and 2) that
// follows its target, typed or chosen from the document's keys. An empty target is answered as none.
class CTexLinkPanel : public CDlgView {
public:
    enum : int {
        TEMPLATE_ID = 6419,
        SECTION = 1026,
        PANE_COUNT = 3,
        CONTROL_OK = 1,
        CONTROL_CANCEL = 2,
        CONTROL_PICTURE = 6064,
        // The control that shows the picture in place of the face text.
        CONTROL_PICTURE_SHOWN = 6055,
        CONTROL_TARGET = 6132,
        TARGET_LIMIT = 199,
    };

    CTexLinkPanel(CTesvikView& owner, const CCommandMessage* request, std::unique_ptr<CDocObject> initial);
    ~CTexLinkPanel() override;

    // The maker the view's request 78 and Insert > Fields > Link run.
    static std::unique_ptr<CModelessDialog> Make(CTesvikView& view, ModelessDialogInput& input);

    bool CreateFramed(int showFlag, const CCharString* caption) override;
    QComboBox* Target() const { return m_target; }
    QPushButton* OkButton() const { return m_ok; }
    // The picture the link shows in place of its text.
    CFacePicture& FacePicture() { return m_picture; }
    // The list of the target's combo as it drops down: the document's keys the first time, then the entry that is
    // the typed text, letter case counting, selected.
    void PrepareTargets();
    void Send();
    void Cancel();

protected:
    InitResult OnInitDialog() override;
    void OnPaneChanged(int controlId) override;

private:
    bool m_editing;
    bool m_keysLoaded = false;
    CCommandMessage m_request;
    std::unique_ptr<CDocObject> m_initial;
    QComboBox* m_target = nullptr;
    QPushButton* m_ok = nullptr;
    CFacePicture m_picture;
};
