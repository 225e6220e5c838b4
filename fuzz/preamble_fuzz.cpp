// A preamble comes from the working file and from the style filter unchecked. This program reads arbitrary bytes as
// a chunk of the stored preamble, writes what it read as a stream and reads that back, which must write the same
// stream again; and it reads the bytes as a class line, a package list and a link list, whose written forms must read
// back to the same.

#include "foundation/byte_buffer.h"
#include "storage/preamble.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

std::vector<std::string> WriteStream(const CPreamble& preamble) {
    std::vector<std::string> chunks;
    CPreamble::ChunkCursor cursor;
    CByteBuffer chunk;
    while (preamble.WriteChunk(chunk, cursor)) {
        Check(chunk.GetLength() <= CPreamble::CHUNK_BYTES);
        chunks.emplace_back(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
        Check(chunks.size() < 4096);
    }
    return chunks;
}

void ReadStream(CPreamble& preamble, const std::vector<std::string>& chunks) {
    for (size_t index = 0; index < chunks.size(); ++index) {
        CByteBuffer chunk;
        chunk.Append(chunks[index].data(), static_cast<int>(chunks[index].size()));
        Check(preamble.ReadChunk(chunk, static_cast<int>(index)));
    }
}

void CheckClassLine(const std::string& text) {
    // A line read once is in written form; from then on it reads and writes the same.
    CDocClassRecord record;
    record.ParseClassLine(text.c_str(), 0);
    record.ParseClassLine(record.ClassLine().GetString(), 0);
    const CCharString line = record.ClassLine();
    CDocClassRecord again;
    again.ParseClassLine(line.GetString(), 0);
    Check(again.GetCommand() == record.GetCommand());
    for (int n = 0; n < CDocClassRecord::FIELD_COUNT; ++n)
        Check(again.Field(n) == record.Field(n));

    record.SetPackageList(text.c_str());
    again.SetPackageList(record.WritePackageList().GetString());
    Check(again.Field(CDocClassRecord::FIELD_PACKAGES) == record.Field(CDocClassRecord::FIELD_PACKAGES));
}

void CheckLinks(const std::string& text) {
    const CPreambleLinkList links = CPreambleLinkList::Parse(text.c_str(), static_cast<int>(text.size()));
    const CCharString joined = links.Join();
    Check(joined == CCharString(text.c_str()));
    const CPreambleLinkList again = CPreambleLinkList::Parse(joined.GetString(), joined.GetLength());
    Check(again.GetEntries().size() == links.GetEntries().size());
    Check(again.GetLinkTypes() == links.GetLinkTypes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > CPreamble::CHUNK_BYTES)
        return 0;
    CByteBuffer chunk;
    chunk.Append(data, static_cast<int>(size));
    CPreamble read;
    read.ReadChunk(chunk, 0);
    const std::vector<std::string> written = WriteStream(read);
    CPreamble back;
    ReadStream(back, written);
    Check(WriteStream(back) == written);

    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckClassLine(text);
    CheckLinks(text);
    return 0;
}
