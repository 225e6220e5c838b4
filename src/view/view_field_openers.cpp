// The openers of TeX buttons, key fields and input fields.

#include "app/app_message_boxes.h"
#include "app/dialog_registry.h"
#include "app/tesvik_doc.h"
#include "document/objects/object_factory.h"
#include "document/objects/tex_button.h"
#include "foundation/command_message.h"
#include "foundation/view_services.h"
#include "storage/preamble.h"
#include "view/dialog_answer.h"
#include "view/object_dialog_keys.h"
#include "view/object_dialog_openers.h"
#include "view/tesvik_view.h"

namespace {

// Subtypes of a key field (TEXBUTTON slot 1).
enum : unsigned { KEY_PAIR = 2, KEY_SINGLE = 3, KEY_OPTION_ON = 4, KEY_OPTION_OFF = 5, KEY_PAIR_LIST = 16 };
// Key field dialog modes: from a menu, from a request; the pair dialog's and the single key's.
enum : int { KEY_MODE_PAIR_MENU = 0, KEY_MODE_SINGLE_MENU = 1, KEY_MODE_PAIR_REQUEST = 5, KEY_MODE_SINGLE_REQUEST = 6 };
// The first field type's number in an input field's answer.
constexpr unsigned kFirstFieldType = 4139;

// A null request, as when a menu opens the dialog, gives an empty text, so callers need no null
// check of their own.
CCharString SlotText(const CCommandMessage* request, int slot) {
    CCharString text;
    if (request)
        request->GetString(slot, text);
    return text;
}

} // namespace

// False means only that no dialog is installed. A cancelled dialog and a minimized parent both
// answer true with nothing executed, so the caller can't read true as a change made.
bool CObjectDialogOpeners::EditTexButton(CCommandMessage* request) {
    if (!InstalledDialog<TexButtonDialog>()) {
        SoundBeep();
        return false;
    }
    const bool change = IsObjectRequest(request);
    // Stands in for a null request so that the dialog and the picture's Load can read a message
    // either way. The data keeps its address, so it has to outlive the dialog call.
    const CCommandMessage empty(m_view.GetDocumentEngine());
    TexButtonDialogData data;
    data.request = request ? request : &empty;
    data.picture.Load(*data.request, CTexButton::PICTURE_SLOT);
    // The minimized test comes first, so the dialog never opens over a minimized parent.
    if (m_view.IsParentMinimized() || !InstalledDialog<TexButtonDialog>()(m_view, data))
        return true;
    CCommandMessage answer = MakeAnswer(change, SELECT_TEXBUTTON);
    answer.SetUnsigned(1, data.subtype);
    answer.SetString(2, data.text1);
    answer.SetString(3, data.text2);
    // The picture loaded before the dialog goes back through the same slot; the answer is a new
    // message and holds only what is set here.
    data.picture.PutInto(answer, CTexButton::PICTURE_SLOT);
    ExecuteAnswer(m_view, answer);
    return true;
}

// The preamble's bibliography mode picks the dialog: the key pair dialog for BibTeX, otherwise the
// key field dialog. A view without an owner or a preamble gets the latter.
bool CObjectDialogOpeners::EditKeyPairField(CCommandMessage* request) {
    const bool change = IsObjectRequest(request);
    const CPreamble* preamble = m_view.GetSource().owner ? m_view.GetSource().owner->GetPreamble() : nullptr;
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    // For an integer slot the number itself comes back in length, so the type has to be tested
    // before length is compared with the mode.
    const bool listed = preamble && preamble->GetSlot(CPreamble::SLOT_BIBLIOGRAPHY_MODE, value, length, type) &&
                        type == CPreamble::TYPE_INTEGER && length == CPreamble::BIBLIOGRAPHY_BIBTEX;
    if (listed) {
        if (!InstalledDialog<KeyPairDialog>()) {
            SoundBeep();
            return false;
        }
        KeyPairDialogData data;
        data.editing = change;
        data.text = SlotText(request, 2);
        // Subtype 16 opens in the second mode, which has no second text; slot 3 is then neither
        // read here nor written to the answer.
        data.secondMode = request && request->GetUnsignedOr(1) == KEY_PAIR_LIST;
        if (!data.secondMode)
            data.secondText = SlotText(request, 3);
        if (m_view.IsParentMinimized() || !InstalledDialog<KeyPairDialog>()(m_view, data))
            return true;
        CCommandMessage answer = MakeAnswer(change, SELECT_TEXBUTTON);
        answer.SetUnsigned(1, data.secondMode ? KEY_PAIR_LIST : KEY_PAIR);
        // The count takes in the closing zero: a key of 5 characters is stored as 6 bytes.
        answer.SetBytes(2, data.text.GetString(), data.text.GetLength() + 1);
        // An empty second text leaves slot 3 unset rather than holding an empty string.
        if (!data.secondMode && !data.secondText.IsEmpty())
            answer.SetString(3, data.secondText);
        // The citation dialog's answer waits until the request that asked has returned, and goes to this view,
        // whichever window is active once the dialog has closed.
        m_view.PostRequest(answer, CViewServices::POST_TO_WINDOW);
        // True here means the answer was posted, not that it has been carried out.
        return true;
    }
    if (!InstalledDialog<KeyFieldDialog>()) {
        SoundBeep();
        return false;
    }
    KeyFieldDialogData data;
    // The mode depends on whether there is a request at all, while change depends on
    // IsObjectRequest: a request that fails that test still opens in request mode but is not
    // answered as a change.
    data.mode = request ? KEY_MODE_PAIR_REQUEST : KEY_MODE_PAIR_MENU;
    data.text1 = SlotText(request, 2);
    data.text2 = SlotText(request, 3);
    if (request)
        data.picture.Load(*request, CTexButton::PICTURE_SLOT);
    if (m_view.IsParentMinimized() || !InstalledDialog<KeyFieldDialog>()(m_view, data))
        return true;
    CCommandMessage answer = MakeAnswer(change, SELECT_TEXBUTTON);
    // A key listed without a citation stays one: answered as a citation it would be written as one.
    answer.SetUnsigned(1, request && request->GetUnsignedOr(1) == KEY_PAIR_LIST ? KEY_PAIR_LIST : KEY_PAIR);
    answer.SetString(2, data.text1);
    answer.SetString(3, data.text2);
    data.picture.PutInto(answer, CTexButton::PICTURE_SLOT);
    ExecuteAnswer(m_view, answer);
    return true;
}

// Edits a single key through the dialog that EditKeyPairField also uses; the mode tells the two
// uses apart. Any request counts as a change here, without asking IsObjectRequest.
bool CObjectDialogOpeners::EditKeyField(CCommandMessage* request) {
    if (!InstalledDialog<KeyFieldDialog>()) {
        SoundBeep();
        return false;
    }
    KeyFieldDialogData data;
    data.mode = request ? KEY_MODE_SINGLE_REQUEST : KEY_MODE_SINGLE_MENU;
    data.text1 = SlotText(request, 2);
    if (request)
        data.picture.Load(*request, CTexButton::PICTURE_SLOT);
    if (m_view.IsParentMinimized() || !InstalledDialog<KeyFieldDialog>()(m_view, data))
        return true;
    // Blanks around the key are dropped before it is stored, so " knuth " is answered as "knuth".
    data.text1.TrimLeft();
    data.text1.TrimRight();
    CCommandMessage answer = MakeAnswer(request != nullptr, SELECT_TEXBUTTON);
    answer.SetUnsigned(1, KEY_SINGLE);
    answer.SetString(2, data.text1);
    data.picture.PutInto(answer, CTexButton::PICTURE_SLOT);
    ExecuteAnswer(m_view, answer);
    return true;
}

bool CObjectDialogOpeners::EditKeyOptionField(CCommandMessage* request) {
    if (!InstalledDialog<KeyOptionDialog>()) {
        SoundBeep();
        return false;
    }
    KeyOptionDialogData data;
    data.text = SlotText(request, 2);
    // Only subtype 4 starts with the option on; no request, or any other subtype, starts with it
    // off.
    data.option = request && request->GetUnsignedOr(1) == KEY_OPTION_ON;
    if (m_view.IsParentMinimized() || !InstalledDialog<KeyOptionDialog>()(m_view, data))
        return true;
    CCommandMessage answer = MakeAnswer(request != nullptr, SELECT_TEXBUTTON);
    answer.SetUnsigned(1, data.option ? KEY_OPTION_ON : KEY_OPTION_OFF);
    answer.SetString(2, data.text);
    ExecuteAnswer(m_view, answer);
    return true;
}

// The request is handed on as it came, so the installed dialog must accept null, unlike the one in
// EditTexButton, which gets an empty message instead.
bool CObjectDialogOpeners::EditInputField(CCommandMessage* request) {
    if (!InstalledDialog<InputFieldDialog>()) {
        SoundBeep();
        return false;
    }
    InputFieldDialogData data;
    data.request = request;
    if (m_view.IsParentMinimized() || !InstalledDialog<InputFieldDialog>()(m_view, data))
        return true;
    CCommandMessage answer = MakeAnswer(request != nullptr, SELECT_INPUT_FIELD);
    // The dialog's field type counts from 0, so type 2 is answered as 4139 + 2 = 4141.
    answer.SetUnsigned(1, kFirstFieldType + data.fieldType);
    // The three texts fill slots 2 to 4, which leaves slot 5 for the number.
    for (int i = 0; i < 3; ++i)
        answer.SetString(2 + i, data.texts[i]);
    answer.SetUnsigned(5, data.number);
    ExecuteAnswer(m_view, answer);
    return true;
}
