#include "article_paragraphs.h"
#include "paragraph_edit_fixture.h"
#include "paragraph_edit_walk.h"

#include "document/objects/round_trip_bodies.h"
#include "storage/style_table.h"

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using ParagraphReplayWalkTest = MathParagraphEditFixture;

// Random edits at and between marks over every round-trip body and article paragraph, giving it the tags and
// environments of the default style: each recorded edit replays to the format and the body byte for byte, each body
// written reads back the same, undo on the paragraph itself gives it back and every held mark stays valid.
TEST_F(ParagraphReplayWalkTest, EveryRecordedEditReplaysToTheParagraphItChanged) {
    constexpr int WALKS = 40;
    constexpr size_t STEPS = 48;
    // The walk's operations: 0 and 1 at a mark, 2 between marks, 3 and 4 moving and placing a mark, 7 undo.
    constexpr uint8_t OPS[] = {0, 1, 2, 3, 4, 7};
    CDocStyleTable& styles = DefaultStyleTable();
    const CWalkTags tags = CWalkTags::Of(styles);
    ASSERT_FALSE(tags.environment.empty());
    std::mt19937 random(39);
    std::vector<const char*> bodies(std::begin(kRoundTripBodies), std::end(kRoundTripBodies));
    bodies.insert(bodies.end(), std::begin(kArticleParagraphs), std::end(kArticleParagraphs));
    int failed = 0;
    std::string first;
    for (const char* body : bodies) {
        for (int w = 0; w < WALKS; ++w) {
            // Steps of the edits at and between marks, of placing and moving marks, and of undo.
            std::vector<uint8_t> bytes(2 * STEPS);
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] =
                    static_cast<uint8_t>(i % 2 ? random() : OPS[random() % std::size(OPS)] + 8 * (random() % 32));
            CParagraphEditWalk walk(body, &styles, &m_document, {}, tags);
            if (walk.Run(bytes.data(), bytes.size(), STEPS) == CParagraphEditWalk::STEP_OK)
                continue;
            if (!failed++)
                first = walk.Failure() + "\n" + walk.Log();
        }
    }
    EXPECT_EQ(failed, 0) << first;
}
