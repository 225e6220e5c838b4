#pragma once

#include "document/objects/device_types.h"
#include "document/objects/font_request.h"
#include "document/objects/tag_handle.h"

#include <cstdint>
#include <memory>

class CAutoSubstTable;
class CCharString;
class COutputDevice;
class CParagraph;
class CStyleTable;

// The formatting state that every measuring, drawing and hit-testing call receives: the layout in progress (its view
// is the layout key of the cached boxes), the style table, the current tag and the output device with its current
// font. The editing engine implements it; objects change the font only through the operations below.
class CFormatState {
public:
    CFormatState() = default;
    CFormatState(const CFormatState&) = delete;
    CFormatState& operator=(const CFormatState&) = delete;
    virtual ~CFormatState() = default;

    // The editing engine's flags word; tag-property tests OR their flags into it.
    virtual uint32_t GetFlags() const = 0;
    virtual void SetFlags(uint32_t flags) = 0;
    virtual LayoutKey GetView() const = 0;
    virtual CStyleTable* GetStyleTable() const = 0;
    // The tag context of property lookups.
    virtual uint16_t GetCurrentTag() const = 0;
    virtual COutputDevice* GetOutputDevice() const = 0;
    virtual FontHandle GetCurrentFont() const = 0;

    // Makes the current font valid (the current tag's font) before a metric is read or text is drawn.
    virtual void SelectTagFont() = 0;
    // Selects the current tag's font of the request's kinds (the size kinds 3-6 scale the tag's base size); a
    // request equal to the one in force selects nothing. Answers the font in force afterwards.
    virtual FontHandle SelectFontForKind(const FontRequest& request) = 0;
    // Selects the tag font and answers the view's display flags (bit 0: invisible characters hidden; 0x10: labels
    // show no tip and display lines hide their keys).
    virtual uint32_t ApplyTagFont() = 0;
    // Whether a page context for printing or preview is set.
    virtual bool PageContextTest() const = 0;
    // The text of page field 17, 18 or 19; false (text untouched) without a page context.
    virtual bool GetPageText(int code, CCharString& text) const = 0;
    // The current tag's indentation on the right side (with the flag) or the left, in device units.
    virtual int32_t GetSideIndent(bool right) const = 0;
    // The font must be selected again; with the flag the tags in force go back to the paragraph's (after its tags
    // changed).
    virtual void Invalidate(bool resetStack) = 0;
    // Makes the paragraph's tags (or none) the base of the tags in force, when it is not the current paragraph.
    virtual void SetParagraph(const CParagraph* paragraph) = 0;

    // The editor's pending input mode (the edit context's PENDING_* bits) and the tag a pending tagged run takes:
    // what the next typed object becomes. Edits lend them to the objects for one command.
    unsigned GetPendingMode() const { return m_pendingMode; }
    void SetPendingMode(unsigned mode) { m_pendingMode = mode; }
    std::unique_ptr<CTagHandle>& PendingTag() { return m_pendingTag; }

    // The automatic substitution table that typing in math consults; null for none. The editor's owner lends it.
    const CAutoSubstTable* GetSubstitutions() const { return m_substitutions; }
    void SetSubstitutions(const CAutoSubstTable* table) { m_substitutions = table; }

private:
    unsigned m_pendingMode = 0;
    std::unique_ptr<CTagHandle> m_pendingTag;
    const CAutoSubstTable* m_substitutions = nullptr;
};
