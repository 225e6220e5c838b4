#pragma once

// TeX's penalties at their bounds: at PENALTY_NO_BREAK or above a line never breaks, at PENALTY_FORCE or below it
// always does.
inline constexpr int PENALTY_NO_BREAK = 10000;
inline constexpr int PENALTY_FORCE = -10000;
