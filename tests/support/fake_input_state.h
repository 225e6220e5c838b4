#pragma once

#include "document/objects/input_state.h"

#include <map>
#include <vector>

// An input state that keeps its values and pending tags as given; values never set read 0.
class CFakeInputState : public CInputState {
public:
    void SetValue(int n, int32_t value) override { m_values[n] = value; }
    int32_t GetValue(int n) const override;
    void SetAltValue(int n, int32_t value) override { m_altValues[n] = value; }
    int32_t GetAltValue(int n) const override;
    void AddTag(int tag) override { m_tags.push_back(tag); }

    std::map<int, int32_t> m_values;
    std::map<int, int32_t> m_altValues;
    std::vector<int> m_tags;
};
