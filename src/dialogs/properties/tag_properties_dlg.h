#pragma once

#include "storage/tag_edit_session.h"

#include <QDialog>
#include <memory>

class CPreamble;
class CTesvikDoc;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
struct TagAppearanceInput;

// How the tags of a document look: the tags by kind, the groups of appearance values of the chosen tag, each
// opened in its own dialog, and the tags changed so far. OK applies the changes to the document and keeps them
// pending; Save writes the listed tags into the style file, Save As into a copy of it under a new name in the same
// folder; Discard gives the listed and pending tags their earlier looks back.
class CTagPropertiesDlg : public QDialog {
public:
    enum : int {
        KIND_FILTER_ID = 6132,
        TAGS_ID = 6061,
        KIND_NAME_ID = 6010,
        GROUPS_ID = 6062,
        OPEN_GROUP_ID = 6067,
        MODIFIED_ID = 6063,
        SAVE_ID = 6064,
        SAVE_AS_ID = 6065,
        DISCARD_ID = 6066,
        PATH_ID = 6035
    };
    // The groups of appearance values, in the order of the group list's text.
    enum : int { GROUP_FONT, GROUP_PARAGRAPH, GROUP_LABEL, GROUP_MATH, GROUP_FIELD, GROUP_NEXT, GROUP_COUNT };

    // Over the document's style table, pending state, names and flag; the current tag by name.
    CTagPropertiesDlg(CDocStyleTable& styles, std::shared_ptr<CTagDlgState>& state, CCharString& pendingNames,
                      bool& pendingFlag, const CCharString& currentTag, CTesvikDoc* document,
                      QWidget* parent = nullptr);

    // The document's command: true when the views must lay out again (OK, or a Save before Cancel).
    static bool Open(TagAppearanceInput& input);

    CTagEditSession& GetSession() { return m_session; }
    QListWidget& GetTags() { return *m_tags; }
    QListWidget& GetGroups() { return *m_groups; }
    QListWidget& GetModified() { return *m_modified; }
    QPushButton& GetButton(int id);
    // Opens the selected group's dialog and notes the change.
    void OpenGroup();
    void OnSave();
    void OnSaveAs();
    void OnDiscard();
    bool WasSaved() const { return m_saved; }

    void accept() override;
    void reject() override;

private:
    // Runs a group's dialog over copies of the defaults and the edit record; true and its record on OK.
    template <typename Dialog>
    bool RunGroupDialog(TagLook& result, const TagLook& defaults, const TagLook& edit);
    void FillTags();
    void OnTagChanged();
    void ShowModified();
    bool Confirm(unsigned text);
    // Applies and writes the listed tags; false with a message when the file could not be written.
    bool SaveListed();
    void AfterSave();

    CTagEditSession m_session;
    CTesvikDoc* m_document;
    CPreamble* m_preamble;
    CCharString m_currentTag;
    QComboBox* m_kindFilter;
    QListWidget* m_tags;
    QLabel* m_kindName;
    QListWidget* m_groups;
    QListWidget* m_modified;
    QLabel* m_path;
    QPushButton* m_save;
    QPushButton* m_saveAs;
    QPushButton* m_discard;
    QPushButton* m_cancel = nullptr;
    bool m_saved = false;
};
