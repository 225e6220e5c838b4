#pragma once

#include "compute/engines/document_options.h"
#include "dialogs/framework/property_sheet.h"

#include <vector>

class CPreamble;
class QRadioButton;

// The definition options: whether definitions are restored when a document opens and saved with it (never, ask,
// always). The user variant edits the user's settings and the session's values; the document variant edits the
// document's property 42, or leaves the document on the user's settings.
class CDefOptsPage : public CZJPropertyPage {
public:
    enum : int {
        USER_TEMPLATE = 6375,
        DOCUMENT_TEMPLATE = 6376,
        SAVE_FIRST_ID = 6075,
        RESTORE_FIRST_ID = 6078,
        USE_USER_ID = 6083,
        USE_DOCUMENT_ID = 6084,
        LABEL_FIRST_ID = 6096,
    };

    // The user variant.
    CDefOptsPage();
    // The document variant over the document's properties.
    explicit CDefOptsPage(CPreamble& properties);

    // The radios that choose between the user's settings and the document's own.
    void OnUseUser();
    void OnUseDocument();
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    CDefOptsPage(int templateId, CPreamble* properties);
    bool IsDocumentVariant() const { return m_properties != nullptr; }
    // Shows restore and save.
    void Show(int restore, int save);

    CPreamble* m_properties;
    int m_userSave;
    int m_userRestore;
    // The document's own values: options 0 and 1.
    CDocumentOptions m_document;
    std::vector<QRadioButton*> m_save;
    std::vector<QRadioButton*> m_restore;
    std::vector<QWidget*> m_valueControls;
    QRadioButton* m_useUser = nullptr;
    QRadioButton* m_useDocument = nullptr;
};
