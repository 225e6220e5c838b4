#pragma once

#include "document/math/math_objects.h"
#include "foundation/cas_session.h"
#include "plots/plot_record.h"
#include "storage/document_host.h"
#include "storage/preamble.h"
#include "support/scripted_cas_session.h"
#include "support/settings_fixture.h"

#include <cstring>
#include <memory>
#include <string>

// A document whose properties a test fills.
class CPlotTestDocument : public CDocumentHost {
public:
    CPathName GetPathName() const override { return CPathName(); }
    CCharString GetTitle() const override { return CCharString("plots"); }
    void NotifyLocationChange(const CLinkTarget*, const CLinkTarget&, int) override {}
    CPreamble* GetPreamble() const override { return &m_properties; }

    void SetProperty(int slot, const char* text) {
        m_properties.SetSlot(slot, text, static_cast<int>(std::strlen(text)), CPreamble::TYPE_RAW);
    }

    mutable CPreamble m_properties;
};

// The math objects, the English resources and settings schema, a scripted session for the records, and a
// document.
class PlotRecordTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        RegisterMathObjects();
    }

    // A record of the type with its defaults and one item of the LaTeX expression.
    std::unique_ptr<CPlotRecord> MakeRecord(int type, const char* expression = "$x$") {
        auto record = std::make_unique<CPlotRecord>(nullptr, &m_session, &Settings(), &m_module);
        record->SetPlotType(type);
        record->AddItemFromLatex(&m_document, expression, static_cast<uint16_t>(std::strlen(expression)), nullptr);
        record->InitDefaults(&m_document, type);
        return record;
    }

    CScriptedCasSession m_session;
    CPlotTestDocument m_document;
};

// A range as "low..high" in full, exponents written out.
inline std::string RangeText(const CDecimalRange& range) {
    const auto bound = [](const CDecimal& value) {
        CCharString text;
        value.ToText(text, 16, true);
        return std::string(text.GetString());
    };
    return bound(range.GetLow()) + ".." + bound(range.GetHigh());
}
