/*
 * Edits the record's legacy text in a document pane. The constructor declares the pane with that
 * text, OnInitDialog gives it a place on the page, and OnKillActive replaces the text if the user
 * modified it.
 */
#include "dialogs/properties/frame_cnts_page.h"

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/string_ids.h"
#include "graphics/frames/frame_placement.h"

#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>

CFrameCntsPage::CFrameCntsPage(CTesvikView& owner, CFramePlacement& record)
    : CPPageView(TEMPLATE, STRING_CONTENTS_PAGE, owner, 1), m_record(record) {
    // A record without legacy text starts with an empty string.
    const CCharString content(m_record.m_legacyText ? m_record.m_legacyText->c_str() : "");
    DeclarePane(0, PANE_FLAGS, &content);
}

void CFrameCntsPage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* pane = new QWidget(this);
    CPaneSet::SetControlId(*pane, CPaneSet::PANE_CONTROL_FIRST);
    pane->setMinimumSize(320, 200);
    layout->addWidget(pane);
    CPPageView::OnInitDialog();
}

bool CFrameCntsPage::OnKillActive() {
    if (!HasWindow() || !Panes().IsPaneModified(0))
        return true;
    CByteBuffer buffer;
    // The length is passed along, so zero bytes do not cut the text short. If the records cannot
    // be fetched, the old text stays and the result is still true.
    if (Panes().GetPaneRecords(0, buffer)) {
        m_record.m_legacyText =
            std::make_unique<std::string>(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
        m_record.m_changeMask |= CFramePlacement::CHANGE_LEGACY;
    }
    return true;
}
