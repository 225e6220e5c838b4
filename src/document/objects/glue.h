#pragma once

#include "document/objects/dimension.h"

#include <cstdint>

// The stretch or shrink of glue: a dimension that may also be of an infinite order (1 fil, 2 fill, 3 filll), whose
// value then counts fils. Components read and write the fil units as well; their reader reads a number without a
// unit as points.
class CGlueComponent : public CDimension {
public:
    CGlueComponent() = default;
    CGlueComponent(uint32_t unitWord, int32_t value, uint16_t state, int16_t order)
        : CDimension(unitWord, value, state), m_order(order) {}
    CGlueComponent(const CGlueComponent&) = default;
    CGlueComponent& operator=(const CGlueComponent&) = default;

    // Reads one component (see the class comment); nothing at or past the end. The position moves past the unit
    // (and a "true" before it), or stops at letters that name no unit so that a glue reader can look at them.
    bool ParseText(const char* text, int& position, int length) override;
    bool Format(CCharString& out, bool noUnit) const override;
    // The text (with the unit unless the flag says otherwise), at most size - 1 characters and a terminator.
    int FormatToBuffer(char* buffer, int size, bool noUnit) const override;

    // Unit word, value and state of the other; the order stays.
    virtual void AssignLength(const CDimension& other);
    // The unit word, state absolute and the value converted to points; with `deriveOrder` the order follows the
    // unit (fil 1, fill 2, filll 3, else 0), else it is `order`. False when too large.
    virtual bool SetValue(uint32_t unitWord, int32_t value, bool deriveOrder, int16_t order);
    // The unit word's low 16 bits and state absolute; the infinite units get 1.0, codes above 13 keep the value,
    // the others take the device value converted to points.
    virtual void SetFromDeviceValue(int32_t deviceValue, uint32_t unitWord, CFormatState& state);
    virtual int32_t ResolveShare(CFormatState* state, const CGlueComponent* total, const int32_t* amount) const;
    // This component's part of an amount when the total is of the same order and not zero, else 0.
    virtual int32_t ShareOf(const CGlueComponent* total, int32_t amount) const;
    // Infinite units: the share of the amount (0 without a total and an amount); the others: the device length.
    virtual int32_t ResolveLength(CFormatState* state, const CGlueComponent* total, const int32_t* amount) const;

    // 0pt of order 0.
    void Clear();
    // The order, with the unit code that goes with it (pt for order 0).
    void SetOrder(int16_t order);
    // TeX's addition of stretch or shrink: the higher order wins; equal orders add their values (held within
    // DIMENSION_MAX) and keep the smaller state. Taking a higher order leaves the unit word alone.
    void Add(const CGlueComponent& other);

    int16_t GetOrder() const { return m_order; }

private:
    int16_t m_order = 0;
};

// TeX glue: natural size, stretch and shrink. A plain value.
class CGlue {
public:
    CGlue() = default;
    // A value in a unit: an infinite unit gives that much stretch, any other the natural size.
    CGlue(uint32_t unitCode, int32_t value);

    CGlue& operator+=(const CGlue& other);
    // Below the infinite units the natural size, else natural 0pt and that much stretch. False when too large.
    bool SetLength(uint32_t unitCode, int32_t value);
    // A device value as the natural size; for an infinite unit 1.0 of it as stretch and natural 0pt.
    void SetFromDeviceValue(int32_t deviceValue, uint32_t unitWord, CFormatState& state);
    // Reads one component as the natural size (an infinite one becomes the stretch); the position after it.
    int ParseLength(const CCharString& text, int start);
    // Reads "natural plus stretch minus shrink", either part optional; the position after the last part read.
    int Parse(const CCharString& text, int start);
    // The same on a C text, advancing the position; false when a part was too large (that part is left alone).
    bool ParseText(const char* text, int& position, int length);
    // Appends "natural plus stretch minus shrink", leaving out a zero stretch or shrink; true.
    bool Format(CCharString& out, bool noUnit) const;

    CGlueComponent natural;
    CGlueComponent stretch;
    CGlueComponent shrink;
};
