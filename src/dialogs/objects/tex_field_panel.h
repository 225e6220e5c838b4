#pragma once

#include "dialogs/framework/dlg_view.h"
#include "document/objects/graphic_holder.h"
#include "view/object_dialog_records.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDisplayIconCtrl;
class CDocObject;
class CPicture;
class QComboBox;
class QLabel;
class QPushButton;

// A TeX field: its content (pane 0) passed to TeX under a field type, and the face the document shows for it, the
// type's picture or a face text (pane 1). The type is one of the two built-in field types or a field tag of the
// document's style; an existing field keeps its type. The numbered type also has a number and a letter, chosen in
// the options dialog.
class CTexFieldPanel : public CDlgView {
public:
    enum : int {
        TEMPLATE_ID = 6312,
        PANE_CONTENT = 0,
        PANE_FACE = 1,
        CONTROL_OK = 1,
        CONTROL_CANCEL = 2,
        CONTROL_FACE_LABEL = 6014,
        // The control that shows the type's picture.
        CONTROL_PICTURE_SHOWN = 6055,
        CONTROL_OPTIONS = 6064,
        CONTROL_FACE = 6065,
        CONTROL_TYPE = 6132,
    };
    // Field kinds: the two built-in types and a tag of the style.
    enum : unsigned { KIND_NUMBERED = 9, KIND_TEXT = 10, KIND_TAG = 11 };

    // Editing when the request comes from a field (slot 0 set); the face content is the panel's from here on.
    CTexFieldPanel(CTesvikView& owner, const CCommandMessage* request, std::unique_ptr<CDocObject> face);
    ~CTexFieldPanel() override;

    // The maker the view's request 74 and Insert > TeX Field run.
    static std::unique_ptr<CModelessDialog> Make(CTesvikView& view, ModelessDialogInput& input);
    // The kind a type name gives: the built-in types' names in any letter case, else a tag.
    static unsigned KindOfName(const CCharString& name);

    void Send();
    // The options dialog on the number and letter.
    void ChooseOptions();
    void ToggleFace();
    QComboBox* Types() const { return m_types; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* OptionsButton() const { return m_options; }
    QPushButton* FaceButton() const { return m_faceButton; }
    CDisplayIconCtrl* PictureShown() const { return m_display; }
    bool ShowsPicture() const { return m_showPicture; }
    const CGraphicHolder& Holder() const { return m_holder; }
    unsigned GetKind() const { return m_kind; }
    uint16_t GetNumber() const { return m_number; }
    char GetLetter() const { return m_letter; }

protected:
    InitResult OnInitDialog() override;
    void OnPaneChanged(int controlId) override;

private:
    // The caption the panel opens with; a new field and the types without number and letter start without them.
    QString OpeningCaption();
    void FillTypes();
    void OnTypeChanged(int line);
    void ShowLinePicture(int line);
    void LayOut();
    void UpdateOk();

    bool m_editing;
    unsigned m_kind = KIND_NUMBERED;
    uint16_t m_number = 0;
    char m_letter = 'b';
    CCharString m_name;
    int m_numberedLine = -1;
    int m_textLine = -1;
    // The picture of each line of the type combo, null for a type without one.
    std::vector<std::unique_ptr<CPicture>> m_pictures;
    CGraphicHolder m_holder;
    bool m_showPicture = true;
    std::unique_ptr<CDocObject> m_initialFace;
    QComboBox* m_types = nullptr;
    QLabel* m_faceLabel = nullptr;
    CDisplayIconCtrl* m_display = nullptr;
    QPushButton* m_faceButton = nullptr;
    QPushButton* m_options = nullptr;
    QPushButton* m_ok = nullptr;
};
