// schema_compiler TABLE RESOURCE
//
// Compiles a settings schema table (see schema_table.h) into the schema resource: a 16-bit length and the schema's
// words. A bad line fails with "TABLE:LINE: what is wrong" on the standard error and exit status 1; the resource is
// written whole or not at all.

#include "common/tool_files.h"
#include "schema_compiler/schema_table.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: schema_compiler TABLE RESOURCE\n");
        return 2;
    }
    const std::string tablePath = argv[1];
    const std::filesystem::path resourcePath = argv[2];

    std::string text;
    if (!ReadTableFile(tablePath, text))
        return Fail(tablePath + ": cannot be read");
    std::vector<uint16_t> words;
    std::string error, bytes;
    if (!CompileSchemaTable(text, tablePath, words, error))
        return Fail(error);
    if (!BuildSchemaResource(words, bytes))
        return Fail(tablePath + ": the schema is larger than 65535 bytes");

    if (!WriteOutputFile(resourcePath, bytes.data(), bytes.size()))
        return Fail(resourcePath.string() + ": cannot be written");
    return 0;
}
