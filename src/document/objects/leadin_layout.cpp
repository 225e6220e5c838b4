/*
 * Builds, measures, places and draws the labels that stand before a paragraph's text, one per
 * enclosing environment. Measure drives the layout: for each level it builds the label, reads the
 * environment's style, prepares the level's tag and measures the label, and then PlaceLevels turns
 * those widths into positions. The results are cached per view in one record for the lead-in and
 * one for each level. Draw, the hit test and the range rectangle look up these records without
 * computing layout, so they depend on an earlier Measure for the same view. Validity is checked
 * and cleared across the lead-in's own record, the level records and the shown labels.
 */
#include "document/objects/format_state.h"
#include "document/objects/layout_tags.h"
#include "document/objects/leadin.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/style_properties.h"
#include "document/objects/style_table.h"
#include "document/objects/tag_handle.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Tag classes of environments: enumerations and items (5, 7) put the user's label inside parentheses; description
// lists (8) show their terms. Labels are drawn for the environment classes 5 to 9.
enum : int { CLASS_ENUMERATION = 5, CLASS_ITEMS = 7, CLASS_DESCRIPTION = 8, CLASS_LAST_ENVIRONMENT = 9 };
// The value of a level's tag definition.
constexpr int32_t LEVEL_TAG_VALUE = 11;

// The label text read with the keyword catalogue and picture maker of the application.
std::unique_ptr<CObjectList> ReadLabel(const CCharString& text, CStyleTable* styles, CAppServices* app, uint16_t mode) {
    // Empty text skips the scanner and gives a list with nothing read into it, so callers can
    // append the result without testing for null.
    auto list = std::make_unique<CObjectList>(LEADIN_TEXT, mode);
    if (!text.IsEmpty()) {
        CTextScanner scanner(text.GetString(), static_cast<uint32_t>(text.GetLength()), styles, KeywordCatalogOf(app),
                             PictureMakerOf(app));
        list->ReadLatex(nullptr, mode, scanner);
    }
    return list;
}

// Serves as a comparison key: two separately built lists count as equal when they write the same
// markup. The string takes its length from the buffer, not from a terminator.
CCharString Markup(const CResourceCatalog* keywords, CObjectList& list) {
    CByteBuffer buffer;
    CTexWriterState state(keywords);
    list.WriteLatex(buffer, state, nullptr, nullptr);
    return CCharString(reinterpret_cast<const char*>(buffer.GetData()), static_cast<int>(buffer.GetLength()));
}

// The width is left alone on purpose, because callers work out widths by their own rules.
void RaiseHeightAndDepth(CBox& box, const CBox& other) {
    box.height = std::max(box.height, other.height);
    box.depth = std::max(box.depth, other.depth);
}

// Without an output device the value comes back unscaled.
int32_t Scaled(CFormatState& state, int32_t value) {
    COutputDevice* device = state.GetOutputDevice();
    return device ? device->ScaleToDevice(state.GetView(), value) : value;
}

} // namespace

CCachedBox* CLeadinLevel::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CLeadinLevelBox>(key);
}

CCachedBox* CLeadin::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CLeadinBox>(key);
}

// Without a paragraph the answer is false even for a valid record, since the labels derive from
// its environments. The own record is tested shallowly and the depth is passed on to the shown
// labels. Levels with no shown label, or an empty one, do not count against validity.
bool CLeadin::IsBoxValid(LayoutKey key, bool deep) {
    if (!CDocObject::IsBoxValid(key, false) || !m_paragraph)
        return false;
    for (const auto& level : m_levels) {
        CObjectList* shown = level ? level->m_shownLabel.get() : nullptr;
        if (shown && !shown->IsEmpty() && !shown->IsBoxValid(key, deep))
            return false;
    }
    return true;
}

// A shallow call touches just the lead-in's own record. The level records and the shown labels
// follow when `deep` is set.
void CLeadin::InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) {
    CDocObject::InvalidateLayout(key, valid, false);
    if (!deep)
        return;
    for (const auto& level : m_levels) {
        if (!level)
            continue;
        level->SetBoxesValid(key, valid);
        if (level->m_shownLabel)
            level->m_shownLabel->InvalidateLayout(key, valid, deep);
    }
}

// Start and end paths are ignored once there are levels and a record: the rectangle spans the
// whole label stretch. With a first level at 450 and a width of 550 at position 100, it runs from
// 550 to 650.
FixRect CLeadin::GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position,
                                int32_t endX, CFormatState& state) {
    auto* record = static_cast<CLeadinBox*>(FindBox(state.GetView()));
    if (!m_hasLevels || !record)
        return CDocObject::GetRangeCaretX(start, end, position, endX, state);
    return OpenRangeRect(position.x + record->m_firstLevelX, position.x + record->GetBox()->width);
}

// Adds the cached width to the right edge and returns null, leaving x as it was, so the search can
// go on behind the lead-in.
std::unique_ptr<CPositionPath> CLeadin::HitTest(int32_t&, const CPositionPath*, CFormatState& state, int, int,
                                                int32_t& rightX, CBox*) {
    rightX += GetCachedWidth(state.GetView());
    return nullptr;
}

// Composes prefix, user label and suffix into one list. In an enumeration, number "2" and label
// "a" give "2 (a)"; in a description, term "Force" and label "F" give "F (Force)". In other
// environments the user's label replaces the number or bullet. The level must exist and
// m_paragraph must be set.
void CLeadin::BuildShownLabel(int index, CFormatState& state) {
    CLeadinLevel& level = *m_levels[index];
    const CTagHandle* environment = m_paragraph->GetEnvironmentTag(index);
    const int tagClass = environment ? environment->GetTagClass() : 0;
    const bool parenthesised = tagClass == CLASS_ENUMERATION || tagClass == CLASS_ITEMS;
    const bool description = tagClass == CLASS_DESCRIPTION;
    // An empty label shows nothing of its own.
    const bool hasLabel = level.m_label && level.m_label->GetChildCount() > 0;

    // r: the term of a description item, else the number or bullet the list gives, unless the user's label
    // replaces it.
    CCharString text;
    if (description && !level.m_term.IsEmpty()) {
        text = level.m_term;
    } else if (!hasLabel || parenthesised) {
        // A result of 0 means the list gave no label, and the environment's own property supplies
        // the text instead.
        if (m_paragraph->GetListLabel(text, index, this) == 0 && environment)
            environment->GetPropertyString(PROP_THIRD_NAME, text);
    }
    // The user's label goes first, or inside the parentheses after an enumeration's number.
    CCharString before;
    CCharString after;
    if (!description) {
        before = text;
        if (hasLabel && parenthesised) {
            before += " (";
            after = ")";
        }
    } else if (hasLabel) {
        after = " (" + text + ")";
    } else {
        before = text;
    }
    CStyleTable* styles = state.GetStyleTable();
    CAppServices* app = AppServicesOf(m_paragraph);
    const uint16_t mode = GetMode();
    std::unique_ptr<CObjectList> shown = ReadLabel(before, styles, app, mode);
    if (hasLabel) {
        // The append works on a copy, so the label stored in the level stays whole for the next
        // build.
        CObjectList label(*level.m_label, nullptr);
        shown->AppendContentOf(label, nullptr, false);
        std::unique_ptr<CObjectList> tail = ReadLabel(after, styles, app, mode);
        shown->AppendContentOf(*tail, nullptr, false);
    }
    // An unchanged label keeps its layout.
    const CResourceCatalog* keywords = KeywordCatalogOf(AppServicesOf(m_paragraph));
    // The child counts are compared first because that is cheap; the markup is written out just
    // when they agree. On a match the new list is discarded, and the old one stays with its cached
    // boxes.
    if (level.m_shownLabel && level.m_shownLabel->GetChildCount() == shown->GetChildCount() &&
        Markup(keywords, *level.m_shownLabel) == Markup(keywords, *shown))
        return;
    level.m_shownLabel = std::move(shown);
}

// Copies the environment's properties into the level. Lengths and fill colour go into the record
// of this view, scaled for its device, while alignment and run-in are kept on the level itself and
// so are shared by all views.
void CLeadin::ReadLevelStyle(int index, CFormatState& state) {
    CLeadinLevel& level = *m_levels[index];
    const CTagHandle* environment = m_paragraph->GetEnvironmentTag(index);
    auto* record = static_cast<CLeadinLevelBox*>(level.GetOrCreateBox(state.GetView()));
    if (!environment || !record)
        return;
    // The results are picked by position below: entries 0 to 3 are lengths, 4 is the alignment, 5
    // the run-in flag and 6 the fill colour. A change of order here must be made there too.
    const int properties[] = {PROP_MINIMUM_WIDTH, PROP_RIGHT_INDENT, PROP_GAP,        PROP_INDENT,
                              PROP_ALIGNMENT,     PROP_RUN_IN,       PROP_FILL_COLOUR};
    int32_t values[std::size(properties)] = {};
    bool found[std::size(properties)] = {};
    environment->GetPropertyValues(static_cast<int>(std::size(properties)), properties, values, found);
    // Same order as the first four properties. A length the environment does not define keeps the
    // value already in the record.
    int32_t* lengths[] = {&record->m_minimumWidth, &record->m_rightSpace, &record->m_gap, &record->m_indent};
    for (size_t i = 0; i < std::size(lengths); ++i) {
        if (found[i])
            *lengths[i] = Scaled(state, values[i]);
    }
    if (found[4])
        level.m_alignment = values[4];
    if (found[5])
        level.m_runIn = values[5];
    // Reset first, so that a colour from an earlier layout does not survive when neither the
    // environment nor the style table's default gives one.
    record->m_fillColour = -1;
    int32_t fill = 0;
    if (found[6])
        record->m_fillColour = values[6];
    else if (CStyleTable* styles = state.GetStyleTable(); styles && styles->GetDefaultProperty(PROP_FILL_COLOUR, fill))
        record->m_fillColour = fill;
    CCharString name;
    environment->GetName(name, false);
    const CCharString runInName = ResString(ResourcesOf(state.GetStyleTable()), STRING_RUN_IN_TAG);
    // A tag of this name is run-in whatever its property says, so the test must come after the
    // property was read.
    if (!runInName.IsEmpty() && name == runInName)
        level.m_runIn = 1;
}

void CLeadin::MakeLevelTag(int index, CFormatState& state) {
    CLeadinLevel& level = *m_levels[index];
    const CTagHandle* environment = m_paragraph->GetEnvironmentTag(index);
    if (!environment)
        return;
    // The tag is created once and then reused, named after the environment plus a suffix; only its
    // properties are refreshed on later layouts.
    if (!level.m_tag) {
        CCharString name;
        environment->GetName(name, false);
        name += ResString(ResourcesOf(state.GetStyleTable()), STRING_LEVEL_TAG_SUFFIX);
        level.m_tag = std::make_unique<CTagHandle>(*environment, name.GetString(), "", LEVEL_TAG_VALUE);
    }
    // The level draws with the environment's look.
    static const int copied[][2] = {{5561, 5559}, {5570, 5566}, {5571, 5567}, {5573, 5568},
                                    {5584, 5581}, {5585, 5582}, {5586, 5583}};
    // The first number of a pair is read from the environment, the second is written to the
    // level's tag. This runs on each call, so changed environment values reach an existing tag.
    // Undefined properties are skipped.
    for (const auto& pair : copied) {
        int32_t value = 0;
        if (environment->GetPropertyValue(pair[0], value))
            level.m_tag->SetProperty(pair[1], value, 0);
    }
}

// Needs the shown label, the minimum width and the tag, so it runs after the three steps that make
// them. `limit` is the width still free on the line.
void CLeadin::MeasureLevel(int index, CFormatState& state, int32_t limit) {
    CLeadinLevel& level = *m_levels[index];
    const LayoutKey key = state.GetView();
    auto* record = static_cast<CLeadinLevelBox*>(level.GetOrCreateBox(key));
    if (!record)
        return;
    // Measuring and the font selected below both take place under the level's tag.
    CTagScope scope(level.m_tag.get(), state);
    int32_t width = 0;
    if (CObjectList* label = level.m_shownLabel.get()) {
        record->GetBox()->Clear();
        CLineSpacingState line;
        line.lineLimit = limit;
        label->Measure(0, state, label->GetMode(), nullptr, &line, nullptr);
        // Only what fits below the limit counts.
        for (int i = 1; i <= label->GetChildCount(); ++i) {
            // Children count from 1. A child that would reach the limit ends the loop: with a
            // limit of 100 and children of 40, 50 and 20, the first two count and the width is 90.
            // Height and depth come from the counted children alone.
            CDocObject* child = label->GetChild(i);
            const int32_t childWidth = child ? child->GetCachedWidth(key) : 0;
            if (!child || width + childWidth >= limit)
                break;
            width += childWidth;
            RaiseHeightAndDepth(*record->GetBox(), child->GetCachedBox(key));
        }
    }
    record->m_labelWidth = width;
    // An empty label gets no margin. Otherwise a metrics width of 5 gives a margin of 10, so a
    // label of 90 becomes 100, and a minimum width of 120 makes the box 120. Measure takes this
    // box width off the limit for the next level; PlaceLevels then replaces it with the level's
    // final stretch.
    if (width != 0) {
        CBox metrics;
        if (COutputDevice* device = state.GetOutputDevice()) {
            state.SelectTagFont();
            device->GetLineMetrics(metrics, key, state.GetCurrentFont(), true);
        }
        record->m_margin = 2 * metrics.width;
        record->m_labelWidth += record->m_margin;
        record->GetBox()->width = std::max(record->m_minimumWidth, record->m_labelWidth);
    }
    record->SetValid(1);
}

// Works in two passes: from the text outwards to the left, then, if something does not fit, from
// the left again. `n` must be at least 1 and the levels must be measured. With a side indentation
// of 500, gap 50, right space 20 and a label of 100, a single level ends at 550 and starts at 450.
void CLeadin::PlaceLevels(int n, CFormatState& state, CLeadinBox& record) {
    const LayoutKey key = state.GetView();
    std::vector<CLeadinLevelBox*> boxes(static_cast<size_t>(n));
    for (int b = 0; b < n; ++b)
        boxes[static_cast<size_t>(b)] = static_cast<CLeadinLevelBox*>(m_levels[b]->GetOrCreateBox(key));
    if (std::find(boxes.begin(), boxes.end(), nullptr) != boxes.end())
        return;
    CBox joined;
    if (COutputDevice* device = state.GetOutputDevice()) {
        state.SelectTagFont();
        device->GetLineMetrics(joined, key, state.GetCurrentFont(), false);
    }
    const CLeadinLevelBox& innermost = *boxes[static_cast<size_t>(n - 1)];
    // The text starts at the paragraph's left indentation, where its other lines stand: the labels hang left of it.
    const int32_t textStart = state.GetSideIndent(false) + innermost.m_gap;
    const int32_t unit = Scaled(state, 1);
    int32_t rightSpace = innermost.m_rightSpace;
    int32_t gap = innermost.m_gap;
    std::vector<int32_t> start(static_cast<size_t>(n));
    std::vector<int32_t> end(static_cast<size_t>(n));
    bool secondPass = false;
    // From the innermost level outwards, each level ends where the next one starts.
    for (int b = n - 1; b >= 0; --b) {
        // `start` and `end` are measured from the lead-in's left edge. The spaces of the next
        // outer level are loaded only after this level has used its own.
        CLeadinLevelBox& t = *boxes[static_cast<size_t>(b)];
        const size_t i = static_cast<size_t>(b);
        RaiseHeightAndDepth(joined, *t.GetBox());
        int32_t v = b == n - 1 ? textStart : start[i + 1];
        end[i] = v;
        if (!m_levels[b]->m_runIn)
            v -= rightSpace + gap;
        start[i] = v;
        rightSpace = b > 0 ? boxes[i - 1]->m_rightSpace : 0;
        gap = b > 0 ? boxes[i - 1]->m_gap : 0;
        const int32_t w = std::max(t.m_minimumWidth, t.m_labelWidth);
        // A run-in level starts with no width, its end being its start; the second pass widens it
        // and pushes what follows. Otherwise the start is the further left of two limits: the one
        // left by the spaces and the one the label needs. With an end of 550 and spaces of 70, a
        // label of 60 starts at 480, one of 100 at 450.
        if (m_levels[b]->m_runIn) {
            end[i] = v;
            secondPass = true;
        } else if (const int32_t d = end[i] - t.m_indent - w; d < v) {
            start[i] = d;
            if (b > 0)
                end[i - 1] = d;
        }
        // Two widths are kept: m_boxWidth is the filled face around the label, the box width is
        // the level's whole stretch, including its spaces and indent.
        t.m_boxWidth = w;
        t.GetBox()->width = end[i] - start[i];
        t.m_startX = unit;
    }
    // Labels may not start left of the lead-in's edge, so the first is moved to 0 and the second
    // pass makes room for it.
    if (start[0] < 0) {
        start[0] = 0;
        secondPass = true;
    }
    // Labels that do not fit push the levels after them to the right.
    if (secondPass) {
        for (int i = 0; i < n; ++i) {
            CLeadinLevelBox& l = *boxes[static_cast<size_t>(i)];
            const size_t k = static_cast<size_t>(i);
            // A label of 300 that starts at 0 but ends at 100 gets its end moved to 300, and the
            // next level starts no earlier than that.
            const int32_t m = std::max(l.m_minimumWidth, l.m_labelWidth) + l.m_indent + start[k];
            if (end[k] < m) {
                end[k] = m;
                if (i < n - 1)
                    start[k + 1] = std::max(start[k + 1], m);
            }
            l.m_startX = unit;
            l.GetBox()->width = end[k] - start[k];
        }
    }
    record.m_firstLevelX = start[0];
    CBox* own = record.GetBox();
    // The width runs from the lead-in's left edge to the end of the innermost level, so it
    // includes the empty stretch before the first label.
    own->width = end[static_cast<size_t>(n - 1)];
    RaiseHeightAndDepth(*own, joined);
    // All levels get the same height and depth, so their filled faces line up.
    for (CLeadinLevelBox* box : boxes)
        RaiseHeightAndDepth(*box->GetBox(), joined);
}

// Reuses a valid record and otherwise rebuilds every level. It can also end the lead-in's levels,
// when the paragraph no longer has environments.
void CLeadin::Measure(int, CFormatState& state, uint16_t, CMeasureResult* result, CLineSpacingState* lineState,
                      CTexParagraph* paragraph) {
    const LayoutKey key = state.GetView();
    auto* record = static_cast<CLeadinBox*>(GetOrCreateBox(key));
    if (!record)
        return;
    if (paragraph)
        m_paragraph = paragraph;
    if (m_hasLevels && record->GetValid()) {
        // The layout is still good, so only its width is added to the line.
        AddCachedWidth(lineState, record->GetBox()->width);
    } else if (m_hasLevels && !m_paragraph) {
        // The labels come from the paragraph's environments: without it there is nothing to show, and nothing is
        // dropped.
        record->GetBox()->Clear();
    } else if (m_hasLevels) {
        const int n = std::min(EnvironmentCount(), static_cast<int>(MAX_LEVELS));
        if (n == 0) {
            // The paragraph has left its lists.
            if (lineState)
                lineState->changed = true;
            record->SetBox(CBox(), 1);
            // The levels go together with m_hasLevels and m_shown, because other methods reach
            // into m_levels on the strength of those flags.
            for (auto& level : m_levels)
                level.reset();
            m_hasLevels = false;
            m_shown = false;
            return;
        }
        record->GetBox()->Clear();
        const CTagHandle* innermost = m_paragraph->GetEnvironmentTag(n - 1);
        int32_t indent = 0;
        if (innermost)
            innermost->GetPropertyValue(PROP_INDENT, indent);
        // Without a line the labels are not cut.
        int32_t limit = (lineState ? lineState->lineLimit : INT32_MAX / 2) - Scaled(state, indent);
        // Outer levels are measured first and each takes its width off the limit, so the inner
        // ones get what remains. A level must exist for each index below n.
        for (int i = 0; i < n; ++i) {
            CLeadinLevel& level = *m_levels[i];
            // A level with this keyword shows no label, so just its layout is dropped. PlaceLevels
            // still includes it, to keep the chain of starts and ends whole.
            if (level.m_keyword == KEYWORD_QLE) {
                level.Clear(false);
            } else {
                // The order matters: MeasureLevel uses the label, the minimum width and the tag
                // that these three calls prepare.
                BuildShownLabel(i, state);
                ReadLevelStyle(i, state);
                MakeLevelTag(i, state);
                MeasureLevel(i, state, limit);
            }
            CCachedBox* levelRecord = level.FindBox(key);
            limit -= levelRecord ? levelRecord->GetBox()->width : 0;
        }
        PlaceLevels(n, state, *record);
        if (lineState) {
            lineState->changed = true;
            lineState->widthBefore = 0;
            lineState->widthAfter = 0;
        }
        record->SetValid(1);
    }
    if (result)
        result->Set(*record->GetBox(), 0, 0, false);
    SelectMathFont(this, state, MODE_TEXT, false);
}

// Fills the face of the label and draws the label over it. Nothing is drawn without a level
// record, a device or a shown label.
void CLeadin::DrawLevel(int index, CFormatState& state, int32_t x, int32_t y) {
    CLeadinLevel& level = *m_levels[index];
    const LayoutKey key = state.GetView();
    CLeadinLevelBox* record = level.GetRecord(key);
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device)
        return;
    CTagScope scope(level.m_tag.get(), state);
    x += record->m_startX;
    CObjectList* label = level.m_shownLabel.get();
    if (!label)
        return;
    const CBox* box = record->GetBox();
    // The face takes m_boxWidth, not the wider stretch of the level, so the spaces beside the
    // label stay unfilled.
    const CBox face{box->height, box->depth, record->m_boxWidth};
    const uint32_t colour =
        record->m_fillColour == -1 ? 1u : static_cast<uint32_t>(record->m_fillColour) | COutputDevice::BRUSH_COLOUR_BIT;
    state.SelectTagFont();
    device->FillBox(key, state.GetCurrentFont(), DevicePoint{x, y}, face, colour, 1);
    // Half the margin goes before the label. With a box of 120, a label of 100 and a margin of 10,
    // the label starts 5 in, centred 15 and right-aligned 25. Other alignment values leave it at
    // the left.
    int32_t at = x + record->m_margin / 2;
    const int32_t spare = record->m_boxWidth - record->m_labelWidth;
    if (level.m_alignment == 2)
        at += spare / 2;
    else if (level.m_alignment == 3 && spare > 0)
        at += spare;
    DevicePoint position{at, y};
    int32_t skip = 0;
    int32_t remaining = label->GetCachedWidth(key);
    label->Draw(state, position, nullptr, skip, remaining);
}

// Moves the position on by the cached width even when no labels are shown, so the text starts
// where Measure put it. Without a record for this view nothing moves.
void CLeadin::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t& skipWidth,
                   int32_t& remainingWidth) {
    const LayoutKey key = state.GetView();
    auto* record = static_cast<CLeadinBox*>(FindBox(key));
    if (!record)
        return;
    if (m_hasLevels && m_shown && m_paragraph) {
        int32_t pen = position.x + record->m_firstLevelX;
        const int n = std::min(EnvironmentCount(), static_cast<int>(MAX_LEVELS));
        for (int i = 0; i < n; ++i) {
            const CTagHandle* environment = m_paragraph->GetEnvironmentTag(i);
            const int tagClass = environment ? environment->GetTagClass() : 0;
            // Levels that draw nothing still move the pen by their width, which keeps the later
            // labels in place.
            if (m_levels[i]->m_keyword != KEYWORD_QLE && tagClass >= CLASS_ENUMERATION &&
                tagClass <= CLASS_LAST_ENVIRONMENT)
                DrawLevel(i, state, pen, position.y);
            CCachedBox* levelRecord = m_levels[i]->FindBox(key);
            pen += levelRecord ? levelRecord->GetBox()->width : 0;
        }
    }
    SelectMathFont(this, state, MODE_TEXT, false);
    const int32_t width = record->GetBox()->width;
    // The skipped width is given back and the full width taken off: with 2000 remaining, 30
    // skipped and a width of 550, 1480 remain.
    remainingWidth += skipWidth - width;
    skipWidth = 0;
    position.x += width;
}
