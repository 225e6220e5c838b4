#pragma once

#include "document/objects/box_cache_owner.h"
#include "document/objects/cached_box_record.h"
#include "document/objects/object_list.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CByteBuffer;
class CFormatState;
class CTextScanner;
struct CTexWriterState;

// The box of a caption for one layout key, with where the frame put it (relative to the frame's origin).
struct CCaptionPosition {
    int32_t x = 0;
    int32_t y = 0;
};
class CCaptionBox : public CLayoutRecord<CCaptionPosition> {
public:
    using CLayoutRecord::CLayoutRecord;
};

// One caption of a frame: a main list and an optional short list (written in brackets for floating frames), with
// its cached boxes.
class CFrameCaption : public CBoxCacheOwner {
public:
    CFrameCaption() = default;
    // A copy for another paragraph: both lists cloned.
    CFrameCaption(const CFrameCaption& source, CTexParagraph* paragraph);
    ~CFrameCaption() override;

    CCachedBox* GetOrCreateBox(LayoutKey key) override { return GetOrCreateBoxOf<CCaptionBox>(key); }

    // With a main list, whether it is empty (and with `includeShort` the short one too); without a main list, the
    // short list stands in for it.
    bool IsEmpty(bool includeShort) const;
    // Reads one caption from the start of the text: an optional "[short]" and a "{main}", or, without a braced
    // group, the whole text as the main list. The bytes taken.
    size_t ReadLatex(CParagraph* owner, std::string_view text, CTextScanner& outer);
    // "[short]" (floating frames, a short list that is not empty) and "{main}".
    void WriteLatex(CByteBuffer& buffer, CTexWriterState& state, bool floating) const;

    // Lays both lists out; the caption's box is the shown list's, the short one when the main list is wider than
    // the limit on a floating frame.
    void Measure(CFormatState& state, int32_t widthLimit, bool floating);
    void Draw(CFormatState& state, DevicePoint origin);
    CBox GetBox(LayoutKey key) const;
    CCaptionPosition GetPosition(LayoutKey key) const;
    void SetPosition(LayoutKey key, CCaptionPosition position);

    CObjectList* GetList(bool shortList) const { return shortList ? m_short.get() : m_main.get(); }
    // Null removes the list.
    void SetList(bool shortList, std::unique_ptr<CObjectList> list) {
        (shortList ? m_short : m_main) = std::move(list);
    }
    int CollectDependents(int mode, CParagraph* paragraph);
    void InvalidateLayout(LayoutKey key, uint8_t valid, bool deep);
    bool IsBoxValid(LayoutKey key);

private:
    CObjectList* ShownList() const;

    std::unique_ptr<CObjectList> m_main;
    std::unique_ptr<CObjectList> m_short;
    bool m_shortShown = false;
};
