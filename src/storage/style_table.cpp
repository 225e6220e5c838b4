/*
 * Holds tag records under integer handles, with names kept as offsets into a text pool and other
 * properties in a map that a tag gets on its first store. A dictionary leads from names to
 * handles, and SetName keeps it in step with the records. Contexts are stacks of tag handles:
 * PushTag and PopTag change them, and property reads walk from the innermost tag outwards before
 * falling back on the table's defaults. SetTagProperty also advances a look counter, from which a
 * reader can tell whether a tag has changed since an earlier step.
 */
#include "storage/style_table.h"

#include "document/objects/input_state.h"
#include "document/objects/tag_handle.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/resource_strings.h"

#include <algorithm>
#include <cstring>

namespace {

// Name dictionary tags: a tag's name and its list name.
enum : int32_t { NAME_TAG = 1, LIST_NAME_TAG = 2 };
// A string property stored as explicitly empty.
constexpr int32_t EMPTY_STRING = -1;

// The dictionary's value is the handle itself in pointer form, not an address, so it must not be
// dereferenced or freed.
void* HandleValue(int handle) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(handle));
}

int HandleOf(void* value) {
    return static_cast<int>(reinterpret_cast<intptr_t>(value));
}

// Copies at most size - 1 bytes and a NUL; the length copied.
int CopyInto(const CCharString& text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    // With a size of 4, "abcd" is stored as "abc" and 3 is returned, so the result can be shorter
    // than the text.
    const int length = std::min(text.GetLength(), size - 1);
    std::memcpy(buffer, text.GetString(), static_cast<size_t>(length));
    buffer[length] = 0;
    return length;
}

} // namespace

// The property map is duplicated, so a later change to one record does not reach the other. The
// names are pool offsets and can be copied as numbers.
CTagRecord::CTagRecord(const CTagRecord& other)
    : name(other.name), listName(other.listName), thirdName(other.thirdName), fourthName(other.fourthName),
      kind(other.kind), text(other.text),
      properties(other.properties ? std::make_unique<CPropertyMap>(*other.properties) : nullptr),
      lookStep(other.lookStep) {}

CPropertyContext::CPropertyContext(const CPropertyContext& other) : base(0) {
    int32_t handle = 0;
    // Entries are numbered from 1, and those above the mark are left behind: a stack of 5, 7, 9
    // with a mark of 2 is copied as 5, 7.
    for (unsigned n = 1; n <= other.stack.GetMark(); ++n) {
        other.stack.Get(n, handle);
        stack.Push(handle);
    }
    stack.Mark();
    // The copy can be shorter than the original, so the base is limited to the entries that were
    // copied.
    base = std::min(other.base, stack.GetCount());
}

CDocStyleTable::CDocStyleTable(CSettingsStore* settings, CAppServices* app, CTagKeyTable* programKeys,
                               CMessageService* messages)
    : m_names(31, false), m_programKeys(programKeys), m_settings(settings), m_messages(messages), m_app(app) {
    ClearDefaults();
    m_kindNames.Build(ResString(ResourcesOf(app), STR_KIND_NAMES));
    m_tagFlagNames.Build(ResString(ResourcesOf(app), STR_TAG_FLAG_NAMES));
    m_classFlagNames.Build(ResString(ResourcesOf(app), STR_CLASS_FLAG_NAMES));
    m_optionNames.Build(ResString(ResourcesOf(app), STR_STYLE_OPTION_NAMES));
    m_numberingNames.Build(ResString(ResourcesOf(app), STR_NUMBERING_NAMES));
    m_numbering2Names.Build(ResString(ResourcesOf(app), STR_NUMBERING2_NAMES));
}

CDocStyleTable::~CDocStyleTable() = default;

const CResourceModule* CDocStyleTable::GetResources() const {
    return ResourcesOf(m_app);
}

void CDocStyleTable::ClearDefaults() {
    // Integers get UNSET because 0 is a valid value. Reals have no such marker and start at 1.0,
    // which is why GetDefaultReal answers true for any real property.
    std::fill(std::begin(m_intDefaults), std::end(m_intDefaults), UNSET);
    std::fill(std::begin(m_realDefaults), std::end(m_realDefaults), 1.0);
    m_pageColourSet = false;
}

// Tags.

int CDocStyleTable::NewTag() {
    return m_tags.Add(0);
}

uint32_t CDocStyleTable::GetTagLookStep(uint16_t handle) {
    const CTagRecord* tag = m_tags.Get(handle);
    return tag ? tag->lookStep : 0;
}

// Gives the tag the next step number. Handle 0 stands for a change to the defaults. If the counter
// is at 7, a change to a tag that is neither text nor math sets that tag's step to 8 and leaves
// the shared step alone.
void CDocStyleTable::NoteLookChange(int handle) {
    ++m_lookStep;
    CTagRecord* tag = handle ? m_tags.Get(handle) : nullptr;
    if (tag)
        tag->lookStep = m_lookStep;
    // Text and math tags (kinds 1 and 2 of the kind names) and the defaults may show in any paragraph.
    if (!tag || tag->kind == KIND_TEXT || tag->kind == KIND_MATH)
        m_sharedLookStep = m_lookStep;
}

void CDocStyleTable::DeleteTag(int handle) {
    CTagRecord* tag = m_tags.Get(handle);
    if (tag == nullptr)
        return;
    // The names must be cleared while the record still exists, because SetName needs its offsets
    // to find the dictionary entries. The third and fourth names have no entries there.
    SetName(handle, *tag, PROP_NAME, 0);
    SetName(handle, *tag, PROP_LIST_NAME, 0);
    m_tags.Remove(handle);
}

int CDocStyleTable::FindTag(const char* name) const {
    if (name == nullptr)
        return 0;
    int length = static_cast<int>(std::strlen(name));
    // One trailing star is dropped, so "section*" finds the tag "section". FindOrAddTag cuts names
    // in the same way, or it would add tags that this search could not find.
    if (length > 0 && name[length - 1] == '*')
        --length;
    void* value = nullptr;
    // A tag's own name takes precedence; only when no tag has it may a list name match.
    if (m_names.Find(name, length, NAME_TAG, &value) || m_names.Find(name, length, CHashDictionary::TAG_ANY, &value))
        return HandleOf(value);
    return 0;
}

uint16_t CDocStyleTable::FindOrAddTag(const char* name) {
    const int found = FindTag(name);
    if (found != 0 || name == nullptr)
        return static_cast<uint16_t>(found);
    int length = static_cast<int>(std::strlen(name));
    if (length > 0 && name[length - 1] == '*')
        --length;
    const int offset = m_pool.Intern(name, length);
    // Offset 0 stands for no text, so no tag is made for it.
    if (offset == 0)
        return 0;
    const int handle = NewTag();
    // Handles are returned in 16 bits, where 65536 would become 0 and 65537 would pass for tag 1.
    // The new record is taken out again before it gets a name.
    if (handle > 0xFFFF) {
        m_tags.Remove(handle);
        return 0;
    }
    // Naming through SetName also enters the tag in the dictionary, so the next call with this
    // name finds it and adds no second one.
    if (CTagRecord* tag = m_tags.Get(handle))
        SetName(handle, *tag, PROP_NAME, offset);
    return static_cast<uint16_t>(handle);
}

bool CDocStyleTable::GetTagName(uint16_t handle, CCharString& name, bool listName) {
    const CTagRecord* tag = m_tags.Get(handle);
    if (tag == nullptr)
        return false;
    // A tag without a list name answers with its own name, even when the list name was asked for.
    name = PoolText(listName && tag->listName != 0 ? tag->listName : tag->name);
    return true;
}

int CDocStyleTable::GetTagNameInto(uint16_t handle, char* buffer, int size, bool listName) {
    // Emptied first, so an unknown handle does not leave the caller with the buffer's old text.
    if (buffer != nullptr && size > 0)
        buffer[0] = 0;
    CCharString name;
    return GetTagName(handle, name, listName) ? CopyInto(name, buffer, size) : 0;
}

int CDocStyleTable::GetTagKind(int handle) const {
    const CTagRecord* tag = m_tags.Get(handle);
    return tag ? tag->kind : 0;
}

// Null means that the number is not one of the four names, which sends the callers on to the
// property map. The pointer leads into the record and is good only as long as the record is.
const uint16_t* CDocStyleTable::NameSlot(const CTagRecord& tag, int id) {
    switch (id) {
    case PROP_NAME:
        return &tag.name;
    case PROP_LIST_NAME:
        return &tag.listName;
    case PROP_THIRD_NAME:
        return &tag.thirdName;
    case PROP_FOURTH_NAME:
        return &tag.fourthName;
    default:
        return nullptr;
    }
}

bool CDocStyleTable::GetTagString(uint16_t handle, int id, CCharString& text) {
    const CTagRecord* tag = m_tags.Get(handle);
    if (tag == nullptr)
        return false;
    int32_t offset = 0;
    if (const uint16_t* slot = NameSlot(*tag, id))
        offset = *slot;
    else if (!IsStringProperty(id) || tag->properties == nullptr || !tag->properties->Get(id, offset))
        return false;
    // A name slot of 0 means that the name was never set or was removed, so it is reported as
    // missing and the caller's text stays as it was.
    if (offset == 0)
        return false;
    text = PoolText(offset);
    return true;
}

// For names and string properties the value is a pool offset, not a text. The kind is answered for
// any existing tag, even when it is 0, while an unset name answers false.
bool CDocStyleTable::GetTagValue(uint16_t handle, int id, int32_t& value) {
    const CTagRecord* tag = m_tags.Get(handle);
    if (tag == nullptr)
        return false;
    if (id == PROP_KIND) {
        value = tag->kind;
        return true;
    }
    if (const uint16_t* slot = NameSlot(*tag, id)) {
        if (*slot == 0)
            return false;
        value = *slot;
        return true;
    }
    return tag->properties != nullptr && tag->properties->Get(id, value);
}

int CDocStyleTable::GetTagValues(int handle, int count, const int* ids, int32_t* values, bool* found) {
    int foundCount = 0;
    for (int i = 0; i < count; ++i) {
        found[i] = GetTagValue(static_cast<uint16_t>(handle), ids[i], values[i]);
        // A default fills in only for stacked properties that the tag lacks. With three such
        // numbers, one set on the tag, one having a default and one having neither, the result is
        // 2 and the third found flag is false.
        if (!found[i] && IsStackedProperty(ids[i]) && IntDefault(ids[i]) != UNSET) {
            values[i] = IntDefault(ids[i]);
            found[i] = true;
        }
        foundCount += found[i] ? 1 : 0;
    }
    return foundCount;
}

void CDocStyleTable::SetTagProperty(uint16_t handle, int id, int32_t value, int32_t remove) {
    CTagRecord* tag = m_tags.Get(handle);
    if (tag == nullptr)
        return;
    // The step advances before the value is compared, so storing an equal value or removing an
    // absent one also counts as a change.
    NoteLookChange(handle);
    // The kind and the names live in the record itself and are removed by writing 0; the other
    // properties are removed from the map.
    if (id == PROP_KIND)
        tag->kind = remove ? 0 : value;
    else if (IsNameProperty(id))
        SetName(handle, *tag, id, remove ? 0 : value);
    else if (remove) {
        if (tag->properties)
            tag->properties->Remove(id);
    } else
        StoreTagValue(*tag, id, value);
}

bool CDocStyleTable::SetTagPropertyText(int handle, bool remove, int id, const char* text) {
    if (m_tags.Get(handle) == nullptr)
        return false;
    if (remove) {
        SetTagProperty(static_cast<uint16_t>(handle), id, 0, 1);
        return true;
    }
    return SetTagPropertyFromText(id, text, handle);
}

void CDocStyleTable::SetName(int handle, CTagRecord& tag, int id, int32_t offset) {
    uint16_t* slot = id == PROP_NAME         ? &tag.name
                     : id == PROP_LIST_NAME  ? &tag.listName
                     : id == PROP_THIRD_NAME ? &tag.thirdName
                                             : &tag.fourthName;
    // Tags can be looked up by these two names only; the third and fourth are just stored.
    if (id == PROP_NAME || id == PROP_LIST_NAME) {
        const int32_t dictionaryTag = id == PROP_NAME ? NAME_TAG : LIST_NAME_TAG;
        // The old entry has to go before the slot is overwritten, since the slot gives the text
        // under which it is filed.
        if (*slot != 0) {
            const CCharString old = PoolText(*slot);
            void* value = nullptr;
            // Two tags may share a name. If tags 3 and 8 are both "note" and the entry leads to 8,
            // clearing the name of 3 must leave the entry, or 8 could no longer be found.
            if (m_names.Find(old.GetString(), old.GetLength(), dictionaryTag, &value) && HandleOf(value) == handle)
                m_names.Remove(old.GetString(), old.GetLength(), dictionaryTag);
        }
        if (offset > 0) {
            const CCharString name = PoolText(offset);
            m_names.SetValue(name.GetString(), name.GetLength(), dictionaryTag, HandleValue(handle));
        }
    }
    *slot = static_cast<uint16_t>(offset > 0 ? offset : 0);
}

void CDocStyleTable::StoreTagValue(CTagRecord& tag, int id, int32_t value) {
    // Created on the first store. MapOf answers null until then, and PushTag refuses such a tag.
    if (!tag.properties)
        tag.properties = std::make_unique<CPropertyMap>(CPropertyMap::TAG_BUCKETS);
    int32_t old = 0;
    const bool had = tag.properties->Get(id, old);
    if (had && old == value)
        return;
    // A text tag's second colour follows its text colour unless it was given a colour of its own.
    if (id == PROP_TEXT_COLOUR && tag.kind == 1) {
        int32_t second = 0;
        // When the text colour goes from 5 to 9, a second colour that is missing or 5 becomes 9,
        // and one of 7 stays. The test of "had" is needed because "old" is 0 when there was no
        // earlier colour, and 0 could match a real second colour.
        if (!tag.properties->Get(PROP_COLOUR_KIND3, second) || (had && second == old))
            tag.properties->Set(PROP_COLOUR_KIND3, value);
    }
    tag.properties->Set(id, value);
}

bool CDocStyleTable::IsDefaultTag(int handle) const {
    const CTagRecord* tag = m_tags.Get(handle);
    const int32_t defaultName = IntDefault(PROP_DEFAULT_TAG);
    // The default tag is held as the offset of its name, not as a handle, and the texts are
    // compared.
    return tag != nullptr && defaultName != UNSET && defaultName > 0 && PoolText(tag->name) == PoolText(defaultName);
}

int CDocStyleTable::ListTagsOfKinds(const int* kinds, int mode, CByteBuffer& out, std::vector<int>* handles) {
    return ListTags(kinds, nullptr, out, mode, handles);
}

int CDocStyleTable::ListTags(const int* kinds, const CInputState* state, CByteBuffer& out, int mode,
                             std::vector<int>* handles) {
    // A paragraph or environment tag in force may forbid the body (or item) tags.
    auto forbids = [&](int alternate, int32_t bit) {
        int32_t flags = 0;
        // Without a state there is no map, so nothing is forbidden.
        const CPropertyMap* map = state ? MapOf(state->GetAltValue(alternate)) : nullptr;
        return map != nullptr && map->Get(PROP_CLASS_FLAGS, flags) && (flags & bit) != 0;
    };
    const bool noBody = forbids(1, 4);
    const bool noItems = forbids(2, 8);
    if (handles)
        handles->clear();
    int lines = 0;
    auto addLine = [&](const CCharString& text, int handle) {
        out.AppendSz(text.GetString());
        if (handles)
            handles->push_back(handle);
        ++lines;
    };
    // The kinds end with 0, and a null list gives no lines.
    for (const int* kind = kinds; kind != nullptr && *kind != 0; ++kind) {
        // Headers go out with handle 0, which keeps the handles parallel to the lines. They are
        // written before the kind may be skipped and count as lines, so a header can stand with no
        // tags below it.
        if (mode != LIST_EDITOR && (*kind == 1 || *kind == 6))
            addLine(ResString(ResourcesOf(m_app), *kind == 1 ? STR_TEXT_TAGS_HEADER : STR_ENVIRONMENT_TAGS_HEADER), 0);
        if ((noBody && IsTagClassBody(*kind)) || (noItems && *kind == 4))
            continue;
        for (int handle = m_tags.NextHandle(0); handle != 0; handle = m_tags.NextHandle(handle)) {
            const CTagRecord* tag = m_tags.Get(handle);
            if (tag->kind != *kind)
                continue;
            int32_t hidden = 0, flags = 0;
            const CPropertyMap* map = tag->properties.get();
            const bool hasFlags = map && map->Get(PROP_CLASS_FLAGS, flags);
            // A hidden tag is left out in all modes and one with flag 0x40 in all but LIST_ALL.
            // The editor's list also leaves out tags that have no property map.
            if ((map && map->Get(PROP_HIDDEN, hidden) && hidden != 0) || (mode != LIST_ALL && (flags & 0x40)) ||
                (mode == LIST_EDITOR && !hasFlags && map == nullptr))
                continue;
            addLine(PoolText(tag->listName != 0 ? tag->listName : tag->name), handle);
        }
    }
    if (lines == 0) {
        if (handles)
            handles->clear();
        return 0;
    }
    // A second NUL ends the list: the lines "a" and "b" are stored as a, NUL, b, NUL, NUL. With no
    // lines the buffer is left untouched.
    out.AppendByte(0);
    return lines;
}

const CPropertyMap* CDocStyleTable::MapOf(int tagHandle) const {
    // An unknown handle and a tag without properties look alike here: both give null.
    const CTagRecord* tag = tagHandle > 0 ? m_tags.Get(tagHandle) : nullptr;
    return tag ? tag->properties.get() : nullptr;
}

// Property contexts.

bool CDocStyleTable::PushTag(int context, int tag) {
    CPropertyContext* entry = m_contexts.Get(context);
    // A tag without properties is not pushed, so the depth changes only when the answer is true. A
    // caller that pops after a false answer would take off some other tag.
    if (entry == nullptr || MapOf(tag) == nullptr)
        return false;
    entry->stack.Push(tag);
    return true;
}

bool CDocStyleTable::PopTag(int context) {
    CPropertyContext* entry = m_contexts.Get(context);
    // Entries up to the base are out of reach of PopTag, so surplus pops cannot remove them.
    if (entry == nullptr || entry->stack.GetCount() <= entry->base)
        return false;
    entry->stack.Pop();
    return true;
}

void CDocStyleTable::ResetContext(int context, bool all) {
    CPropertyContext* entry = m_contexts.Get(context);
    if (entry == nullptr)
        return;
    if (all) {
        entry->stack.Reset();
        entry->base = 0;
        return;
    }
    // Without "all", only the tags pushed since the last mark are taken off; the mark and the base
    // stay as they are.
    while (entry->stack.GetCount() > entry->stack.GetMark())
        entry->stack.Pop();
}

void CDocStyleTable::MarkContextBase(int context) {
    if (CPropertyContext* entry = m_contexts.Get(context))
        entry->base = entry->stack.Mark();
}

uint32_t CDocStyleTable::TestTagProperties(uint16_t context, const CTagHandle& tag) {
    // A handle has meaning only within its own table, so a tag of another table is refused before
    // its number is used.
    return tag.GetStyleTable() == this && PushTag(context, static_cast<int>(tag.GetId())) ? TAG_FONT_CHANGED : 0;
}

uint32_t CDocStyleTable::TestTagEntry(uint16_t context) {
    return PopTag(context) ? TAG_FONT_CHANGED : 0;
}

// Property reads.

template <class TVisit>
bool CDocStyleTable::WalkContext(int context, bool fromBase, TVisit visit) const {
    const CPropertyContext* entry = m_contexts.Get(context);
    if (entry == nullptr)
        return false;
    // The base can exceed the count after the stack has shrunk, so the smaller one is the start.
    // The walk goes from the innermost tag down to entry 1 and stops as soon as a visitor answers
    // true.
    const unsigned top = fromBase ? std::min(entry->base, entry->stack.GetCount()) : entry->stack.GetCount();
    for (unsigned n = top; n >= 1; --n) {
        int32_t tag = 0;
        entry->stack.Get(n, tag);
        const CPropertyMap* map = MapOf(tag);
        // A tag deleted while it was on the stack has no map any more and is passed over.
        if (map != nullptr && visit(*map))
            return true;
    }
    return false;
}

bool CDocStyleTable::GetTagProperty(uint16_t context, int id, int32_t& value, int fromBase, bool useDefault) {
    value = 0;
    if (IsTableOnlyProperty(id))
        return GetDefaultProperty(id, value);
    if (!IsStackedProperty(id))
        return false;
    // Indents add up over the nested tags, while for other properties the innermost tag decides.
    // Left indents of 10 and 20 over a default of 5 give 35, or 30 when the default is not wanted.
    const bool accumulates = id == PROP_LEFT_INDENT || id == PROP_RIGHT_INDENT;
    int32_t sum = 0;
    bool found = false;
    const bool inner = WalkContext(context, fromBase, [&](const CPropertyMap& map) {
        int32_t own = 0;
        if (!map.Get(id, own))
            return false;
        value = own;
        sum += own;
        found = true;
        // For indents the visitor answers false, so the walk reaches all tags and WalkContext
        // returns false even though values were found. That is why "found" and "sum" are kept
        // apart from its result.
        return !accumulates;
    });
    if (inner)
        return true;
    if (!useDefault) {
        value = sum;
        return found;
    }
    if (IntDefault(id) == UNSET) {
        value = 0;
        return false;
    }
    value = IntDefault(id) + sum;
    return true;
}

bool CDocStyleTable::GetTagPropertyString(int context, int id, char* buffer, int size, bool fromBase,
                                          bool defaultsOnly) {
    if (buffer != nullptr && size > 0)
        buffer[0] = 0;
    // This text belongs to the table itself, so the context and both flags play no part.
    if (id == PROP_TABLE_STRING) {
        CopyInto(m_tableString, buffer, size);
        return true;
    }
    if (id < PROP_FACE || id > PROP_LAST_FACE)
        return false;
    int32_t offset = 0;
    const bool found =
        !defaultsOnly && WalkContext(context, fromBase, [&](const CPropertyMap& map) { return map.Get(id, offset); });
    if (!found) {
        if (IntDefault(id) == UNSET)
            return false;
        offset = IntDefault(id);
    }
    // An explicitly empty string is still a find: it hides the outer tags and the default, and the
    // call answers true with the buffer left empty.
    if (offset != EMPTY_STRING)
        CopyInto(PoolText(offset), buffer, size);
    return true;
}

bool CDocStyleTable::GetTagPropertyDouble(int context, int id, double& value, bool fromBase, bool defaultsOnly) {
    value = 1.0;
    if (!IsRealProperty(id))
        return false;
    if (!defaultsOnly &&
        WalkContext(context, fromBase, [&](const CPropertyMap& map) { return map.GetDouble(id, value); }))
        return true;
    // Reached when no tag in the context sets the property, or when only defaults are wanted; for
    // a real property it succeeds, so the call as a whole answers true.
    return GetDefaultReal(id, value);
}

double CDocStyleTable::GetTagPropertyDouble(uint16_t context, int id) {
    // Stays 1.0 when the number is not a real property, as the result of the call is not passed
    // on.
    double value = 1.0;
    GetTagPropertyDouble(context, id, value, false, false);
    return value;
}

bool CDocStyleTable::GetDefaultProperty(int id, int32_t& value) {
    // The range is tested first, so that IntDefault is not asked for a number outside it.
    if (id < PROP_FIRST || id > PROP_LAST_STACKED || IntDefault(id) == UNSET)
        return false;
    value = IntDefault(id);
    return true;
}

bool CDocStyleTable::GetDefaultReal(int id, double& value) const {
    if (!IsRealProperty(id))
        return false;
    value = m_realDefaults[id - PROP_FIRST_REAL];
    return true;
}

void CDocStyleTable::GetViewDefaults(uint16_t values[4]) const {
    // The last two are not in numeric order: values[2] receives 5554 and values[3] receives 5553.
    const int ids[4] = {5551, 5552, 5554, 5553};
    for (int i = 0; i < 4; ++i)
        values[i] = static_cast<uint16_t>(IntDefault(ids[i]) & 0xFFFF);
}

bool CDocStyleTable::GetPageColor(int32_t& colour) const {
    // Written whether or not a page colour was set, so the caller must go by the answer before
    // using it.
    colour = IntDefault(PROP_PAGE_COLOUR);
    return m_pageColourSet;
}

int32_t CDocStyleTable::GetStyleOption() const {
    const int32_t option = IntDefault(PROP_STYLE_OPTION);
    return option == UNSET ? 0 : option;
}

bool CDocStyleTable::GetDefaultTagName(char* buffer, int size) const {
    const int32_t offset = IntDefault(PROP_DEFAULT_TAG);
    // An empty name also answers false, as does a buffer with no room for a character, because
    // CopyInto then returns 0.
    return offset != UNSET && offset > 0 && CopyInto(PoolText(offset), buffer, size) > 0;
}

bool CDocStyleTable::GetSpecialTagName(char* buffer, int size) const {
    // This default holds a tag's handle, unlike PROP_DEFAULT_TAG, which holds the offset of a
    // name, so the name is read through the record and follows a renaming.
    const CTagRecord* tag = m_tags.Get(IntDefault(PROP_SPECIAL_TAG));
    return tag != nullptr && CopyInto(PoolText(tag->name), buffer, size) > 0;
}

bool CDocStyleTable::GetSecondSpecialTagName(char* buffer, int size) const {
    const CTagRecord* tag = m_tags.Get(IntDefault(PROP_SECOND_SPECIAL_TAG));
    return tag != nullptr && CopyInto(PoolText(tag->name), buffer, size) > 0;
}

CCharString CDocStyleTable::PoolText(int32_t offset) const {
    return m_pool.GetText(offset);
}
