#pragma once

#include <cstdint>

// The pending input state of editing (the application holds the current one); the editing engine implements it.
// Value 0 is the mode at a position (1 math, 0 text), alternate value 0 the tag id.
class CInputState {
public:
    CInputState() = default;
    CInputState(const CInputState&) = delete;
    CInputState& operator=(const CInputState&) = delete;
    virtual ~CInputState() = default;

    virtual void SetValue(int n, int32_t value) = 0;
    virtual int32_t GetValue(int n) const = 0;
    virtual void SetAltValue(int n, int32_t value) = 0;
    virtual int32_t GetAltValue(int n) const = 0;
    // Appends a pending format tag (at most 13 at a time).
    virtual void AddTag(int tag) = 0;
};
