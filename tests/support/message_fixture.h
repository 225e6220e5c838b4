#pragma once

#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "support/message_texts.h"
#include "support/scripted_presenter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A resource library of the test's own strings and a running message service of the test's own, whose boxes a
// scripted presenter records; the test hands Messages() to what it tests.
class MessageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_ownMessages = std::make_unique<CMessageService>(&m_presenter, &m_module);
        m_messages = m_ownMessages.get();
    }
    void TearDown() override {
        m_ownMessages.reset();
        m_messages = nullptr;
    }

    // The running service, for the hosts of the test's documents.
    CMessageService& Messages() { return *m_messages; }
    // The texts of the boxes shown so far, the queued ones shown first.
    std::vector<std::string> Shown() {
        m_messages->ProcessPendingUpdates(2);
        return ShownTexts();
    }
    // The texts of the boxes shown so far, leaving queued ones queued.
    std::vector<std::string> ShownTexts() const { return ShownBoxTexts(m_presenter); }

    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    // Null once a fixture of the shell's tests has handed the service to the program.
    std::unique_ptr<CMessageService> m_ownMessages;
    CMessageService* m_messages = nullptr;
};
