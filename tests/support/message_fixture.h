#pragma once

#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "support/message_texts.h"
#include "support/scripted_presenter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A resource library of the test's own strings and a running message service whose boxes a scripted presenter
// records.
class MessageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousModule = GetResourceModule();
        SetResourceModule(&m_module);
        g_MessageService = std::make_unique<CMessageService>(&m_presenter);
    }
    void TearDown() override {
        g_MessageService.reset();
        SetResourceModule(m_previousModule);
    }

    // The running service, for the hosts of the test's documents.
    CMessageService& Messages() { return *g_MessageService; }
    // The texts of the boxes shown so far, the queued ones shown first.
    std::vector<std::string> Shown() {
        g_MessageService->ProcessPendingUpdates(2);
        return ShownTexts();
    }
    // The texts of the boxes shown so far, leaving queued ones queued.
    std::vector<std::string> ShownTexts() const { return ShownBoxTexts(m_presenter); }

    CResourceModule m_module;
    const CResourceModule* m_previousModule = nullptr;
    CScriptedPresenter m_presenter;
};
