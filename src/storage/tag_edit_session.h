#pragma once

#include "foundation/char_string.h"
#include "storage/tag_look.h"

#include <functional>
#include <memory>
#include <vector>

class CDocStyleTable;

// One run of the tag editor over a document's style table: the tag on show with its edited look and the look it is
// compared with, the tags changed in this run (the modified list) and the document's pending tags, which were applied
// by an earlier run and keep their earlier looks so that they can still be discarded.
//
// A tag is modified while its edited look would store something its baseline does not; OK applies the modified tags
// and makes them pending; Save writes them into the style file; Discard gives every listed and pending tag its
// baseline back.
class CTagEditSession {
public:
    // The document's state, pending names and pending flag are taken over for the run and handed back changed; the
    // state is made when the document has none.
    CTagEditSession(CDocStyleTable& styles, std::shared_ptr<CTagDlgState>& state, CCharString& pendingNames,
                    bool& pendingFlag, int16_t unit);

    CDocStyleTable& GetStyles() { return m_styles; }
    CTagLookAccess& GetAccess() { return m_access; }
    // The modified list: the pending names when the document has pending tags, then the tags changed in this run.
    const std::vector<CCharString>& GetListed() const { return m_listed; }
    bool IsListed(const CCharString& name) const;

    // Shows a tag: its changed look when it has one in this run, else its look read afresh. A name of no tag shows
    // nothing (handle 0).
    void SelectTag(const CCharString& name);
    const CCharString& GetTagName() const { return m_name; }
    int GetTag() const { return m_tag; }
    TagLook& GetEdit() { return m_edit; }

    // After a group of the edited look may have changed: the tag enters or leaves the modified list.
    void NoteEdit();

    // OK: pending tags taken off the list get their baselines back; the listed ones are applied and become pending.
    // With tags listed the change must be confirmed first; a refused confirmation changes nothing (false).
    bool Ok(const std::function<bool()>& confirm);
    // Cancel: changes of this run that were not saved are dropped.
    void Cancel();
    // Applies the listed tags (created when missing) and writes them into the style file; on success the list and
    // the pending state are cleared. False when the file could not be written: nothing is cleared.
    bool SaveListedTags();
    // Gives every pending and listed tag its baseline back and clears the list and the pending state.
    void Discard();

private:
    void RevertUnlistedPending();
    void ClearListed();
    const TagLook* PendingBaseline(int tag) const;

    CDocStyleTable& m_styles;
    CTagLookAccess m_access;
    std::shared_ptr<CTagDlgState>& m_state;
    CCharString& m_pendingNames;
    bool& m_pendingFlag;
    CTagLookMap m_changes{CTagDlgState::BUCKETS};
    CTagLookMap m_runBaselines{CTagDlgState::BUCKETS};
    std::vector<CCharString> m_listed;
    CCharString m_name;
    int m_tag = 0;
    bool m_inList = false;
    TagLook m_edit;
    TagLook m_baseline;
};
