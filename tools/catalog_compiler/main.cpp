// catalog_compiler [--key-slots N] [--name-slots N] TABLE IMAGE
//
// Compiles a catalogue table (rows "id name class", see catalog_table.h) into a catalogue image. A bad row fails with
// "TABLE:LINE: what is wrong" on the standard error and exit status 1; the image is written whole or not at all.

#include "catalog_compiler/catalog_table.h"
#include "common/tool_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: catalog_compiler [--key-slots N] [--name-slots N] TABLE IMAGE\n");
    return 2;
}

bool ParseSlots(const char* text, unsigned& slots) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (!*text || *end || value > 0xFFFF)
        return false;
    slots = static_cast<unsigned>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    unsigned keySlots = 0, nameSlots = 0;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const bool keys = std::strcmp(argv[i], "--key-slots") == 0;
        if (keys || std::strcmp(argv[i], "--name-slots") == 0) {
            if (i + 1 >= argc || !ParseSlots(argv[++i], keys ? keySlots : nameSlots))
                return Usage();
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.size() != 2)
        return Usage();
    const std::string& tablePath = paths[0];
    const std::filesystem::path imagePath = paths[1];

    std::string text;
    if (!ReadTableFile(tablePath, text))
        return Fail(tablePath + ": cannot be read");

    std::vector<CatalogRow> rows;
    std::string error;
    if (!ParseCatalogTable(text, tablePath, rows, error))
        return Fail(error);
    CByteBuffer image;
    if (!BuildCatalogImage(rows, image, error, keySlots, nameSlots))
        return Fail(tablePath + ": " + error);

    if (!WriteOutputFile(imagePath, image.GetData(), image.GetLength()))
        return Fail(imagePath.string() + ": cannot be written");
    return 0;
}
