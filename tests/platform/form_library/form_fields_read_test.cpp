/*
 * Feeds a scripted filter records with F lines after them, opens the result as a document and
 * flattens its form field table into strings, so that one comparison shows which fields were kept,
 * at which record and in what order.
 */
#include "platform/style_filter/opened_document_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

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
    m_opened->GetFormFieldTable().ForEach([&](const CFormFieldNode& node) {
        CCharString body;
        CRecordRef at = node.reference;
        m_opened->GetPlainText(at, body, true);
        nodes.push_back(std::string(body.GetString()) + ":" + std::to_string(node.data.kind) + " " +
                        node.data.name.GetString() + "=" + node.data.value.GetString() +
                        (node.data.checked ? "*" : ""));
    });
    // Three of the seven fields are kept: FNULL ends the fields of record one, so "hidden" is
    // lost, and a field with no type, an unknown type or no name is dropped.
    EXPECT_EQ(nodes, (std::vector<std::string>{"two:4139 agree=yes", "one:4141 go=figs/go.png", "one:4143 r=1*"}));
}
