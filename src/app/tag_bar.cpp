/*
 * Fills three drop-down lists with the active document's tags and turns a choice in one into a
 * request posted to the active view. The constructor ties each list to a fill callback and a
 * choice handler. Filling picks tag classes from the document's flags and asks its style table for
 * their names; choosing reads the entry's position as well as its text, so the order of the
 * entries matters. SelectTag works the other way, making a list show a given name without posting
 * anything.
 */
#include "app/tag_bar.h"

#include "app/main_frame.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/view_services.h"
#include "platform/code_pages/ansi_text.h"
#include "storage/preamble.h"
#include "storage/style_table.h"

#include <cstring>

namespace {

enum : int { TAG_CAPTION = 4112, TAG_BAR_WIDTH = 500, TAG_COMBO_WIDTH = 150 };
const CButtonDialogBar::Bitmaps kTagBitmaps = {31, 32, 66, 67};
// The document flag bits that veto a list's kind, and the one that lists hidden-class tags too.
constexpr unsigned kVetoText = 0x10, kVetoSection = 0x20, kVetoItem = 0x08, kNoHeadings = 0x04, kListAll = 0x400;
// Slot 0 of the item list's request: the first entry's plain text, any other a text tag.
constexpr unsigned kModePlainText = 8, kModeTextTag = 4;

// A BibTeX document's bibliography takes class 8 out of the text-tag list.
bool HasNoClassEight(CDocServices& document) {
    // Another kind of document, a missing preamble or a slot that holds no integer all answer
    // false, which keeps class 8 listed. For an integer slot the number is in length, so value is
    // not read.
    auto* doc = dynamic_cast<CTesvikDoc*>(&document);
    const CPreamble* preamble = doc ? doc->GetPreamble() : nullptr;
    const void* value = nullptr;
    int length = 0, type = 0;
    return preamble && preamble->GetSlot(CPreamble::SLOT_BIBLIOGRAPHY_MODE, value, length, type) &&
           type == CPreamble::TYPE_INTEGER && length == CPreamble::BIBLIOGRAPHY_BIBTEX;
}

} // namespace

CTagBar::CTagBar(QMainWindow& frame)
    : CButtonDialogBar(frame, BAR_ID, TAG_CAPTION, TAG_BAR_WIDTH, ID_REMOVE_TEXT_TAGS, kTagBitmaps) {
    const struct {
        int id, kind;
    } lists[] = {{TEXT_TAGS, KIND_TEXT}, {SECTION_TAGS, KIND_SECTION}, {ITEM_TAGS, KIND_ITEM}};
    for (const auto& list : lists) {
        // Both callbacks copy the id, and the filler the kind too, because the lists array is gone
        // once the constructor returns.
        CRefillCombo* combo =
            AddCombo(list.id, TAG_COMBO_WIDTH, [this, id = list.id, kind = list.kind] { FillCombo(*GetCombo(id), kind); });
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, id = list.id] { OnTagChosen(id); });
    }
}

// The veto is tested before the narrower flags: section flags 0x04 give {3}, but 0x24 gives an
// empty list.
std::vector<int> CTagBar::ListedClasses(int kind, unsigned flags, bool noClassEight) {
    switch (kind) {
    case KIND_TEXT:
        if (flags & kVetoText)
            return {};
        if (noClassEight)
            return {6, 7, 9, 5};
        return {6, 7, 9, 5, 8};
    case KIND_SECTION:
        if (flags & kVetoSection)
            return {};
        if (flags & kNoHeadings)
            return {3};
        return {3, 4};
    case KIND_ITEM:
        if (flags & kVetoItem)
            return {};
        return {1};
    default:
        return {};
    }
}

void CTagBar::FillCombo(CRefillCombo& combo, int kind) {
    CDocServices* document = g_App ? g_App->GetActiveDocument() : nullptr;
    if (document == nullptr)
        return;
    const unsigned flags = document->GetFlags();
    std::vector<int> classes = ListedClasses(kind, flags, HasNoClassEight(*document));
    CByteBuffer names;
    int count = 0;
    auto* styles = dynamic_cast<CDocStyleTable*>(document->GetStyleTable());
    if (!classes.empty() && styles != nullptr) {
        // ListTags receives a bare pointer without a count, so a zero closes the classes: {3, 4}
        // is passed as 3, 4, 0.
        classes.push_back(0);
        count = styles->ListTags(classes.data(), g_App->GetCurrentInputState(), names,
                                 (flags & kListAll) ? CDocStyleTable::LIST_ALL : 0, nullptr);
    }
    combo.clear();
    const char* name = reinterpret_cast<const char*>(names.GetData());
    const char* end = name + names.GetLength();
    // The names lie end to end, each closed by a zero byte: "ab" and "c" start at offsets 0 and 3,
    // and end is 5.
    for (int i = 0; i < count && name < end; ++i) {
        combo.addItem(FromAnsi(CCharString(name)));
        name += std::strlen(name) + 1;
    }
    // Qt selects the first entry added to an empty combo box; this takes that selection away.
    combo.setCurrentIndex(-1);
}

void CTagBar::SelectTag(int kind, const QString& name) {
    const int ids[] = {TEXT_TAGS, SECTION_TAGS, ITEM_TAGS};
    if (kind < 1 || kind > 3)
        return;
    CRefillCombo* combo = GetCombo(ids[kind - 1]);
    if (name.isEmpty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    // An exact match beats one that differs in case: with "theorem" before "Theorem", the name
    // "Theorem" first gives 0, then 1. Without an exact match the first case-insensitive one
    // stays.
    int index = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (index < 0 || combo->itemText(i) == name)
            index = i;
        if (combo->itemText(i) == name)
            break;
    }
    // An unlisted name is added at the end and stays until the next fill clears the list.
    if (index < 0) {
        combo->addItem(name);
        index = combo->count() - 1;
    }
    // A change made by code does not emit activated, so OnTagChosen is not run from here.
    if (index != combo->currentIndex())
        combo->setCurrentIndex(index);
}

void CTagBar::OnTagChosen(int comboId) {
    CViewServices* view = g_App ? g_App->GetActiveView() : nullptr;
    CDocServices* document = view ? g_App->GetActiveDocument() : nullptr;
    if (document == nullptr)
        return;
    const CRefillCombo* combo = GetCombo(comboId);
    const int index = combo->currentIndex();
    if (index >= 0) {
        const CCharString text = ToAnsi(combo->itemText(index));
        CCommandMessage request(document->GetDocumentHost());
        switch (comboId) {
        case TEXT_TAGS:
            // Position alone decides here: entry 0 pops, any later entry pushes.
            request.SetCode(index > 0 ? CODE_PUSH_ENVIRONMENT : CODE_POP_ENVIRONMENT);
            request.SetString(0, text);
            break;
        case SECTION_TAGS:
            request.SetCode(CODE_APPLY_TAG);
            request.SetString(0, text);
            break;
        default:
            request.SetCode(CMD_SET_MATH_MODE);
            // The mode takes slot 0 here, so the tag's text moves to slot 1.
            request.SetUnsigned(0, index > 0 ? kModeTextTag : kModePlainText);
            request.SetString(1, text);
            break;
        }
        view->PostRequest(request, CViewServices::POST_TO_WINDOW);
    }
    // Focus goes back to the view even when no entry was current and nothing was posted.
    if (g_App->GetMainFrame())
        g_App->GetMainFrame()->RestoreViewFocus();
}
