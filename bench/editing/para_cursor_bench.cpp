#include "storage/bench_records.h"

#include "document/math/math_objects.h"
#include "editing/tex_paragraph.h"
#include "storage/doc_content.h"
#include "storage/para_cursor.h"
#include "storage/record_file_library.h"
#include "storage/style_table.h"
#include "support/built_keyword_catalog.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int kParagraphs = 10000;

// One step of the walk: the paragraph is loaded, given back, and the cache trimmed, which keeps it at its limit.
void Visit(CParaCursor& cursor, CDocContent& content) {
    if (!cursor.GetParagraph())
        abort();
    cursor.ReleaseParagraph();
    cursor.TrimCache();
    if (content.GetParagraphCache().GetCount() > 33)
        abort();
}

// A document of 10,000 paragraphs walked from its start to its end and back through a paragraph cursor: every
// paragraph the cache let go is read again from its record into objects, text and math.
void BM_WalkParagraphsThroughCursor(benchmark::State& state) {
    const CBuiltKeywordCatalog catalogue;
    CDocStyleTable styles(nullptr, nullptr);
    RegisterMathObjects();
    CScratchFolder folder;
    CRecordStore scratch;
    scratch.Open(folder.File("scratch.db"), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, false);
    auto store = std::make_unique<CRecordStore>();
    store->Open(folder.File("work.db"), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true);
    CDocContent content(&scratch, nullptr);
    content.SetRecordStore(std::move(store));
    content.SetParagraphConstructor([](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
        return std::make_unique<CTexParagraphImpl>(id, owner);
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
    CParaCursor cursor(&content, editor, &styles);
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
