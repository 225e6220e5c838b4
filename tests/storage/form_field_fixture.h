#pragma once

#include "styled_content_fixture.h"

#include "document/objects/input_field.h"
#include "document/objects/paragraph.h"
#include "storage/para_cursor.h"

#include <list>
#include <string>
#include <vector>

// A document of a few paragraphs whose input fields report themselves to the content as the fields do: through the
// forms channel of the paragraph that holds them, with their settings, which the content may change.
class FormFieldTest : public StyledContentTest {
protected:
    void SetUp() override {
        StyledContentTest::SetUp();
        for (const char* body : {"p1", "p2", "p3"})
            Add({}, body);
    }
    void TearDown() override {
        m_cursors.clear();
        StyledContentTest::TearDown();
    }

    // The paragraph at the place (from 1) of "MAIN", kept loaded for the test.
    CParagraph* At(int place) {
        CParaCursor& cursor = m_cursors.emplace_back(m_content.get(), Editor(), m_table.get());
        cursor.MoveBy(false, place, true);
        return cursor.GetParagraph();
    }
    static CFieldAttributes Field(int32_t type, const char* name, const char* value, uint8_t checked = 0) {
        CFieldAttributes field;
        field.type = type;
        field.name = name;
        if (type == CInputField::TYPE_IMAGE)
            field.source = value;
        else
            field.value = value;
        field.checked = checked;
        return field;
    }
    int Notify(CParagraph* paragraph, int what, CFieldAttributes& field, const CFieldAttributes* old = nullptr) {
        return m_content->OnParagraphNotice(*paragraph, NOTICE_CHANNEL_FORMS, what, COwnerNotice(&field, old));
    }
    int Click(CParagraph* paragraph, CFieldAttributes& field, DevicePoint point = {}) {
        COwnerNotice notice(&field);
        notice.point = point;
        return m_content->OnParagraphNotice(*paragraph, NOTICE_CHANNEL_FORMS, NOTICE_CLICKED, notice);
    }
    // The table node by node as the paragraph's text, ":", "name=value", "*" for a checked field and the
    // second value of a math field.
    std::vector<std::string> Nodes() { return NodesOf(*m_content); }
    static std::vector<std::string> NodesOf(CDocContent& content) {
        std::vector<std::string> nodes;
        content.GetFormFieldTable().ForEach([&](const CFormFieldNode& node) {
            CCharString text;
            CRecordRef at = node.reference;
            content.GetPlainText(at, text, true);
            nodes.push_back(std::string(text.GetString()) + ":" + node.data.name.GetString() + "=" +
                            node.data.value.GetString() + (node.data.checked ? "*" : "") +
                            (node.data.math ? std::string(" math ") + node.data.secondValue.GetString() : ""));
        });
        return nodes;
    }

    std::list<CParaCursor> m_cursors;
};
