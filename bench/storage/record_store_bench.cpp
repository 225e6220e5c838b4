/*
 * Times a record store's bulk writing and its sequential reading with Google Benchmark. Both
 * benchmarks fill a table through the same helper: writing times that work on a new store in each
 * iteration, while reading does it once outside the timed loop and then walks the table by key. A
 * failed insert or a wrong record count aborts the run, so no figure comes from partial work.
 */
#include "bench_records.h"

#include "foundation/byte_buffer.h"
#include "storage/record_file_library.h"
#include "storage/record_store.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kRecords = 10000;

// Appends the records to a table as the paragraph tables do: a new record number and an insert under a growing
// order key.
void WriteTable(CRecordStore& store, int table) {
    char key[RECORD_KEY_BUFFER_SIZE];
    for (int index = 0; index < kRecords; ++index) {
        CByteBuffer record = ParagraphRecord(index);
        // Two base-128 digits, each offset by 0x80, keep the keys in byte order and free of zero
        // bytes: index 300 gives C0 82 AC. Two digits reach 16384 records.
        snprintf(key, sizeof key, "\xc0%c%c", 0x80 + index / 128, 0x80 + index % 128);
        int32_t number = 0;
        uint32_t length = 0;
        // The number obtained here is the one the insert below stores the record under.
        store.KeyedOperation(RECORD_NEW_NUMBER, table, key, number, nullptr, length);
        length = record.GetLength();
        if (!store.KeyedOperation(RECORD_INSERT, table, key, number, record.GetData(), length))
            abort();
    }
    store.Flush();
}

void BM_WriteParagraphRecords(benchmark::State& state) {
    CScratchFolder folder;
    int round = 0;
    for (auto _ : state) {
        CRecordStore store;
        // A new file name per iteration keeps every round starting from an empty store; creating
        // and closing it is timed too.
        store.Open(folder.File(("write" + std::to_string(round++) + ".db").c_str()), 1, CRecordFile::KIND_CREATE, true);
        WriteTable(store, store.CreateTable("MAIN"));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WriteParagraphRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadParagraphRecords(benchmark::State& state) {
    CScratchFolder folder;
    CRecordStore store;
    store.Open(folder.File("read.db"), 1, CRecordFile::KIND_CREATE, true);
    const int table = store.CreateTable("MAIN");
    WriteTable(store, table);
    CByteBuffer buffer;
    buffer.Reserve(CRecordStore::READ_BUFFER);
    for (auto _ : state) {
        char key[RECORD_KEY_BUFFER_SIZE] = {};
        int32_t number = 0;
        int count = 0;
        uint32_t length = 0;
        for (bool more = store.KeyedOperation(RECORD_FIRST, table, key, number, nullptr, length); more;
             more = store.KeyedOperation(RECORD_NEXT, table, key, number, nullptr, length)) {
            // The walk's calls share this variable, so it is set to the buffer's capacity again
            // before each read.
            length = CRecordStore::READ_BUFFER;
            count += store.KeyedOperation(RECORD_READ, table, key, number, buffer.GetData(), length);
        }
        if (count != kRecords)
            abort();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadParagraphRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
