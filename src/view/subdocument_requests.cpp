// The master document's requests: a sub-document field (request 103, command 6528) and the bibliography field
// (request 109, command 6526), each through the dialog the program installed.

#include "view/subdocument_requests.h"

#include "app/app_message_boxes.h"
#include "app/dialog_registry.h"
#include "app/program_messages.h"
#include "app/subdocument_choice.h"
#include "app/view_shell.h"
#include "document/objects/object_factory.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/file_system.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "view/dialog_answer.h"
#include "view/object_dialog_keys.h"
#include "view/object_dialog_openers.h"
#include "view/tesvik_view.h"

#include <algorithm>

namespace {

enum : unsigned { BUTTON_SUBDOCUMENT = 14, BUTTON_BIBLIOGRAPHY = 15 };
// Caps only the text taken from a request before the dialog sees it; the text that goes into the
// answer is not cut again.
constexpr int kBibliographyTextBytes = 160;

// The part both answers share: the selector in slot 0 and the button type in slot 1. The callers
// fill the slots from 2 upward, so a new button type needs only its own slots added.
CCommandMessage ButtonAnswer(unsigned type, bool fromRequest, CDocumentHost* target) {
    CCommandMessage answer(fromRequest ? CMD_DECORATE : CMD_INSERT_OBJECT, target);
    answer.SetPair(0, CValuePair(SELECT_TEXBUTTON, 1));
    answer.SetUnsigned(1, type);
    return answer;
}

// A text slot cut to at most `bytes` bytes.
CCharString SlotText(const CCommandMessage& request, int n, int bytes) {
    CCharString text;
    request.GetString(n, text);
    // The smaller of the two lengths is taken, so a short or empty text passes whole: with a limit
    // of 160, 200 bytes become 160 and 12 stay 12.
    return text.Left(std::min(bytes, text.GetLength()));
}

// The request's folder: a path naming a LaTeX file gives its folder.
CPathName RequestFolder(const CCommandMessage& request) {
    CCharString text;
    request.GetString(8, text);
    CPathName folder = CPathName::FromNative(text);
    // A text with neither spelling of the extension is taken to be a folder already and is kept
    // whole.
    if (text.Find(".tex") >= 0 || text.Find(".TEX") >= 0)
        folder = folder.GetFolder();
    // The folder carries a closing separator while the dialog works with it; MakeSubdocumentAnswer
    // takes it off again for slot 8.
    folder.AddTrailingSeparator();
    return folder;
}

} // namespace

CCommandMessage MakeSubdocumentAnswer(const CSubdocumentChoice& choice, bool fromRequest, CDocumentHost* target) {
    CCommandMessage answer = ButtonAnswer(BUTTON_SUBDOCUMENT, fromRequest, target);
    answer.SetString(2, choice.prefix + " " + choice.name);
    // The first piece is made a CCharString so that + joins texts. A relative path of ch1.tex
    // gives \input{ch1.tex}, or \QEXCLUDE{ch1.tex} when excluded.
    answer.SetString(3, CCharString(choice.exclude ? "\\QEXCLUDE{" : "\\input{") + choice.GetRelativePath() + "}");
    CPathName folder = choice.folder;
    folder.RemoveTrailingSeparator();
    // The same slot RequestFolder reads when a request brings a folder in.
    answer.SetString(8, folder.GetOsText());
    return answer;
}

CCommandMessage MakeBibliographyAnswer(const CCharString& text, bool fromRequest, CDocumentHost* target) {
    CCommandMessage answer = ButtonAnswer(BUTTON_BIBLIOGRAPHY, fromRequest, target);
    answer.SetBytes(2, "BIBTEX", 7);
    answer.SetBytes(3, text.GetString(), text.GetLength());
    return answer;
}

// A null request inserts a new field, any other edits the field that asked. The steps run from
// dialog to file to field, and a failure at one returns false before the next, so the field
// changes only once its file is settled.
bool CObjectDialogOpeners::EditSubdocuments(const CCommandMessage* request) {
    const auto& choose = InstalledDialog<SubdocumentDialog>();
    CDocServices* document = m_view.GetDocument();
    if (!choose || !document) {
        SoundBeep();
        return false;
    }
    CSubdocumentChoice choice;
    choice.masterPath = document->GetPathName();
    if (request) {
        choice.editing = true;
        choice.displayText = SlotText(*request, 2, CSubdocumentChoice::DISPLAY_TEXT_BYTES);
        choice.folder = RequestFolder(*request);
    } else {
        // A new sub-document starts out in its master's folder.
        choice.folder = choice.masterPath.GetFolder();
    }
    // A dialog that returns false ends the request silently, before any file is touched.
    if (!choose(choice, m_view))
        return false;
    const CPathName path = choice.GetSubPath();
    CByteBuffer marker;
    BuildParentMarker(choice, marker);
    CViewShell* shell = m_view.GetShell();
    if (!PathExists(path, shell ? shell->GetUrlFileHook() : nullptr)) {
        // Nothing is inserted that would name a file that is not there.
        if (!CreateSubdocumentFile(path, marker)) {
            QueueMessageF(MSG_INFO, MSG_SUBDOCUMENT_NOT_WRITTEN, path.GetOsText().GetString());
            return false;
        }
    } else if (choice.rewriteMarker) {
        // The file comes first: if it cannot be rewritten, open sub-documents are not told of a
        // link the disk does not hold. An existing file without rewriteMarker skips this branch
        // and is left as it is.
        if (!RewriteParentMarker(path, marker)) {
            QueueMessageF(MSG_INFO, MSG_SUBDOCUMENT_NOT_WRITTEN, path.GetOsText().GetString());
            return false;
        }
        // An open sub-document of that path takes the new link.
        CCommandMessage link(0, m_view.GetDocumentEngine());
        link.SetString(2, path.GetOsText());
        link.SetString(3, ParentMarkerValue(choice));
        if (shell)
            shell->HandleCommandMessage(EDIT_MESSAGE_NEW_MASTER_LINK, link);
    }
    CCommandMessage answer = MakeSubdocumentAnswer(choice, request != nullptr, m_view.GetDocumentEngine());
    return ExecuteAnswer(m_view, answer);
}

// Unlike EditSubdocuments this touches no file and does not ask for an open document; only a
// missing dialog is refused with a beep.
bool CObjectDialogOpeners::EditBibliography(const CCommandMessage* request) {
    const auto& edit = InstalledDialog<BibliographyDialog>();
    if (!edit) {
        SoundBeep();
        return false;
    }
    // Slot 3 is also where MakeBibliographyAnswer puts the text; a new field starts with an empty
    // one.
    CCharString text = request ? SlotText(*request, 3, kBibliographyTextBytes) : CCharString();
    if (!edit(text, request != nullptr, m_view))
        return false;
    CCommandMessage answer = MakeBibliographyAnswer(text, request != nullptr, m_view.GetDocumentEngine());
    return ExecuteAnswer(m_view, answer);
}
