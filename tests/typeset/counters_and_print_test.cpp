/*
 * Checks two things a typesetting run is given: starting values for counters and the choices of a
 * print dialog. A counter list is read into entries, which are then written back as a marked block
 * in the preamble and as a new list. Print choices are cut down to what the driver's entry can do,
 * stored in a request and turned into the arguments of a command. The counter tests work on plain
 * strings, while the print test needs the settings fixture to create its programs.
 */
#include "support/settings_fixture.h"
#include "typeset/counter_list.h"
#include "typeset/print_choices.h"
#include "typeset/typeset_program.h"

#include <gtest/gtest.h>

namespace {

// Holds the names of the two main counters, the marker line that starts the written block, and the
// line template, which takes the name first and the number second.
const CounterTexts kCounterTexts = {"page", "section", "% Starting counter values\n", "\\setcounter{%s}{%d}\n"};

// Flattens the entries to text such as "page=3;section=2;", so that names, numbers and order are
// checked at once and a failure is easy to read.
std::string Entries(const std::vector<CounterEntry>& entries) {
    std::string text;
    for (const CounterEntry& entry : entries)
        text += entry.name + "=" + std::to_string(entry.number) + ";";
    return text;
}

TEST(CounterListTest, ListsAreReadWithTheirMainCounters) {
    struct Case {
        const char* list;
        const char* entries;
    };
    // A bare number takes its name from its place: "3,2" means page 3 and section 2. A name in the
    // list wins over that, so "chapter:2" in second place leaves no section entry.
    const Case cases[] = {
        {"", "page=1;section=1;"},
        {"3,2", "page=3;section=2;"},
        {"page:5,chapter:2,figure:4", "page=5;chapter=2;figure=4;"},
        // Fewer than two items: the missing main counter starts at 1.
        {"7", "page=7;section=1;"},
        {"page:2", "page=2;section=1;"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Entries(ReadCounterList(test.list, kCounterTexts)), test.entries) << test.list;
}

TEST(CounterListTest, OkWritesTheMarkerAndOneLinePerCounter) {
    // The values first and second replace those the list has for its two main counters:
    // page:9,section:3 with 4 and 2 comes back as page:4,section:2. Where the preamble lacks a
    // final line break, one is added before the marker, or the marker would join the last line.
    struct Case {
        const char* preamble;
        const char* list;
        int first;
        int second;
        const char* written;
        const char* writtenList;
    };
    const Case cases[] = {
        {"", "", 1, 1, "% Starting counter values\n\\setcounter{page}{0}\n\\setcounter{section}{1}\n",
         "page:1,section:1"},
        // Text before the marker stays; what followed it is replaced.
        {"\\usepackage{x}\n% Starting counter values\n\\setcounter{page}{8}\n", "page:9,section:3", 4, 2,
         "\\usepackage{x}\n% Starting counter values\n\\setcounter{page}{3}\n\\setcounter{section}{2}\n",
         "page:4,section:2"},
        // A later counter at 1 writes no line and leaves the list.
        {"\\def\\a{1}", "page:1,section:1,figure:1,table:3", 1, 1,
         "\\def\\a{1}\n% Starting counter values\n\\setcounter{page}{0}\n\\setcounter{section}{1}\n"
         "\\setcounter{table}{2}\n",
         "page:1,section:1,table:3"},
        // An escaped "%" or another comment is no marker.
        {"\\% Starting counter values\n% other\n", "", 2, 1,
         "\\% Starting counter values\n% other\n% Starting counter values\n\\setcounter{page}{1}\n"
         "\\setcounter{section}{1}\n",
         "page:2,section:1"},
    };
    for (const Case& test : cases) {
        const CounterWrite write = WriteCounters(test.preamble, ReadCounterList(test.list, kCounterTexts), test.first,
                                                 test.second, kCounterTexts);
        EXPECT_EQ(write.preamble, test.written) << test.preamble;
        EXPECT_EQ(write.list, test.writtenList) << test.preamble;
    }
}

TEST(CounterListTest, CountersDefinedInThePreambleAreFound) {
    // The commented-out counter must not be found, and cor has none of its own because [thm] makes
    // it share the counter of thm. A blank after the command and a trailing [section] must not
    // hide a name.
    const std::string preamble = "\\newcounter{steps}\n% \\newcounter{hidden}\n\\newtheorem{thm}{Theorem}\n"
                                 "\\newtheorem{cor}[thm]{Corollary}\n\\newcounter {tries}[section]\n";
    // The command names go in without their backslash, and the counters come back in preamble
    // order, not grouped by command.
    EXPECT_EQ(DefinedCounters(preamble, "newcounter", "newtheorem"),
              (std::vector<std::string>{"steps", "thm", "tries"}));
}

class PrintRequestTest : public OwnSettingsTest {};

using Arguments = std::vector<std::string>;

// The print drivers installed by default, and what a print dialog's choices make of their command lines.
TEST_F(PrintRequestTest, ChoicesReachTheDriversCommandLine) {
    // The template puts %L before %c and %r, which is why the landscape argument comes before the
    // collation one below. An option whose second text is empty adds no argument when it is not
    // asked for.
    const char* printer = "Printer,lp,!lp -d%v -n%n -P%b-%e %L %c %r %f!,,N!-ooutputorder=reverse!!,"
                          "!-ocollate=true!!,!-olandscape!!,,,,,";
    // This template names only %f and %O, so it has no place for a page range, a copy count or a
    // device.
    const char* file = "PDF file,cp,!cp %f %O!,,!!!,!!!,!!!,,,,,";
    struct Case {
        const char* entry;
        PrintChoices choices;
        uint32_t requested;
        int32_t first, last, third, copies;
        Arguments arguments;
    };
    PrintChoices range;
    range.device = "office";
    range.pageRange = true;
    range.firstPage = 2;
    range.lastPage = 5;
    range.copies = 3;
    range.reverse = true;
    PrintChoices plain;
    plain.device = "office";
    plain.pageRange = true;
    plain.firstPage = 2;
    plain.lastPage = 5;
    plain.copies = 1;
    plain.collate = true;
    plain.landscape = true;
    // Copies plain with its page range, collation and landscape, so this case also shows that
    // choices the driver cannot carry out are dropped.
    PrintChoices toFile = plain;
    toFile.printToFile = true;
    toFile.copies = 4;
    // The bits in the third column are the features asked for: 1, common to range and plain, is
    // the page range, and 32 is the print file. In the plain case the copies bit is missing, yet
    // %n is still filled and gives -n1.
    const Case cases[] = {
        {printer,
         range,
         1 | 2 | 16,
         2,
         5,
         1,
         3,
         {"lp", "-doffice", "-n3", "-P2-5", "-ooutputorder=reverse", "/w/kzr0000.pdf"}},
        // Copies 1 asks for no copies; collation and landscape through the driver's options.
        {printer,
         plain,
         1 | 4 | 8,
         2,
         5,
         1,
         1,
         {"lp", "-doffice", "-n1", "-P2-5", "-olandscape", "-ocollate=true", "/w/kzr0000.pdf"}},
        // A driver without page range or copies: the request carries first 0, last 0, third 1 and one copy.
        {file, toFile, 32, 0, 0, 1, 1, {"cp", "/w/kzr0000.pdf", "/w/out.pdf"}},
    };
    for (const Case& test : cases) {
        CDviProgram program(Settings(), CTypesetProgram::KIND_PRINT_DRIVER, 1);
        program.ParseEntry(CCharString(test.entry), true);
        TypesetRequest request;
        // The capabilities come from the parsed entry and have to be in the request before
        // FillPrintRequest, which measures the choices against them.
        request.m_capabilities = program.GetCapabilities();
        request.m_dviPath = CPathName("/w/kzr0000.pdf");
        // Set for each case, but only the template with %O puts it on the command line.
        request.m_printFile = CPathName("/w/out.pdf");
        FillPrintRequest(test.choices, "FILE:", request);
        EXPECT_EQ(request.m_requested, test.requested) << test.entry;
        EXPECT_EQ(request.m_firstPage, test.first);
        EXPECT_EQ(request.m_lastPage, test.last);
        EXPECT_EQ(request.m_thirdPage, test.third);
        EXPECT_EQ(request.m_copies, test.copies);
        CTypesetCommand command;
        program.BuildCommandLine(request, command);
        Arguments arguments;
        for (const CCharString& argument : command.m_arguments)
            arguments.emplace_back(argument.GetString());
        EXPECT_EQ(arguments, test.arguments) << command.m_text;
    }
    // Asks for the features directly, without choices or a request: the entry alone decides what
    // is offered.
    CDviProgram file_driver(Settings(), CTypesetProgram::KIND_PRINT_DRIVER, 2);
    file_driver.ParseEntry(CCharString(file), true);
    EXPECT_FALSE(OffersPrintFeature(file_driver.GetCapabilities(), TypesetRequest::WANT_PAGE_RANGE));
    EXPECT_FALSE(OffersPrintFeature(file_driver.GetCapabilities(), TypesetRequest::WANT_COPIES));
    EXPECT_TRUE(OffersPrintFeature(file_driver.GetCapabilities(), TypesetRequest::WANT_PRINT_FILE));
}

} // namespace
