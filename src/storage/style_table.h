#pragma once

#include "document/objects/position_mark.h"
#include "document/objects/style_properties.h"
#include "document/objects/style_table.h"
#include "foundation/char_string.h"
#include "foundation/hash_dictionary.h"
#include "foundation/int_stack.h"
#include "foundation/path_name.h"
#include "storage/name_list.h"
#include "storage/property_map.h"
#include "storage/string_pool.h"
#include "storage/tag_key_table.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAppServices;
class CByteBuffer;
class CInputState;
class CMessageService;
class CProfileFile;
class CSettingsStore;
class CStyleKeyNames;

// One tag: its names (pool offsets, 0 for none), its kind (an index into the kind catalogue) and the properties it
// defines itself.
struct CTagRecord {
    CTagRecord() = default;
    CTagRecord(const CTagRecord& other);

    uint16_t name = 0;
    uint16_t listName = 0; // shown in lists and menus in place of the name
    uint16_t thirdName = 0;
    uint16_t fourthName = 0; // redirects the tag to another tag
    int32_t kind = 0;
    CCharString text;
    std::unique_ptr<CPropertyMap> properties;
    // The table's look step of the tag's last change.
    uint32_t lookStep = 0;
};

// The tags in force at a position: a stack of tag handles whose property maps are searched from the top (or from the
// base) down. The handles below the mark and the base are the paragraph's, those above them its text tags'.
struct CPropertyContext {
    CPropertyContext() = default;
    // A copy keeps the stack up to the mark.
    CPropertyContext(const CPropertyContext& other);

    CIntStack stack;
    unsigned base = 0;
};

// The preamble's style-file slots as the locator reads them: the document's style-file path (slot 26), a folder
// inside the style folder (slot 31) and the style file's name (slot 30, which the locator may rewrite).
struct StyleFileSlots {
    CCharString path;
    CCharString folder;
    CCharString name;
};

// A document's style: its named tags with their typed properties, table-wide defaults for every property, the
// function-key assignments of its style file, and the property contexts through which layout reads the properties
// in force. Tags and contexts are addressed by 1-based handles; properties by number (StyleProperty).
class CDocStyleTable : public CStyleTable {
public:
    // Answer of TestTagProperties and TestTagEntry when a tag's properties were entered or left: the font in force
    // must be selected again.
    static constexpr uint32_t TAG_FONT_CHANGED = 1;
    static constexpr int32_t UNSET = static_cast<int32_t>(0xAAAAAAAAu);
    // Where GetKeyTag looks.
    enum : int { KEYS_DOCUMENT_THEN_PROGRAM = 0, KEYS_DOCUMENT = 1, KEYS_PROGRAM = 2 };
    // Tag list modes.
    enum : int { LIST_ALL = 1, LIST_EDITOR = 2 };

    // The settings store (null for none) gives the style folder, the tags that settings sections define and the
    // program's function keys; the application services (null for none) the resource folder that holds the default
    // style folder; `programKeys` holds the function keys, which the application owns (null for none). The message
    // service asks and reports while a style file is found and loaded (without one the text goes to the standard error
    // stream).
    CDocStyleTable(CSettingsStore* settings, CAppServices* app, CTagKeyTable* programKeys = nullptr,
                   CMessageService* messages = nullptr);
    ~CDocStyleTable() override;

    // Tags.
    int NewTag();
    void DeleteTag(int handle);
    // The handle of a name (a trailing "*" ignored; names before list names); 0 when unknown.
    int FindTag(const char* name) const;
    uint16_t FindOrAddTag(const char* name) override;
    uint16_t FindTagByName(const char* name) override { return static_cast<uint16_t>(FindTag(name)); }
    // The name, or with the flag the list name when the tag has one; false for an unknown handle.
    bool GetTagName(uint16_t tag, CCharString& name, bool listName) override;
    int GetTagNameInto(uint16_t tag, char* buffer, int size, bool listName) override;
    int GetTagKind(int handle) const;
    int GetTagDefinition(uint16_t tag) override { return GetTagKind(tag); }
    // 5630, 5632-5634 the names; 5559-5565 the tag's own strings. False when absent.
    bool GetTagString(uint16_t tag, int id, CCharString& text) override;
    // 5631 the kind, 5633/5634 name offsets, else the tag's own value (strings as pool offsets). False when absent.
    bool GetTagValue(uint16_t tag, int id, int32_t& value) override;
    // GetTagValue for each id; stacked ids the tag lacks take the table default. The number found.
    int GetTagValues(int handle, int count, const int* ids, int32_t* values, bool* found);
    // Stores a value as it stands (names and strings as pool offsets); a non-zero `remove` deletes it instead.
    void SetTagProperty(uint16_t tag, int id, int32_t value, int32_t remove) override;
    // The same for a text: names and face names are interned, other ids take the text's value.
    bool SetTagPropertyText(int handle, bool remove, int id, const char* text);
    bool IsDefaultTag(int handle) const;
    bool IsDesignatedTag(uint16_t tag) override { return IsDefaultTag(tag); }
    uint32_t GetLookStep() override { return m_lookStep; }
    uint32_t GetTagLookStep(uint16_t tag) override;
    uint32_t GetSharedLookStep() override { return m_sharedLookStep; }
    const CResourceModule* GetResources() const override;
    CTagRecord* GetTag(int handle) const { return m_tags.Get(handle); }
    int NextTag(int handle) const { return m_tags.NextHandle(handle); }

    // The list names of the tags of the kinds (0-terminated), each with its NUL, kind by kind in handle order, with
    // header lines before kinds 1 and 6 unless the mode is LIST_EDITOR; one more NUL ends a list that is not empty.
    // The number of lines; the handles of the lines (0 for headers) into `handles` when given.
    int ListTagsOfKinds(const int* kinds, int mode, CByteBuffer& out, std::vector<int>* handles);
    // The same, leaving out the body kinds (the item kind) when the input state's second value 1 (2) names a tag
    // whose class flags have bit 4 (bit 8).
    int ListTags(const int* kinds, const CInputState* state, CByteBuffer& out, int mode, std::vector<int>* handles);

    // Property contexts.
    int NewContext() { return m_contexts.Add(0); }
    int CopyContext(int context) { return m_contexts.Add(context); }
    void FreeContext(int context) { m_contexts.Remove(context); }
    // Enters the tag's properties; false when it has none.
    bool PushTag(int context, int tag);
    // Leaves the innermost tag above the base; false when there is none.
    bool PopTag(int context);
    // With `all` empties the stack, otherwise drops the tags above the mark.
    void ResetContext(int context, bool all);
    // Mark and base become the current depth.
    void MarkContextBase(int context);
    uint32_t TestTagProperties(uint16_t context, const CTagHandle& tag) override;
    uint32_t TestTagEntry(uint16_t context) override;

    // Property reads: the innermost tag in force (from the base with `fromBase`) that defines the property, else the
    // table default (only with `useDefault`); the indents add up over every tag in force and the default.
    bool GetTagProperty(uint16_t context, int id, int32_t& value, int fromBase, bool useDefault) override;
    // A face name (5559-5563) or 5638 into a buffer of `size` bytes.
    bool GetTagPropertyString(int context, int id, char* buffer, int size, bool fromBase, bool defaultsOnly);
    bool GetTagPropertyDouble(int context, int id, double& value, bool fromBase, bool defaultsOnly);
    double GetTagPropertyDouble(uint16_t context, int id) override;
    bool GetDefaultProperty(int id, int32_t& value) override;
    bool GetDefaultReal(int id, double& value) const;
    // The low 16 bits of the defaults 5551, 5552, 5554 and 5553.
    void GetViewDefaults(uint16_t values[4]) const;
    // The page colour; whether it was given explicitly.
    bool GetPageColor(int32_t& colour) const;
    int32_t GetStyleOption() const;
    bool GetDefaultTagName(char* buffer, int size) const;
    bool GetSpecialTagName(char* buffer, int size) const;
    bool GetSecondSpecialTagName(char* buffer, int size) const;
    const CCharString& GetTableString() const { return m_tableString; }

    // Value texts.
    bool SetDefaultFromText(int id, const char* text);
    bool SetTagPropertyFromText(int id, const char* text, int handle);
    // Every default of 5550-5615 that is still unset gets its built-in value.
    void FillDefaults();
    // A colour's text (the resource library names the absent colour) and back.
    int32_t ColourFromText(const char* text) const;
    CCharString ColourToText(int32_t colour) const;
    // The text of a property value as a style file holds it; false for ids written in no such form.
    bool ValueToText(int id, int32_t value, CCharString& text) const;

    // Style files.
    // Finds the document's style file from its slots and loads it; true when loaded.
    bool LocateStyleFile(StyleFileSlots& slots, bool force);
    // Loads the style file once; false (with message 4853) when it cannot be opened or a file was loaded already.
    bool LoadStyleFile(const CPathName& path);
    const CPathName& GetStyleFile() const { return m_styleFile; }
    // Later saves of tags and function keys go to this file.
    void SetStyleFile(const CPathName& path) { m_styleFile = path; }
    // A built-in tag description: applied after each load, and at once with `apply`.
    void AddBuiltInTag(const char* name, const char* secondName, int kind, const char* baseName, bool apply);
    bool AddTagDefinition(const char* name, const char* text, int32_t value, const char* templateName,
                          bool apply) override;
    // Writes the tags back into the style file; false when it cannot be opened for writing.
    bool SaveTags(const int* handles, int count);

    // Function keys.
    CTagKeyTable& GetKeyTable() { return m_keys; }
    bool GetKeyTag(int code, CCharString& name, int& kind, int where);
    bool GetTagKeys(const char* name, CCharString& codes, bool program) const;
    bool AssignKey(int code, const char* name, bool program);
    bool RemoveKey(int code, const char* name, bool program);

private:
    struct BuiltInTag {
        CCharString name;
        CCharString secondName;
        int kind;
        CCharString baseName;
    };

    void ClearDefaults();
    int32_t& IntDefault(int id) { return m_intDefaults[id - PROP_FIRST]; }
    int32_t IntDefault(int id) const { return m_intDefaults[id - PROP_FIRST]; }
    CCharString PoolText(int32_t offset) const;
    int32_t InternValue(const char* text);
    void SetName(int handle, CTagRecord& tag, int id, int32_t offset);
    void StoreTagValue(CTagRecord& tag, int id, int32_t value);
    // The value of a text for an id, as both the defaults and the tags take it; false for ids without a text form.
    bool ValueFromText(int id, const char* text, int32_t& value);
    const CPropertyMap* MapOf(int tagHandle) const;
    // The name field of a name property; null for other ids.
    static const uint16_t* NameSlot(const CTagRecord& tag, int id);
    // Visits the property maps in force from the innermost (or the base) outwards until visit answers true;
    // whether it did.
    template <class TVisit>
    bool WalkContext(int context, bool fromBase, TVisit visit) const;
    bool CopyPoolText(int32_t offset, char* buffer, int size) const;
    bool TagNameText(int32_t handleOrOffset, bool isHandle, char* buffer, int size) const;
    void ApplyBuiltInTag(const BuiltInTag& description);
    int FindOrCreateNamed(const CCharString& name);

    // Loader steps.
    void ParseStyleFile(CProfileFile& file, bool writable);
    void ParseTagSection(const CCharString& section, const CByteBuffer& lines, const CStyleKeyNames& keys);
    // Reads the kept function-key section; old-form lines make a writable file get the section rewritten.
    void ParseFunctionKeys(CProfileFile& file, const CCharString& section, const CByteBuffer& lines, bool writable);
    // Fills the program's table from the settings.
    void ReadProgramKeys();
    // A new, unnamed tag whose properties are the values of a settings section; 0 when the section is empty.
    int ReadSettingsTag(int section, const CStyleKeyNames& keys);
    bool ChangeKey(int code, const char* name, bool program, bool remove);
    // The kinds of text and math tags in the kind names.
    enum : int { KIND_TEXT = 1, KIND_MATH = 2 };
    // A new look step for the tag (0: a table default), shared by every paragraph for a text or math tag.
    void NoteLookChange(int handle);

    COwningHandleTable<CPropertyContext> m_contexts;
    COwningHandleTable<CTagRecord> m_tags;
    uint32_t m_lookStep = 0;
    uint32_t m_sharedLookStep = 0;
    CHashDictionary m_names;
    CTagKeyTable m_keys;
    CTagKeyTable* const m_programKeys;
    bool m_pageColourSet = false;
    CCharString m_tableString;
    int32_t m_intDefaults[PROP_LAST_STACKED - PROP_FIRST + 1];
    double m_realDefaults[PROP_LAST_REAL - PROP_FIRST_REAL + 1];
    CStringPool m_pool;
    CNameList m_kindNames, m_tagFlagNames, m_classFlagNames, m_optionNames, m_numberingNames, m_numbering2Names;
    CPathName m_styleFile;
    std::vector<BuiltInTag> m_builtInTags;
    CSettingsStore* m_settings;
    CMessageService* m_messages;
    CAppServices* m_app;
};
