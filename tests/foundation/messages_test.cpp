/*
 * Exercises command messages with their typed slots, the search record, the byte order and
 * character helpers, and the service that shows or queues message boxes and view updates. Most
 * tests fill an object, call one operation and read the result back through its public getters or
 * fields. The service tests instead put texts in a resource module, go through the service, and
 * read what came out from the scripted presenter's shown boxes or a fake view's received requests.
 * Busy levels nest, so a begin has to be matched by an end with the same flags before held boxes
 * or updates come out.
 */
#include "message_target.h"

#include "foundation/byte_order.h"
#include "foundation/char_insert_message.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "foundation/search_state.h"
#include "foundation/space_chars.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_view.h"
#include "support/message_fixture.h"
#include "support/scripted_presenter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

TEST(CommandMessage, NewMessagesAreEmpty) {
    // The form with only a target leaves the code at 0. The other form takes the code first.
    const CCommandMessage plain(kHost), coded(CMD_PROPERTIES, kHost);
    EXPECT_EQ(plain.GetCode(), 0);
    EXPECT_EQ(coded.GetCode(), CMD_PROPERTIES);
    EXPECT_EQ(coded.GetTarget(), kHost);
    for (int n = 0; n < CCommandMessage::SLOT_COUNT; ++n) {
        EXPECT_EQ(plain.GetSlotType(n), CCommandMessage::SLOT_EMPTY);
        EXPECT_EQ(plain.GetSlotSize(n), 0);
    }
}

// What a slot's size counts depends on its type: bytes for byte strings and numbers, units for
// wide strings, and 0 for a pointer, whose target has no size known to the message.
TEST(CommandMessage, EachSetterTagsItsSlotAndSizesIt) {
    CCommandMessage m(CMD_INSERT_OBJECT, kHost);
    int object = 0;
    // Three letters of one UTF-16 unit each take six bytes, so the expected size 3 shows that
    // units are counted, not bytes.
    const char16_t units[] = u"αβγ";
    m.SetBytes(0, "abcd", 4);
    m.SetPair(1, CValuePair(14, 1));
    m.SetInt(2, -7);
    m.SetPointer(3, &object);
    m.SetUnsigned(4, 0x200);
    m.SetWideString(5, units, 3);
    // A string object is stored under the same tag as raw bytes, so a reader cannot tell from the
    // slot type which setter was used. The size 2 leaves out the terminator.
    m.SetString(6, CCharString("xy"));

    // Slot 7 is never set above. Its row checks that filling the neighbouring slot leaves it
    // empty.
    const struct {
        int slot, type, size;
    } expected[] = {
        {0, CCommandMessage::SLOT_BYTES, 4},    {1, CCommandMessage::SLOT_PAIR, 8},
        {2, CCommandMessage::SLOT_INT, 4},      {3, CCommandMessage::SLOT_POINTER, 0},
        {4, CCommandMessage::SLOT_UNSIGNED, 4}, {5, CCommandMessage::SLOT_WIDE_STRING, 3},
        {6, CCommandMessage::SLOT_BYTES, 2},    {7, CCommandMessage::SLOT_EMPTY, 0},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(m.GetSlotType(e.slot), e.type) << "slot " << e.slot;
        EXPECT_EQ(m.GetSlotSize(e.slot), e.size) << "slot " << e.slot;
    }

    // The number and pointer outputs start with values other than the stored ones, so a getter
    // that returned true without writing would fail here.
    CValuePair pair;
    int value = 0;
    int* pointer = nullptr;
    unsigned flags = 0;
    EXPECT_TRUE(m.GetPair(1, pair));
    EXPECT_EQ(pair, CValuePair(14, 1));
    EXPECT_TRUE(m.GetInt(2, value));
    EXPECT_EQ(value, -7);
    EXPECT_TRUE(m.GetPointer(3, pointer));
    EXPECT_EQ(pointer, &object);
    EXPECT_TRUE(m.GetUnsigned(4, flags));
    EXPECT_EQ(flags, 0x200u);
}

// A getter that finds the wrong type returns false and writes nothing, so a caller may preset a
// default and ignore the result.
TEST(CommandMessage, GettersOfAnotherTypeLeaveTheirOutputAlone) {
    CCommandMessage m(kHost);
    m.SetInt(0, 5);
    unsigned u = 99;
    CValuePair pair(1, 2);
    CCharString text("keep");
    void* pointer = &u;
    // Both buffers have room for a terminator. The first element staying 'k' shows that a refused
    // read does not even write an empty string.
    char16_t units[2] = {u'k', 0};
    char bytes[2] = {'k', 0};
    EXPECT_FALSE(m.GetPair(0, pair));
    EXPECT_FALSE(m.GetString(0, text));
    EXPECT_FALSE(m.GetPointer(0, pointer));
    EXPECT_FALSE(m.GetWideString(0, units, 2));
    EXPECT_FALSE(m.GetBytes(0, bytes, 2));
    EXPECT_FALSE(m.GetUnsigned(1, u)) << "an empty slot has no value";
    EXPECT_EQ(u, 99u);
    EXPECT_EQ(pair, CValuePair(1, 2));
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(pointer, &u);
    EXPECT_EQ(units[0], u'k');
    EXPECT_EQ(bytes[0], 'k');
}

// Signed and unsigned are one value to a reader: the other type's value comes back when the type read can hold it.
// Writer and reader still disagree there, which a debug build reports and stops at.
TEST(CommandMessage, AnIntegerOfTheOtherTypeIsReadWhenItFits) {
    CCommandMessage m(CMD_NEXT_FIELD, kHost);
    m.SetInt(1, 15);
    m.SetUnsigned(2, 15);
    // Neither of these two values fits the other type: -1 has no unsigned counterpart, and
    // 0x80000000 is 2147483648, one more than the largest 32-bit int.
    m.SetInt(3, -1);
    m.SetUnsigned(4, 0x80000000u);
    unsigned u = 99;
    int i = 99;
    // In a debug build the statement runs in a child process that must die with this text, so u
    // and i keep 99 here. With NDEBUG defined it simply runs in this process and its results stay.
    EXPECT_DEBUG_DEATH(EXPECT_TRUE(m.GetUnsigned(1, u)), "slot 1 written signed, read unsigned");
    EXPECT_DEBUG_DEATH(EXPECT_TRUE(m.GetInt(2, i)), "slot 2 written unsigned, read signed");
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(m.GetUnsigned(3, u)), "slot 3 written signed, read unsigned");
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(m.GetInt(4, i)), "slot 4 written unsigned, read signed");
#ifdef NDEBUG
    // Slot 1 set u to 15 and the refused read of slot 3 came afterwards, so 15 also shows that a
    // value that does not fit leaves the output alone. The same holds for i with slots 2 and 4.
    EXPECT_EQ(u, 15u);
    EXPECT_EQ(i, 15);
#endif
}

TEST(CommandMessage, SlotIndexesOutOfRangeAreRefused) {
    CCommandMessage m(kHost);
    // One index lies below the first slot and two lie above the last. Setters and getters answer
    // false, while the type and size queries answer as for an empty slot.
    for (int n : {-1, 11, 1000}) {
        EXPECT_FALSE(m.SetInt(n, 1));
        EXPECT_FALSE(m.SetBytes(n, "a", 1));
        EXPECT_FALSE(m.SetWideString(n, u"a", 1));
        EXPECT_FALSE(m.SetPair(n, CValuePair()));
        EXPECT_FALSE(m.SetPointer(n, nullptr));
        EXPECT_FALSE(m.SetUnsigned(n, 1));
        int value = 0;
        EXPECT_FALSE(m.GetInt(n, value));
        EXPECT_EQ(m.GetSlotType(n), CCommandMessage::SLOT_EMPTY);
        EXPECT_EQ(m.GetSlotSize(n), 0);
        // There is no result to check: the call only has to return without touching memory outside
        // the slots.
        m.ClearSlot(n);
    }
    // The index is valid in these two calls, so it is the null source or the negative length that
    // is refused. A refused store leaves the slot empty instead of half written.
    EXPECT_FALSE(m.SetBytes(0, nullptr, 3)) << "no bytes to copy";
    EXPECT_FALSE(m.SetBytes(0, "abc", -1));
    EXPECT_EQ(m.GetSlotType(0), CCommandMessage::SLOT_EMPTY);
}

TEST(CommandMessage, ByteStringsComeBackTerminatedOnlyWhenTheyFit) {
    CCommandMessage m(kHost);
    m.SetBytes(0, "abcd", 4);
    char buffer[6];

    // The filler makes each byte the getter did not write recognisable. It is renewed before a
    // read whose untouched bytes are compared.
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(m.GetBytes(0, buffer, 4));
    // The fifth byte compared is the filler just past the given capacity of 4. A caller that wants
    // a C string must pass at least one byte more than the slot size.
    EXPECT_EQ(std::memcmp(buffer, "abcd#", 5), 0) << "exactly full: no terminator";

    std::memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(m.GetBytes(0, buffer, 5));
    // With capacity 5 the four bytes leave one free, which takes the terminator. The sixth byte
    // must still be filler.
    EXPECT_EQ(std::memcmp(buffer, "abcd\0#", 6), 0);

    std::memset(buffer, '#', sizeof buffer);
    // A buffer that is too small gets a cut copy and the call still succeeds, so only a comparison
    // with the slot size reveals the loss.
    ASSERT_TRUE(m.GetBytes(0, buffer, 2));
    EXPECT_EQ(std::memcmp(buffer, "ab##", 4), 0);
    // Capacity 0 succeeds as well and writes nothing: the 'a' is left over from the read before.
    ASSERT_TRUE(m.GetBytes(0, buffer, 0));
    EXPECT_EQ(buffer[0], 'a');
}

TEST(CommandMessage, StringsStopAtAnEmbeddedZeroByte) {
    CCommandMessage m(kHost);
    // The length is passed explicitly, so the zero in the middle is stored like the other bytes
    // and the slot size is 5. Reading it as a string gives only the two characters before the
    // zero, so slot size and string length may differ.
    m.SetBytes(1, "ab\0cd", 5);
    EXPECT_EQ(m.GetSlotSize(1), 5);
    CCharString text;
    ASSERT_TRUE(m.GetString(1, text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(text.GetLength(), 2);
}

// Unlike the byte getter, the wide getter counts the terminator in the capacity and cuts the text
// to make room. Of "xyz", capacity 1 gives an empty string, 3 gives "xy" and 4 gives all of it.
TEST(CommandMessage, WideStringsAlwaysEndWithAZeroUnit) {
    CCommandMessage m(kHost);
    m.SetWideString(6, u"xyz", 3);
    char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
    ASSERT_TRUE(m.GetWideString(6, buffer, 1));
    EXPECT_EQ(buffer[0], 0);
    // The unit past the capacity must keep its filler. The read with capacity 3 further down
    // relies on the terminator, because std::u16string reads up to the first zero unit.
    EXPECT_EQ(buffer[1], u'#');
    ASSERT_TRUE(m.GetWideString(6, buffer, 3));
    EXPECT_EQ(std::u16string(buffer), u"xy");
    ASSERT_TRUE(m.GetWideString(6, buffer, 4));
    EXPECT_EQ(std::u16string(buffer), u"xyz");
}

TEST(CommandMessage, StoringOverASlotReplacesWhatItHeld) {
    CCommandMessage m(kHost);
    // Three stores of different types go to one slot. Type and size must follow the last, and the
    // string stored in between must no longer be readable.
    m.SetPair(2, CValuePair(3, 4));
    m.SetString(2, CCharString('s', 100));
    m.SetInt(2, 42);
    EXPECT_EQ(m.GetSlotType(2), CCommandMessage::SLOT_INT);
    EXPECT_EQ(m.GetSlotSize(2), 4);
    CCharString text;
    EXPECT_FALSE(m.GetString(2, text));
    m.ClearSlot(2);
    EXPECT_EQ(m.GetSlotType(2), CCommandMessage::SLOT_EMPTY);
}

TEST(CommandMessage, CopiesOwnTheirStringsAndShareThePointers) {
    int object = 0;
    auto original = std::make_unique<CCommandMessage>(CMD_MODIFY_OBJECT, kHost);
    original->SetString(1, CCharString("one"));
    original->SetWideString(6, u"six", 3);
    original->SetPointer(3, &object);
    const CCommandMessage copy(*original);
    // The original is destroyed before the copy is read. A copy that shared the string buffers
    // would now read freed memory.
    original.reset();

    EXPECT_EQ(copy.GetCode(), CMD_MODIFY_OBJECT);
    EXPECT_EQ(copy.GetTarget(), kHost);
    CCharString text;
    ASSERT_TRUE(copy.GetString(1, text));
    EXPECT_EQ(text, "one");
    char16_t units[4];
    ASSERT_TRUE(copy.GetWideString(6, units, 4));
    EXPECT_EQ(std::u16string(units), u"six");
    int* pointer = nullptr;
    ASSERT_TRUE(copy.GetPointer(3, pointer));
    // Only the address is copied, so both messages point at the same object. That object has to
    // outlive them, as the local variable does here.
    EXPECT_EQ(pointer, &object);
}

TEST(CommandMessage, AssignmentCopiesCodeAndSlotsButKeepsItsTarget) {
    // This second made-up address only has to differ from the other target. It is compared and
    // never dereferenced.
    CDocumentHost* const otherHost = reinterpret_cast<CDocumentHost*>(0x2000);
    CCommandMessage source(CMD_DECORATE, kHost);
    source.SetString(0, CCharString("src"));
    CCommandMessage target(CMD_SPLIT, otherHost);
    target.SetInt(0, 1);
    // The source has no slot 5, so this value shows whether assignment replaces the whole set of
    // slots or merges into it. It must be gone afterwards.
    target.SetUnsigned(5, 9);
    target = source;
    EXPECT_EQ(target.GetCode(), CMD_DECORATE);
    // The target is fixed when a message is made: assignment takes over what to do, not where it
    // goes.
    EXPECT_EQ(target.GetTarget(), otherHost);
    EXPECT_EQ(target.GetSlotType(0), CCommandMessage::SLOT_BYTES);
    EXPECT_EQ(target.GetSlotType(5), CCommandMessage::SLOT_EMPTY);

    // The reference makes this a self-assignment. An operator that cleared its own slots before
    // copying would lose "src" here.
    CCommandMessage& self = target;
    target = self;
    CCharString text;
    ASSERT_TRUE(target.GetString(0, text));
    EXPECT_EQ(text, "src");
    EXPECT_EQ(target.GetCode(), CMD_DECORATE);
}

TEST(CommandMessage, ClearAllEmptiesEverySlot) {
    CCommandMessage m(CMD_PASTE, kHost);
    for (int n = 0; n < CCommandMessage::SLOT_COUNT; ++n)
        m.SetString(n, CCharString("x"));
    m.ClearAll();
    for (int n = 0; n < CCommandMessage::SLOT_COUNT; ++n)
        EXPECT_EQ(m.GetSlotType(n), CCommandMessage::SLOT_EMPTY);
    // Clearing concerns the slots alone, so the message keeps its code and can be filled again for
    // the same command.
    EXPECT_EQ(m.GetCode(), CMD_PASTE);
}

TEST(CommandMessageClassifiers, EditCommandsByCode) {
    // The numbers sit on both sides of the edges: 27 is in and 28 out, 120 is out and 121 in, 136
    // is in and 137 out. A message with code 0 counts as an edit.
    const struct {
        int code;
        bool edit;
    } cases[] = {
        {0, true},    {CMD_CUT, true}, {27, true},  {28, false},  {42, false},
        {120, false}, {121, true},     {136, true}, {137, false}, {160, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCommandMessage(c.code, kHost).IsEditCommand(), c.edit) << "code " << c.code;
}

// Slot 0 decides for a drop, and only a number equal to zero makes it no edit. A missing slot or
// one of another type falls on the side of an edit, even a pair of two zeros.
TEST(CommandMessageClassifiers, DropEditsUnlessSlotZeroHoldsAZero) {
    CCommandMessage drop(CMD_DROP, kHost);
    EXPECT_TRUE(drop.IsEditCommand()) << "no slot 0";
    drop.SetUnsigned(0, 0);
    EXPECT_FALSE(drop.IsEditCommand());
    drop.SetUnsigned(0, 2);
    EXPECT_TRUE(drop.IsEditCommand());
    drop.SetPair(0, CValuePair(0, 0));
    EXPECT_TRUE(drop.IsEditCommand()) << "a slot 0 that holds no number is other content";
}

TEST(CommandMessageClassifiers, FindReplaceEditsOnlyWhenItReplaces) {
    CSearchState state;
    CCommandMessage m(CMD_FIND_REPLACE, kHost);
    EXPECT_FALSE(m.IsEditCommand()) << "no search state";
    // A slot may have the pointer type and still hold null, so the classifier has to check the
    // pointer as well as the type before it reads the operation.
    m.SetPointer(2, nullptr);
    EXPECT_FALSE(m.IsEditCommand()) << "a null search state";
    m.SetPointer(2, &state);
    for (int operation : {0, 1, 2, 7}) {
        // The message holds the address of the state, not a copy. Changing the operation changes
        // the answer without storing the slot again: 0 and 1 do not edit, while 2 and 7 do.
        state.m_operation = operation;
        EXPECT_EQ(m.IsEditCommand(), operation > 1) << "operation " << operation;
    }
}

TEST(CommandMessageClassifiers, DeferringMessages) {
    // The deferring codes do not form one range. For instance 18 and 20 defer but 19 does not, and
    // 127 and 129 defer but 128 does not, so the second list holds many direct neighbours of the
    // first.
    const int deferring[] = {0, 5, 18, 20, 43, 44, 54, 56, 58, 60, 64, 121, 127, 129, 130, 147};
    const int notDeferring[] = {19, 21, 37, 42, 57, 128, 131, 146, 148};
    for (int code : deferring)
        EXPECT_TRUE(CCommandMessage(code, kHost).DefersMessages()) << "code " << code;
    for (int code : notDeferring)
        EXPECT_FALSE(CCommandMessage(code, kHost).DefersMessages()) << "code " << code;

    // For a key move the flags in slot 3 decide: either of the bits 0x100 and 0x200 is enough, and
    // 0x301 has both plus an unrelated one. 0x10 has neither.
    CCommandMessage keyMove(CMD_KEY_MOVE, kHost);
    for (unsigned flags : {0x100u, 0x200u, 0x301u}) {
        keyMove.SetUnsigned(3, flags);
        EXPECT_TRUE(keyMove.DefersMessages()) << std::hex << flags;
    }
    keyMove.SetUnsigned(3, 0x10);
    EXPECT_FALSE(keyMove.DefersMessages());
    // Both halves of the pair carry the bit that would defer as a number, so the refusal can only
    // come from the slot's type.
    keyMove.SetPair(3, CValuePair(0x200, 0x200));
    EXPECT_FALSE(keyMove.DefersMessages()) << "only a number counts";
}

TEST(CommandMessageClassifiers, RunningWhileBusy) {
    // Single codes run between neighbours that wait: 99 lies between 98 and 100, and 117 between
    // 116 and 118. At the upper end 149 runs but 148 and 160 wait, and 161 runs again.
    const int running[] = {28, 42, 57, 99, 117, 137, 145, 149, 161};
    const int waiting[] = {3, 20, 26, 56, 98, 100, 101, 115, 116, 118, 119, 121, 146, 147, 148, 160};
    for (int code : running)
        EXPECT_TRUE(CCommandMessage(code, kHost).RunsWhileBusy()) << "code " << code;
    for (int code : waiting)
        EXPECT_FALSE(CCommandMessage(code, kHost).RunsWhileBusy()) << "code " << code;
}

TEST(CommandMessageClassifiers, ComputeCommands) {
    // The range is closed at both ends: 121 and 160 are in it, 120 and 161 are just outside.
    for (int code : {120, 121, 160, 161})
        EXPECT_EQ(CCommandMessage(code, kHost).IsComputeCommand(), code >= 121 && code <= 160) << "code " << code;
}

TEST(SearchState, StartsAtZeroAndOwnsItsMessage) {
    CSearchState state;
    EXPECT_EQ(state.m_status, 0);
    EXPECT_EQ(state.m_operation, 0);
    EXPECT_EQ(state.m_options, 0);
    EXPECT_EQ(state.m_wrapped, 0);
    EXPECT_EQ(state.m_message, nullptr);
    state.m_message = std::make_unique<CCommandMessage>(CMD_FIND_REPLACE, kHost);
    state.DeleteMessage();
    // Deleting also leaves the pointer null, so a later test of the pointer does not see a message
    // that is gone.
    EXPECT_EQ(state.m_message, nullptr);
}

// The editor leaves the selection to restore in the record; a record that goes with it still set frees it.
TEST(SearchState, OwnsTheSavedSelectionEnds) {
    // Counts its destructions in a variable outside itself. The record deletes it through the base
    // type, which reaches this destructor because the base destructor is virtual.
    struct CTracedRange : CSavedRange {
        explicit CTracedRange(int& gone) : m_gone(gone) {}
        ~CTracedRange() override { ++m_gone; }
        int& m_gone;
    };
    int gone = 0;
    {
        // The record lives in an inner block, so its destructor has run by the last check. The
        // counter is declared outside because the ranges write to it while they are destroyed.
        CSearchState state;
        EXPECT_EQ(state.m_savedCaret, nullptr);
        EXPECT_EQ(state.m_savedOtherEnd, nullptr);
        state.m_savedCaret = std::make_unique<CTracedRange>(gone);
        state.m_savedOtherEnd = std::make_unique<CTracedRange>(gone);
        // Dropping one end early counts 1. The record's destructor then frees the other, for 2 in
        // all; a third would mean a double delete.
        state.m_savedOtherEnd.reset();
        EXPECT_EQ(gone, 1);
    }
    EXPECT_EQ(gone, 2);
}

TEST(SearchState, RestartClearsTheWalkAndNotesAWrap) {
    CSearchState state;
    state.m_status = CSearchState::STATUS_FOUND;
    state.m_format = 5;
    state.m_replaceMode = 6;
    state.m_replaceKind = 7;
    state.m_changedOptions = 3;
    // The argument 1 sets the wrap mark. It is a mark and not a counter: restarting with 2 puts it
    // back to 0.
    state.Restart(1);
    EXPECT_EQ(state.m_status, 0);
    EXPECT_EQ(state.m_format, 0);
    EXPECT_EQ(state.m_replaceMode, 0);
    EXPECT_EQ(state.m_replaceKind, 7) << "Reset keeps the replace kind";
    EXPECT_EQ(state.m_changedOptions, 0);
    EXPECT_EQ(state.m_wrapped, 1);
    state.Restart(2);
    EXPECT_EQ(state.m_wrapped, 0);
}

TEST(SearchState, SetOptions) {
    CSearchState state;
    state.m_options = 0x3;
    state.m_changedOptions = 0x8;
    state.m_status = CSearchState::STATUS_FOUND;
    // The options equal the current ones, so the stale change 0x8 is cleared, but the walk goes on
    // and its found status stays.
    state.SetOptions(0x3);
    EXPECT_EQ(state.m_changedOptions, 0) << "unchanged options only clear the change";
    EXPECT_EQ(state.m_status, CSearchState::STATUS_FOUND);

    state.m_replaceKind = 9;
    state.m_restartOnOptionChange = 1;
    state.m_foundCount = 4;
    state.m_changedCount = 2;
    state.m_wrapped = 1;
    state.m_pendingChange = 1;
    // The bit 0x10 only says that the pattern is new and is masked off before the options are
    // stored: 0x15 becomes 0x5. The recorded change is 0x5 ^ 0x3 = 0x6, the bits that differ from
    // before. Unlike a restart, this also clears the replace kind.
    state.SetOptions(0x10 | 0x5);
    EXPECT_EQ(state.m_replaceKind, 0);
    EXPECT_EQ(state.m_status, 0);
    EXPECT_EQ(state.m_options, 0x5) << "the new-pattern bit is not kept";
    EXPECT_EQ(state.m_changedOptions, 0x5 ^ 0x3);
    EXPECT_EQ(state.m_foundCount, 0);
    EXPECT_EQ(state.m_changedCount, 0);
    EXPECT_EQ(state.m_wrapped, 0);
    EXPECT_EQ(state.m_pendingChange, 0);

    state.m_restartOnOptionChange = 0;
    state.m_pendingChange = 1;
    state.m_foundCount = 4;
    // The options change from 0x5 to 0x1, so this is a real change. Without the restart flag the
    // found count survives, and 0x1 lacks the bit 0x4, so the pending change survives too.
    state.SetOptions(0x1);
    EXPECT_EQ(state.m_options, 0x1);
    EXPECT_EQ(state.m_foundCount, 4) << "counts are kept without the restart flag";
    EXPECT_EQ(state.m_pendingChange, 1) << "the change stays pending without option 0x4";
}

TEST(SearchState, FoundAndChangedCounts) {
    CSearchState state;
    state.NoteFound(true);
    state.NoteFound(true);
    EXPECT_EQ(state.m_status, CSearchState::STATUS_FOUND);
    EXPECT_EQ(state.m_foundCount, 2);
    // A miss clears the status but keeps the count, so the total is still there when the search
    // ends.
    state.NoteFound(false);
    EXPECT_EQ(state.m_status, 0);
    EXPECT_EQ(state.m_foundCount, 2);

    state.m_operation = 3;
    state.m_pendingChange = 1;
    // The argument selects the effect. 2 and 3 leave the pending change set, 4 clears it, and 1
    // puts the operation back to 0. Of the calls with 2, 3 and 4, two count as changes.
    state.NoteChange(2);
    EXPECT_EQ(state.m_operation, 3);
    state.NoteChange(3);
    EXPECT_EQ(state.m_status, CSearchState::STATUS_CHANGED);
    EXPECT_EQ(state.m_pendingChange, 1);
    state.NoteChange(4);
    EXPECT_EQ(state.m_changedCount, 2);
    EXPECT_EQ(state.m_pendingChange, 0);
    state.NoteChange(1);
    EXPECT_EQ(state.m_operation, 0);
}

TEST(ByteOrder, LittleEndianWords) {
    unsigned char bytes[4];
    // The lowest byte goes first: 0x12345678 is written as 78 56 34 12.
    WriteLe32(0x12345678u, bytes);
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[3], 0x12);
    EXPECT_EQ(ReadLe32(bytes), 0x12345678u);
    // The first and last bytes have their top bit set. Sign extension while the bytes are joined
    // would spoil the result 0x800000FF.
    const unsigned char high[4] = {0xFF, 0x00, 0x00, 0x80};
    EXPECT_EQ(ReadLe32(high), 0x800000FFu);
}

namespace {

// GoogleTest makes a new fixture object for each test, so each test looks characters up in a
// catalog of its own.
class CharInsertMessage : public ::testing::Test {
protected:
    CBuiltKeywordCatalog m_catalog;
};

TEST_F(CharInsertMessage, AnOrdinaryLetterTravelsAsACharacterPair) {
    CCommandMessage message;
    EXPECT_TRUE(BuildCharInsertMessage(message, &m_catalog.Get(), 'a', 0x1234));
    EXPECT_EQ(message.GetCode(), CMD_INSERT_OBJECT);
    CValuePair pair;
    ASSERT_TRUE(message.GetPair(0, pair));
    EXPECT_EQ(pair, CValuePair('a', 0));
    unsigned flags = 0;
    ASSERT_TRUE(message.GetUnsigned(1, flags));
    // Only the low byte of the flags passed in is stored: 0x1234 becomes 0x34.
    EXPECT_EQ(flags, 0x34u);
}

TEST_F(CharInsertMessage, AClassedCharacterBecomesASpecialCharacter) {
    CCommandMessage message;
    BuildCharInsertMessage(message, &m_catalog.Get(), '+', 0);
    CValuePair pair;
    ASSERT_TRUE(message.GetPair(0, pair));
    EXPECT_EQ(pair, CValuePair(8, 1));
    char16_t units[4] = {};
    // The type of slot 1 depends on the pair in slot 0. A plain letter has its flags there, a
    // special character its text as a wide string, and a space its space type, so a reader has to
    // look at slot 0 first.
    ASSERT_TRUE(message.GetWideString(1, units, 4));
    EXPECT_EQ(units[0], u'+');
    EXPECT_EQ(units[1], 0);
    unsigned count = 0;
    unsigned mathClass = 0;
    ASSERT_TRUE(message.GetUnsigned(2, count));
    ASSERT_TRUE(message.GetUnsigned(3, mathClass));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(mathClass, 2u);

    BuildCharInsertMessage(message, &m_catalog.Get(), 0x4E00, 0); // ideographs by the fallback class 13
    // The same message was filled a second time, so the class in slot 3 must have been
    // overwritten, from 2 to 8.
    ASSERT_TRUE(message.GetUnsigned(3, mathClass));
    EXPECT_EQ(mathClass, 8u);
}

TEST_F(CharInsertMessage, SpaceCharactersBecomeSpaces) {
    const struct {
        unsigned c;
        unsigned type;
    } cases[] = {{' ', 0}, {0x00A0, 2}, {0x2003, 3}, {0x2009, 5}, {0x200B, 9}, {0x200D, 35}, {0x3000, 3}};
    for (const auto& c : cases) {
        // A new message for each character keeps a slot of the previous case from passing for a
        // result of this one.
        CCommandMessage message;
        BuildCharInsertMessage(message, &m_catalog.Get(), c.c, 0);
        CValuePair pair;
        ASSERT_TRUE(message.GetPair(0, pair)) << std::hex << c.c;
        EXPECT_EQ(pair, CValuePair(10, 1)) << std::hex << c.c;
        unsigned type = 99;
        ASSERT_TRUE(message.GetUnsigned(1, type));
        EXPECT_EQ(type, c.type) << std::hex << c.c;
    }
}

TEST(SpaceTypeOfCharacter, TheWhiteSpaceCharacters) {
    // Several characters share a type: 0x2001, 0x2003 and 0x3000 all give 3. The rows cover the
    // whole run from 0x2000 to 0x200F except 0x2005, 0x2006 and 0x2009.
    const struct {
        unsigned c;
        int type;
    } cases[] = {
        {0x20, 0},   {0x2004, 0}, {0x2007, 0}, {0x200E, 0}, {0x200F, 0}, {0xA0, 2},   {0x2000, 15}, {0x2002, 15},
        {0x2001, 3}, {0x2003, 3}, {0x3000, 3}, {0x2008, 5}, {0x200A, 5}, {0x200B, 9}, {0x200C, 9},  {0x200D, 35},
    };
    for (const auto& c : cases) {
        int type = -1;
        EXPECT_TRUE(SpaceTypeOfCharacter(c.c, type)) << std::hex << c.c;
        EXPECT_EQ(type, c.type) << std::hex << c.c;
    }
    int type = -1;
    // 0x1FFF and 0x2010 lie just outside the run of spaces. Tab, line feed and the narrow no-break
    // space 0x202F are refused too, and a refused character leaves the output at -1.
    for (unsigned c : {0x09u, 0x0Au, 0x1FFFu, 0x2010u, 0x202Fu, 0x3001u}) {
        EXPECT_FALSE(SpaceTypeOfCharacter(c, type)) << std::hex << c;
        EXPECT_EQ(type, -1);
    }
}

// Boxes are made without a message service here: the tests hand the presenter and the module
// straight to the function.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The captions are looked up by these string numbers, so they have to be loaded before a
        // box with an owner is shown.
        m_module.SetString(4147, "Error");
        m_module.SetString(4148, "Warning");
        m_module.SetString(4149, "Information");
    }

    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    // Only its address matters: it serves as a non-null owner that can be recognised in the shown
    // box.
    int m_owner = 0;
};

} // namespace

TEST_F(MessageBoxTest, EachTypeHasItsIconButtonsDefaultAndCaption) {
    const struct {
        int type;
        MessageIcon icon;
        MessageButtons buttons;
        MessageButton defaultButton;
        const char* caption;
        bool immediate;
    } cases[] = {
        {MSG_ERROR, ICON_STOP, BUTTONS_OK, BUTTON_OK, "Error", true},
        {MSG_WARNING, ICON_EXCLAMATION, BUTTONS_OK, BUTTON_OK, "Warning", false},
        {MSG_INFO, ICON_INFORMATION, BUTTONS_OK, BUTTON_OK, "Information", false},
        {MSG_YESNO_WARN, ICON_EXCLAMATION, BUTTONS_YES_NO, BUTTON_YES, "Warning", false},
        {MSG_YESNO_WARN_DEFNO, ICON_EXCLAMATION, BUTTONS_YES_NO, BUTTON_NO, "Warning", false},
        {MSG_OKCANCEL, ICON_QUESTION, BUTTONS_OK_CANCEL, BUTTON_OK, "Warning", true},
        {MSG_OKCANCEL_DEFCANCEL, ICON_QUESTION, BUTTONS_OK_CANCEL, BUTTON_CANCEL, "Warning", false},
        {MSG_YESNO, ICON_QUESTION, BUTTONS_YES_NO, BUTTON_YES, "Information", true},
        {MSG_YESNO_DEFNO, ICON_QUESTION, BUTTONS_YES_NO, BUTTON_NO, "Information", false},
        {MSG_YESNOCANCEL, ICON_QUESTION, BUTTONS_YES_NO_CANCEL, BUTTON_YES, "Warning", true},
        {MSG_YESNOCANCEL_DEFNO, ICON_QUESTION, BUTTONS_YES_NO_CANCEL, BUTTON_NO, "Warning", false},
        {MSG_YESNOCANCEL_DEFCANCEL, ICON_QUESTION, BUTTONS_YES_NO_CANCEL, BUTTON_CANCEL, "Warning", false},
        {12, ICON_INFORMATION, BUTTONS_OK, BUTTON_OK, "Information", false},
        {-1, ICON_INFORMATION, BUTTONS_OK, BUTTON_OK, "Information", false},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so that exactly one box per call can be checked and index 0 is the
        // box of this row.
        m_presenter.m_shown.clear();
        MessageBoxByType(&m_presenter, &m_module, &m_owner, c.type, "text");
        ASSERT_EQ(m_presenter.m_shown.size(), 1u);
        const CMessageBox& box = m_presenter.m_shown[0];
        EXPECT_EQ(box.m_owner, &m_owner);
        EXPECT_EQ(box.m_text, "text");
        EXPECT_EQ(box.m_icon, c.icon) << "type " << c.type;
        EXPECT_EQ(box.m_buttons, c.buttons) << "type " << c.type;
        EXPECT_EQ(box.m_defaultButton, c.defaultButton) << "type " << c.type;
        EXPECT_EQ(box.m_caption, c.caption) << "type " << c.type;
        // Whether a type is immediate goes by the exact type, not by its buttons: MSG_YESNO is
        // immediate, but MSG_YESNO_DEFNO with the same buttons is not. The unknown types 12 and -1
        // get a plain information box.
        EXPECT_EQ(IsImmediateMessageType(c.type), c.immediate) << "type " << c.type;
    }
}

TEST_F(MessageBoxTest, TheApplicationsOwnBoxBuildsItsCaptionItself) {
    MessageBoxByType(&m_presenter, &m_module, nullptr, MSG_ERROR, "text");
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(m_presenter.m_shown[0].m_owner, nullptr);
    // The caption stays empty although "Error" is loaded, because the owner is null.
    EXPECT_TRUE(m_presenter.m_shown[0].m_caption.IsEmpty());
}

TEST_F(MessageBoxTest, AnswersFollowThePressedButton) {
    // The same button can mean different answers. OK gives ANSWER_OK only where there is also a
    // Cancel; in a box with OK alone it gives ANSWER_OTHER. Cancel and no button at all give
    // ANSWER_OTHER too, so a caller cannot tell these two apart.
    const struct {
        int type;
        MessageButton pressed;
        int answer;
    } cases[] = {
        {MSG_YESNO, BUTTON_YES, ANSWER_YES},         {MSG_YESNO, BUTTON_NO, ANSWER_NO},
        {MSG_YESNO, BUTTON_NONE, ANSWER_OTHER},      {MSG_OKCANCEL, BUTTON_OK, ANSWER_OK},
        {MSG_OKCANCEL, BUTTON_CANCEL, ANSWER_OTHER}, {MSG_YESNOCANCEL, BUTTON_CANCEL, ANSWER_OTHER},
        {MSG_YESNOCANCEL, BUTTON_NO, ANSWER_NO},     {MSG_ERROR, BUTTON_OK, ANSWER_OTHER},
        {MSG_WARNING, BUTTON_OK, ANSWER_OTHER},      {MSG_INFO, BUTTON_OK, ANSWER_OTHER},
    };
    for (const auto& c : cases) {
        m_presenter.m_answers = {c.pressed};
        EXPECT_EQ(MessageBoxByType(&m_presenter, &m_module, nullptr, c.type, "?"), c.answer)
            << "type " << c.type << " button " << c.pressed;
    }
}

TEST_F(MessageBoxTest, BeepsGoToThePresenterOfTheService) {
    CMessageService service(&m_presenter, &m_module);
    SoundBeep(&service);
    EXPECT_EQ(m_presenter.m_beeps, 1);
}

namespace {

// A fresh service with a few message texts and a scripted presenter.
class MessageServiceTest : public MessageFixture {
protected:
    // ID_MISSING is deliberately given no text below, while ID_EMPTY has one of length zero. The
    // service must treat both the same way.
    enum : unsigned { ID_FIRST = 5001, ID_SECOND = 5002, ID_FORMAT = 5003, ID_EMPTY = 5004, ID_MISSING = 5999 };

    void SetUp() override {
        m_module.SetString(ID_FIRST, "first");
        m_module.SetString(ID_SECOND, "second");
        m_module.SetString(ID_FORMAT, "%d files in %s");
        m_module.SetString(ID_EMPTY, "");
        MessageFixture::SetUp();
    }
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(MessageServiceTest, IdleMessagesAreShownAtOnceWithTheirArguments) {
    m_presenter.m_answers = {BUTTON_NO};
    EXPECT_EQ(ShowMessage(&Messages(), MSG_YESNO_WARN, ID_FORMAT, 3, "docs"), ANSWER_NO);
    EXPECT_EQ(ShownTexts(), Texts{"3 files in docs"});
    EXPECT_EQ(m_presenter.m_shown[0].m_owner, nullptr);
}

TEST_F(MessageServiceTest, AMissingOrEmptyTextShowsNothing) {
    m_presenter.m_answers = {BUTTON_YES, BUTTON_YES};
    EXPECT_EQ(ShowMessage(&Messages(), MSG_YESNO, ID_MISSING), 0);
    EXPECT_EQ(ShowMessage(&Messages(), MSG_YESNO, ID_EMPTY), 0);
    // The queued form must drop the message as well: had it queued an empty box, the flush would
    // show it.
    QueueMessage(&Messages(), MSG_INFO, ID_MISSING);
    Messages().FlushQueued();
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

TEST_F(MessageServiceTest, WhileBusyAWarningWaitsForTheLastEndOfBusy) {
    Messages().BeginBusy(CMessageService::BUSY_BOTH);
    Messages().BeginBusy(CMessageService::BUSY_BOTH);
    m_presenter.m_answers = {BUTTON_OK};
    // The caller gets 0 at once and never learns which button was pressed later, so only messages
    // whose answer does not matter can be held back like this.
    EXPECT_EQ(ShowMessage(&Messages(), MSG_WARNING, ID_FIRST), 0);
    EXPECT_TRUE(m_presenter.m_shown.empty());
    // Two begins need two ends: the level falls from 2 to 1 here, and only the next end reaches 0.
    // That end shows the box itself, without a separate flush.
    Messages().EndBusy(CMessageService::BUSY_BOTH);
    EXPECT_TRUE(m_presenter.m_shown.empty()) << "still busy at the outer level";
    Messages().EndBusy(CMessageService::BUSY_BOTH);
    EXPECT_EQ(ShownTexts(), Texts{"first"});
    EXPECT_FALSE(Messages().IsBusy());
}

TEST_F(MessageServiceTest, WhileBusyTypesThatNeedAnAnswerShowAtOnce) {
    Messages().BeginBusy(CMessageService::BUSY_MESSAGES);
    EXPECT_TRUE(Messages().IsBusy());
    // The answers are used up in order, one for each box shown. The wrong box opening would
    // therefore shift the answers of the following calls.
    m_presenter.m_answers = {BUTTON_OK, BUTTON_OK, BUTTON_YES, BUTTON_NO};
    EXPECT_EQ(ShowMessage(&Messages(), MSG_ERROR, ID_FIRST), ANSWER_OTHER);
    EXPECT_EQ(ShowMessage(&Messages(), MSG_OKCANCEL, ID_FIRST), ANSWER_OK);
    EXPECT_EQ(ShowMessage(&Messages(), MSG_YESNO, ID_FIRST), ANSWER_YES);
    EXPECT_EQ(ShowMessage(&Messages(), MSG_YESNOCANCEL, ID_FIRST), ANSWER_NO);
    EXPECT_EQ(m_presenter.m_shown.size(), 4u);
    // These six types, including the unknown 42, are queued and answered with 0. The four boxes
    // already shown and these six make the ten after the end of busy.
    for (int type : {1, 2, 3, 8, 11, 42})
        EXPECT_EQ(ShowMessage(&Messages(), type, ID_SECOND), 0) << "type " << type;
    EXPECT_EQ(m_presenter.m_shown.size(), 4u);
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    EXPECT_EQ(m_presenter.m_shown.size(), 10u);
}

TEST_F(MessageServiceTest, QueuedBoxesAreShownInOrderAndNeverNested) {
    // The box's message loop reaches idle processing, which must not open the next box on top of it.
    m_presenter.m_whileShown = [this](const CMessageBox&) { Messages().ProcessPendingUpdates(16); };
    Messages().BeginBusy(CMessageService::BUSY_MESSAGES);
    ShowMessage(&Messages(), MSG_WARNING, ID_FIRST);
    ShowMessage(&Messages(), MSG_INFO, ID_SECOND);
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second"}));
    EXPECT_EQ(m_presenter.m_deepest, 1);
}

TEST_F(MessageServiceTest, AMessageBehindQueuedOnesWaitsItsTurn) {
    Messages().Enqueue(MSG_INFO, "earlier");
    // The service is not busy, so this message could open at once, but it would then overtake
    // "earlier". The call shows the waiting box first and its own after it.
    ShowMessage(&Messages(), MSG_INFO, ID_FIRST);
    EXPECT_EQ(ShownTexts(), (Texts{"earlier", "first"}));
}

TEST_F(MessageServiceTest, ABoxThatMakesTheProgramBusyStopsTheFlush) {
    // The callback starts busy while the first box is open, so the flush has to look at the busy
    // state again after each box and leave the second in the queue.
    m_presenter.m_whileShown = [this](const CMessageBox&) { Messages().BeginBusy(CMessageService::BUSY_MESSAGES); };
    Messages().Enqueue(MSG_INFO, "one");
    Messages().Enqueue(MSG_INFO, "two");
    Messages().FlushQueued();
    EXPECT_EQ(ShownTexts(), Texts{"one"});
    // The callback has to go before the end of busy. Otherwise showing "two" would start another
    // busy level that nothing ends.
    m_presenter.m_whileShown = nullptr;
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    EXPECT_EQ(ShownTexts(), (Texts{"one", "two"}));
}

TEST_F(MessageServiceTest, BoxesNobodyWatchesAreAnsweredAtOnceAndTheUsersQueuedOnesWaitForTheUser) {
    Messages().Enqueue(MSG_INFO, "the user's");
    // From here on a box is shown immediately although the service is busy, and it passes the one
    // queued while the user was watching.
    m_presenter.m_watched = false;
    Messages().BeginBusy(CMessageService::BUSY_MESSAGES);
    m_presenter.m_answers = {BUTTON_OK, BUTTON_OK};
    // Neither waits for the program's idle time, when it would come up before the user.
    ShowMessage(&Messages(), MSG_WARNING, ID_FIRST);
    QueueMessage(&Messages(), MSG_INFO, ID_SECOND);
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second"}));
    // Neither the end of busy nor an explicit flush may show the user's box while nobody watches.
    // It stays queued until the flush after watching resumes.
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    Messages().FlushQueued();
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second"}));
    m_presenter.m_watched = true;
    Messages().FlushQueued();
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second", "the user's"}));
}

TEST_F(MessageServiceTest, QueueMessageFormatsOnlyInItsFormattingForm) {
    // This form takes no arguments, so the text goes through unchanged and its percent signs stay
    // literal. Formatting it would read arguments that were never passed.
    QueueMessage(&Messages(), MSG_INFO, ID_FORMAT);
    QueueMessageF(&Messages(), MSG_WARNING, ID_FORMAT, 2, "b");
    EXPECT_TRUE(m_presenter.m_shown.empty()) << "queued boxes wait for the next flush";
    // The level 2 is already enough to bring out queued boxes; they do not need the level 16 used
    // in other tests.
    Messages().ProcessPendingUpdates(2);
    EXPECT_EQ(ShownTexts(), (Texts{"%d files in %s", "2 files in b"}));
}

TEST_F(MessageServiceTest, TheFormsThroughTheServiceAreHeldBackWhileItIsBusy) {
    Messages().BeginBusy(CMessageService::BUSY_MESSAGES);
    EXPECT_EQ(ShowMessage(&Messages(), MSG_WARNING, ID_FIRST), 0);
    QueueMessage(&Messages(), MSG_INFO, ID_SECOND);
    QueueMessageF(&Messages(), MSG_INFO, ID_FORMAT, 2, "b");
    EXPECT_TRUE(m_presenter.m_shown.empty()) << "held back while the program is busy";
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    // The three forms share one queue, so the boxes appear in the order of the calls, and the
    // arguments were already put into the text when the message was queued.
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second", "2 files in b"}));
}

// Without a presenter the text goes to the standard error stream, unanswered. Without a service there is no resource
// library either: the message's number goes there.
TEST_F(MessageServiceTest, WithoutTheServiceMessagesGoToTheErrorStreamOrAreDropped) {
    testing::internal::CaptureStderr();
    // With no service the two queueing forms are dropped without a trace. The captured text below
    // has lines only from the two ShowMessage calls.
    QueueMessage(nullptr, MSG_INFO, ID_FIRST);
    QueueMessageF(nullptr, MSG_INFO, ID_FIRST);
    // This answer must stay unused: neither call below has this presenter, so both return
    // ANSWER_OTHER and not the scripted yes.
    m_presenter.m_answers = {BUTTON_YES};
    CMessageService unpresented(nullptr, &m_module);
    EXPECT_EQ(ShowMessage(&unpresented, MSG_YESNO_DEFNO, ID_FORMAT, 1, "x"), ANSWER_OTHER);
    EXPECT_EQ(ShowMessage(nullptr, MSG_YESNO_DEFNO, ID_FORMAT, 1, "x"), ANSWER_OTHER);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "1 files in x\nmessage 5003\n");
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(MessageServiceTest, AnOwnedBoxShowsAtOnceAndHoldsBackQueuedBoxes) {
    int owner = 0;
    m_module.SetString(4148, "Warning");
    Messages().BeginBusy(CMessageService::BUSY_MESSAGES);
    m_presenter.m_answers = {BUTTON_NO};
    // An owned box ignores the busy state even for a type that would otherwise wait, and returns
    // the real answer. Ending busy afterwards must not show it again.
    EXPECT_EQ(Messages().ShowBox(&owner, MSG_YESNO_WARN, "first"), ANSWER_NO);
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(m_presenter.m_shown[0].m_owner, &owner);
    EXPECT_EQ(m_presenter.m_shown[0].m_caption, "Warning");

    Messages().Enqueue(MSG_INFO, "queued");
    m_presenter.m_whileShown = [this](const CMessageBox&) { Messages().ProcessPendingUpdates(16); };
    // A box shown this way goes ahead of the queue, unlike ShowMessage. While it is open, idle
    // processing must leave "queued" alone, and it appears only in the later call.
    Messages().ShowBox(&owner, MSG_INFO, "second");
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second"}));
    m_presenter.m_whileShown = nullptr;
    Messages().ProcessPendingUpdates(16);
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second", "queued"}));
    EXPECT_EQ(m_presenter.m_deepest, 1);
}

TEST_F(MessageServiceTest, ReleasingTheQueuesShowsAndPostsNothing) {
    CFakeView view;
    Messages().Enqueue(MSG_INFO, "dropped");
    Messages().QueueUpdate(&view, CCommandMessage(CMD_SCROLL, nullptr), CViewServices::POST_UPDATE);
    // Both queues are emptied, the boxes and the view updates, so the processing that follows has
    // nothing left to show or post.
    Messages().ReleaseQueues();
    Messages().ProcessPendingUpdates(16);
    EXPECT_TRUE(m_presenter.m_shown.empty());
    EXPECT_TRUE(view.m_received.empty());
}

TEST_F(MessageServiceTest, UpdatesWaitWhileUpdatesAreHeldAndArePostedToTheirViews) {
    CFakeView a, b;
    Messages().BeginBusy(CMessageService::BUSY_UPDATES);
    Messages().QueueUpdate(&a, CCommandMessage(101, nullptr), CViewServices::POST_UPDATE);
    Messages().QueueUpdate(&b, CCommandMessage(102, nullptr), CViewServices::POST_UPDATE_IDLE);
    // An update without a view has nobody to receive it. The walk has to step over it without
    // calling through the null pointer.
    Messages().QueueUpdate(nullptr, CCommandMessage(103, nullptr), CViewServices::POST_UPDATE);
    Messages().ProcessPendingUpdates(16);
    EXPECT_TRUE(a.m_received.empty());
    Messages().EndBusy(CMessageService::BUSY_UPDATES);
    ASSERT_EQ(a.m_received.size(), 1u);
    ASSERT_EQ(b.m_received.size(), 1u);
    // The view does not see the mode the update was queued with: it is posted as a normal window
    // request.
    EXPECT_EQ(a.m_received[0].mode, CViewServices::POST_TO_WINDOW);
    EXPECT_EQ(a.m_received[0].message.GetCode(), 101);
    EXPECT_EQ(b.m_received[0].message.GetCode(), 102);
    Messages().ProcessPendingUpdates(16);
    EXPECT_EQ(a.m_received.size(), 1u) << "each update runs once";
}

TEST_F(MessageServiceTest, AnUpdateWaitingForARepaintRunsAtTheIdleLevel) {
    CFakeView view;
    view.m_paintPending = true;
    Messages().QueueUpdate(&view, CCommandMessage(1, nullptr), CViewServices::POST_UPDATE_AFTER_PAINT);
    Messages().QueueUpdate(&view, CCommandMessage(2, nullptr), CViewServices::POST_UPDATE);
    // At level 2 the update that waits for a paint is passed over and stays queued, so the second
    // one arrives first. Level 16 then delivers it even though the paint is still pending.
    Messages().ProcessPendingUpdates(2);
    ASSERT_EQ(view.m_received.size(), 1u);
    EXPECT_EQ(view.m_received[0].message.GetCode(), 2) << "the later update is not held up";
    Messages().ProcessPendingUpdates(16);
    ASSERT_EQ(view.m_received.size(), 2u);
    EXPECT_EQ(view.m_received[1].message.GetCode(), 1);
}

TEST_F(MessageServiceTest, AQueuedUpdateKeepsItsOwnCopyOfTheMessage) {
    CFakeView view;
    {
        CCommandMessage message(CMD_PROPERTIES, nullptr);
        message.SetString(1, CCharString("caption"));
        Messages().QueueUpdate(&view, message, CViewServices::POST_UPDATE);
        // Changing the message after it was queued, and its destruction at the end of the block,
        // must not reach the queue: the view still gets "caption".
        message.SetString(1, CCharString("changed"));
    }
    Messages().ProcessPendingUpdates(2);
    ASSERT_EQ(view.m_received.size(), 1u);
    CCharString text;
    ASSERT_TRUE(view.m_received[0].message.GetString(1, text));
    EXPECT_EQ(text, "caption");
}

TEST_F(MessageServiceTest, AViewThatGoesAwayTakesItsUpdatesWithIt) {
    CFakeView survivor;
    // This view is given the service, which links its lifetime to the queue. The survivor is made
    // without it.
    auto closed = std::make_unique<CFakeView>(&Messages());
    closed->m_paintPending = true;
    Messages().QueueUpdate(closed.get(), CCommandMessage(1, nullptr), CViewServices::POST_UPDATE_AFTER_PAINT);
    // The pending paint keeps the update queued through this walk, so it is still waiting when the
    // view is destroyed. If it stayed in the queue, the last walk would post to a freed view.
    Messages().ProcessPendingUpdates(2);
    Messages().QueueUpdate(&survivor, CCommandMessage(2, nullptr), CViewServices::POST_UPDATE);
    closed.reset();
    Messages().ProcessPendingUpdates(16);
    ASSERT_EQ(survivor.m_received.size(), 1u);
    EXPECT_EQ(survivor.m_received[0].message.GetCode(), 2);
}

namespace {

// A view whose posted requests queue another update or hold updates back in its service, as a real view's work may.
class CBusyView : public CFakeView {
public:
    explicit CBusyView(CMessageService& messages) : m_messages(messages) {}
    int PostRequest(CCommandMessage& message, int mode) override {
        CFakeView::PostRequest(message, mode);
        // The request is recorded first, so a test sees it whatever happens next. Each call with
        // this switch on starts one more busy level, which the test must end itself.
        if (m_holdUpdates)
            m_messages.BeginBusy(CMessageService::BUSY_UPDATES);
        if (m_requeue)
            m_messages.QueueUpdate(this, message, POST_UPDATE);
        return 1;
    }
    CMessageService& m_messages;
    bool m_holdUpdates = false;
    bool m_requeue = false;
};

} // namespace

TEST_F(MessageServiceTest, UpdatesQueuedDuringAWalkWaitForTheNextOne) {
    CBusyView view(Messages());
    // Each delivery queues a further update, so a walk that also took new entries would never end.
    // One walk delivers exactly one, and the second brings the total to 2.
    view.m_requeue = true;
    Messages().QueueUpdate(&view, CCommandMessage(7, nullptr), CViewServices::POST_UPDATE);
    Messages().ProcessPendingUpdates(16);
    EXPECT_EQ(view.m_received.size(), 1u);
    Messages().ProcessPendingUpdates(16);
    EXPECT_EQ(view.m_received.size(), 2u);
}

TEST_F(MessageServiceTest, AWalkStopsWhenUpdatesAreHeldAgain) {
    CBusyView view(Messages());
    view.m_holdUpdates = true;
    Messages().QueueUpdate(&view, CCommandMessage(1, nullptr), CViewServices::POST_UPDATE);
    Messages().QueueUpdate(&view, CCommandMessage(2, nullptr), CViewServices::POST_UPDATE);
    // Delivering the first update starts a busy level, so the walk must check for held updates
    // between deliveries and leave the second queued.
    Messages().ProcessPendingUpdates(16);
    ASSERT_EQ(view.m_received.size(), 1u);
    EXPECT_EQ(view.m_received[0].message.GetCode(), 1);
    // Switched off before the end of busy, because that call resumes the walk. With the switch on,
    // the second delivery would hold updates again.
    view.m_holdUpdates = false;
    Messages().EndBusy(CMessageService::BUSY_UPDATES);
    ASSERT_EQ(view.m_received.size(), 2u);
    EXPECT_EQ(view.m_received[1].message.GetCode(), 2);
}
