/*
 * Shows the active document's headings in a tool bar list and jumps to the one chosen. The list is
 * refilled from the document when it gains the focus, so its rows follow the order in which the
 * document lists its headings. That row number ties the parts together: the input state's caret
 * heading selects a row by it, and a chosen row goes back as the parameter of the heading action.
 */
#include "app/outline_tool_bar.h"

#include "app/main_frame.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "document/objects/input_state.h"
#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "foundation/byte_buffer.h"
#include "foundation/doc_services.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"

#include <QFocusEvent>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const std::vector<unsigned> kOutlineButtons = {6539, 6540, 0, 0, 0, 6541};
enum : int { OUTLINE_CAPTION = 4125, OUTLINE_SMALL_BITMAP = 34, OUTLINE_LARGE_BITMAP = 69 };
// Input-state value 6 has this bit while the document has headings; value 5 is then the caret's heading.
constexpr int kHeadingValue = 6;
constexpr int32_t kHasHeadings = 0x4;
constexpr int kCaretHeadingValue = 5;
constexpr int32_t kNoHeading = 0xFFFF;
constexpr int kIndentPerLevel = 3;
constexpr int kMostIndentedLevels = 10;
constexpr int kLongestText = 1000;

} // namespace

COutlineCombo::COutlineCombo(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("outline_list"));
}

void COutlineCombo::FillFrom(const CByteBuffer& pairs, int count) {
    // The buffer holds zero-terminated texts in pairs, the heading and then its level in decimal.
    // The loop stops at the count or at the buffer's end, whichever comes first, and a heading
    // without a level is dropped.
    const char* text = reinterpret_cast<const char*>(pairs.GetData());
    const char* end = text + pairs.GetLength();
    for (int i = 0; i < count && text < end; ++i) {
        const char* heading = text;
        text += std::strlen(text) + 1;
        if (text >= end)
            break;
        const int level = std::atoi(text);
        text += std::strlen(text) + 1;
        // Level 1 and below get no indent, level 3 gets 6 spaces, and from level 11 on it stays at
        // 30.
        const int indent = std::clamp(level - 1, 0, kMostIndentedLevels) * kIndentPerLevel;
        addItem(QString(indent, QLatin1Char(' ')) + FromAnsi(CCharString(heading)));
    }
}

void COutlineCombo::Refill() {
    clear();
    const CInputState* state = g_App ? g_App->GetCurrentInputState() : nullptr;
    auto* document = g_App ? dynamic_cast<CTesvikDoc*>(g_App->GetActiveDocument()) : nullptr;
    if (state == nullptr || document == nullptr || (state->GetValue(kHeadingValue) & kHasHeadings) == 0)
        return;
    setUpdatesEnabled(false);
    CByteBuffer pairs;
    // The buffer goes in by reference, so the call that fills it and returns the count has
    // finished before FillFrom reads it.
    FillFrom(pairs, document->ListLevelMarkers(pairs));
    const int32_t caret = state->GetValue(kCaretHeadingValue);
    if (caret != kNoHeading && caret >= 0 && caret < count())
        setCurrentIndex(caret);
    setUpdatesEnabled(true);
}

void COutlineCombo::SelectText(QString text) {
    text.truncate(kLongestText);
    // MatchFixedString ignores case and finds the first such row, so an exact match can only be
    // that row or a later one; with just "limits" in the list, "Limits" gets a row of its own.
    int index = findText(text, Qt::MatchFixedString);
    if (index >= 0 && itemText(index) != text) {
        // A heading equal but for case is another heading.
        int exact = -1;
        for (int i = index + 1; i < count() && exact < 0; ++i) {
            if (itemText(i) == text)
                exact = i;
        }
        if (exact < 0) {
            addItem(text);
            exact = count() - 1;
        }
        index = exact;
    } else if (index < 0 && !text.isEmpty()) {
        addItem(text);
        index = count() - 1;
    }
    if (index >= 0 && index != currentIndex())
        setCurrentIndex(index);
}

void COutlineCombo::focusInEvent(QFocusEvent* event) {
    // The focus coming back from the closing list is no new focus: the choice made there still stands.
    if (event->reason() != Qt::PopupFocusReason)
        Refill();
    QComboBox::focusInEvent(event);
}

COutlineToolBar::COutlineToolBar() : m_list(new COutlineCombo(this)) {
    QFont font(ResText(STRING_OUTLINE_FONT));
    font.setPointSize(8);
    m_list->setFont(font);
    // The activated signal comes only from a user's choice; the setCurrentIndex calls in Refill
    // and SelectText do not cause a jump.
    QObject::connect(m_list, QOverload<int>::of(&QComboBox::activated), this, [this] { OnListChosen(); });
}

bool COutlineToolBar::Create(QMainWindow& frame, bool large) {
    if (!CAppToolBar::Create(frame, BAR_ID, kOutlineButtons, OUTLINE_SMALL_BITMAP, OUTLINE_LARGE_BITMAP,
                             OUTLINE_CAPTION, large))
        return false;
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    return true;
}

QWidget* COutlineToolBar::GetEntryWidget(int index) {
    return index == LIST_ENTRY ? m_list : nullptr;
}

int COutlineToolBar::GetEntryWidgetWidth(int index) const {
    return index == LIST_ENTRY ? LIST_WIDTH : 0;
}

void COutlineToolBar::OnListChosen() {
    CDocServices* document = g_App && g_App->GetActiveView() ? g_App->GetActiveDocument() : nullptr;
    if (document == nullptr)
        return;
    // Taken before the focus goes back to the view, which is asked for even when no row is chosen.
    const int index = m_list->currentIndex();
    if (g_App->GetMainFrame())
        g_App->GetMainFrame()->RestoreViewFocus();
    if (index < 0)
        return;
    CActionRef action(ACT_GOTO_HEADING, g_Settings.get());
    action.SetParamText(CCharString(std::to_string(index).c_str()));
    action.Execute(document->GetDocumentHost());
}
