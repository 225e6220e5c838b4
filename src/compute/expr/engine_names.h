#pragma once

#include <cstdint>

class CByteBuffer;
class CCasSession;
class CResourceCatalog;

// Engine-side names of operations, functions and constants, from the catalogues of the session a pass runs in: the
// active engine connection's ("active") or the default one. Names are at most 49 bytes; without a session there are
// none.

enum : int {
    ENGINE_NAME_SIZE = 50,
    CHARACTER_NAME_SIZE = 20,
    // Function codes of the constants and the definition assignment.
    FUNCTION_PI = 9000,
    FUNCTION_INFINITY = 9001,
    FUNCTION_ASSIGN = 11029,
    // Functions the node writers and parsers name.
    FUNCTION_EXP = 8012,
    FUNCTION_BINOMIAL = 8055,
    FUNCTION_DERIVATIVE = 10003,
    FUNCTION_MATRIX_POWER = 11000,
    FUNCTION_UNKNOWN_SUFFIX = 11023,
    FUNCTION_MATRIX_EXP = 11043,
    FUNCTION_POWER_MOD = 11054,
};

// The name of the id (at most size - 1 bytes, terminated) and the table's value; its length, 0 when the table or
// the id is missing.
int LookUpEngineName(const CCasSession* session, bool active, unsigned id, char* buffer, int size,
                     unsigned char* value = nullptr);
// The id of a name, 0 when missing.
unsigned LookUpEngineId(const CCasSession* session, bool active, const char* name, int length,
                        unsigned char* value = nullptr);
// Append the active table's or the default table's name of the id (nothing when missing).
void AppendEngineName(const CCasSession* session, CByteBuffer& out, unsigned id);
void AppendDefaultName(const CCasSession* session, CByteBuffer& out, unsigned id);
// Append the keyword catalogue's name of a character (at most 19 bytes; nothing without a catalogue).
void AppendCharacterName(const CResourceCatalog* keywords, CByteBuffer& out, unsigned code);
// Append the name of a key in the unit catalogue of the session's application (at most 49 bytes).
void AppendCatalogName(const CCasSession* session, CByteBuffer& out, int key);
// Append rho's name, "_{", k and "} ".
void AppendIndexedRho(const CResourceCatalog* keywords, CByteBuffer& out, int k);

// A name built for the engine in a fixed buffer of ENGINE_NAME_SIZE bytes. What would not fit is refused: the name
// is then marked too long and keeps what it held.
class CEngineName {
public:
    bool Append(const char* bytes, int count);
    bool Append(const char* text);
    bool AppendNumber(int value);
    // "q" and the document id: the prefix of a user's name.
    bool AppendUserPrefix(int documentId);
    // A character as it stands (below 256) or as "v" and its decimal code.
    bool AppendCharacter(uint16_t code);

    bool IsTooLong() const { return m_tooLong; }
    const char* GetText() const { return m_text; }
    int GetLength() const { return m_length; }

private:
    char m_text[ENGINE_NAME_SIZE] = {};
    int m_length = 0;
    bool m_tooLong = false;
};
