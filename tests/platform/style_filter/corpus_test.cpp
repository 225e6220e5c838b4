#include "filter_fixture.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <zlib.h>

namespace {

// The file's bytes, a gzip file uncompressed; empty when it cannot be read.
std::string ReadSource(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return {};
    std::string bytes;
    char block[65536];
    int got = 0;
    while ((got = gzread(file, block, sizeof block)) > 0)
        bytes.append(block, static_cast<size_t>(got));
    gzclose(file);
    return bytes;
}

// How much of the bodies is kept in raw fields, and how many objects of each markup they hold.
struct CBodyFigures {
    size_t bodyBytes = 0;
    size_t rawBytes = 0;
    std::map<std::string, size_t> objects;

    void Add(const std::string& body) {
        bodyBytes += body.size();
        for (size_t at = 0; at < body.size();) {
            if (body.compare(at, 8, "\\RAWTEX{") == 0) {
                const size_t open = body.find("}{", at);
                const size_t length = open == std::string::npos ? 0 : std::strtoul(body.c_str() + at + 8, nullptr, 10);
                rawBytes += length;
                at = open == std::string::npos ? body.size() : open + 2 + length + 1;
                continue;
            }
            for (const char* markup : {"\\DISPLAY{", "\\TABLE", "\\MATRIX", "\\QTR{", "\\QIT{", "\\VERBATIM{", "$"}) {
                if (body.compare(at, std::strlen(markup), markup) == 0)
                    ++objects[markup];
            }
            ++at;
        }
    }
};

// Real documents: every file named in the list that TESVIK_FILTER_CORPUS names (one path a line) is read through the
// filter, and every record it gives is loaded as the document loads it. Without the variable there is nothing to
// read. Figures go to the standard output.
TEST_F(StyleFilterTest, RealDocumentsReadWhole) {
    const char* list = std::getenv("TESVIK_FILTER_CORPUS");
    if (!list)
        GTEST_SKIP() << "TESVIK_FILTER_CORPUS names no list of files";
    std::ifstream in(list);
    ASSERT_TRUE(in) << list;
    size_t files = 0, records = 0, bytes = 0, unreadable = 0, mismatched = 0, oversized = 0;
    double slowest = 0;
    CBodyFigures figures;
    std::string slowestFile;
    std::string path;
    while (std::getline(in, path)) {
        if (path.empty())
            continue;
        const std::string source = ReadSource(path);
        ++files;
        bytes += source.size();
        const auto start = std::chrono::steady_clock::now();
        const CFilterOutput output = Read(source);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > slowest) {
            slowest = seconds;
            slowestFile = path;
        }
        if (output.open <= 0 && !source.empty()) {
            ++unreadable;
            ADD_FAILURE() << path << " not opened";
            continue;
        }
        for (const std::string& record : output.records) {
            ++records;
            if (record.size() > STYLE_FILTER_MAX_RECORD)
                ++oversized;
            const std::string body = Body(record);
            figures.Add(body);
            const std::string written = LoadAndWrite(record);
            if (written != body && ++mismatched <= 30) {
                size_t differ = 0;
                while (differ < body.size() && differ < written.size() && body[differ] == written[differ])
                    ++differ;
                const size_t from = differ > 100 ? differ - 100 : 0;
                ADD_FAILURE() << path << "\n read:  " << body.substr(from, 200)
                              << "\n wrote: " << written.substr(from, 200);
            }
        }
    }
    std::printf("files %zu, bytes %zu, records %zu, not opened %zu, bodies not written back %zu, oversized %zu, "
                "slowest %.3f s (%s)\n",
                files, bytes, records, unreadable, mismatched, oversized, slowest, slowestFile.c_str());
    std::printf("body bytes %zu, in raw fields %zu;", figures.bodyBytes, figures.rawBytes);
    for (const auto& [markup, count] : figures.objects)
        std::printf(" %s %zu", markup.c_str(), markup == "$" ? count / 2 : count);
    std::printf("\n");
    EXPECT_EQ(mismatched, 0u);
    EXPECT_EQ(oversized, 0u);
}

} // namespace
