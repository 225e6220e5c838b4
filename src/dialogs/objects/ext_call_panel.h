#pragma once

#include "dialogs/framework/dlg_view.h"
#include "dialogs/objects/face_picture.h"
#include "document/objects/doc_object.h"
#include "foundation/command_message.h"
#include "view/object_dialog_records.h"

#include <memory>

class CListSettings;
class QComboBox;
class QLineEdit;
class QPushButton;

// An external call: a button in the text (its face is pane 0) that runs a program of the program list on a file,
// found in a location of the location list, in the document's own folder or as given. Names not in the lists are
// offered for definition when the panel opens; declining ends the panel before it is shown.
class CExtCallPanel : public CDlgView {
public:
    enum : int {
        TEMPLATE_ID = 6420,
        SECTION = 863,
        CONTROL_OK = 1,
        CONTROL_CANCEL = 2,
        CONTROL_FILE = 6035,
        CONTROL_PROGRAMS = 6064,
        CONTROL_LOCATIONS = 6065,
        CONTROL_BROWSE = 6066,
        CONTROL_PICTURE = 6067,
        // The control that shows the picture in place of the face text.
        CONTROL_PICTURE_SHOWN = 6055,
        CONTROL_PROGRAM = 6132,
        CONTROL_LOCATION = 6133,
    };

    CExtCallPanel(CTesvikView& owner, const CCommandMessage* request, std::unique_ptr<CDocObject> initial);
    ~CExtCallPanel() override;

    // The maker the view's request 79 and Insert > Fields > External Call run.
    static std::unique_ptr<CModelessDialog> Make(CTesvikView& view, ModelessDialogInput& input);

    bool CreateFramed(int showFlag, const CCharString* caption) override;
    QComboBox* Programs() const { return m_programs; }
    QComboBox* Locations() const { return m_locations; }
    QLineEdit* File() const { return m_file; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* BrowseButton() const { return m_browse; }
    // The picture the call shows in place of its text.
    CFacePicture& FacePicture() { return m_picture; }
    // The location as the document stores it: empty for none, string 4238 for the document's folder.
    CCharString StoredLocation() const;
    void Send();
    void Cancel();

protected:
    InitResult OnInitDialog() override;
    void OnPaneChanged(int controlId) override;

private:
    bool LoadRequest();
    void FillPrograms();
    void FillLocations();
    // Selects the name, asking to define it when the list lacks it; false when the user declined.
    bool SelectOrDefine(QComboBox& combo, const CCharString& name, bool program);
    void UpdateOk();
    void UpdateBrowse();
    void Browse();
    void ManagePrograms();
    void ManageLocations();
    // The folder of a named location, empty for none.
    CCharString LocationFolder(const CCharString& name) const;
    bool HasDocumentPath() const;

    bool m_editing;
    CCommandMessage m_request;
    std::unique_ptr<CDocObject> m_initial;
    QComboBox* m_programs = nullptr;
    QComboBox* m_locations = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_browse = nullptr;
    CFacePicture m_picture;
};
