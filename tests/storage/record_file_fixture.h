#pragma once

#include "foundation/char_string.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "storage/record_file_library.h"
#include "support/message_texts.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"

#include <string>
#include <vector>

// A temporary folder for record files, with the English messages shown through the test's message service to a
// scripted presenter.
class RecordFileTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error;
    }

    std::vector<std::string> ShownTexts() const { return ShownBoxTexts(m_presenter); }
    std::string Message(unsigned id, const std::string& argument = "") const {
        return MessageText(m_module, id, argument);
    }

    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    CMessageService m_messages{&m_presenter, &m_module};
};

// One keyed operation with a key text given as a string; the key reached comes back in `key`.
struct KeyedCall {
    int handle;
    int keyNumber;
    char key[RECORD_KEY_BUFFER_SIZE] = {};
    int32_t recordNumber = 0;
    std::string data;
    uint32_t length = 0;

    KeyedCall(int fileHandle, int number, const std::string& text = "") : handle(fileHandle), keyNumber(number) {
        SetKey(text);
    }
    void SetKey(const std::string& text) { key[text.copy(key, RECORD_KEY_TEXT_MAX)] = 0; }
    std::string Key() const { return key; }
    bool Run(int operation) {
        // Positioning without data: an empty buffer would ask for a read that nothing fits.
        length = static_cast<uint32_t>(data.size());
        void* bytes = data.empty() ? nullptr : data.data();
        return RecordKeyedOperation(operation, handle, keyNumber, key, recordNumber, bytes, length) != 0;
    }
    // Reads into a buffer of `room` bytes; the data holds what was copied.
    bool Read(int operation, uint32_t room) {
        data.assign(room, '\0');
        length = room;
        const bool read = RecordKeyedOperation(operation, handle, keyNumber, key, recordNumber, data.data(), length);
        data.resize(read ? length : 0);
        return read;
    }
    // A new record number, then an insert with the data.
    bool Insert(const std::string& text, const std::string& bytes) {
        SetKey(text);
        data = bytes;
        return Run(RECORD_NEW_NUMBER) && Run(RECORD_INSERT);
    }
};
