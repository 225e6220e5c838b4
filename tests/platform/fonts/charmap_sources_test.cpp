#include <QCryptographicHash>
#include <QFile>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The font files a readable character-map table names on its "font PATH SHA256" rows.
struct FontSource {
    std::string path;
    std::string sha256;
};

std::vector<FontSource> FontSources(const std::string& table) {
    std::ifstream in(std::string(TESVIK_CHARMAP_TABLES) + "/" + table);
    std::vector<FontSource> sources;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        FontSource source;
        if (fields >> kind >> source.path >> source.sha256 && kind == "font")
            sources.push_back(source);
    }
    return sources;
}

// The tables were made from the pinned fonts: metrics and codes go wrong on screen when the installed files differ.
TEST(CharmapSources, TheInstalledFontsAreTheOnesTheTablesWereMadeFrom) {
    for (const char* table : {"metrics.txt", "codes.txt"}) {
        const std::vector<FontSource> sources = FontSources(table);
        EXPECT_FALSE(sources.empty()) << table << " names no font file";
        for (const FontSource& source : sources) {
            QFile file(QString::fromStdString(source.path));
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << table << ": " << source.path << " is not installed";
                continue;
            }
            const QByteArray installed = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
            EXPECT_EQ(installed.toStdString(), source.sha256)
                << table << ": " << source.path << " differs from the file the table was made from";
        }
    }
}

} // namespace
