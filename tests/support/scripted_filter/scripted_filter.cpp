// A style filter library for tests: loaded by the program exactly as a style's real filter, it hands out what a
// script says and records what it is given to write.
//
// Reading: the file opened is the script, one command a line (fields split at blanks, the last one taking the rest
// of the line; "-" stands for an empty or absent text):
//   OPEN r                       the open entry's answer (default 1)
//   R code table text            a record (table "-" is empty)
//   K kind text | KNULL          a key of the last record; a null pointer in its key array
//   F text | FNULL               an input-field text of the last record; a null pointer in its field array
//   KEYSNULL end                 the last record's key array has a null first pointer and this many entries after it
//   FLAGS n                      the flags entry's answer
//   D number name text           a definition
//   P slot length text           a preamble slot (length -1: the text's)
//   M kind caption text          a front-matter item
//   CLOSE result status          the close entry's answer and status word
// Writing: the script is "write-script.txt" in the folder of the file opened (OPEN, CLOSE, FLAGS and
//   A answer                     the write entry's next answers in order, 1 once they run out
// ); the records written go to the opened file one a line. Every call is logged to "filter.log" in the folder of
// the file opened.
#include "storage/style_filter_api.h"

#include <cstring>
#include <deque>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ScriptedRecord {
    int32_t code = 0;
    std::string table;
    std::string text;
    std::list<StyleFilterKeyEntry> keyEntries;
    std::list<std::string> keyTexts;
    std::vector<const StyleFilterKeyEntry*> keys;
    std::list<StyleFilterText> fieldEntries;
    std::list<std::string> fieldTexts;
    std::vector<const StyleFilterText*> fields;
    int nullKeys = -1;
};

struct ScriptedFront {
    int32_t kind = 0;
    std::string caption;
    std::string text;
};

struct ScriptedDefinition {
    int32_t number = 0;
    std::string name;
    std::string text;
};

struct Script {
    int32_t openResult = 1;
    int32_t closeResult = 1;
    int32_t closeStatus = 0;
    int32_t flags = 0;
    std::list<ScriptedRecord> records;
    std::vector<ScriptedDefinition> definitions;
    std::vector<std::pair<int, std::string>> slots;
    std::vector<int32_t> slotLengths;
    bool hasPreamble = false;
    std::vector<ScriptedFront> front;
    std::deque<int32_t> answers;
};

struct Session {
    Script script;
    std::string logPath;
    std::ofstream output;
    std::list<ScriptedRecord>::iterator next;
    StyleFilterRecord handedOut = {};
    StyleFilterPreamble preamble = {};
    std::vector<std::string> slotTexts = std::vector<std::string>(STYLE_FILTER_PREAMBLE_SLOTS);
    std::vector<StyleFilterFrontItem> frontItems;
};

Session g_session;

std::string Field(std::istringstream& line) {
    std::string word;
    line >> word;
    return word == "-" ? std::string() : word;
}

std::string Rest(std::istringstream& line) {
    std::string rest;
    std::getline(line >> std::ws, rest);
    return rest == "-" ? std::string() : rest;
}

Script ReadScript(const std::string& path) {
    Script script;
    std::ifstream input(path);
    for (std::string text; std::getline(input, text);) {
        std::istringstream line(text);
        std::string command;
        line >> command;
        if (command == "OPEN") {
            line >> script.openResult;
        } else if (command == "CLOSE") {
            line >> script.closeResult >> script.closeStatus;
        } else if (command == "FLAGS") {
            line >> script.flags;
        } else if (command == "A") {
            int32_t answer = 0;
            line >> answer;
            script.answers.push_back(answer);
        } else if (command == "R") {
            ScriptedRecord& record = script.records.emplace_back();
            line >> record.code;
            record.table = Field(line);
            record.text = Rest(line);
        } else if (command == "K" && !script.records.empty()) {
            ScriptedRecord& record = script.records.back();
            int32_t kind = 0;
            line >> kind;
            const std::string& key = record.keyTexts.emplace_back(Rest(line));
            record.keys.push_back(&record.keyEntries.emplace_back(
                StyleFilterKeyEntry{{key.data(), static_cast<uint32_t>(key.size())}, kind}));
        } else if (command == "KNULL" && !script.records.empty()) {
            script.records.back().keys.push_back(nullptr);
        } else if (command == "KEYSNULL" && !script.records.empty()) {
            line >> script.records.back().nullKeys;
        } else if (command == "F" && !script.records.empty()) {
            ScriptedRecord& record = script.records.back();
            const std::string& field = record.fieldTexts.emplace_back(Rest(line));
            record.fields.push_back(
                &record.fieldEntries.emplace_back(StyleFilterText{field.data(), static_cast<uint32_t>(field.size())}));
        } else if (command == "FNULL" && !script.records.empty()) {
            script.records.back().fields.push_back(nullptr);
        } else if (command == "D") {
            ScriptedDefinition& definition = script.definitions.emplace_back();
            line >> definition.number;
            definition.name = Field(line);
            definition.text = Rest(line);
        } else if (command == "P") {
            int slot = 0;
            int32_t length = 0;
            line >> slot >> length;
            if (slot >= 0 && slot < STYLE_FILTER_PREAMBLE_SLOTS) {
                script.hasPreamble = true;
                const std::string& text = script.slots.emplace_back(slot, Rest(line)).second;
                script.slotLengths.push_back(length < 0 ? static_cast<int32_t>(text.size()) : length);
            }
        } else if (command == "M") {
            ScriptedFront& item = script.front.emplace_back();
            line >> item.kind;
            item.caption = Field(line);
            item.text = Rest(line);
        }
    }
    return script;
}

void Log(const std::string& text) {
    if (g_session.logPath.empty())
        return;
    std::ofstream log(g_session.logPath, std::ios::app);
    log << text << '\n';
}

StyleFilterText TextOf(const std::string& text) {
    return {text.data(), static_cast<uint32_t>(text.size())};
}

} // namespace

extern "C" {

int32_t StyleFilterOpen(const char* path, const char*, int32_t mode, const char*, const char*, StyleFilterState*) {
    const std::string file = path ? path : "";
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
    g_session.logPath = folder + "/filter.log";
    g_session.script = mode == STYLE_FILTER_READ ? ReadScript(file) : ReadScript(folder + "/write-script.txt");
    g_session.next = g_session.script.records.begin();
    Log(std::string("open ") + (mode == STYLE_FILTER_READ ? "read" : "write"));
    if (g_session.script.openResult > 0 && mode == STYLE_FILTER_WRITE)
        g_session.output.open(file, std::ios::binary | std::ios::trunc);
    return g_session.script.openResult;
}

const StyleFilterRecord* StyleFilterNextRecord(void) {
    if (g_session.next == g_session.script.records.end())
        return nullptr;
    ScriptedRecord& record = *g_session.next++;
    StyleFilterRecord& out = g_session.handedOut;
    out = {};
    out.code = record.code;
    if (record.nullKeys >= 0) {
        // A null first pointer with a one-past-last pointer that claims entries.
        out.keys = nullptr;
        out.keys_end = reinterpret_cast<const StyleFilterKeyEntry* const*>(static_cast<uintptr_t>(record.nullKeys) *
                                                                           sizeof(const StyleFilterKeyEntry*));
    } else if (!record.keys.empty()) {
        out.keys = record.keys.data();
        out.keys_end = record.keys.data() + record.keys.size();
    }
    if (!record.fields.empty()) {
        out.fields = record.fields.data();
        out.fields_end = record.fields.data() + record.fields.size();
    }
    out.record = TextOf(record.text);
    out.table = TextOf(record.table);
    return &out;
}

int32_t StyleFilterWriteRecord(const char* record, uint32_t length, int32_t part, int32_t pass) {
    const std::string text(record ? record : "", record ? length : 0);
    Log("record " + std::to_string(part) + " " + std::to_string(pass) + " " + text);
    int32_t answer = STYLE_FILTER_WRITTEN;
    if (!g_session.script.answers.empty()) {
        answer = g_session.script.answers.front();
        g_session.script.answers.pop_front();
    }
    if (answer == STYLE_FILTER_WRITTEN)
        g_session.output << text << '\n';
    return answer;
}

int32_t StyleFilterClose(int32_t reading, int32_t* status) {
    Log(std::string("close ") + (reading ? "read" : "write"));
    if (g_session.output.is_open())
        g_session.output.close();
    if (status)
        *status = g_session.script.closeStatus;
    return g_session.script.closeResult;
}

int32_t StyleFilterFlags(void) {
    return g_session.script.flags;
}

intptr_t StyleFilterNextDefinition(intptr_t cursor, char* name, char* text, int32_t capacity, int32_t* number) {
    const auto& definitions = g_session.script.definitions;
    if (cursor < 0 || static_cast<size_t>(cursor) >= definitions.size() || capacity <= 0)
        return 0;
    const ScriptedDefinition& definition = definitions[static_cast<size_t>(cursor)];
    std::strncpy(name, definition.name.c_str(), static_cast<size_t>(capacity));
    std::strncpy(text, definition.text.c_str(), static_cast<size_t>(capacity));
    *number = definition.number;
    return cursor + 1;
}

int32_t StyleFilterGetPreamble(const StyleFilterPreamble** preamble) {
    Session& session = g_session;
    if (!session.script.hasPreamble)
        return 0;
    session.preamble = {};
    for (size_t at = 0; at < session.script.slots.size(); ++at) {
        const auto& [slot, text] = session.script.slots[at];
        session.slotTexts[static_cast<size_t>(slot)] = text;
        session.preamble.slots[slot] = {text.empty() ? nullptr : session.slotTexts[static_cast<size_t>(slot)].c_str(),
                                        session.script.slotLengths[at]};
    }
    *preamble = &session.preamble;
    return 1;
}

const StyleFilterFrontItem* StyleFilterFrontMatter(void) {
    Session& session = g_session;
    const auto& front = session.script.front;
    session.frontItems.assign(front.size(), StyleFilterFrontItem{});
    for (size_t at = 0; at < front.size(); ++at) {
        StyleFilterFrontItem& item = session.frontItems[at];
        item.next = at + 1 < front.size() ? &session.frontItems[at + 1] : nullptr;
        item.kind = front[at].kind;
        item.caption = front[at].caption.c_str();
        item.text = TextOf(front[at].text);
    }
    return session.frontItems.empty() ? nullptr : session.frontItems.data();
}

int32_t StyleFilterPutPreamble(const StyleFilterPreamble* preamble) {
    std::string text = "preamble";
    for (int slot = 0; preamble && slot < STYLE_FILTER_PREAMBLE_SLOTS; ++slot) {
        if (preamble->slots[slot].text && preamble->slots[slot].length > 0)
            text += " " + std::to_string(slot) + "=" +
                    std::string(preamble->slots[slot].text, static_cast<size_t>(preamble->slots[slot].length));
    }
    Log(text);
    return 1;
}

void StyleFilterPart(int32_t begin, int32_t end) {
    Log("part " + std::to_string(begin) + " " + std::to_string(end));
}

void StyleFilterReserved(void) {}

} // extern "C"
