#pragma once

#include "editing/layout_updates.h"

// A layout manager side for tests that do not look at redraws.
class CQuietLayout : public CLayoutUpdates {
public:
    CFormatState* GetFormatState() override { return nullptr; }
    void UpdateAfterEdit(const CEditRange&, const CEditRange&, int, int, const CEditRange*) override {}
    void EnsureVisible(const CEditRange&) override {}
};
