// The openers of matrices and tables: the size dialogs of new ones, the table sheet and the alignment dialog.

#include "app/app_message_boxes.h"
#include "app/dialog_registry.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "view/dialog_answer.h"
#include "view/object_dialog_keys.h"
#include "view/object_dialog_openers.h"
#include "view/opener_settings.h"
#include "view/tesvik_view.h"

namespace {

// Where a size dialog remembers its rows, columns and first choice, and what it offers before it remembers any.
struct ArrayDefaults {
    int section;
    int rows;
    int columns;
    int third;
    unsigned firstRows;
    unsigned firstColumns;
};
constexpr ArrayDefaults kMatrixDefaults{SECTION_MATRIX_DEFAULTS,
                                        KEY_MATRIX_DEFAULTS_ROWS,
                                        KEY_MATRIX_DEFAULTS_COLUMNS,
                                        KEY_MATRIX_DEFAULTS_ALIGNMENT,
                                        2,
                                        2};
constexpr ArrayDefaults kTableDefaults{
    SECTION_TABLE_DEFAULTS, KEY_TABLE_DEFAULTS_ROWS, KEY_TABLE_DEFAULTS_COLUMNS, KEY_TABLE_DEFAULTS_ALIGNMENT, 4, 5};
// Both choices start centred; the second is never remembered.
constexpr unsigned kCentred = 1;
// The slot 7 value that asks the table sheet for the whole table.
constexpr unsigned kWholeTable = 1;

// A new matrix or table from its size dialog: the remembered size in, the chosen one remembered and inserted.
bool InsertArray(CTesvikView& view, const ObjectDialog<ArraySizeDialogData>& dialog, const ArrayDefaults& keys,
                 int selector, CCommandMessage answer) {
    ArraySizeDialogData data;
    data.rows = RememberedChoice(keys.section, keys.rows, keys.firstRows);
    data.columns = RememberedChoice(keys.section, keys.columns, keys.firstColumns);
    data.third = RememberedChoice(keys.section, keys.third, kCentred);
    data.fourth = kCentred;
    if (!dialog(view, data))
        return true;
    RememberChoice(keys.section, keys.rows, data.rows);
    RememberChoice(keys.section, keys.columns, data.columns);
    RememberChoice(keys.section, keys.third, data.third);
    answer.SetPair(0, CValuePair(selector, 1));
    answer.SetUnsigned(1, data.rows);
    answer.SetUnsigned(2, data.columns);
    answer.SetUnsigned(3, data.third + 1);
    answer.SetUnsigned(4, data.fourth + 1);
    ExecuteAnswer(view, answer);
    return true;
}

} // namespace

bool CObjectDialogOpeners::InsertMatrix(CCommandMessage*) {
    if (!InstalledDialog<MatrixSizeDialog>()) {
        SoundBeep();
        return false;
    }
    return m_view.IsParentMinimized() || InsertArray(m_view, InstalledDialog<MatrixSizeDialog>(), kMatrixDefaults,
                                                     SELECT_MATRIX, MakeAnswer(false, 0));
}

bool CObjectDialogOpeners::InsertTable(CCommandMessage*) {
    if (!InstalledDialog<TableSizeDialog>()) {
        SoundBeep();
        return false;
    }
    return m_view.IsParentMinimized() ||
           InsertArray(m_view, InstalledDialog<TableSizeDialog>(), kTableDefaults, SELECT_TABLE, MakeAnswer(false, 0));
}

bool CObjectDialogOpeners::EditTable(CCommandMessage* request) {
    if (!InstalledDialog<TablePropertiesSheet>() || !request) {
        SoundBeep();
        return false;
    }
    request->SetUnsigned(7, request->GetCode() == CMD_TABLE_PROPERTIES ? kWholeTable : 0u);
    if (!m_view.IsParentMinimized())
        InstalledDialog<TablePropertiesSheet>()(m_view, *request);
    return true;
}

bool CObjectDialogOpeners::EditArrayAlignment(CCommandMessage* request) {
    if (!InstalledDialog<ArrayAlignmentDialog>() || !request) {
        SoundBeep();
        return false;
    }
    request->SetUnsigned(7, 0);
    if (!m_view.IsParentMinimized())
        InstalledDialog<ArrayAlignmentDialog>()(m_view, *request);
    return true;
}
