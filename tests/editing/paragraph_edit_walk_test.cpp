#include "article_paragraphs.h"
#include "paragraph_edit_fixture.h"
#include "paragraph_edit_walk.h"

#include "document/objects/round_trip_bodies.h"
#include "storage/style_table.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

class ParagraphEditWalkTest : public MathParagraphEditFixture {
protected:
    // Random walks from the body, each of `steps` steps; the first failure, empty when every walk held.
    // The edits give the paragraph the tags and environments of the default style.
    std::string Walk(const char* body, int walks, int steps, CEditWalkChecks checks) {
        CDocStyleTable& styles = DefaultStyleTable();
        const CWalkTags tags = CWalkTags::Of(styles);
        std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>()(body)));
        for (int w = 0; w < walks; ++w) {
            std::vector<uint8_t> bytes(static_cast<size_t>(2 * steps));
            for (uint8_t& byte : bytes)
                byte = static_cast<uint8_t>(random());
            CParagraphEditWalk walk(body, &styles, &m_document, checks, tags);
            if (walk.Run(bytes.data(), bytes.size(), static_cast<size_t>(steps)) != CParagraphEditWalk::STEP_OK)
                return walk.Failure();
        }
        return std::string();
    }
};

} // namespace

TEST_F(ParagraphEditWalkTest, ArticleParagraphsReadBackByteForByte) {
    for (const char* body : kArticleParagraphs) {
        Read(body);
        EXPECT_EQ(Body(), body);
    }
}

TEST_F(ParagraphEditWalkTest, HeldMarksSurviveRandomEditsOfEveryBody) {
    // The marks alone, undo's replay included: replay and read-back faults have tests of their own.
    CEditWalkChecks marksOnly;
    marksOnly.replay = false;
    marksOnly.readBack = false;
    std::vector<const char*> bodies(std::begin(kRoundTripBodies), std::end(kRoundTripBodies));
    bodies.insert(bodies.end(), std::begin(kArticleParagraphs), std::end(kArticleParagraphs));
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        EXPECT_EQ(Walk(body, 8, 40, marksOnly), "");
    }
}
