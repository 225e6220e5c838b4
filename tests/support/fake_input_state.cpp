#include "support/fake_input_state.h"

namespace {

int32_t ValueOf(const std::map<int, int32_t>& values, int n) {
    auto found = values.find(n);
    return found == values.end() ? 0 : found->second;
}

} // namespace

int32_t CFakeInputState::GetValue(int n) const {
    return ValueOf(m_values, n);
}

int32_t CFakeInputState::GetAltValue(int n) const {
    return ValueOf(m_altValues, n);
}
