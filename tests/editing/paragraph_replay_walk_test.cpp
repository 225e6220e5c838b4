#include "article_paragraphs.h"
#include "paragraph_edit_fixture.h"
#include "paragraph_edit_walk.h"

#include "document/objects/round_trip_bodies.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using ParagraphReplayWalkTest = MathParagraphEditFixture;

// Random edits at and between marks over every round-trip body and article paragraph: each recorded edit replays to
// the body byte for byte, each body written reads back the same, and undo on the paragraph itself gives it back.
TEST_F(ParagraphReplayWalkTest, EveryRecordedEditReplaysToTheBodyItChanged) {
    constexpr int WALKS = 40;
    constexpr size_t STEPS = 48;
    std::mt19937 random(39);
    std::vector<const char*> bodies(std::begin(kRoundTripBodies), std::end(kRoundTripBodies));
    bodies.insert(bodies.end(), std::begin(kArticleParagraphs), std::end(kArticleParagraphs));
    int failed = 0;
    std::string first;
    for (const char* body : bodies) {
        for (int w = 0; w < WALKS; ++w) {
            std::vector<uint8_t> bytes(2 * STEPS);
            for (uint8_t& byte : bytes)
                byte = static_cast<uint8_t>(random());
            CParagraphEditWalk walk(body, &m_styles);
            if (walk.Run(bytes.data(), bytes.size(), STEPS) == CParagraphEditWalk::STEP_OK)
                continue;
            if (!failed++)
                first = walk.Failure() + "\n" + walk.Log();
            printf("FAIL %s\n", walk.Failure().c_str());
        }
    }
    EXPECT_EQ(failed, 0) << first;
}
