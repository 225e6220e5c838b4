/*
 * Drives form submission from end to end: a FORM tag in the document's preamble gives method and
 * address, a click on a button starts the sending, and the form library passes the fields to a
 * local HTTP server. A good reply travels back through the document host to a recording
 * application, while a failure ends as a shown message. Each submission test therefore sets the
 * form and adds its fields before it clicks, then compares what server, application and messages
 * recorded. The last test instead reads fields from a scripted filter's records.
 */
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/style_filter/opened_document_fixture.h"
#include "storage/form_field_fixture.h"
#include "storage/form_library.h"
#include "storage/preamble.h"
#include "support/http_test_server.h"
#include "support/recording_document_host.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A form submitted through the real form library to a server of the test: what the server receives, what the
// application is asked to open and what the user is shown.
// A scripted reply.
CHttpTestServer::Reply Replying(int status, std::string body = "", std::string headers = "",
                                int delayMilliseconds = 0) {
    return {status, std::move(body), std::move(headers), delayMilliseconds};
}

class FormSubmissionTest : public FormFieldTest {
protected:
    // The base's setup runs first, as m_content is used right after it. The host gets its
    // application and messages before the content gets the host, so no call through it finds them
    // unset.
    void SetUp() override {
        FormFieldTest::SetUp();
        m_host.m_app = &m_app;
        m_host.m_messages = &m_messages;
        m_content->SetDocumentHost(&m_host);
        ASSERT_TRUE(m_server.IsListening());
        UseProgramFolder(std::filesystem::path(TESVIK_FORM_LIBRARY).parent_path().string());
    }
    // The library is looked for in this folder under the name forms.so, so pointing the entry
    // elsewhere is enough to make loading fail.
    void UseProgramFolder(const std::string& folder) { m_app.m_folders[10004] = folder; }
    // Writes the tag unparsed into the preamble's form slot. A later call replaces the tag, which
    // lets one test go through several forms with the same fields.
    void SetForm(const std::string& attributes) {
        ASSERT_TRUE(m_content->GetPreamble().SetSlotRaw(CPreamble::SLOT_FORM, attributes.data(),
                                                        static_cast<int>(attributes.size())));
    }
    void SetOptions(const char* options) {
        ASSERT_TRUE(
            m_settings->SetString(SECTION_FORMS, KEY_FORMS_FORM_OPTIONS, CCharString(options), SETTINGS_LEVEL_USER));
    }
    // A submit button in the first paragraph, clicked.
    void Submit() {
        // The button has to be announced as added before it is clicked. Tests call this
        // repeatedly, so adding the same button again must also return 0.
        CFieldAttributes button = Field(CInputField::TYPE_SUBMIT, "send", "Send");
        ASSERT_EQ(Notify(At(1), NOTICE_ADDED, button), 0);
        Click(At(1), button);
    }
    // With an empty text the result ends in the space after the colon. The table of failures uses
    // that trailing space to mark an expectation of which only the start is compared.
    static std::string Failure(int status, const std::string& text) {
        return "The form could not be sent (status " + std::to_string(status) + "): " + text;
    }
    std::vector<std::pair<std::string, int>> Opened() const { return m_app.m_documentOps; }

    // The host through which the content reaches the application.
    CRecordingDocumentHost m_host;
    CHttpTestServer m_server;
};

TEST_F(FormSubmissionTest, APictureClickSendsItsPointFirstAndTheFieldsThatCount) {
    SetForm("<FORM METHOD=\"POST\" ACTION=\"" + m_server.Url("/answer") + "\">");
    const std::string reply = "\\documentclass{article}\\begin{document}Thank you.\\end{document}\n";
    m_server.Script(Replying(200, reply));
    CFieldAttributes fields[] = {
        Field(CInputField::TYPE_CHECKBOX, "agree", "yes"), Field(CInputField::TYPE_CHECKBOX, "spam", "no"),
        Field(CInputField::TYPE_RADIO, "r", "1"),          Field(CInputField::TYPE_RADIO, "r", "2"),
        Field(CInputField::TYPE_TEXT, "name", "Ann B&C"),  Field(CInputField::TYPE_TEXT, "q", "$x$"),
        Field(CInputField::TYPE_TEXT, "empty", ""),        Field(CInputField::TYPE_RESET, "again", "Clear"),
    };
    // A math field is sent as three pairs: its value $x$ and its answer text x both under q, and
    // the value once more under qTEX.
    fields[5].math = 1;
    fields[5].answerText = "x";
    for (CFieldAttributes& field : fields)
        ASSERT_EQ(Notify(At(2), NOTICE_ADDED, field), 0);
    // Clicking turns on the first checkbox and picks the second radio button. "spam" and r=1 are
    // left unclicked and so must be missing from the body.
    Click(At(2), fields[0]);
    Click(At(2), fields[3]);
    // A reset button sends nothing.
    Click(At(2), fields[7]);
    // Checked before the picture is clicked, because that click does submit and would hide a
    // request sent by the reset button.
    EXPECT_TRUE(m_server.GetRequests().empty());

    CFieldAttributes picture = Field(CInputField::TYPE_IMAGE, "go", "figs/go.png");
    ASSERT_EQ(Notify(At(1), NOTICE_ADDED, picture), 0);
    // The point becomes go.x=12 and go.y=34; the picture's own value, figs/go.png, is not sent.
    Click(At(1), picture, DevicePoint{12, 34});

    const std::vector<CHttpTestServer::Request> requests = m_server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/answer");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    // After the point the fields come in the order of their names, not of their adding, and the
    // empty text is left out. Values are percent-encoded: "Ann B&C" becomes Ann%20B%26C, with %20
    // rather than a plus for the space.
    EXPECT_EQ(requests[0].body,
              "go.x=12&go.y=34&again=Clear&agree=yes&name=Ann%20B%26C&q=%24x%24&q=x&qTEX=%24x%24&r=2");
    EXPECT_EQ(Opened(), (std::vector<std::pair<std::string, int>>{{reply, CAppServices::DOCUMENT_OP_OPEN_TEXT}}));
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

TEST_F(FormSubmissionTest, AGetFormSendsItsFieldsInTheQuery) {
    CFieldAttributes box = Field(CInputField::TYPE_TEXT, "a b", "1+1");
    ASSERT_EQ(Notify(At(2), NOTICE_ADDED, box), 0);
    // The fields join a query the action already has with "&", otherwise with "?". A bare "?" at
    // the end is not doubled, and a fragment such as #top is cut off before the query is added.
    const struct {
        const char* action;
        const char* target;
    } cases[] = {
        {"/quiz?lang=en", "/quiz?lang=en&a%20b=1%2B1&send=Send"},
        {"/quiz", "/quiz?a%20b=1%2B1&send=Send"},
        {"/quiz?", "/quiz?a%20b=1%2B1&send=Send"},
        {"/quiz#top", "/quiz?a%20b=1%2B1&send=Send"},
    };
    CFieldAttributes button = Field(CInputField::TYPE_SUBMIT, "send", "Send");
    ASSERT_EQ(Notify(At(1), NOTICE_ADDED, button), 0);
    for (const auto& test : cases) {
        // A new server for each case keeps its request count at one; the box and the button stay
        // in the form throughout.
        CHttpTestServer server;
        // The method is written in lower case and without quotes on purpose for the check below,
        // which expects the request to say GET.
        SetForm("<FORM METHOD=get ACTION=\"" + server.Url(test.action) + "\">");
        Click(At(1), button);
        const std::vector<CHttpTestServer::Request> requests = server.GetRequests();
        ASSERT_EQ(requests.size(), 1u) << test.action;
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].target, test.target);
        EXPECT_EQ(requests[0].body, "");
    }
    // The application's record is not cleared between cases, so the four replies add up here,
    // although none was scripted.
    EXPECT_EQ(Opened().size(), 4u);
}

// Every failure is shown and opens nothing; an address other than http or https is never used. The message of a
// failed submission names its status and the library's text (of which only the start is fixed where the text
// comes from the transport).
TEST_F(FormSubmissionTest, EveryFailureIsShownAndOpensNothing) {
    // The requests field tells failures before sending (0) from those after the server was reached
    // (1).
    struct Case {
        const char* name;
        std::string action;
        CHttpTestServer::Reply reply;
        const char* options;
        std::string shown;
        size_t requests;
    };
    // Stands for the address of the case's own server, which exists only once the loop has created
    // it.
    const std::string here = "SERVER";
    const std::string closed = "http://127.0.0.1:" + std::to_string(CHttpTestServer::ClosedPort()) + "/a";
    // The redirect counts one request because the first address was reached before the file
    // address in its Location was refused. The large reply has 1000 bytes against a limit of 100,
    // and the late one waits 3000 ms, by which time timeout=1 has run out.
    const Case cases[] = {
        {"server error", here, Replying(500, "oops"), "", Failure(6, "The server answered with HTTP status 500."), 1},
        {"not found", here, Replying(404), "", Failure(6, "The server answered with HTTP status 404."), 1},
        {"closed port", closed, Replying(200), "", Failure(4, ""), 0},
        {"file address", "file:///etc/passwd", Replying(200), "",
         Failure(2, "Forms are sent to http and https addresses only, not to file:///etc/passwd"), 0},
        {"redirect to a file", here, Replying(302, "", "Location: file:///etc/passwd\r\n"), "", Failure(2, ""), 1},
        {"reply too large", here, Replying(200, std::string(1000, 'x')), "max-reply=100",
         Failure(7, "The server's reply is larger than 100 bytes."), 1},
        {"reply too late", here, Replying(200, "late", "", 3000), "timeout=1", Failure(5, ""), 1},
    };
    for (const Case& test : cases) {
        // Shown messages would pile up over the cases, and exactly one is expected from each. The
        // opened documents are not cleared, as they must stay empty to the end.
        m_presenter.m_shown.clear();
        CHttpTestServer server;
        server.Script(test.reply);
        // Set in every case, also when empty, so that a limit from one case does not carry over to
        // the next.
        SetOptions(test.options);
        SetForm("<FORM METHOD=POST ACTION=\"" + (test.action == here ? server.Url("/a") : test.action) + "\">");
        Submit();
        EXPECT_EQ(server.GetRequests().size(), test.requests) << test.name;
        EXPECT_TRUE(Opened().empty()) << test.name;
        const std::vector<std::string> shown = Shown();
        // Must stop the test on a mismatch, since shown[0] is read below.
        ASSERT_EQ(shown.size(), 1u) << test.name;
        // A text from the transport is only required to be there.
        if (test.shown.back() == ' ')
            EXPECT_TRUE(shown[0].rfind(test.shown, 0) == 0 && shown[0].size() > test.shown.size())
                << test.name << ": " << shown[0];
        else
            EXPECT_EQ(shown[0], test.shown) << test.name;
    }
}

TEST_F(FormSubmissionTest, AFormNeedsItsMethodAndAction) {
    const std::string incomplete = "<FORM ACTION=\"" + m_server.Url("/a") + "\">";
    // Submitted before any form is set, which gives the first of the three messages; the next two
    // tags lack the method and the action in turn.
    Submit();
    SetForm(incomplete);
    Submit();
    SetForm("<FORM METHOD=POST>");
    Submit();
    EXPECT_EQ(Shown(), (std::vector<std::string>{Message(MSG_NOT_A_FORM), Message(MSG_FORM_INCOMPLETE, incomplete),
                                                 Message(MSG_FORM_INCOMPLETE, "<FORM METHOD=POST>")}));
    // Both attributes are present here, so the form passes as complete and is refused later, with
    // a numbered status, for its method PUT.
    SetForm("<FORM METHOD=PUT ACTION=\"" + m_server.Url("/a") + "\">");
    Submit();
    EXPECT_EQ(Shown().back(), Failure(1, "The form's method must be GET or POST and its action an address."));
    EXPECT_TRUE(m_server.GetRequests().empty());
    EXPECT_TRUE(Opened().empty());
}

TEST_F(FormSubmissionTest, ALibraryThatCannotBeUsedIsShown) {
    // The form itself is complete, so the two messages can only come from loading the library.
    SetForm("<FORM METHOD=POST ACTION=\"" + m_server.Url("/a") + "\">");
    // No library in the program's folder.
    UseProgramFolder(Path(""));
    Submit();
    // A library without the form entries.
    std::filesystem::create_directories(Path("incomplete"));
    // A real shared library under the expected name: it loads, but the entries for forms are not
    // found in it, which gives a different message from a missing file.
    std::filesystem::copy_file(TESVIK_SCRIPTED_FILTER, Path("incomplete/forms.so"));
    UseProgramFolder(Path("incomplete"));
    Submit();
    EXPECT_EQ(Shown(), (std::vector<std::string>{Message(MSG_LIBRARY_NOT_LOADED, Path("forms.so")),
                                                 Message(MSG_LIBRARY_INCOMPLETE, Path("incomplete/forms.so"))}));
    EXPECT_TRUE(m_server.GetRequests().empty());
    EXPECT_TRUE(Opened().empty());
}

// The input fields a filter reports with a record it reads come into the form as the file has them.
TEST_F(ScriptedFilterTest, TheInputFieldsOfARecordReadComeIntoTheForm) {
    ASSERT_TRUE(Open(Line(1, "-", Body("one")) + "F <INPUT TYPE=\"radio\" NAME=\"r\" VALUE=\"1\" CHECKED>\n" +
                     "F <INPUT TYPE=\"image\" NAME=\"go\" SRC=\"figs/go.png\">\n" + "FNULL\n" +
                     "F <INPUT TYPE=\"text\" NAME=\"hidden\" VALUE=\"after the null\">\n" + Line(1, "-", Body("two")) +
                     "F <INPUT NAME=\"untyped\">\n" + "F <INPUT TYPE=\"nonsense\" NAME=\"n\">\n" +
                     "F <INPUT TYPE=\"checkbox\" VALUE=\"unnamed\">\n" +
                     "F <INPUT TYPE=\"checkbox\" NAME=\"agree\" VALUE=\"yes\">\n"))
        << ::testing::PrintToString(Shown());
    std::vector<std::string> nodes;
    // Each node becomes "record text:kind name=value", with a star if checked, so the radio button
    // of record one reads "one:4143 r=1*".
    m_opened->GetFormFieldTable().ForEach([&](const CFormFieldNode& node) {
        CCharString body;
        CRecordRef at = node.reference;
        m_opened->GetPlainText(at, body, true);
        nodes.push_back(std::string(body.GetString()) + ":" + std::to_string(node.data.kind) + " " +
                        node.data.name.GetString() + "=" + node.data.value.GetString() +
                        (node.data.checked ? "*" : ""));
    });
    // For the image the value is its SRC. The order differs from the file's, where r comes first
    // and agree last.
    EXPECT_EQ(nodes, (std::vector<std::string>{"two:4139 agree=yes", "one:4141 go=figs/go.png", "one:4143 r=1*"}));
}
