#pragma once

#include <cstdint>

class CCharString;
class CResourceModule;
class CTagHandle;

// The document's tags and their properties, as the objects read them; the document storage implements it. Tags are
// addressed by their 16-bit ids, properties by numeric property ids.
class CStyleTable {
public:
    CStyleTable() = default;
    CStyleTable(const CStyleTable&) = delete;
    CStyleTable& operator=(const CStyleTable&) = delete;
    virtual ~CStyleTable() = default;

    // Whether the tag defines the property (or, with the fallback, the table has a default for it); writes the value.
    virtual bool GetTagProperty(uint16_t tag, int propertyId, int32_t& value, int option, bool fallback) = 0;
    // A real-valued property of the tag, 1.0 when not set (cell and outer margin factors of tabular objects).
    virtual double GetTagPropertyDouble(uint16_t tag, int propertyId) = 0;
    // The table-wide default of a property; false when unset.
    virtual bool GetDefaultProperty(int propertyId, int32_t& value) = 0;
    // Flags to OR into the formatting state's flags when the tag's properties affect the font; a non-zero answer
    // obliges the caller to call TestTagEntry when it leaves the tag.
    virtual uint32_t TestTagProperties(uint16_t tagContext, const CTagHandle& tag) = 0;
    virtual uint32_t TestTagEntry(uint16_t tagContext) = 0;
    // The tag id of a name; a new name gets an empty tag definition.
    virtual uint16_t FindOrAddTag(const char* name) = 0;
    // The tag id of a name (a trailing "*" not counted); 0 when the table does not know it.
    virtual uint16_t FindTagByName(const char* name) = 0;
    // Whether the tag (or the table default) has a numeric value for the property (5631 the tag kind).
    virtual bool GetTagValue(uint16_t tag, int propertyId, int32_t& value) = 0;
    virtual bool GetTagString(uint16_t tag, int propertyId, CCharString& text) = 0;
    virtual void SetTagProperty(uint16_t tag, int propertyId, int32_t value, int32_t extra) = 0;
    // Whether the id is known; with the flag the alternate name, falling back to the name.
    virtual bool GetTagName(uint16_t tag, CCharString& name, bool alternate) = 0;
    // The length of the name written into the buffer.
    virtual int GetTagNameInto(uint16_t tag, char* buffer, int size, bool alternate) = 0;
    // The tag's class 1-9, 0 for an unknown id.
    virtual int GetTagDefinition(uint16_t tag) = 0;
    // Records a new tag definition and, with the flag, applies it at once.
    virtual bool AddTagDefinition(const char* name, const char* text, int32_t value, const char* templateName,
                                  bool apply) = 0;
    // Whether the tag is the one the table designates by its stored name position.
    virtual bool IsDesignatedTag(uint16_t tag) = 0;

    // Changes of the tags' look are numbered in steps: the step the table has reached, the step of the tag's last
    // change, and the last step that changed what any paragraph may show (a text or math tag, which any paragraph
    // may hold, or a table default). 0 where nothing changed.
    virtual uint32_t GetLookStep() { return 0; }
    virtual uint32_t GetTagLookStep(uint16_t /*tag*/) { return 0; }
    virtual uint32_t GetSharedLookStep() { return 0; }

    // The resource library of the document's application, whose strings name what objects show and read of their
    // own (captions, tag names, field types); null for none.
    virtual const CResourceModule* GetResources() const { return nullptr; }
};

// The table's resource library; null without a table.
inline const CResourceModule* ResourcesOf(const CStyleTable* styles) {
    return styles ? styles->GetResources() : nullptr;
}
