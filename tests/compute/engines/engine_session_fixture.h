#pragma once

#include "compute/engines/computation_session.h"
#include "foundation/byte_buffer.h"
#include "foundation/doc_services.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "storage/document_host.h"
#include "storage/preamble.h"
#include "support/fake_app.h"
#include "support/scripted_cas_engine.h"
#include "support/settings_fixture.h"

#include <memory>
#include <string>
#include <vector>

// A document host that holds only its properties, its number and its path.
class PropertyDocumentHost : public CDocumentHost {
public:
    CPathName GetPathName() const override { return m_path; }
    uint16_t GetFlag() const override { return m_id; }
    CCharString GetTitle() const override { return "doc"; }
    void NotifyLocationChange(const CLinkTarget*, const CLinkTarget&, int) override {}
    CPreamble* GetPreamble() const override { return &m_properties; }
    void SetProperty(int index, const std::string& text) {
        m_properties.SetSlot(index, text.data(), static_cast<int>(text.size()), 6);
    }

    // The property's bytes; empty when it holds none.
    std::string Property(int index) const {
        const void* value = nullptr;
        int length = 0;
        int type = 0;
        if (!m_properties.GetSlot(index, value, length, type) || !value)
            return std::string();
        return std::string(static_cast<const char*>(value), static_cast<size_t>(length));
    }

    mutable CPreamble m_properties;
    uint16_t m_id = 0;
    CPathName m_path;
};

// The settings of the English library, an application that records status texts and posted messages, a traffic
// log in the test's folder, and a session whose connections make scripted engines. The settings are the program's
// too: the plot records of the computations read their defaults there.
class EngineSessionTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        m_app.m_folders[10002] = "/opt/tesvik";
        m_app.m_folders[10003] = Path("");
        m_app.m_resources = &m_module;
        m_session = std::make_unique<CComputationSession>(&Settings(), &m_messages, &m_app,
                                                          CTrafficLog::ForProgram(&Settings(), &m_messages, &m_app),
                                                          m_script.Factory());
    }
    void TearDown() override {
        m_session.reset();
        OwnSettingsTest::TearDown();
    }

    void SetSetting(int section, int key, int value) { Settings().SetInt(section, key, value, SETTINGS_LEVEL_USER); }
    // The bytes the engine was sent by the runs of the log.
    std::vector<std::string> Runs() const {
        std::vector<std::string> sent;
        for (const std::string& line : m_script.Logged("run "))
            sent.push_back(line.substr(4));
        return sent;
    }
    std::string LogText() const { return ReadFile("engine.log"); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const CMessageBox& box : m_presenter.m_shown)
            texts.emplace_back(box.m_text.GetString());
        return texts;
    }

    CFakeApp m_app;
    CMessageService m_messages{&m_presenter, &m_module};
    CEngineScript m_script;
    std::unique_ptr<CComputationSession> m_session;
};
