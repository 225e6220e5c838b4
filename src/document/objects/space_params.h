#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/dimension.h"
#include "document/objects/glue.h"
#include "foundation/small_block_pool.h"

#include <cstdint>
#include <memory>

class CFormatState;
class CLineSpacingState;
class CSpace;

// Flags of a space's layout record.
enum : uint16_t {
    SPACE_RECORD_MARKED = 1,     // the line's stretch was asked of the space
    SPACE_RECORD_MARKER = 2,     // drawn as a visible marker
    SPACE_RECORD_HIDDEN = 4,     // hidden at a line break: no width
    SPACE_RECORD_WAS_HIDDEN = 8, // hidden at the previous measuring
};

// The parameters of a SPACE, one class per group of space types: none, rule, vertical glue, mark, page break, line
// break, penalty and glue. Every operation a class does not have answers false (or nothing) in the base.
class CSpaceParams : public CPooledAllocation {
public:
    CSpaceParams() = default;
    CSpaceParams(const CSpaceParams&) = default;
    CSpaceParams& operator=(const CSpaceParams&) = delete;
    virtual ~CSpaceParams() = default;

    virtual std::unique_ptr<CSpaceParams> Clone() const;
    // The box the space takes in its line: the record's box, with width 0 while it is hidden at a line break.
    virtual CBox GetLayoutBox(CCachedBox& record) const;
    virtual CBox GetInnerBox(CCachedBox& record) const { return GetLayoutBox(record); }
    // Adds the glue into the line's horizontal (first) or vertical (second) glue; false when it has none.
    virtual bool AddGlueTo(CGlue& first, CGlue& second) const;
    virtual void GetStretchComponent(CGlueComponent& out, bool flag) const;
    // Forgets the values and clears the record's box.
    virtual void ResetRecord(CCachedBox& record);
    virtual void MarkRecord(CCachedBox& record) { record.ModifyFlags(SPACE_RECORD_MARKED, 0); }
    virtual bool SetStretch(uint32_t unitCode, int32_t value);
    virtual bool ResolveLengths(CFormatState& state);
    virtual bool SetLength(uint32_t unitCode, int32_t value);
    virtual bool GetStarFlag() const { return false; }
    virtual bool SetStarFlag(uint8_t) { return false; }
    // Reads the argument text of a space of the type from the position to `end`.
    virtual bool ParseArgument(int spaceType, const char* text, int& position, int end);
    virtual bool GetGluePenalty(int16_t& penalty) const;
    virtual bool SetPenalty(int16_t penalty);
    virtual bool GetPenalty(int16_t& penalty) const;
    // The glue of the glue, vertical glue and line break classes; null for the others.
    virtual const CGlue* GetGlue() const { return nullptr; }
    virtual CGlue* GetGlue() { return nullptr; }

    // Layout (space_params_layout.cpp). Measures the space into the record and hands its glue and width to the line.
    virtual void Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line);
    // Appends the space's layout box to the line, taking its share of the line's stretch; `endMark` is where the
    // line's drawing must start again.
    virtual void AppendToLine(const CSpace& space, CCachedBox& record, CLineSpacingState& line, int32_t& endMark);

protected:
    // Measures the base box of the type from the space's width and the reference height: the marker flag from
    // `shown` (or the star), then the box.
    void MeasureBase(CSpace& space, CCachedBox& record, CFormatState& state, int32_t width, int32_t height, bool shown);
    // Appends the layout box with the justification amount and flags of the caller (see AppendToLine).
    void AppendLayoutBox(CCachedBox& record, CLineSpacingState& line, int32_t& endMark, int32_t extra, int flags) const;
};

// The glue and star flag shared by the glue, vertical glue and line break classes.
template <class TBase>
class CGlueHolder : public TBase {
public:
    bool SetStretch(uint32_t unitCode, int32_t value) override {
        m_glue.stretch.SetValue(unitCode, value, true, 0);
        return true;
    }
    bool SetLength(uint32_t unitCode, int32_t value) override {
        m_glue.SetLength(unitCode, value);
        return true;
    }
    bool GetStarFlag() const override { return m_starred != 0; }
    bool SetStarFlag(uint8_t starred) override {
        m_starred = starred;
        return true;
    }
    const CGlue* GetGlue() const override { return &m_glue; }
    CGlue* GetGlue() override { return &m_glue; }

protected:
    // True when any of the glue's three values is not zero.
    bool HasGlue() const {
        return m_glue.natural.GetValue() != 0 || m_glue.stretch.GetValue() != 0 || m_glue.shrink.GetValue() != 0;
    }
    // Adds the glue into the line's glue when it has any.
    bool AddGlueInto(CGlue& target) const {
        if (!HasGlue())
            return false;
        target += m_glue;
        return true;
    }
    // Zero glue, no star, and the record cleared; vertical glue also forgets the depth of the line above.
    void ResetGlue(CCachedBox& record, bool vertical) {
        if (vertical)
            record.SetExtra3(0);
        m_glue = CGlue();
        m_starred = 0;
        CSpaceParams::ResetRecord(record);
    }

    CGlue m_glue;
    uint8_t m_starred = 0;
};

// Rules: lift, width and height.
class CRuleSpaceParams : public CSpaceParams {
public:
    std::unique_ptr<CSpaceParams> Clone() const override;
    void ResetRecord(CCachedBox& record) override;
    bool ResolveLengths(CFormatState& state) override;
    void Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line) override;

    CDimension ruleHeight;
    CDimension ruleLift;
    CDimension ruleWidth;
};

// Vertical skips: glue that goes to the line's vertical glue.
class CVSkipSpaceParams : public CGlueHolder<CSpaceParams> {
public:
    std::unique_ptr<CSpaceParams> Clone() const override;
    bool AddGlueTo(CGlue& first, CGlue& second) const override;
    void GetStretchComponent(CGlueComponent& out, bool flag) const override;
    void ResetRecord(CCachedBox& record) override;
    bool ParseArgument(int spaceType, const char* text, int& position, int end) override;
    CBox GetLayoutBox(CCachedBox& record) const override;
    CBox GetInnerBox(CCachedBox& record) const override;
    void Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line) override;
    void AppendToLine(const CSpace& space, CCachedBox& record, CLineSpacingState& line, int32_t& endMark) override;
};

// A mark byte.
class CMarkSpaceParams : public CSpaceParams {
public:
    enum : uint8_t { DEFAULT_MARK = 63 };

    std::unique_ptr<CSpaceParams> Clone() const override;
    void ResetRecord(CCachedBox& record) override;

    uint8_t mark = DEFAULT_MARK;
};

// Page breaks: a penalty that is stored but never answered.
class CPageBreakSpaceParams : public CSpaceParams {
public:
    std::unique_ptr<CSpaceParams> Clone() const override;
    void ResetRecord(CCachedBox& record) override;
    bool SetPenalty(int16_t penalty) override;
    void Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line) override;

    int16_t GetStoredPenalty() const { return m_penalty; }

private:
    int16_t m_penalty = 0;
};

// Penalties: discretionary hyphens, break permissions and prohibitions with their priority.
class CPenaltySpaceParams : public CSpaceParams {
public:
    std::unique_ptr<CSpaceParams> Clone() const override;
    // The priority in brackets: 1 to 4 give 51, 151, 301 and 10000 (4 for an empty text), anything else 0; negative
    // for every type but the no-break space (35).
    bool ParseArgument(int spaceType, const char* text, int& position, int end) override;
    bool SetPenalty(int16_t penalty) override;
    bool GetPenalty(int16_t& penalty) const override;
    void Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line) override;

protected:
    int16_t m_penalty = 0;
};

// Line breaks: a penalty, and glue for the space below the line.
class CLineBreakSpaceParams : public CGlueHolder<CPenaltySpaceParams> {
public:
    std::unique_ptr<CSpaceParams> Clone() const override;
    bool AddGlueTo(CGlue& first, CGlue& second) const override;
    void ResetRecord(CCachedBox& record) override;
    bool ResolveLengths(CFormatState& state) override;
    bool ParseArgument(int spaceType, const char* text, int& position, int end) override;
    CBox GetLayoutBox(CCachedBox& record) const override;
    CBox GetInnerBox(CCachedBox& record) const override;
    void Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line) override;
    void AppendToLine(const CSpace& space, CCachedBox& record, CLineSpacingState& line, int32_t& endMark) override;
};

// Horizontal glue.
class CGlueSpaceParams : public CGlueHolder<CSpaceParams> {
public:
    std::unique_ptr<CSpaceParams> Clone() const override;
    bool AddGlueTo(CGlue& first, CGlue& second) const override;
    void GetStretchComponent(CGlueComponent& out, bool flag) const override;
    void ResetRecord(CCachedBox& record) override;
    bool ParseArgument(int spaceType, const char* text, int& position, int end) override;
    // 10000 (no break before) for pure stretch: natural 0 and some stretch; else 0.
    bool GetGluePenalty(int16_t& penalty) const override;
    // The box with the width justification gave it.
    CBox GetLayoutBox(CCachedBox& record) const override;
    void Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line) override;
    void AppendToLine(const CSpace& space, CCachedBox& record, CLineSpacingState& line, int32_t& endMark) override;
};
