#pragma once

#include "editing/edit_action.h"

#include <memory>

class CSettingsStore;

// The action of a code, without a parameter, reading its options from the settings store (null for none); null for
// a code that has no action class (0, 11-14, 83, 84, 155 and every code outside 1-204) and when the action cannot be
// allocated.
std::unique_ptr<CEditAction> MakeEditAction(int code, CSettingsStore* settings);
