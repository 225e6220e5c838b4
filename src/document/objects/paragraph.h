#pragma once

#include "foundation/char_string.h"

#include <cstdint>

class CByteBuffer;
class CDocObject;
class CDocumentHost;
class CLineStartTable;
class CObjectList;
class CPositionMarkTable;
class CStyleTable;
class CTagHandle;

// The record of an owner notice about a text the document tracks (the key of a label, the term of a description
// item): the text, its record type and, for a change, the text it replaces.
struct COwnerNotice {
    enum : int { TYPE_TEXT = 7 };

    explicit COwnerNotice(const CCharString& newText, const CCharString& replaced = CCharString())
        : text(newText), oldText(replaced) {}

    CCharString text;
    int type = TYPE_TEXT;
    CCharString oldText;
};

// Channels and kinds of owner notices.
enum : int {
    NOTICE_CHANNEL_KEYS = 1,
    NOTICE_ADDED = 1,
    NOTICE_READ = 2,
    NOTICE_CHANGED = 3,
    NOTICE_REATTACHED = 4,
    NOTICE_REMOVED = 5,
};

// The abstract paragraph as the objects see it; the editing engine implements it.
class CParagraph {
public:
    CParagraph() = default;
    CParagraph(const CParagraph&) = delete;
    CParagraph& operator=(const CParagraph&) = delete;
    virtual ~CParagraph() = default;

    // The document host that owns the paragraph's content: the target of messages sent on its behalf.
    virtual CDocumentHost* GetOwnerDocument() = 0;
    // Marks the paragraph modified so that its record is written back.
    virtual void SetModified(bool modified) = 0;
    // Whether the paragraph's tag is marked special in the style table.
    virtual bool TagIsSpecial() = 0;
    // Whether the document's content is read-only.
    virtual bool IsReadOnly() = 0;
    // The enclosing-environment tags, 0 the outermost; GetEnvironmentTag answers null past the end.
    virtual uint16_t GetEnvironmentTagCount() = 0;
    virtual CTagHandle* GetEnvironmentTag(int index) = 0;
    // Removes and frees the innermost one; false when there is none.
    virtual bool PopEnvironmentTag() = 0;
    // The label the paragraph generates for a list level; false when it gives none.
    virtual bool GetListLabel(CCharString& text, int level, CStyleTable* styles) = 0;
    // Tells the paragraph's owner of an object event and answers its reply; for keys added or read, 1 when the key
    // is already in use. A paragraph whose owner tracks nothing answers 0.
    virtual int NotifyOwner(int, int, const COwnerNotice&) { return 0; }
};

// CParagraph::NotifyOwner of an owner that may be missing; 0 without one.
inline int InvokeOptional(CParagraph* owner, int channel, int kind, const COwnerNotice& notice) {
    return owner ? owner->NotifyOwner(channel, kind, notice) : 0;
}

// The paragraph kind stored as paragraph records: it owns a content tree (the PARA list) and keeps one position per
// laid-out line and the marks that survive edits. It is handed to copies, new runs and editing commands as the owning
// paragraph and shifts its line starts after edits.
class CTexParagraph : public CParagraph {
public:
    enum : int { TEX_PARAGRAPH_KIND = 2 };

    virtual int GetKind() = 0;
    virtual CObjectList* GetContentRoot() = 0;
    virtual CLineStartTable& GetLineStarts() = 0;
    virtual CPositionMarkTable& GetMarks() = 0;
    // Replaces the paragraph's text from a buffer (mode 2).
    virtual void ReplaceText(int mode, const CByteBuffer& buffer, int start, int length) = 0;
    // After delta objects were inserted (positive) or removed (negative) at an index of a paragraph-level list, the
    // line starts through that list at or after the index move by delta; starts inside a removed stretch are deleted;
    // with `drop` a start exactly at the index that has a deeper level is deleted.
    virtual void ShiftLineStarts(CDocObject* list, int index, int delta, bool inclusive, bool drop) = 0;
    // The same for positions inside one object: starts below `from` stay, from `from` to `to` are deleted, later
    // ones move by delta; with `drop` a start with a deeper level is deleted instead of moved.
    virtual void ShiftLineStartsInText(CDocObject* object, int from, int to, int delta, bool drop) = 0;
    // Deletes the line starts at the index of the list (and, without `keepFirst`, those one index before it that
    // follow the first such start).
    virtual void DropLineStartsAt(CDocObject* list, int index, bool keepFirst) = 0;
    // Drops the line starts that point into the object (with `all`, every one of them).
    virtual void DropLineStartsIn(CDocObject* object, int index, bool all) = 0;
};
