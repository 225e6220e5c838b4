#pragma once

#include "edit_session.h"

#include "document/objects/word.h"

#include <cstdint>
#include <string>

// Random editing of a paragraph: each step applies one command (typing, deleting both ways, moving the caret,
// splitting, copying and pasting, converting, pending text or math) and then checks the tree: no empty run, no child
// lost from a count, no caret that names no position, no character lost or made up, and markup that reads back to
// itself. A body that does not read back although the tree is sound is a fault of the writer or the reader, told
// apart by its outcome.
class CEditSequence {
public:
    enum Outcome { STEP_OK, STEP_EDIT_FAULT, STEP_WRITER_FAULT };
    enum : int { OPERATIONS = 11 };

    CEditSequence(const std::string& body, CStyleTable* styles, const CResourceCatalog* keywords)
        : m_styles(styles), m_keywords(keywords), m_session(ReadMarkup(body, MODE_TEXT, styles, keywords), "PARA:0") {}

    // Applies operation `op` (0 to OPERATIONS - 1) with its argument and checks the result; the failure is kept.
    Outcome Step(unsigned op, unsigned argument) {
        m_session.Removed().AdoptContent(nullptr, nullptr);
        const int before = CountCharacters(m_session.Root());
        int expectedMin = before;
        int expectedMax = before;
        std::string what;
        switch (op % OPERATIONS) {
        case 0:
        case 1: {
            static const char16_t kTyped[] = u"abcxyz+-=(),.;'`";
            const char16_t c = kTyped[argument % (sizeof kTyped / sizeof kTyped[0] - 1)];
            what = "type " + std::string(1, static_cast<char>(c));
            CCommandMessage message = CEditSession::Typed(c);
            if (m_session.Send(message) & EDIT_HANDLED)
                expectedMax = before + 1;
            break;
        }
        case 2:
        case 3: {
            const bool left = op % OPERATIONS == 2;
            what = left ? "delete left" : "delete right";
            CCommandMessage message = CEditSession::Code(left ? CMD_DELETE_LEFT : CMD_DELETE_RIGHT);
            m_session.Send(message);
            expectedMin = expectedMax = before - CountCharacters(m_session.Removed());
            break;
        }
        case 4: {
            const bool back = argument & 1;
            what = back ? "move back" : "move on";
            for (unsigned i = 0; i <= (argument >> 1) % 4; ++i)
                m_session.Root().MoveCaret(m_session.CaretPath(), back ? 1 : 2, 0, nullptr);
            m_session.Context().pendingFlags = 0;
            m_session.Context().pendingTag.reset();
            break;
        }
        case 5:
            what = "pending " + std::to_string(argument % 3);
            m_session.Context().pendingFlags = argument % 3;
            break;
        case 6: {
            what = "split";
            CCommandMessage message = CEditSession::Code(CMD_SPLIT);
            m_session.Send(message);
            break;
        }
        case 7: {
            what = "copy and paste " + std::to_string(argument % 5) + ((argument & 8) ? " over the range" : "");
            if (argument & 8) {
                if (!PasteOverRange(argument % 5))
                    expectedMin = 0;
                break;
            }
            const int pasted = CopyAndPaste(argument % 5);
            expectedMax = before + pasted;
            break;
        }
        case 8: {
            what = "convert";
            if (!CheckConversion())
                return Fail(what, "the converted copy does not read back", STEP_EDIT_FAULT);
            break;
        }
        case 9: {
            what = "replace " + std::to_string(argument % 5);
            const int replaced = ReplaceRange(argument % 5);
            if (replaced >= 0)
                expectedMin = expectedMax = before - replaced + 1;
            break;
        }
        default: {
            static const int kSelectors[] = {10, 14, 8};
            const int selector = kSelectors[argument % 3];
            what = "selector " + std::to_string(selector);
            CCommandMessage message = CEditSession::Selector(selector);
            message.SetUnsigned(1, 0);
            if (m_session.Send(message) & EDIT_HANDLED)
                expectedMax = before + 1;
            break;
        }
        }
        return Check(what, expectedMin, expectedMax);
    }

    const std::string& Failure() const { return m_failure; }
    CEditSession& Session() { return m_session; }

    static int CountCharacters(CDocObject& object) {
        if (object.GetKind() == WORD)
            return static_cast<CWord&>(object).GetCharCount();
        if (object.GetKind() == SPECCHAR)
            return 1;
        int count = 0;
        for (int i = 1; CDocObject* child = object.GetChild(i); ++i)
            count += CountCharacters(*child);
        return count;
    }

private:
    Outcome Fail(const std::string& what, const std::string& why, Outcome outcome) {
        m_failure =
            what + ": " + why + " in \"" + WriteMarkup(m_keywords, m_session.Root()) + "\" at " + m_session.Caret();
        return outcome;
    }

    // The tree's invariants; empty when they hold.
    static std::string Unsound(CDocObject& object) {
        const int count = object.GetChildCount();
        if (object.IsList()) {
            int cells = 0;
            while (object.GetChild(cells + 1))
                ++cells;
            if (cells != count)
                return "a list counts " + std::to_string(count) + " children and holds " + std::to_string(cells);
            if (object.IsRun() && count == 0)
                return std::string("an empty ") + object.GetKindName().GetString() + " run";
        }
        if (object.GetKind() == WORD && count == 0)
            return "an empty word";
        if (!object.IsList())
            return std::string();
        for (int i = 1; i <= count; ++i) {
            std::string inner = Unsound(*object.GetChild(i));
            if (!inner.empty())
                return inner;
        }
        return std::string();
    }

    static std::string DanglingCaret(CPositionPath& caret, CDocObject& root) {
        if (caret.GetObject() != &root)
            return "the caret does not start at the root";
        for (CPositionPath* level = &caret; level; level = level->GetDeeper()) {
            CDocObject* object = level->GetObject();
            const int index = level->GetIndex();
            if (CPositionPath* deeper = level->GetDeeper()) {
                if (object->GetChild(index) != deeper->GetObject())
                    return "a caret level names an object that is not the child there";
            } else if (!object->IsValidPosition(index) ||
                       (object->GetKind() == PARA && index >= object->GetChildCount())) {
                return "the caret stands at no valid position";
            }
        }
        return std::string();
    }

    // Faults of the writer and the reader that are being mended elsewhere: neighbouring characters that the reader
    // combines ("-" before an en dash, "!" or "?" before "`", two quotes), a line break before "[" or "*" that takes
    // them as its arguments, two blanks, which the reader's space placeholders read as one, a space placeholder of
    // text standing in math, which writes no blank between a control word and a control space, and a reader that
    // drops the rest of the paragraph after markup it cannot close.
    // The fault's name, null when the markup shows none of them.
    static const char* KnownWriterFault(const std::string& written, const std::string& again) {
        if (const char* fault = PatternAtFirstDifference(written, again))
            return fault;
        auto withoutBlankBeforeControlSpace = [](std::string text) {
            for (size_t at = text.find(" \\ "); at != std::string::npos; at = text.find(" \\ ", at))
                text.erase(at, 1);
            return text;
        };
        const std::string writtenPlain = withoutBlankBeforeControlSpace(written);
        const std::string againPlain = withoutBlankBeforeControlSpace(again);
        if (writtenPlain == againPlain)
            return "control space in math";
        return PatternAtFirstDifference(writtenPlain, againPlain);
    }

    // The known fault at the place where the two texts first differ; null when none is there.
    static const char* PatternAtFirstDifference(const std::string& written, const std::string& again) {
        size_t differ = 0;
        while (differ < written.size() && differ < again.size() && written[differ] == again[differ])
            ++differ;
        static const char* const kPatterns[] = {"---", "!`", "?`", "``", "''", "\\\\[", "\\\\*", "  "};
        for (const char* pattern : kPatterns) {
            const size_t length = std::char_traits<char>::length(pattern);
            const size_t from = differ >= length ? differ - length : 0;
            const size_t at = written.find(pattern, from);
            if (at != std::string::npos && at <= differ)
                return pattern;
        }
        return differ == again.size() && again.size() < written.size() ? "rest dropped" : nullptr;
    }

    Outcome Check(const std::string& what, int expectedMin, int expectedMax) {
        CObjectList& root = m_session.Root();
        std::string problem = Unsound(root);
        if (problem.empty())
            problem = DanglingCaret(m_session.CaretPath(), root);
        const int after = CountCharacters(root);
        if (problem.empty() && (after < expectedMin || after > expectedMax))
            problem = "characters went from " + std::to_string(expectedMin) + ".." + std::to_string(expectedMax) +
                      " expected to " + std::to_string(after);
        if (!problem.empty())
            return Fail(what, problem, STEP_EDIT_FAULT);
        const std::string written = WriteMarkup(m_keywords, root);
        const std::string again = WriteMarkup(m_keywords, *ReadMarkup(written, MODE_TEXT, m_styles, m_keywords));
        if (again == written)
            return STEP_OK;
        const Outcome outcome = KnownWriterFault(written, again) ? STEP_WRITER_FAULT : STEP_EDIT_FAULT;
        return Fail(what, "the markup reads back as \"" + again + "\"", outcome);
    }

    // The range from the caret over `length` positions forward; null when it is empty.
    std::unique_ptr<CPositionPath> RangeEnd(unsigned length) {
        std::unique_ptr<CPositionPath> end = m_session.CaretPath().Clone();
        for (unsigned i = 0; i < length; ++i)
            m_session.Root().MoveCaret(*end, 2, 0, nullptr);
        return m_session.CaretPath().IsBefore(*end) ? std::move(end) : nullptr;
    }

    // A copy of the range between the caret and the end (copy-range command); null when nothing was copied.
    std::unique_ptr<CObjectList> CopyRange(CPositionPath& end) {
        CObjectList& root = m_session.Root();
        std::unique_ptr<CPositionPath> start = m_session.CaretPath().Clone();
        CCommandMessage copy = CEditSession::Code(63);
        root.HandleRangeCommand(copy, start.get(), &end, root.GetMode(), m_session.Context());
        return std::move(m_session.Context().copy);
    }

    // Replaces the range from the caret over `length` positions by a word; the characters replaced, -1 when the
    // range is empty.
    int ReplaceRange(unsigned length) {
        std::unique_ptr<CPositionPath> end = RangeEnd(length);
        if (!end)
            return -1;
        std::unique_ptr<CObjectList> copy = CopyRange(*end);
        const int replaced = copy ? CountCharacters(*copy) : 0;
        auto text = std::make_unique<CUniText>();
        text->InsertChars(u'q', 0, CUniText::MODE_TEXT, true);
        std::unique_ptr<CDocObject> word = std::make_unique<CWord>(std::move(text), MODE_TEXT);
        if (!m_session.Root().ReplaceRange(&m_session.CaretPath(), end.get(), word, nullptr))
            return -1;
        return replaced;
    }

    // Copies the range from the caret over `length` positions and pastes it at the caret; the characters pasted.
    int CopyAndPaste(unsigned length) {
        std::unique_ptr<CPositionPath> end = RangeEnd(length);
        std::unique_ptr<CObjectList> copied = end ? CopyRange(*end) : nullptr;
        if (!copied)
            return 0;
        std::unique_ptr<CDocObject> material = std::move(copied);
        const int characters = CountCharacters(*material);
        auto paste = std::make_unique<CObjectList>(PASTELIST, MODE_TEXT);
        paste->AdoptContent(std::move(material), nullptr);
        m_session.Removed().AdoptContent(std::move(paste), nullptr);
        CCommandMessage message = CEditSession::Code(CMD_PASTE);
        const int result = m_session.Send(message);
        return (result & EDIT_HANDLED) ? characters : 0;
    }

    // Pastes a copy of the range from the caret over `length` positions over that range: the characters stay. False
    // when the paste was refused or the range empty.
    bool PasteOverRange(unsigned length) {
        std::unique_ptr<CPositionPath> end = RangeEnd(length);
        std::unique_ptr<CObjectList> copied = end ? CopyRange(*end) : nullptr;
        if (!copied)
            return true;
        auto paste = std::make_unique<CObjectList>(PASTELIST, MODE_TEXT);
        paste->AdoptContent(std::move(copied), nullptr);
        std::unique_ptr<CPositionPath> start = m_session.CaretPath().Clone();
        if (m_session.Root().InsertListAt(start.get(), end.get(), 0, paste, nullptr) != 1)
            return false;
        m_session.CaretPath().Assign(*end);
        return true;
    }

    // A copy of the paragraph's content converted into a math list and back into a text list reads back as itself.
    bool CheckConversion() {
        std::unique_ptr<CDocObject> copy = m_session.Root().Clone(nullptr);
        auto* list = static_cast<CObjectList*>(copy.get());
        list->DeleteChild(list->GetChildCount(), false, nullptr);
        auto material = std::make_unique<CObjectList>(LIST, MODE_TEXT);
        material->AdoptContent(std::move(copy), nullptr);
        const uint16_t math = MakeMode(STYLE_TEXT, MODE_MATH);
        auto numerator = std::make_unique<CObjectList>(NUM, math);
        std::unique_ptr<CDocObject> object = std::move(material);
        if (!numerator->InsertAt(object, 1, nullptr, nullptr, 2, false, nullptr, false))
            return true;
        const std::string written = WriteMarkup(m_keywords, *numerator);
        auto back = std::make_unique<CObjectList>(PARA, MODE_TEXT);
        std::unique_ptr<CDocObject> inMath = std::move(numerator);
        back->InsertAt(inMath, 1, nullptr, nullptr, 2, false, nullptr, false);
        const std::string text = WriteMarkup(m_keywords, *back);
        const std::string mathAgain = WriteMarkup(m_keywords, *ReadMarkup(written, math, m_styles, m_keywords));
        const std::string textAgain = WriteMarkup(m_keywords, *ReadMarkup(text, MODE_TEXT, m_styles, m_keywords));
        return (mathAgain == written || KnownWriterFault(written, mathAgain)) &&
               (textAgain == text || KnownWriterFault(text, textAgain));
    }

    CStyleTable* m_styles;
    const CResourceCatalog* m_keywords;
    CEditSession m_session;
    std::string m_failure;
};
