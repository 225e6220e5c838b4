// The entries of the filter library. Nothing may leave them as an exception: a failure is an answer.
#include "filter_save.h"
#include "filter_session.h"

#include "storage/style_filter_api.h"

#include <memory>
#include <new>
#include <string_view>

namespace {

// The session of the open file; the library serves one document at a time.
std::unique_ptr<CFilterSession>& Session() {
    // Null until a file is opened for reading, so the entries test it before use. The reference
    // lets them replace or drop the session in place.
    static std::unique_ptr<CFilterSession> session;
    return session;
}

// The file being written; reading and writing never overlap.
std::unique_ptr<CFilterSave>& Save() {
    static std::unique_ptr<CFilterSave> save;
    return save;
}

} // namespace

extern "C" {

// Opens `path` for reading or writing as `mode` says, and returns what the session's or the save's
// own Open returns. Only a positive result leaves something open; a null path, an unknown mode or
// an exception gives -1.
int32_t StyleFilterOpen(const char* path, const char* dataPath, int32_t mode, const char* styleFolder, const char*,
                        StyleFilterState*) {
    try {
        // Both are dropped before the arguments are checked, so even a refused call ends the
        // document that was open. This also keeps a session and a save from existing together.
        Session().reset();
        Save().reset();
        if (!path)
            return -1;
        if (mode == STYLE_FILTER_WRITE) {
            auto save = std::make_unique<CFilterSave>(styleFolder ? styleFolder : "", dataPath ? dataPath : "");
            // The save stays local until it has opened; after a failure Save() is still null, and
            // later writes answer STYLE_FILTER_STOP.
            const int result = save->Open(path);
            if (result > 0)
                Save() = std::move(save);
            return result;
        }
        if (mode != STYLE_FILTER_READ)
            return -1;
        auto session = std::make_unique<CFilterSession>();
        const int result = session->Open(path, dataPath ? dataPath : "", styleFolder ? styleFolder : "");
        if (result > 0)
            Session() = std::move(session);
        return result;
    } catch (...) {
        Session().reset();
        Save().reset();
        return -1;
    }
}

const StyleFilterRecord* StyleFilterNextRecord(void) {
    try {
        return Session() ? Session()->NextRecord() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

int32_t StyleFilterWriteRecord(const char* record, uint32_t length, int32_t, int32_t) {
    try {
        // A null record is accepted with length 0 and written as an empty one; with any other
        // length there is nothing to read from.
        if (!Save() || (!record && length))
            return STYLE_FILTER_STOP;
        return Save()->Writer().WriteRecord(std::string_view(record ? record : "", length));
    } catch (...) {
        return STYLE_FILTER_STOP;
    }
}

// The session's needs are read before it is destroyed. With no save open the answer is 1, even
// when nothing was open at all.
int32_t StyleFilterClose(int32_t, int32_t* status) {
    // A file read reports what it needs of a typesetting run, as its save would.
    if (status)
        *status = Session() ? Session()->GetTypesetNeeds() : 0;
    Session().reset();
    if (!Save())
        return 1;
    int result = -1;
    int needs = 0;
    try {
        result = Save()->Close(needs);
    } catch (...) {
        result = -1;
    }
    // Dropped whether Close succeeded, failed or threw, so a second call finds nothing to write.
    Save().reset();
    // After a failed save the status keeps the value set at the top.
    if (status && result > 0)
        *status = needs;
    return result;
}

int32_t StyleFilterFlags(void) {
    // The filter writes LaTeX as well as it reads it.
    return STYLE_FILTER_CAN_WRITE | (Session() && Session()->HasDefinitions() ? STYLE_FILTER_HAS_DEFINITIONS : 0);
}

intptr_t StyleFilterNextDefinition(intptr_t cursor, char* name, char* text, int32_t capacity, int32_t* number) {
    // The outputs are cleared first so that the caller finds empty strings and 0 when there is no
    // session or the call throws. `capacity` bounds both buffers, and at 0 neither may be touched.
    if (name && capacity > 0)
        name[0] = '\0';
    if (text && capacity > 0)
        text[0] = '\0';
    if (number)
        *number = 0;
    try {
        return Session() ? Session()->NextDefinition(cursor, name, text, capacity, number) : 0;
    } catch (...) {
        return 0;
    }
}

int32_t StyleFilterGetPreamble(const StyleFilterPreamble** preamble) {
    if (!preamble)
        return 0;
    try {
        *preamble = Session() ? Session()->Preamble() : nullptr;
    } catch (...) {
        *preamble = nullptr;
    }
    // The result is 1 exactly when the caller received a preamble; no session and an exception
    // both give null and 0.
    return *preamble != nullptr;
}

const StyleFilterFrontItem* StyleFilterFrontMatter(void) {
    try {
        return Session() ? Session()->FrontMatter() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

int32_t StyleFilterPutPreamble(const StyleFilterPreamble* preamble) {
    if (!Save() || !preamble)
        return 0;
    try {
        Save()->Writer().PutPreamble(*preamble);
        return 1;
    } catch (...) {
        return 0;
    }
}

void StyleFilterPart(int32_t begin, int32_t end) {
    if (!Save())
        return;
    // A `begin` of 0 starts a part and hands it `end`; any other value closes the part, and `end`
    // is then ignored.
    if (begin == 0)
        Save()->Writer().BeginPart(end);
    else
        Save()->Writer().EndPart();
}

void StyleFilterReserved(void) {}

} // extern "C"
