/*
 * Appends entries to a byte buffer as text; the value goes in exactly as given, without escaping,
 * and a dimension is first formatted into a local buffer and then written unquoted.
 */
#include "graphics/frames/property_block_writing.h"

#include "foundation/byte_buffer.h"
#include "document/objects/dimension.h"

void AppendPropertyEntry(CByteBuffer& buffer, const char* key, const char* value, bool quoted) {
    buffer.Append(key);
    buffer.Append(quoted ? " \"" : " ");
    buffer.Append(value);
    buffer.Append(quoted ? "\";" : ";");
}

void AppendPropertyDimension(CByteBuffer& buffer, const char* key, const CDimension& dimension) {
    char text[DIMENSION_TEXT + 1];
    dimension.FormatToBuffer(text, sizeof text, false);
    AppendPropertyEntry(buffer, key, text, false);
}
