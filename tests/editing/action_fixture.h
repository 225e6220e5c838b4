#pragma once

#include "document/objects/input_state.h"
#include "document/objects/space_descriptor.h"
#include "editing/key_stroke.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"
#include "support/fake_document.h"
#include "support/memory_clipboard.h"
#include "support/recording_document_host.h"
#include "support/settings_fixture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The active document that actions address: it records every message and answers each code as the test says (1
// unless told), and it answers the caret query with the object the test put at the caret.
class CScriptedDocument : public CFakeDocument {
public:
    struct CaretObject {
        unsigned selector;
        unsigned type;
    };

    int HandleCommandMessage(int mode, CCommandMessage& message) override {
        CFakeDocument::HandleCommandMessage(mode, message);
        if (message.GetCode() == CMD_MODIFY_OBJECT && m_caretObject) {
            message.SetUnsigned(0, m_caretObject->selector);
            message.SetUnsigned(1, m_caretObject->type);
        }
        const auto answer = m_answers.find(message.GetCode());
        return answer == m_answers.end() ? m_result : answer->second;
    }

    std::map<int, int> m_answers;
    std::optional<CaretObject> m_caretObject;
};

// A message as a short text: its code, then each slot up to the last one set: unsigned values as numbers, signed
// ones with "i", pairs as "(a,b)", byte strings quoted, 16-bit strings as "w[units]", pointers as "p", empty slots as
// "-". For example "10 (10,1) 5" for a thin space.
inline std::string Describe(const CCommandMessage& message) {
    int last = -1;
    for (int n = 0; n < CCommandMessage::SLOT_COUNT; ++n) {
        if (message.GetSlotType(n) != CCommandMessage::SLOT_EMPTY)
            last = n;
    }
    std::string text = std::to_string(message.GetCode());
    for (int n = 0; n <= last; ++n) {
        text += ' ';
        switch (message.GetSlotType(n)) {
        case CCommandMessage::SLOT_UNSIGNED: {
            unsigned value = 0;
            message.GetUnsigned(n, value);
            text += std::to_string(value);
            break;
        }
        case CCommandMessage::SLOT_INT: {
            int value = 0;
            message.GetInt(n, value);
            text += "i" + std::to_string(value);
            break;
        }
        case CCommandMessage::SLOT_PAIR: {
            CValuePair pair;
            message.GetPair(n, pair);
            text += "(" + std::to_string(pair.m_first) + "," + std::to_string(pair.m_second) + ")";
            break;
        }
        case CCommandMessage::SLOT_BYTES: {
            CCharString bytes;
            message.GetString(n, bytes);
            text += std::string("\"") + bytes.GetString() + "\"";
            break;
        }
        case CCommandMessage::SLOT_WIDE_STRING: {
            char16_t units[16] = {};
            message.GetWideString(n, units, 16);
            const int count = message.GetSlotSize(n);
            text += "w[";
            for (int i = 0; i < count && i < 15; ++i)
                text += (i ? "," : "") + std::to_string(units[i]);
            text += "]";
            break;
        }
        case CCommandMessage::SLOT_POINTER:
            text += "p";
            break;
        default:
            text += "-";
            break;
        }
    }
    return text;
}

inline std::vector<std::string> OneMessage(const std::string& sent) {
    return {sent};
}

// An application with an active writable document whose host is the target of every action, the real keyword
// catalogue, the resource library's strings and settings schema over settings files in a fresh folder (which the
// host answers and the test's actions are given), an input state at the caret, a clipboard and a message service
// whose presenter counts beeps.
class ActionTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_host.m_settings = &Settings();
        m_host.m_messages = &m_messages;
        m_host.m_app = &m_app;
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_app.m_resources = &m_module;
        m_document.m_host = Target();
        m_app.m_activeDocument = &m_document;
        m_app.m_inputState = &m_input;
        m_app.m_clipboard = &m_clipboard;
    }
    void TearDown() override {
        ClearSent();
        OwnSettingsTest::TearDown();
    }

    CRecordingDocumentHost* Target() { return &m_host; }
    void SetSetting(int section, int key, int value) {
        ASSERT_TRUE(Settings().SetInt(section, key, value, SETTINGS_LEVEL_USER));
    }
    // The messages the document received, described.
    std::vector<std::string> Sent() const {
        std::vector<std::string> texts;
        for (const CFakeDocument::Received& received : m_document.m_received)
            texts.push_back(Describe(received.message));
        return texts;
    }
    void ClearSent() {
        // Space insertions hand their descriptor over to the receiver, which the document stands for here.
        for (CFakeDocument::Received& received : m_document.m_received) {
            CSpaceDescriptor* descriptor = nullptr;
            if (received.message.GetCode() == CMD_INSERT_OBJECT && received.message.GetPointer(2, descriptor))
                delete descriptor;
        }
        m_document.m_received.clear();
    }

    // Keystrokes as the view makes them: a key event with modifier bits, a typed character with its key, and the
    // release of Ctrl.
    CKeyStroke Key(int key, int modifiers = 0) {
        CKeyStroke stroke(key, Target());
        stroke.SetAlt(modifiers & MOD_ALT);
        stroke.SetCtrl(modifiers & MOD_CTRL);
        stroke.SetShift(modifiers & MOD_SHIFT);
        return stroke;
    }
    CKeyStroke Typed(char16_t character, int key, int modifiers = 0) {
        CKeyStroke stroke(character, Target());
        stroke.m_characterKey = key;
        stroke.SetAlt(modifiers & MOD_ALT);
        stroke.SetCtrl(modifiers & MOD_CTRL);
        stroke.SetShift(modifiers & MOD_SHIFT);
        return stroke;
    }
    CKeyStroke CtrlRelease() { return CKeyStroke(static_cast<int>(KEY_CTRL), Target()); }

    CBuiltKeywordCatalog m_catalog;
    CFakeApp m_app;
    CScriptedDocument m_document;
    CInputState m_input;
    CMemoryClipboard m_clipboard;
    CMessageService m_messages{&m_presenter, &m_module};
    CRecordingDocumentHost m_host;
};
