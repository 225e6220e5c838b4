/*
 * Moves between numeric ids and the names an engine knows them by, and assembles new names in a
 * bounded buffer. The operation lookups, in either direction, go through one choice of table,
 * active or default, made by the session, while characters and units come from the keyword and
 * unit catalogues. A missing session, table or id shows as length or id 0, and the append helpers
 * then add no name. CEngineName needs no catalogue: its higher-level appends reduce to one
 * bounds-checked append, so one refusal marks the whole name.
 */
#include "compute/expr/engine_names.h"

#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/keyword_catalog.h"
#include "foundation/resource_catalog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const CResourceCatalog* NameTable(const CCasSession* session, bool active) {
    return session ? session->GetOperationNameTable(active) : nullptr;
}

void AppendTableName(const CCasSession* session, CByteBuffer& out, bool active, unsigned id) {
    char name[ENGINE_NAME_SIZE];
    if (const int length = LookUpEngineName(session, active, id, name, sizeof name); length > 0)
        out.Append(name, length);
}

} // namespace

int LookUpEngineName(const CCasSession* session, bool active, unsigned id, char* buffer, int size,
                     unsigned char* value) {
    // Terminated before the table is sought, so a caller without a session reads an empty string
    // and not uninitialized bytes.
    if (buffer && size > 0)
        buffer[0] = 0;
    const CResourceCatalog* table = NameTable(session, active);
    return table ? table->NameFromKeyBuf(id, buffer, size, value) : 0;
}

unsigned LookUpEngineId(const CCasSession* session, bool active, const char* name, int length, unsigned char* value) {
    const CResourceCatalog* table = NameTable(session, active);
    return table ? table->KeyFromName(name, length, value) : 0;
}

void AppendEngineName(const CCasSession* session, CByteBuffer& out, unsigned id) {
    AppendTableName(session, out, true, id);
}

void AppendDefaultName(const CCasSession* session, CByteBuffer& out, unsigned id) {
    AppendTableName(session, out, false, id);
}

void AppendCharacterName(const CResourceCatalog* keywords, CByteBuffer& out, unsigned code) {
    char name[CHARACTER_NAME_SIZE];
    if (const int length = KeywordIdToText(keywords, code, name, sizeof name); length > 0)
        out.Append(name, length);
}

void AppendCatalogName(const CCasSession* session, CByteBuffer& out, int key) {
    CCharString name;
    int value = 0;
    CAppServices* app = AppServicesOf(session);
    // A longer unit name is cut to 49 bytes here, whereas CEngineName refuses what does not fit.
    if (app && app->LookupIdName(CAppServices::CATALOG_UNITS, key, name, value))
        out.Append(name.GetString(), std::min(name.GetLength(), ENGINE_NAME_SIZE - 1));
}

void AppendIndexedRho(const CResourceCatalog* keywords, CByteBuffer& out, int k) {
    AppendCharacterName(keywords, out, 0x03C1);
    char index[24];
    // The longest int, -2147483648, makes 15 characters and a terminator, so 24 bytes are enough.
    // The index is written even when the catalogue has no name for the letter.
    std::snprintf(index, sizeof index, "_{%d} ", k);
    out.Append(index);
}

bool CEngineName::Append(const char* bytes, int count) {
    // Comparing with the room left avoids overflowing a sum, and one byte stays reserved for the
    // terminator: with 45 bytes held, 4 more fit and 5 are refused. After a refusal even a short
    // piece is rejected, so a name never continues past a gap.
    if (m_tooLong || count < 0 || count > ENGINE_NAME_SIZE - 1 - m_length) {
        m_tooLong = true;
        return false;
    }
    std::memcpy(m_text + m_length, bytes, count);
    m_length += count;
    m_text[m_length] = 0;
    return true;
}

bool CEngineName::Append(const char* text) {
    return Append(text, static_cast<int>(std::strlen(text)));
}

bool CEngineName::AppendNumber(int value) {
    char digits[16];
    const int count = std::snprintf(digits, sizeof digits, "%d", value);
    return Append(digits, count);
}

bool CEngineName::AppendUserPrefix(int documentId) {
    return Append("q", 1) && AppendNumber(documentId);
}

bool CEngineName::AppendCharacter(uint16_t code) {
    // Code 65 is added as the single byte "A", while 945 becomes "v945".
    if (code < 256) {
        const char c = static_cast<char>(code);
        return Append(&c, 1);
    }
    return Append("v", 1) && AppendNumber(code);
}
