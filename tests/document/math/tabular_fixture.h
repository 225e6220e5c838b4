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
        SetObjectConstructor(MATRIX, nullptr);
        SetObjectConstructor(TABLE, nullptr);
    }

    static constexpr uint16_t MATH = MakeMode(STYLE_TEXT, MODE_MATH);

    // The first child of a paragraph read from the body, which must be a grid.
    static CTabularObject* FirstGrid(CObjectList& paragraph) {
        return dynamic_cast<CTabularObject*>(paragraph.GetChild(1));
    }
};
