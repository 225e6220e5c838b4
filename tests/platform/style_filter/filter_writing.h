#pragma once

#include "filter_library.h"

#include "foundation/atomic_file.h"
#include "storage/preamble.h"
#include "storage/preamble_text.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

// Writes what a read handed out back through the filter's writing entries in the order the program calls them when
// it saves: the preamble block, the front matter as the records the program keeps it in (each item a record with its
// caption's lead-in, one more record for each further line), then the body's records. The close's answer.
inline int WriteThroughFilter(const CFilterLibrary& library, const std::string& path, const std::string& styleFolder,
                              const CFilterOutput& read, int32_t* closeStatus = nullptr) {
    StyleFilterState state{};
    if (library.Get<StyleFilterOpenEntry>(1)(path.c_str(), TESVIK_STYLE_FILTER_DATA, STYLE_FILTER_WRITE,
                                             styleFolder.c_str(), "", &state) <= 0)
        return -1;
    StyleFilterPreamble preamble{};
    for (size_t slot = 0; slot < read.slots.size() && slot < STYLE_FILTER_PREAMBLE_SLOTS; ++slot)
        preamble.slots[slot] = {read.slots[slot] ? read.slots[slot]->c_str() : nullptr, read.lengths[slot]};
    library.Get<StyleFilterPutPreambleEntry>(9)(&preamble);
    const auto write = [&library](const std::string& record, int part) {
        return library.Get<StyleFilterWriteRecordEntry>(3)(record.data(), static_cast<uint32_t>(record.size()), part,
                                                           1);
    };
    library.Get<StyleFilterPartEntry>(10)(0, STYLE_FILTER_PART_ABSTRACT);
    for (const CFilterOutput::Item& item : read.front) {
        const std::string header =
            "<p type=\"texpara\" tag=\"Body Text\" et=\"f_" + std::to_string(item.kind - 100) + "\" >";
        const std::string digits = std::to_string(header.size() + 3);
        const std::string prefix = std::string(3 - digits.size(), '0') + digits + header;
        std::string line = "\\QIT{\\QLS{" + item.caption + "}}";
        for (size_t at = 0;;) {
            const size_t cut = item.text.find("\\\\", at);
            write(prefix + line + item.text.substr(at, cut == std::string::npos ? cut : cut - at),
                  STYLE_FILTER_PART_ABSTRACT);
            if (cut == std::string::npos)
                break;
            line.clear();
            at = cut + 2;
        }
    }
    library.Get<StyleFilterPartEntry>(10)(STYLE_FILTER_PART_ABSTRACT, 0);
    library.Get<StyleFilterPartEntry>(10)(0, STYLE_FILTER_PART_MAIN);
    for (const std::string& record : read.records)
        write(record, STYLE_FILTER_PART_MAIN);
    library.Get<StyleFilterPartEntry>(10)(STYLE_FILTER_PART_MAIN, 0);
    int32_t status = -1;
    const int closed = library.Get<StyleFilterCloseEntry>(4)(0, &status);
    if (closeStatus)
        *closeStatus = status;
    return closed;
}

// Saves over the file at the path as the program does: the filter writes a new version beside it, which is renamed
// over it once whole. The close's answer, -1 when the new version could not be made or put in place.
inline int SaveThroughFilter(const CFilterLibrary& library, const std::string& path, const std::string& styleFolder,
                             const CFilterOutput& read) {
    CFileReplacement replacement(CCharString(path.c_str()), 0666);
    if (!replacement.IsOpen())
        return -1;
    const int closed = WriteThroughFilter(library, replacement.GetTemporaryPath(), styleFolder, read);
    return closed > 0 && replacement.Commit() ? closed : -1;
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a read handed out with its preamble block as the program gives it back when it saves: taken into the program's
// preamble and exported from it again, the class line and the packages coming from the program's class record (a
// made-up one where the filter gave no class line).
inline CFilterOutput KeptByTheProgram(const CFilterOutput& read) {
    CPreambleText block;
    for (size_t slot = 0; slot < read.slots.size() && slot < STYLE_FILTER_PREAMBLE_SLOTS; ++slot) {
        const int n = static_cast<int>(slot);
        block.SetText(n, read.slots[slot] ? read.slots[slot]->data() : nullptr, read.lengths[slot]);
    }
    CPreamble preamble;
    preamble.ImportText(block);
    CPreambleText exported;
    preamble.ExportText(exported);
    CFilterOutput kept = read;
    kept.slots.assign(STYLE_FILTER_PREAMBLE_SLOTS, std::nullopt);
    kept.lengths.assign(STYLE_FILTER_PREAMBLE_SLOTS, 0);
    for (int n = 0; n < STYLE_FILTER_PREAMBLE_SLOTS; ++n) {
        const char* text = exported.GetText(n);
        const int length = exported.GetLength(n);
        kept.lengths[static_cast<size_t>(n)] = length;
        if (text)
            kept.slots[static_cast<size_t>(n)] = std::string(text, static_cast<size_t>(std::max(length, 0)));
    }
    return kept;
}
