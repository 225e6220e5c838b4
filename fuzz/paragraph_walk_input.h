#pragma once

// What the paragraph walk fuzzers share: the set-up the walk needs once, the tags of the default style that its
// edits give the paragraph, and the body the input's first byte picks from the round-trip table and the article
// paragraphs.

#include "document/math/math_objects.h"
#include "document/objects/round_trip_bodies.h"
#include "editing/article_paragraphs.h"
#include "editing/paragraph_edit_walk.h"
#include "storage/style_table.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"
#include "support/recording_owner.h"

#include <cstddef>
#include <cstdint>

// Longer walks add little: a walk is cut after this many steps.
inline constexpr size_t MOST_WALK_STEPS = 256;

// The keyword catalogue the build made.
inline const CBuiltKeywordCatalog& WalkCatalogue() {
    static const CBuiltKeywordCatalog catalogue;
    return catalogue;
}

// The default style, naming the walk's tags, with the math classes in place.
inline CDocStyleTable& WalkStyles() {
    static const bool registered = (RegisterMathObjects(), true);
    (void)registered;
    return DefaultStyleTable();
}

// The owner of the walk's paragraphs, whose application hands them the keyword catalogue.
inline CParagraphOwner* WalkOwner() {
    static CFakeApp app;
    static CRecordingOwner owner;
    app.m_keywordCatalog = &WalkCatalogue().Get();
    owner.m_app = &app;
    return &owner;
}

// Every tag of the default style.
inline const CWalkTags& WalkTags() {
    static const CWalkTags tags = CWalkTags::Of(WalkStyles());
    return tags;
}

inline const char* WalkBody(uint8_t pick) {
    constexpr size_t roundTrip = sizeof kRoundTripBodies / sizeof kRoundTripBodies[0];
    constexpr size_t articles = sizeof kArticleParagraphs / sizeof kArticleParagraphs[0];
    const size_t index = pick % (roundTrip + articles);
    return index < roundTrip ? kRoundTripBodies[index] : kArticleParagraphs[index - roundTrip];
}
