#pragma once

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "foundation/string_ids.h"
#include "support/message_fixture.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <utility>

// A dialog to hold controls, the report texts of a resource library of the test's own, and a presenter that
// records the boxes shown. The test's message service and library are the program's, which the controls report
// through.
class ControlsTest : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        g_MessageService = std::move(m_ownMessages);
        m_previousModule = GetResourceModule();
        SetResourceModule(&m_module);
        const std::pair<unsigned, const char*> texts[] = {
            {MSG_INVALID_ENTRY, "invalid %s"},
            {MSG_NOT_WHOLE_NUMBER, "not whole %s"},
            {MSG_OUT_OF_RANGE, "range %s %d-%d"},
            {MSG_OUT_OF_RANGE_UNITS, "range %s %s-%s %s"},
            {UNIT_NAME_INCH, "inches"},
            {UNIT_NAME_CENTIMETRE, "centimetres"},
            {UNIT_NAME_PICA, "picas"},
            {UNIT_NAME_POINT, "points"},
            {STRING_TRANSPARENT_COLOR, "Transparent"},
            {STRING_UNNAMED_COLOR, "Unnamed"},
            {STRING_BLACK_COLOR, "Black"},
            {MSG_COLOR_NAME_RESERVED, "reserved %s"},
            {MSG_COLOR_NAME_TAKEN, "taken %s"},
            {MSG_COLOR_RENAME, "rename %s"},
        };
        for (const auto& [id, text] : texts)
            m_module.SetString(id, text);
        m_dialog.resize(400, 200);
    }
    void TearDown() override {
        SetResourceModule(m_previousModule);
        g_MessageService.reset();
        MessageFixture::TearDown();
    }

    QDialog m_dialog;
    const CResourceModule* m_previousModule = nullptr;
};
