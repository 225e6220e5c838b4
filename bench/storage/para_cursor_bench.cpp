#include "bench_records.h"

#include "document/objects/paragraph.h"
#include "storage/doc_content.h"
#include "storage/para_cursor.h"
#include "storage/record_file_library.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int kParagraphs = 10000;

// A paragraph that keeps its body as read: the walk measures the cursor, the cache and the records.
class CBodyParagraph : public CParagraph {
public:
    CBodyParagraph(int id, CParagraphOwner* owner) : CParagraph(2, id, owner) {}
    void ReadBody(int, CByteBuffer* record, uint32_t offset, uint32_t length, CStyleTable*) override {
        m_body.assign(reinterpret_cast<const char*>(record->GetData()) + offset, length);
    }

private:
    std::string m_body;
};

// One step of the walk: the paragraph is loaded, given back, and the cache trimmed, which keeps it at its limit.
void Visit(CParaCursor& cursor, CDocContent& content) {
    if (!cursor.GetParagraph())
        abort();
    cursor.ReleaseParagraph();
    cursor.TrimCache();
    if (content.GetParagraphCache().GetCount() > 33)
        abort();
}

// A document of 10,000 paragraphs walked from its start to its end and back through a paragraph cursor.
void BM_WalkParagraphsThroughCursor(benchmark::State& state) {
    CScratchFolder folder;
    CRecordStore scratch;
    scratch.Open(folder.File("scratch.db"), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, false);
    auto store = std::make_unique<CRecordStore>();
    store->Open(folder.File("work.db"), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true);
    CDocContent content(&scratch);
    content.SetRecordStore(std::move(store));
    content.SetParagraphConstructor([](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
        return std::make_unique<CBodyParagraph>(id, owner);
    });
    CEditController* editor = nullptr;
    if (!content.AttachEditor(editor, nullptr, 0))
        abort();
    CRecordTable* table = content.GetEditorTable(editor);
    table->Clear();
    std::string key;
    for (int index = 0; index < kParagraphs; ++index) {
        if (!table->AppendRecord(ParagraphRecord(index), key))
            abort();
    }
    content.GetRecordStore()->Flush();
    CParaCursor cursor(&content, editor, nullptr);
    for (auto _ : state) {
        int visited = 0;
        for (bool more = cursor.MoveFirst(); more; more = cursor.MoveNext(), ++visited)
            Visit(cursor, content);
        for (bool more = cursor.MoveLast(); more; more = cursor.MovePrevious(), ++visited)
            Visit(cursor, content);
        if (visited != 2 * kParagraphs)
            abort();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kParagraphs);
}
BENCHMARK(BM_WalkParagraphsThroughCursor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
