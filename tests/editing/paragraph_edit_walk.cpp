/*
 * Drives one paragraph through a chain of edits decoded from byte pairs and checks it after every
 * step. Step turns the first byte into an operation and a mark and the second into a variant, runs
 * the edit, then has CheckMarks and CheckReadBack judge the result. Edits that record material
 * also pass through AfterEdit, which replays the record on a copy and keeps it in m_last for one
 * undo in the very next step. State, the format text joined to the written body, is the common
 * yardstick for replay, undo and split-and-merge. The first fault ends a Run, and Fail stores the
 * reason together with the log of steps.
 */
#include "paragraph_edit_walk.h"

#include "document/objects/edit_context.h"
#include "document/objects/input_state.h"
#include "document/objects/object_factory.h"
#include "document/objects/tag_handle.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/path_name.h"
#include "foundation/resource_catalog.h"
#include "foundation/resource_module.h"
#include "foundation/value_pair.h"
#include "storage/style_table.h"
#include "support/fake_app.h"
#include "support/fake_format_state.h"

#include <utility>

namespace {

// What is pasted, typed over a selection or appended by a join: markup as the program writes it.
constexpr const char* kMaterial[] = {
    "x", "ab cd", "$y^{2}$", "\\frac{a}{b}", "\\QTR{em}{z} w", "$\\sqrt{t}+1$", "", "q $\\alpha _{i}$ r",
};
// Derived from the table, so a pick taken modulo MATERIALS stays inside it when entries are added
// or removed.
constexpr size_t MATERIALS = sizeof kMaterial / sizeof kMaterial[0];

// OPS counts the operations and is the divisor that splits a step's first byte, so reordering or
// adding entries changes what a stored byte sequence does. OP_AT_MARK_TOO shares the branch of
// OP_AT_MARK, which gives edits at a mark two chances in eight.
enum Op { OP_AT_MARK, OP_AT_MARK_TOO, OP_BETWEEN_MARKS, OP_MOVE, OP_PLACE, OP_SPLIT, OP_MERGE, OP_UNDO, OPS };

// Slot 0 carries a pair whose first half is either a SELECT_ constant or, through Typed, a plain
// character code.
CCommandMessage Inserting(int selector, unsigned second) {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair(selector, second));
    return message;
}

CCommandMessage Typed(char16_t c) {
    return Inserting(c, 0);
}

// The string is built from the buffer's own length, not up to a terminator, so comparisons of two
// bodies cover every byte written.
std::string Written(CTexParagraphImpl& paragraph) {
    CByteBuffer buffer(1);
    bool done = false;
    uint16_t length = 0;
    paragraph.WriteBody(done, buffer, 0, length);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// Undo passes back the kind of record the edit wrote.
int RecordKind(const CEditMaterial& material) {
    // A kind set by the edit wins. Only when it is zero is the kind told from the text: a record
    // that begins with "TAG:" is passed back as 5, anything else as 2.
    if (material.kind)
        return material.kind;
    return material.text.Left(4) == "TAG:" ? 5 : 2;
}

// The kinds of tags of the style files: runs, paragraphs (body text, headings, verbatim) and environments
// (theorems, plain environments, description lists, lists).
constexpr int KIND_RUN = 1;
constexpr int PARAGRAPH_KINDS[] = {3, 4, 7};
constexpr int ENVIRONMENT_KINDS[] = {5, 6, 8, 9};

// The array's size is deduced from the argument, so the kind lists can grow without a count being
// kept beside them.
template <size_t N>
bool IsOneOf(int kind, const int (&kinds)[N]) {
    for (const int each : kinds) {
        if (each == kind)
            return true;
    }
    return false;
}

// The list must not be empty, since the pick is reduced modulo its size. CWalkTags::Of fills empty
// paragraph and run lists for this reason, while callers test the environment list themselves.
const std::string& Picked(const std::vector<std::string>& names, unsigned pick) {
    return names[pick % names.size()];
}

} // namespace

// Walks the table's handles from NextTag(0) until it returns 0 and sorts the names by kind. The
// built-in paragraph and run names are cleared first, so they do not mix with those of the style.
CWalkTags CWalkTags::Of(CDocStyleTable& styles) {
    CWalkTags tags;
    tags.paragraph.clear();
    tags.run.clear();
    char defaultTag[256] = {};
    styles.GetDefaultTagName(defaultTag, sizeof defaultTag);
    for (int handle = styles.NextTag(0); handle; handle = styles.NextTag(handle)) {
        CCharString name;
        if (!styles.GetTagName(static_cast<uint16_t>(handle), name, false) || name.IsEmpty())
            continue;
        const int kind = styles.GetTagKind(handle);
        // The default tag goes to the front because NewParagraph takes the front entry as the
        // starting tag; the others keep the table's order. Tags of a kind in none of the lists are
        // left out.
        if (IsOneOf(kind, PARAGRAPH_KINDS))
            tags.paragraph.emplace(name == defaultTag ? tags.paragraph.begin() : tags.paragraph.end(),
                                   name.GetString());
        else if (IsOneOf(kind, ENVIRONMENT_KINDS))
            tags.environment.emplace_back(name.GetString());
        else if (kind == KIND_RUN)
            tags.run.emplace_back(name.GetString());
    }
    // A style without tags of a kind leaves the walk its own.
    const CWalkTags plain;
    // The environment list gets no such fallback: empty is a valid state there, and AtMarkMessage
    // and Format both allow for it.
    if (tags.paragraph.empty())
        tags.paragraph = plain.paragraph;
    if (tags.run.empty())
        tags.run = plain.run;
    return tags;
}

CDocStyleTable& DefaultStyleTable() {
    // The names of the style file's keys and kinds are texts of the resource library, which the table's application
    // answers.
    static const struct Styles {
        // The order matters: the application is given its resources and keyword catalogue before
        // the table is made with its address, and the style file is loaded last, when those texts
        // can be answered.
        Styles() {
            CCharString error;
            module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error);
            app.m_resources = &module;
            keywordSource.FromResource(KEYWORD_CATALOG_ID, &module);
            keywords = std::make_unique<CResourceCatalog>(keywordSource);
            app.m_keywordCatalog = keywords.get();
            table = std::make_unique<CDocStyleTable>(nullptr, &app);
            table->LoadStyleFile(CPathName(TESVIK_RESOURCE_DIR "/ENU/styles/article.cst"));
        }
        // Members are destroyed in reverse order of declaration, so the table goes first and the
        // application, catalogue and module it leans on outlive it. Keep the table last.
        CResourceModule module;
        CCatalogSource keywordSource;
        std::unique_ptr<CResourceCatalog> keywords;
        CFakeApp app;
        std::unique_ptr<CDocStyleTable> table;
    } styles;
    return *styles.table;
}

// An edit at a mark, by its variant: typing, deleting both ways (the commonest), new objects, pasting, modes, the
// paragraph's tag and environments.
CCommandMessage CParagraphEditWalk::AtMarkMessage(uint8_t variant, CByteBuffer& pasted) const {
    // The remainder by 22 chooses the kind of edit and the quotient, 0 to 11, its detail. Variant
    // 58 gives 58 % 22 = 14 and 58 / 22 = 2, so it pastes the third material, "$y^{2}$". VARIANTS
    // must match the cases below, or some of them can no longer be reached.
    constexpr int VARIANTS = 22;
    const unsigned pick = variant / VARIANTS;
    switch (variant % VARIANTS) {
    case 0:
        return Typed(u'a');
    case 1:
        return Typed(u'x');
    case 2:
        return Typed(u'+');
    case 3:
        return Inserting(SELECT_SPACE, 1);
    case 4: {
        CCommandMessage message = Inserting(SELECT_SPECCHAR, 1);
        message.SetUnsigned(1, u'!');
        return message;
    }
    case 5:
        return Inserting(SELECT_FRACTION, 1);
    case 6:
        return Inserting(SELECT_RADICAL, 1);
    case 7:
        return Inserting(SELECT_SUPERSCRIPT, 1);
    case 8:
    case 9:
    case 10:
        return CCommandMessage(CMD_DELETE_LEFT, nullptr);
    case 11:
    case 12:
        return CCommandMessage(CMD_DELETE_RIGHT, nullptr);
    case 13:
        return CCommandMessage(CODE_DELETE_TEXT_ITEM, nullptr);
    case 14: {
        CCommandMessage message(CMD_PASTE, nullptr);
        pasted = CByteBuffer(kMaterial[pick % MATERIALS]);
        // The message holds only the address of the buffer, which is why the caller supplies it
        // and keeps it alive until the edit has run.
        message.SetPointer(0, &pasted);
        message.SetUnsigned(1, 0);
        return message;
    }
    case 15: {
        CCommandMessage message(CODE_APPLY_TAG, nullptr);
        message.SetString(0, Picked(m_tags.paragraph, pick).c_str());
        return message;
    }
    case 16: {
        CCommandMessage message(CODE_SET_INPUT_MODE, nullptr);
        message.SetUnsigned(0, pick % 2 ? PENDING_MATH : PENDING_TEXT);
        return message;
    }
    case 17: {
        CCommandMessage message(CODE_NORMALIZE, nullptr);
        message.SetUnsigned(0, pick % 2);
        return message;
    }
    case 18:
        return CCommandMessage(CODE_LEAVE_MATH, nullptr);
    case 19:
        return CCommandMessage(CMD_SPLIT, nullptr);
    case 20:
        // Without environments to enter, this variant falls through and leaves one instead, so
        // Picked never sees an empty list.
        if (!m_tags.environment.empty()) {
            CCommandMessage message(CODE_PUSH_ENVIRONMENT, nullptr);
            message.SetString(0, Picked(m_tags.environment, pick).c_str());
            return message;
        }
        [[fallthrough]];
    default:
        return CCommandMessage(CODE_POP_ENVIRONMENT, nullptr);
    }
}

// An edit of the selection between two marks, by its variant.
CCommandMessage CParagraphEditWalk::BetweenMarksMessage(uint8_t variant, CByteBuffer& typed) const {
    // The remainder by 9 chooses the edit and the quotient its detail. Variant 11 gives 2 and 1, a
    // delete to the right with DELETE_WITH_SPACE; variant 21 gives 3 and 2, which replaces the
    // selection by the third material.
    switch (variant % 9) {
    case 0:
    case 1:
        return CCommandMessage(CMD_DELETE_LEFT, nullptr);
    case 2: {
        CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
        if (variant / 9 % 2)
            message.SetUnsigned(0, DELETE_WITH_SPACE);
        return message;
    }
    case 3: {
        CCommandMessage message(CMD_DELETE_LEFT, nullptr);
        message.SetUnsigned(0, DELETE_REPLACE_BY_TEXT);
        typed = CByteBuffer(kMaterial[(variant / 9) % MATERIALS]);
        message.SetPointer(1, &typed);
        return message;
    }
    case 4:
        return CCommandMessage(CODE_DELETE_TEXT_ITEM, nullptr);
    case 5:
    case 6:
    case 7: {
        static const unsigned kWraps[] = {RUN_TAGGED, RUN_MATH, RUN_TEXT};
        CCommandMessage message(CODE_WRAP_IN_RUN, nullptr);
        // Cases 5, 6 and 7 map to indexes 0, 1 and 2 of kWraps. The run tag is set for all three
        // wraps, not just for RUN_TAGGED.
        message.SetUnsigned(0, kWraps[variant % 9 - 5]);
        message.SetString(1, Picked(m_tags.run, variant / 9).c_str());
        return message;
    }
    default:
        return Inserting((variant / 9) % 2 ? SELECT_FRACTION : SELECT_RADICAL, 1);
    }
}

// One undoable edit: the material it recorded and the State text that undoing it must bring back.
struct CParagraphEditWalk::Recorded {
    CEditMaterial material;
    std::string before;
};

// Making the paragraph in the initializer list works because the styles, tags, owner and next id
// are declared before m_paragraph and so are already set when NewParagraph reads them. The tag
// list must hold at least one paragraph tag.
CParagraphEditWalk::CParagraphEditWalk(const std::string& body, CStyleTable* styles, CParagraphOwner* owner,
                                       CEditWalkChecks checks, CWalkTags tags)
    : m_styles(styles), m_checks(checks), m_tags(std::move(tags)), m_owner(owner), m_paragraph(NewParagraph(body)) {
    for (int i = 0; i < MARKS; ++i) {
        m_marks[static_cast<size_t>(i)] = m_paragraph->NewMark();
        int direction = 0;
        // Mark i is asked to go 3 * i steps forward, so the six marks aim at 0, 3, 6, 9, 12 and 15
        // steps from where a new mark stands.
        for (int step = 0; step < 3 * i; ++step)
            m_paragraph->MoveMarkForward(m_marks[static_cast<size_t>(i)], nullptr, direction, false);
    }
}

// Defined here, where Recorded is complete, because destroying the unique_ptr in m_last needs the
// full type.
CParagraphEditWalk::~CParagraphEditWalk() = default;

std::unique_ptr<CTexParagraphImpl> CParagraphEditWalk::NewParagraph(const std::string& body,
                                                                    const CTexParagraphImpl* formatOf) {
    // Every paragraph, temporary copies included, takes a fresh id, so no two paragraphs of one
    // walk share one.
    auto paragraph = std::make_unique<CTexParagraphImpl>(m_nextId++, m_owner);
    paragraph->SetTag(CTagHandle(m_tags.paragraph.front().c_str(), m_styles));
    // The format is put on before the body is read. Environments are pushed from index 0 upwards,
    // which keeps their nesting order, and a source without a tag leaves the walk's first tag in
    // place.
    if (formatOf) {
        if (formatOf->GetTag())
            paragraph->SetTag(*formatOf->GetTag());
        for (int i = 0; i < formatOf->GetEnvironmentTagCount(); ++i)
            paragraph->PushEnvironmentTag(*formatOf->GetEnvironmentTag(i));
    }
    CByteBuffer record(body.c_str());
    paragraph->ReadBody(1, &record, 0, static_cast<uint32_t>(body.size()), m_styles);
    return paragraph;
}

void CParagraphEditWalk::Format(CTexParagraphImpl& paragraph, uint8_t pick) {
    paragraph.SetTag(CTagHandle(Picked(m_tags.paragraph, pick).c_str(), m_styles));
    // The pick's remainder names the tag, and an odd quotient adds an environment. With three
    // paragraph tags, pick 4 gives the second tag and, as 4 / 3 = 1, an environment too, while
    // pick 2 gives the third tag alone.
    if (m_tags.environment.empty() || pick / m_tags.paragraph.size() % 2 == 0)
        return;
    CCommandMessage enter(CODE_PUSH_ENVIRONMENT, nullptr);
    enter.SetString(0, Picked(m_tags.environment, pick).c_str());
    // The environment is entered by an ordinary edit, which needs a mark; it is released at once
    // so that the paragraph carries none of the walk's making.
    const int mark = paragraph.NewMark();
    CFakeFormatState state(nullptr);
    int changed = 0;
    paragraph.EditAtMark(mark, enter, changed, &state, nullptr);
    paragraph.ReleaseMark(mark);
}

std::string CParagraphEditWalk::State(CTexParagraphImpl& paragraph) {
    CCharString format;
    paragraph.GetFormatText(format);
    return std::string(format.GetString()) + " | " + Written(paragraph);
}

std::string CParagraphEditWalk::Body() {
    return Written(*m_paragraph);
}

CParagraphEditWalk::Outcome CParagraphEditWalk::Run(const uint8_t* data, size_t size, size_t mostSteps) {
    // The bound i + 1 < size drops an odd last byte, as half a step cannot be decoded.
    for (size_t i = 0, steps = 0; i + 1 < size && steps < mostSteps; i += 2, ++steps) {
        const Outcome outcome = Step(data[i], data[i + 1]);
        if (outcome != STEP_OK)
            return outcome;
    }
    return STEP_OK;
}

CParagraphEditWalk::Outcome CParagraphEditWalk::Step(uint8_t op, uint8_t argument) {
    // The second mark lies 1 to 5 places after the first, modulo six, so the two are never the
    // same one. With op 18 and argument 7 the operation is 18 % 8 = 2, between marks; the first
    // mark is 18 / 8 = 2 and the other 2 + 1 + 2 = 5.
    const int mark = HeldMark(op / OPS);
    const int other = HeldMark(op / OPS + 1 + argument % (MARKS - 1));
    // Logged before the operation runs, so that a failure report includes the step that caused it.
    m_log += std::to_string(op % OPS) + " mark " + std::to_string(op / OPS % MARKS) + " argument " +
             std::to_string(argument) + "\n";
    Outcome outcome = STEP_OK;
    // Taking the record out here makes every other operation forget it: recorded paths fit only
    // the content right after their edit. Undo alone puts it back.
    std::unique_ptr<Recorded> last = std::move(m_last);
    switch (op % OPS) {
    case OP_AT_MARK:
    case OP_AT_MARK_TOO: {
        CByteBuffer pasted;
        CCommandMessage message = AtMarkMessage(argument, pasted);
        outcome = Edit(mark, 0, message);
        break;
    }
    case OP_BETWEEN_MARKS: {
        CByteBuffer typed;
        CCommandMessage message = BetweenMarksMessage(argument, typed);
        outcome = Edit(mark, other, message);
        break;
    }
    case OP_MOVE:
        MoveMark(mark, argument);
        break;
    case OP_PLACE:
        PlaceMark(mark, argument);
        break;
    case OP_SPLIT:
        if (argument % 2)
            outcome = SplitAndMergeBack(mark);
        else
            SplitKeepingFirst(mark);
        break;
    case OP_MERGE:
        MergeAtEnd(mark, argument);
        break;
    default:
        m_last = std::move(last);
        outcome = UndoLastEdit(mark, other);
        break;
    }
    // Marks are checked before the read-back, and both are skipped after a fault so that the first
    // reason found is the one kept.
    if (outcome == STEP_OK)
        outcome = CheckMarks();
    if (outcome == STEP_OK)
        outcome = CheckReadBack();
    return outcome;
}

CParagraphEditWalk::Outcome CParagraphEditWalk::Edit(int mark, int other, CCommandMessage& message) {
    // Taken before the edit, since this text is what both the replay and a later undo are measured
    // against.
    const std::string before = State(*m_paragraph);
    CFakeFormatState state(nullptr);
    CEditMaterial material;
    int changed = 0;
    // A mark of 0 stands for no second mark, so the edit then happens at the first one alone.
    const bool done = other ? m_paragraph->EditBetweenMarks(mark, other, message, changed, &state, &material)
                            : m_paragraph->EditAtMark(mark, message, changed, &state, &material);
    return AfterEdit(before, done, material);
}

CParagraphEditWalk::Outcome CParagraphEditWalk::AfterEdit(const std::string& before, bool done,
                                                          const CEditMaterial& material) {
    // An edit that was refused or recorded no text leaves nothing to replay, and undo in the next
    // step then does nothing.
    if (!done || (material.text.IsEmpty() && material.secondText.IsEmpty()))
        return STEP_OK;
    const Outcome outcome = ReplayOnCopy(before, material);
    if (outcome != STEP_OK)
        return outcome;
    m_last = std::make_unique<Recorded>();
    m_last->material.kind = material.kind;
    m_last->material.text = material.text;
    m_last->material.secondText = material.secondText;
    m_last->before = before;
    return STEP_OK;
}

CParagraphEditWalk::Outcome CParagraphEditWalk::ReplayOnCopy(const std::string& before, const CEditMaterial& material) {
    if (!m_checks.replay)
        return STEP_OK;
    // The copy holds clones of the objects, not a reading of the body: the recorded paths name the tree as it is.
    std::unique_ptr<CTexParagraphImpl> copy = NewParagraph("", m_paragraph.get());
    CObjectList* root = copy->GetContentRoot();
    // Children are numbered from 1, so deleting child 1 until none is left empties the root.
    // Anything left over from reading the empty body would shift the positions the record names.
    while (root->GetChildCount())
        root->DeleteChild(1, false, nullptr);
    CObjectList* source = m_paragraph->GetContentRoot();
    for (int i = 1; i <= source->GetChildCount(); ++i) {
        std::unique_ptr<CDocObject> clone = source->GetChild(i)->Clone(copy.get());
        root->InsertChild(clone, i, copy.get());
    }
    // ReplaceRange takes a pointer it may write through, so it is given a duplicate and the
    // caller's material stays intact for m_last.
    CEditMaterial replayed;
    replayed.kind = material.kind;
    replayed.text = material.text;
    replayed.secondText = material.secondText;
    int changed = 0;
    copy->ReplaceRange(0, 0, RecordKind(material), &replayed, nullptr, changed);
    const std::string again = State(*copy);
    if (again != before)
        return Fail(STEP_REPLAY_FAULT, "replaying \"" + std::string(material.text.GetString()) + "\" gives \"" + again +
                                           "\" instead of \"" + before + "\"");
    return STEP_OK;
}

CParagraphEditWalk::Outcome CParagraphEditWalk::UndoLastEdit(int a, int b) {
    if (!m_last)
        return STEP_OK;
    // Moved out, so a second undo in a row finds no record and returns without touching the
    // paragraph.
    const std::unique_ptr<Recorded> last = std::move(m_last);
    int changed = 0;
    m_paragraph->ReplaceRange(a, b, RecordKind(last->material), &last->material, nullptr, changed);
    if (!m_checks.replay)
        return STEP_OK;
    const std::string again = State(*m_paragraph);
    if (again != last->before)
        return Fail(STEP_REPLAY_FAULT, "undo gives \"" + again + "\" instead of \"" + last->before + "\"");
    return STEP_OK;
}

void CParagraphEditWalk::MoveMark(int mark, uint8_t argument) {
    int direction = 0;
    // The argument is read by its bits: the lowest is the direction, the next three the count less
    // one, the fifth the last flag of the call. Argument 21 moves backward by 21 / 2 % 8 + 1 = 3
    // steps with the flag set.
    for (int step = 0; step <= argument / 2 % 8; ++step) {
        if (argument % 2)
            m_paragraph->MoveMarkBackward(mark, nullptr, direction, argument / 16 % 2);
        else
            m_paragraph->MoveMarkForward(mark, nullptr, direction, argument / 16 % 2);
    }
}

void CParagraphEditWalk::PlaceMark(int mark, uint8_t argument) {
    switch (argument % 3) {
    case 0:
    case 1:
        m_paragraph->SetMarkToEdge(mark, argument % 3 == 0);
        break;
    default: {
        // Where another mark stands, through the text form.
        CCharString text;
        // Argument 8 gives 8 % 3 = 2 and 8 / 3 = 2, so the mark is put where mark 2 stands. The
        // quotient may also name the mark itself, which then has to survive its own text form.
        m_paragraph->GetMarkText(text, HeldMark(argument / 3));
        m_paragraph->SetMarkFromText(mark, text.GetString());
        break;
    }
    }
}

CParagraphEditWalk::Outcome CParagraphEditWalk::SplitAndMergeBack(int mark) {
    const std::string before = State(*m_paragraph);
    std::unique_ptr<CTexParagraphImpl> next = NewParagraph("");
    CCommandMessage enter(CMD_SPLIT, nullptr);
    // A refused split is no fault; there is nothing to join back.
    if (!m_paragraph->Split(mark, next.get(), enter))
        return STEP_OK;
    CCommandMessage join(CMD_DELETE_RIGHT, nullptr);
    m_paragraph->Merge(mark, next.get(), join, 0, 0, 0);
    const std::string again = State(*m_paragraph);
    // This comparison does not depend on m_checks, so it also runs in a walk that has replay and
    // read-back switched off.
    if (again != before)
        return Fail(STEP_MARK_FAULT,
                    "split and merged back, the body is \"" + again + "\" instead of \"" + before + "\"");
    return STEP_OK;
}

// The second half goes into a temporary paragraph and is destroyed with it on return. CheckMarks,
// run next by Step, shows whether a held mark was left pointing into it.
void CParagraphEditWalk::SplitKeepingFirst(int mark) {
    std::unique_ptr<CTexParagraphImpl> next = NewParagraph("");
    CCommandMessage enter(CMD_SPLIT, nullptr);
    m_paragraph->Split(mark, next.get(), enter);
}

// Appends a freshly made paragraph. Argument 19 picks material 19 % 8 = 3, "\\frac{a}{b}", and
// passes marks 2 and 3 along; the same argument chooses the format of the appended paragraph. That
// paragraph dies on return, so no mark may keep a path into it.
void CParagraphEditWalk::MergeAtEnd(int mark, uint8_t argument) {
    std::unique_ptr<CTexParagraphImpl> other = NewParagraph(kMaterial[argument % MATERIALS]);
    Format(*other, argument);
    m_paragraph->SetMarkToEdge(mark, false);
    CCommandMessage join(CMD_DELETE_RIGHT, nullptr);
    m_paragraph->Merge(mark, other.get(), join, 0, HeldMark(argument / 8), HeldMark(argument / 8 + 1));
}

std::string DanglingMark(CTexParagraphImpl& paragraph, int mark) {
    const CPositionMark* held = paragraph.GetMarks().Get(mark);
    if (!held)
        return "the mark is gone";
    const CPositionPath* path = held->GetPath();
    CDocObject* root = paragraph.GetContentRoot();
    if (!path)
        return "the mark has no path";
    if (path->GetObject() != root)
        return "the mark does not start at the root";
    for (const CPositionPath* level = path; level; level = level->GetDeeper()) {
        CDocObject* object = level->GetObject();
        const int index = level->GetIndex();
        // The index is tested against 1 and the child count before the child is fetched, and the
        // deeper level's object is at first only compared as a pointer. It is used in the next
        // round, once it is known to be a living child.
        if (const CPositionPath* deeper = level->GetDeeper()) {
            if (index < 1 || index > object->GetChildCount() || object->GetChild(index) != deeper->GetObject())
                return "a level names an object that is not the child there";
        } else if (!object->IsValidPosition(index)) {
            return "the mark stands at no valid position";
        } else if (level == path && index >= object->GetChildCount()) {
            return "the mark stands past the paragraph's end";
        }
    }
    return std::string();
}

CParagraphEditWalk::Outcome CParagraphEditWalk::CheckMarks() {
    for (int i = 0; i < MARKS; ++i) {
        const int mark = HeldMark(i);
        // The path is judged first because the calls below follow it. Mark 0 comes first in the
        // loop, so it has passed this test before the others are compared with it.
        const std::string wrong = DanglingMark(*m_paragraph, mark);
        if (!wrong.empty())
            return Fail(STEP_MARK_FAULT, "mark " + std::to_string(i) + ": " + wrong);
        CCharString text;
        m_paragraph->GetMarkText(text, mark);
        CInputState input;
        // The result is not examined; asking for it makes the paragraph walk the mark's path, as
        // reading the text does.
        m_paragraph->GetFormatAtMark(mark, input, nullptr);
        const int order = m_paragraph->CompareMarks(mark, HeldMark(0));
        if (order < 1 || order > 3)
            return Fail(STEP_MARK_FAULT,
                        "mark " + std::to_string(i) + " at " + text.GetString() + " is unrelated to mark 0");
    }
    return STEP_OK;
}

CParagraphEditWalk::Outcome CParagraphEditWalk::CheckReadBack() {
    if (!m_checks.readBack)
        return STEP_OK;
    const std::string written = Body();
    // Read under the paragraph's present format, since the body text alone does not carry the tag
    // and environments. The two written forms are compared, not the object trees.
    const std::unique_ptr<CTexParagraphImpl> reread = NewParagraph(written, m_paragraph.get());
    const std::string again = Written(*reread);
    if (again != written)
        return Fail(STEP_READ_BACK_FAULT, "the body reads back as \"" + again + "\"");
    return STEP_OK;
}

// Returns the outcome it was given, so a check can record its reason and leave in one statement.
// The body shown is the one at the time of the fault, after the failed step.
CParagraphEditWalk::Outcome CParagraphEditWalk::Fail(Outcome outcome, const std::string& why) {
    m_failure = why + " in \"" + State(*m_paragraph) + "\" after the steps\n" + m_log;
    return outcome;
}
