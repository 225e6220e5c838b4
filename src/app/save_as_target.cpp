/*
 * Decides whether Save As may write to a path and tells the user when it may not. Targets that
 * count as the document's own file pass first; what remains is checked against the open documents,
 * and the kind of conflict picks the message.
 */
#include "app/save_as_target.h"

#include "app/program_messages.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

namespace {

CPathName WithoutExtension(const CPathName& path) {
    CPathName stem = path;
    stem.ChangeExtension(CCharString());
    return stem;
}

// Only the second path is tested for being empty, because the callers pass the document's own or
// packed path there, and a document without one must not match.
bool SameStem(const CPathName& one, const CPathName& other) {
    return !other.IsEmpty() && WithoutExtension(one).Compare(WithoutExtension(other)) == 0;
}

// A LaTeX file and its package are one document's two forms.
bool IsTexAndPackage(const CCharString& one, const CCharString& other) {
    const auto isTex = [](const CCharString& extension) { return extension.CompareNoCase(".tex") == 0; };
    const auto isPackage = [](const CCharString& extension) { return extension.CompareNoCase(".rap") == 0; };
    return (isTex(one) && isPackage(other)) || (isPackage(one) && isTex(other));
}

} // namespace

bool IsSaveAsTargetAllowed(const CTesvikDoc& document, const CPathName& target) {
    const CPathName own = document.GetPathName();
    // With "/a/x.tex" as its own file, "/a/x.rap" passes here, while "/a/x.txt" has the same stem
    // but goes on to the checks below.
    if (SameStem(target, own)) {
        const CCharString extension = target.GetExtension().GetText();
        const CCharString ownExtension = own.GetExtension().GetText();
        if (extension == ownExtension || IsTexAndPackage(extension, ownExtension))
            return true;
    }
    // The packed document is matched by its stem alone, whatever the target's extension. Without
    // an application object there is no list of open documents to ask, so the target is allowed.
    if (SameStem(target, document.GetOpenInfo().m_packedDocPath) || !g_App)
        return true;
    CPathName first;
    CPathName second;
    const CCharString name = target.GetOsText();
    switch (g_App->FindOpenDocumentConflict(target, first, second)) {
    case CTesvikApp::CONFLICT_SAME_FILE:
        ShowMessage(MSG_INFO, MSG_SAVE_AS_TARGET_OPEN, name.GetString());
        return false;
    case CTesvikApp::CONFLICT_PACKAGE_OF_FILE:
    case CTesvikApp::CONFLICT_PACKED_FILE:
        ShowMessage(MSG_INFO, MSG_SAVE_AS_OVERWRITES_OPEN, name.GetString(), first.GetOsText().GetString());
        return false;
    case CTesvikApp::CONFLICT_PACKAGE_OF_PACKED_FILE:
        // The names go in as target, second, first; changing this order would swap the files in
        // the text shown.
        ShowMessage(MSG_INFO, MSG_SAVE_AS_OVERWRITES_OPEN_PACKAGE, name.GetString(), second.GetOsText().GetString(),
                    first.GetOsText().GetString());
        return false;
    default:
        return true;
    }
}
