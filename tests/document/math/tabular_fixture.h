#pragma once

#include "document/math/math_objects.h"
#include "document/math/tabular_object.h"
#include "document/objects/markup_fixture.h"
#include "document/objects/object_constructors.h"

// Reading and writing markup with the math layer's classes installed, as start-up installs them.
class TabularFixture : public MarkupFixture {
protected:
    TabularFixture() { RegisterMathObjects(); }
    ~TabularFixture() override {
        for (int32_t kind = 0; kind <= 59; ++kind)
            SetObjectConstructor(kind, nullptr);
        SetSplitConstructor(nullptr);
    }

    static constexpr uint16_t MATH = MakeMode(STYLE_TEXT, MODE_MATH);

    // The first child of a paragraph read from the body, which must be a grid.
    static CTabularObject* FirstGrid(CObjectList& paragraph) {
        return dynamic_cast<CTabularObject*>(paragraph.GetChild(1));
    }
    // The grid that a math body starts with, read into m_paragraph; null (a failure) when it holds none.
    CTabularObject* ReadGrid(const std::string& body) {
        m_paragraph = Read(body, MATH);
        CTabularObject* grid = FirstGrid(*m_paragraph);
        if (!grid)
            ADD_FAILURE() << "no grid read from " << body;
        return grid;
    }

    std::unique_ptr<CObjectList> m_paragraph;
};
