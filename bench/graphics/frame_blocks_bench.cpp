#include "graphics/frames/property_block_reader.h"
#include "graphics/frames/property_keys.h"
#include "graphics/pictures/file_state_letters.h"
#include "graphics/pictures/graphics_manager.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFrames = 200;

// The picture frames of a document as it opens: each frame's block names its file and the file's state, and the
// frame registers the picture with the graphics manager. Half the frames show a picture another frame shows too.
std::vector<std::string> FrameBlocks() {
    std::vector<std::string> blocks;
    for (int n = 0; n < kFrames; ++n) {
        blocks.push_back("{language \"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";valid_file \"F\";width 3in;"
                         "height 2.25in;depth 0pt;original-width 6.4in;original-height 4.8in;cropleft \"0\";"
                         "croptop \"0\";cropright \"1\";cropbottom \"1\";filename '/home/u/paper/figures/figure" +
                         std::to_string(n % (kFrames / 2)) + ".png';file-properties \"XNPEU\";}");
    }
    return blocks;
}

// What a picture frame keeps of its block to find its picture.
struct FrameFile {
    std::string path;
    int state = 0;
};

bool TakeFileEntries(void* context, const CPropertyValue* value) {
    auto* file = static_cast<FrameFile*>(context);
    if (value->GetId() == PROPERTY_FILE_NAME)
        file->path = value->GetText();
    else if (value->GetId() == PROPERTY_FILE_PROPERTIES)
        file->state = ParseFileStateLetters(value->GetText());
    return true;
}

void BM_OpenFramesOf200PropertyBlocks(benchmark::State& state) {
    const std::vector<std::string> blocks = FrameBlocks();
    char folder[] = "/tmp/tesvik-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        CGraphicsManager manager(CPathName(), folder, CGraphicsPlatform(), nullptr, nullptr);
        for (const std::string& block : blocks) {
            FrameFile file;
            CPropertyBlockReader reader(block.data(), block.size(), 0, 0, &file, TakeFileEntries);
            reader.Parse();
            if (manager.AcquirePicture("", 0, file.path, static_cast<uint32_t>(file.state), 0) == 0) {
                state.SkipWithError("a picture was not registered");
                return;
            }
        }
    }
    rmdir(folder);
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_OpenFramesOf200PropertyBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
