// Opening and saving a long LaTeX document through the article filter library, as the program does: the filter
// reads the file and each record goes into the working file's "MAIN" table; saving reads the records back from the
// table and hands them to the filter's writing entries. The document is the body of a long math-heavy document of
// the TeX Live documentation repeated to some 1.5 MB. The peak memory of an open is reported in MB.
#include "bench/storage/bench_records.h"

#include "foundation/byte_buffer.h"
#include "storage/record_ref.h"
#include "storage/record_store.h"
#include "storage/record_table.h"
#include "storage/style_filter_api.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

constexpr size_t kDocumentSize = 1500000;
constexpr const char* kStyles = TESVIK_RESOURCE_DIR "/ENU/styles";

std::string ReadGzip(const char* path) {
    std::string bytes;
    if (gzFile file = gzopen(path, "rb")) {
        char block[65536];
        for (int got; (got = gzread(file, block, sizeof block)) > 0;)
            bytes.append(block, static_cast<size_t>(got));
        gzclose(file);
    }
    return bytes;
}

// The document: the source's preamble, its body repeated, its end.
std::string LongDocument() {
    const std::string source = ReadGzip(TESVIK_BENCH_LATEX_SOURCE);
    const size_t begin = source.find("\\begin{document}");
    const size_t end = source.rfind("\\end{document}");
    if (begin == std::string::npos || end == std::string::npos || end <= begin)
        abort();
    const size_t bodyBegin = begin + std::string("\\begin{document}").size();
    const std::string body = source.substr(bodyBegin, end - bodyBegin);
    std::string document = source.substr(0, bodyBegin);
    while (document.size() < kDocumentSize)
        document += body;
    return document + source.substr(end);
}

// The filter library, its entries looked up by name as the program's binding does.
class CFilter {
public:
    CFilter() : m_handle(dlopen(TESVIK_STYLE_FILTER, RTLD_NOW | RTLD_LOCAL)) {
        const char* names[] = STYLE_FILTER_ENTRY_NAMES;
        for (int i = 0; i < STYLE_FILTER_ENTRY_COUNT; ++i)
            m_entries[i] = m_handle ? dlsym(m_handle, names[i]) : nullptr;
        for (void* entry : m_entries) {
            if (!entry)
                abort();
        }
    }
    ~CFilter() { dlclose(m_handle); }
    CFilter(const CFilter&) = delete;
    CFilter& operator=(const CFilter&) = delete;
    template <typename Entry>
    Entry Get(int ordinal) const {
        return reinterpret_cast<Entry>(m_entries[ordinal - 1]);
    }

private:
    void* m_handle;
    void* m_entries[STYLE_FILTER_ENTRY_COUNT] = {};
};

// A figure of /proc/self/status in MB: "VmRSS:" the resident memory now, "VmHWM:" its peak so far.
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(field.size())) / 1024.0;
    }
    return 0;
}
// Gives the memory freed so far back to the system and lets the peak start again from the resident memory now, so
// that an open is measured by what it takes.
void ResetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// What one open of the document leaves: the working file with its "MAIN" table, and the preamble block's texts.
struct COpened {
    CRecordStore store;
    std::unique_ptr<CRecordTable> main;
    std::vector<std::string> slots;
    std::vector<int32_t> lengths;
};

void OpenDocument(const CFilter& filter, const std::string& path, const CPathName& working, COpened& opened) {
    opened.store.Open(working, 1, CRecordFile::KIND_CREATE, true);
    opened.main = std::make_unique<CRecordTable>(opened.store);
    if (!opened.main->Open("TABLE=MAIN FIELD=T,V,0"))
        abort();
    StyleFilterState state{};
    if (filter.Get<StyleFilterOpenEntry>(1)(path.c_str(), TESVIK_STYLE_FILTER_DATA, STYLE_FILTER_READ, kStyles, "",
                                            &state) <= 0)
        abort();
    CRecordRef at;
    at.Attach(opened.main.get());
    CByteBuffer buffer;
    while (const StyleFilterRecord* record = filter.Get<StyleFilterNextRecordEntry>(2)()) {
        if (record->code == STYLE_FILTER_CODE_END)
            break;
        buffer.Put(record->record.text, static_cast<int>(record->record.length), CByteBuffer::PUT_REPLACE);
        if (!at.InsertWithData(buffer, false, false))
            abort();
    }
    const StyleFilterPreamble* preamble = nullptr;
    opened.slots.clear();
    opened.lengths.clear();
    if (filter.Get<StyleFilterGetPreambleEntry>(7)(&preamble) && preamble) {
        for (const StyleFilterSlot& slot : preamble->slots) {
            opened.slots.emplace_back(slot.text ? std::string(slot.text, static_cast<size_t>(slot.length)) : "");
            opened.lengths.push_back(slot.text ? slot.length : -1);
        }
    }
    int32_t status = 0;
    filter.Get<StyleFilterCloseEntry>(4)(1, &status);
    opened.store.Flush();
}

class CDocumentFiles {
public:
    CDocumentFiles() {
        std::ofstream(m_folder.File("long.tex").GetOsText().GetString(), std::ios::binary) << LongDocument();
    }
    std::string Source() const { return m_folder.File("long.tex").GetOsText().GetString(); }
    CPathName File(const std::string& name) const { return m_folder.File(name.c_str()); }

private:
    CScratchFolder m_folder;
};

void BM_OpenLongLatexDocument(benchmark::State& state) {
    const CDocumentFiles files;
    const CFilter filter;
    int round = 0;
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const double before = StatusMegabytes("VmRSS:");
        {
            COpened opened;
            OpenDocument(filter, files.Source(), files.File("open" + std::to_string(round++) + ".rf"), opened);
        }
        peak = std::max(peak, StatusMegabytes("VmHWM:") - before);
    }
    state.counters["peak_MB"] = peak;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kDocumentSize));
}
BENCHMARK(BM_OpenLongLatexDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveLongLatexDocument(benchmark::State& state) {
    const CDocumentFiles files;
    const CFilter filter;
    COpened opened;
    OpenDocument(filter, files.Source(), files.File("save.rf"), opened);
    StyleFilterPreamble preamble{};
    for (size_t slot = 0; slot < opened.slots.size(); ++slot)
        preamble.slots[slot] = {opened.lengths[slot] < 0 ? nullptr : opened.slots[slot].c_str(), opened.lengths[slot]};
    const std::string target = files.File("saved.tex").GetOsText().GetString();
    CByteBuffer buffer;
    for (auto _ : state) {
        StyleFilterState filterState{};
        if (filter.Get<StyleFilterOpenEntry>(1)(target.c_str(), TESVIK_STYLE_FILTER_DATA, STYLE_FILTER_WRITE, kStyles,
                                                "", &filterState) <= 0)
            abort();
        filter.Get<StyleFilterPutPreambleEntry>(9)(&preamble);
        filter.Get<StyleFilterPartEntry>(10)(0, STYLE_FILTER_PART_MAIN);
        CRecordRef at;
        at.Attach(opened.main.get());
        for (bool more = at.MoveFirst(); more; more = at.MoveNext()) {
            at.ReadInto(buffer);
            filter.Get<StyleFilterWriteRecordEntry>(3)(reinterpret_cast<const char*>(buffer.GetData()),
                                                       buffer.GetLength(), STYLE_FILTER_PART_MAIN, 1);
        }
        filter.Get<StyleFilterPartEntry>(10)(STYLE_FILTER_PART_MAIN, 0);
        int32_t status = 0;
        if (filter.Get<StyleFilterCloseEntry>(4)(0, &status) < 0)
            abort();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kDocumentSize));
}
BENCHMARK(BM_SaveLongLatexDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
