#pragma once

class CByteBuffer;
class CDimension;

// Entries of a property block as frames write them: "key value;" or, quoted, "key \"value\";".
void AppendPropertyEntry(CByteBuffer& buffer, const char* key, const char* value, bool quoted);
void AppendPropertyDimension(CByteBuffer& buffer, const char* key, const CDimension& dimension);
