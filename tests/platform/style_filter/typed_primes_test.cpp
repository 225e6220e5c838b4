#include "filter_fixture.h"
#include "filter_writing.h"

#include "document/math/math_objects.h"
#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/edit_context.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "document/objects/spec_char.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <memory>
#include <string>
#include <utility>

namespace {

// Primes as typing an apostrophe in math makes them, with the math layer's classes installed as start-up installs
// them: the files they are saved to and read from give the same objects back, which write the same markup.
class TypedPrimes : public StyleFilterTest {
protected:
    void SetUp() override {
        StyleFilterTest::SetUp();
        RegisterMathObjects();
    }
    void TearDown() override {
        for (int32_t kind = 0; kind <= 59; ++kind)
            SetObjectConstructor(kind, nullptr);
        SetSplitConstructor(nullptr);
        StyleFilterTest::TearDown();
    }

    // The first math run of the record's paragraph; null (a failure) when it has none.
    static CDocObject* MathRun(CTexParagraphImpl& paragraph) {
        CDocObject* math = paragraph.GetContentRoot()->GetChildAt(1);
        if (!math || math->GetKind() != MATH) {
            ADD_FAILURE() << "no math run first";
            return nullptr;
        }
        return math;
    }

    // The children of a math run by their kinds, a character by the code it holds and its spacing class, a script
    // with the characters of its superscript: "WORD SCRIPT^(SPECCHAR:8242/0) SPECCHAR:61/3 WORD".
    static std::string Described(CDocObject& math) {
        std::string described;
        for (int i = 1; i <= math.GetChildCount(); ++i) {
            CDocObject* child = math.GetChildAt(i);
            described += (described.empty() ? "" : " ") + std::string(GetDocObjectKindName(child->GetKind()));
            if (const auto* character = dynamic_cast<const CSpecChar*>(child))
                described += Held(*character);
            if (CObjectList* super = child->GetSuperscriptList()) {
                std::string inside;
                for (int j = 1; j <= super->GetChildCount(); ++j) {
                    CDocObject* item = super->GetChild(j);
                    const auto* character = dynamic_cast<const CSpecChar*>(item);
                    inside += (inside.empty() ? "" : " ") + std::string(GetDocObjectKindName(item->GetKind())) +
                              (character ? Held(*character) : "");
                }
                described += "^(" + inside + ")";
            }
        }
        return described;
    }

    static std::string Held(const CSpecChar& character) {
        return ":" + std::to_string(static_cast<int>(character.GetChar())) + "/" +
               std::to_string(character.GetMathClass());
    }

    // "y" followed by `count` primes typed in math, then "=y": an apostrophe typed in math is made the script of a
    // prime, each further one typed at its end adds a prime to it.
    std::unique_ptr<CTexParagraphImpl> Typed(const std::string& header, int count) {
        std::unique_ptr<CTexParagraphImpl> paragraph = Load(header + "$y=y$");
        CDocObject* math = MathRun(*paragraph);
        if (!math)
            return paragraph;
        const uint16_t style = math->GetChildAt(1)->GetMode();
        CCommandMessage typed(CMD_INSERT_OBJECT, nullptr);
        typed.SetPair(0, {39, 0});
        std::unique_ptr<CPositionPath> caret;
        bool forced = false;
        std::unique_ptr<CDocObject> script =
            CreateObjectFromMessage(typed, style, caret, paragraph.get(), nullptr, 0, forced);
        CEditContext context;
        context.paragraph = paragraph.get();
        for (int more = 1; script && more < count; ++more)
            EXPECT_EQ(script->HandleCommand(typed, 2, nullptr, style, context), EDIT_HANDLED);
        EXPECT_TRUE(script && math->InsertChild(script, 2, paragraph.get()));
        return paragraph;
    }

    static constexpr const char* kStyleFolder = TESVIK_RESOURCE_DIR "/ENU/styles";

    static std::string WrittenBody(CTexParagraphImpl& paragraph) {
        CByteBuffer out;
        bool done = false;
        uint16_t written = 0;
        paragraph.WriteBody(done, out, 0, written);
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }
};

// However a document writes the primes of y' = y, they are read as the objects of y with typed primes, which write
// back the markup read: a save keeps the formula's own bytes where its paragraph changes elsewhere.
TEST_F(TypedPrimes, PrimesOfTheSourceAreThoseTypingMakes) {
    const struct {
        const char* latex;
        int primes;
    } cases[] = {
        {"$y'=y$", 1},  {"$y^{\\prime }=y$", 1},       {"$y^\\prime=y$", 1}, {"$y^{'}=y$", 1},
        {"$y''=y$", 2}, {"$y^{\\prime\\prime}=y$", 2}, {"$y^{''}=y$", 2},
    };
    for (const auto& c : cases) {
        const CFilterOutput read = Read(c.latex);
        ASSERT_EQ(read.records.size(), 1u) << c.latex;
        std::unique_ptr<CTexParagraphImpl> opened = Load(read.records[0]);
        std::unique_ptr<CTexParagraphImpl> typed = Typed(Header(read.records[0]), c.primes);
        CDocObject* readMath = MathRun(*opened);
        CDocObject* typedMath = MathRun(*typed);
        ASSERT_TRUE(readMath && typedMath) << c.latex;
        EXPECT_EQ(Described(*readMath), Described(*typedMath)) << c.latex;
        EXPECT_EQ(WrittenBody(*opened), Body(read.records[0])) << c.latex;
        EXPECT_EQ(WrittenBody(*typed), Body(read.records[0])) << c.latex;
        EXPECT_EQ(Described(*typedMath), c.primes == 1
                                             ? "WORD SCRIPT^(SPECCHAR:8242/0) SPECCHAR:61/3 WORD"
                                             : "WORD SCRIPT^(SPECCHAR:8242/0 SPECCHAR:8242/0) SPECCHAR:61/3 WORD");
    }
}

// Typed primes, and primes read from a file, are saved as people write them, which TeX sets as primes (the
// apostrophes the objects write in their superscript would be raised there once more), and read back as typed.
TEST_F(TypedPrimes, PrimesAreSavedAsApostrophesAndReadBackAsTyped) {
    const std::string begin = "\\documentclass{article}\n\\begin{document}\n";
    const std::string end = "\n\\end{document}\n";
    CFilterOutput read = Read(begin + "$y=y$" + end);
    ASSERT_EQ(read.records.size(), 1u);
    const std::string header = Header(read.records[0]);
    for (const auto& [count, saved] : {std::pair<int, std::string>{1, "$y'=y$"}, {2, "$y''=y$"}}) {
        std::unique_ptr<CTexParagraphImpl> typed = Typed(header, count);
        CFilterOutput file = Read(begin + saved + end);
        ASSERT_EQ(file.records.size(), 1u);
        std::unique_ptr<CTexParagraphImpl> opened = Load(file.records[0]);
        for (CTexParagraphImpl* paragraph : {typed.get(), opened.get()}) {
            read.records[0] = header + WrittenBody(*paragraph);
            ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kStyleFolder, read), 0);
            EXPECT_EQ(FileBytes(Path("doc.tex")), begin + saved + end);
            const CFilterOutput reopened = ReadThroughFilter(m_library, Path("doc.tex"), kStyleFolder);
            ASSERT_EQ(reopened.records.size(), 1u);
            std::unique_ptr<CTexParagraphImpl> again = Load(reopened.records[0]);
            CDocObject* againMath = MathRun(*again);
            CDocObject* typedMath = MathRun(*typed);
            ASSERT_TRUE(againMath && typedMath);
            EXPECT_EQ(Described(*againMath), Described(*typedMath)) << saved;
        }
    }
}

} // namespace
