// schema_compiler TABLE RESOURCE
//
// Compiles a settings schema table (see schema_table.h) into the schema resource: a 16-bit length and the schema's
// words. A bad line fails with "TABLE:LINE: what is wrong" on the standard error and exit status 1; the resource is
// written whole or not at all.

#include "schema_compiler/schema_table.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: schema_compiler TABLE RESOURCE\n");
        return 2;
    }
    const std::string tablePath = argv[1];
    const std::filesystem::path resourcePath = argv[2];

    std::ifstream in(tablePath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad())
        return Fail(tablePath + ": cannot be read");
    std::vector<uint16_t> words;
    std::string error, bytes;
    if (!CompileSchemaTable(text, tablePath, words, error))
        return Fail(error);
    if (!BuildSchemaResource(words, bytes))
        return Fail(tablePath + ": the schema is larger than 65535 bytes");

    std::error_code ec;
    if (resourcePath.has_parent_path())
        std::filesystem::create_directories(resourcePath.parent_path(), ec);
    std::filesystem::path temporary = resourcePath;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return Fail(resourcePath.string() + ": cannot be written");
        }
    }
    std::filesystem::rename(temporary, resourcePath, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return Fail(resourcePath.string() + ": cannot be written");
    }
    return 0;
}
