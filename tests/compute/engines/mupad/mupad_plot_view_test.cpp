#include "compute/engines/mupad/embedded_item_ref.h"
#include "compute/engines/mupad/embedded_object.h"
#include "compute/engines/mupad/mupad_engine.h"
#include "compute/engines/mupad/mupad_plot_view.h"
#include "compute/engines/mupad/ole_item_spec.h"
#include "compute/engines/mupad/ole_value.h"
#include "foundation/byte_buffer.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "support/recording_plot_canvas.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kViewerId[] = "{11111111-2222-3333-4444-555555555555}";

// What the test viewers answered and were asked, by the file they loaded.
struct ViewerScript {
    int32_t width = 300;
    int32_t height = 200;
    std::vector<int32_t> rect = {0, 0, 300, 200};
    std::vector<double> ranges = {-5, 5, -1, 1, 0, 0};
    bool runs = true;
    int made = 0;
    std::vector<std::string> loaded;
};

// A viewer that loads any file, draws one line and answers the script's geometry.
class CScriptedViewer : public IEmbeddedObject {
public:
    explicit CScriptedViewer(ViewerScript& script) : m_script(script) { ++m_script.made; }
    bool LoadFile(const std::string& path) override {
        m_script.loaded.push_back(path);
        return true;
    }
    bool IsRunning() const override { return false; }
    bool Run() override { return m_script.runs; }
    bool Draw(CPlotCanvas& target, CPlotCanvas&, const CItemRect& rect) override {
        target.DrawLine({rect.left, rect.top}, {rect.left + rect.width, rect.top + rect.height});
        return m_script.runs;
    }
    std::unique_ptr<CPlotPictureRecord> Picture(CPlotCanvas& measure) override {
        auto picture = std::make_shared<CPlotPicture>();
        CPlotPicture::CRecorder recorder(*picture, measure);
        recorder.DrawLine({0, 0}, {10, 10});
        auto record = std::make_unique<CPlotPictureRecord>();
        record->picture = picture;
        record->width = 2540;
        record->height = 1270;
        return record;
    }
    int32_t Invoke(COlePropertyRecord& record) override {
        std::vector<COleValue::Element> elements;
        switch (record.GetMemberId()) {
        case 1:
            for (double v : m_script.ranges)
                elements.emplace_back(v);
            record.result.SetArray(COleValue::OV_R8, {static_cast<int32_t>(elements.size())}, {0}, elements);
            return 0;
        case 2:
            record.result = COleValue(COleValue::OV_I4, m_script.width);
            return 0;
        case 3:
            record.result = COleValue(COleValue::OV_I4, m_script.height);
            return 0;
        case 4:
            for (int32_t v : m_script.rect)
                elements.emplace_back(v);
            record.result.SetArray(COleValue::OV_I4, {4}, {0}, elements);
            return 0;
        default:
            return -1;
        }
    }

private:
    ViewerScript& m_script;
};

class MupadPlotViewTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegisterEmbeddedClass(kViewerId, [this] { return std::make_unique<CScriptedViewer>(m_script); });
        m_canvas.resolution = 96;
        m_request.width = 300;
        m_request.height = 200;
        m_request.target = &m_canvas;
        m_request.attribute = &m_canvas;
    }
    void TearDown() override {
        m_view.reset();
        UnregisterEmbeddedClass(kViewerId);
        TempFolderTest::TearDown();
    }
    // A plot file loaded into the view; its handle.
    int Load(const std::string& name) {
        WriteFile(name, "plot");
        return m_view->LoadPlotFile(Path(name));
    }
    std::unique_ptr<CPlotRecord> Record(int type, int handle) {
        auto record = std::make_unique<CPlotRecord>(nullptr, nullptr, nullptr, nullptr);
        record->SetPlotType(type);
        record->SetEngineHandle(static_cast<int16_t>(handle));
        return record;
    }
    std::string Query(CPlotRecord& record, int x, int y, int width, int height) {
        CCharString out;
        EXPECT_EQ(m_view->PointQuery(record, x, y, width, height, 4, &out, false), 0);
        return out.GetString();
    }

    ViewerScript m_script;
    std::unique_ptr<CMupadPlotView> m_view = std::make_unique<CMupadPlotView>(kViewerId, nullptr);
    CRecordingPlotCanvas m_canvas;
    CPlotDrawRecord m_request;
};

// Three viewer items live at a time: a fourth plot takes the slot filled first, even when that plot was drawn last;
// a drawn plot keeps its item. Removing a plot deletes its file, and so does RemoveAll for every plot.
TEST_F(MupadPlotViewTest, TheCacheEvictsTheSlotFilledFirst) {
    const int a = Load("a.tpl"), b = Load("b.tpl"), c = Load("c.tpl"), d = Load("d.tpl");
    ASSERT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({1, 2, 3, 4}));
    for (int handle : {a, b, c, a})
        EXPECT_TRUE(m_view->DrawPlot(handle, m_request));
    EXPECT_EQ(m_script.made, 3);
    EXPECT_NE(m_view->GetPlotItem(a), nullptr);
    EXPECT_TRUE(m_view->DrawPlot(d, m_request));
    EXPECT_EQ(m_view->GetPlotItem(a), nullptr);
    EXPECT_NE(m_view->GetPlotItem(b), nullptr);
    EXPECT_NE(m_view->GetPlotItem(d), nullptr);
    EXPECT_EQ(m_script.loaded, std::vector<std::string>({Path("a.tpl"), Path("b.tpl"), Path("c.tpl"), Path("d.tpl")}));

    m_view->Remove(b);
    EXPECT_FALSE(std::filesystem::exists(Path("b.tpl")));
    EXPECT_EQ(m_view->GetPlotItem(b), nullptr);
    EXPECT_FALSE(m_view->DrawPlot(b, m_request));
    m_view->RemoveAll();
    for (const char* name : {"a.tpl", "c.tpl", "d.tpl"})
        EXPECT_FALSE(std::filesystem::exists(Path(name))) << name;
    EXPECT_EQ(m_view->GetCount(), 0);
}

// The ranges come from the viewer after a drawing: a flat range is reported widened by 5e-16 each way and stays so;
// of seven values only six are stored. A drawing that fails clears the geometry: no ranges, no point.
TEST_F(MupadPlotViewTest, RangesAreWidenedWhenFlatAndClearedByAFailedDrawing) {
    m_script.ranges = {2, 2, -1, 1, 0, 0, 99};
    const int handle = Load("a.tpl");
    const auto record = Record(PT_RECTANGULAR_2D, handle);
    CCharString ranges;
    EXPECT_EQ(m_view->GetViewRanges(*record, ranges), -1);
    ASSERT_TRUE(m_view->DrawPlot(handle, m_request));
    EXPECT_EQ(m_canvas.calls, std::vector<std::string>({"line 0,0 300,200"}));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(m_view->GetViewRanges(*record, ranges), 1);
        EXPECT_STREQ(ranges.GetString(), "2, 2, -1, 1, -5e-16, 5e-16");
    }
    EXPECT_EQ(m_view->GetEntry(handle)->geometry.ranges[0], 2 - 5e-16);
    m_script.runs = false;
    m_view->Remove(handle);
    const int again = Load("b.tpl");
    const auto failed = Record(PT_RECTANGULAR_2D, again);
    EXPECT_FALSE(m_view->DrawPlot(again, m_request));
    EXPECT_EQ(m_view->GetViewRanges(*failed, ranges), -1);
    CCharString point;
    EXPECT_EQ(m_view->PointQuery(*failed, 1, 1, 300, 200, 4, &point, false), -1);
}

// A point of the frame maps to plot coordinates through the viewer's rectangle and the MuPAD insets; constrained
// scaling widens x for a wide frame and y for a tall one; type 20 makes only y logarithmic, 21 both.
TEST_F(MupadPlotViewTest, PointQueriesInvertTheDrawing) {
    m_script.ranges = {0, 2, 0, 2, 0, 0};
    const int handle = Load("a.tpl");
    ASSERT_TRUE(m_view->DrawPlot(handle, m_request));
    const auto record = Record(PT_RECTANGULAR_2D, handle);
    const std::array<int32_t, 4> i = record->GetPlotAreaInsets(4);
    // The frame's corners of the plot area: the ranges' ends.
    const int left = static_cast<int>(std::lround(1000 * i[0] / 65536.0));
    const int right = 1000 - static_cast<int>(std::lround(1000 * i[2] / 65536.0));
    const int bottom = static_cast<int>(std::lround(1000 * i[3] / 65536.0));
    const int top = 1000 - static_cast<int>(std::lround(1000 * i[1] / 65536.0));
    // Within the rounding of the corners to whole units, which a logarithmic axis magnifies.
    auto near = [](const std::string& text, double x, double y) {
        double a = 0, b = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "%lf,%lf", &a, &b), 2) << text;
        EXPECT_NEAR(a, x, 0.005 * std::max(1.0, x)) << text;
        EXPECT_NEAR(b, y, 0.005 * std::max(1.0, y)) << text;
    };
    near(Query(*record, left, bottom, 1000, 1000), 0, 0);
    near(Query(*record, right, top, 1000, 1000), 2, 2);
    record->SetConstrained(1);
    // A frame twice as wide as tall shows x over twice the range of y, centred.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::sscanf(Query(*record, left * 2, bottom, 2000, 1000).c_str(), "%lf,%lf", &x0, &y0);
    std::sscanf(Query(*record, right * 2, top, 2000, 1000).c_str(), "%lf,%lf", &x1, &y1);
    EXPECT_NEAR(x1 - x0, 4, 0.01);
    EXPECT_NEAR(y1 - y0, 2, 0.01);
    EXPECT_NEAR(x0 + x1, 2, 0.01);
    std::sscanf(Query(*record, left, bottom * 2, 1000, 2000).c_str(), "%lf,%lf", &x0, &y0);
    std::sscanf(Query(*record, right, top * 2, 1000, 2000).c_str(), "%lf,%lf", &x1, &y1);
    EXPECT_NEAR(x1 - x0, 2, 0.01);
    EXPECT_NEAR(y1 - y0, 4, 0.01);
    record->SetConstrained(0);
    record->SetPlotType(PT_LOG);
    near(Query(*record, right, top, 1000, 1000), 2, 100);
    record->SetPlotType(PT_LOG_LOG);
    near(Query(*record, right, top, 1000, 1000), 100, 100);
}

// The picture of a plot is the viewer's, handed out with its size in 0.01 mm and 2540 units per inch; the geometry is
// fetched with it. A handle without a plot gives none.
TEST_F(MupadPlotViewTest, PicturesComeFromTheViewer) {
    const int handle = Load("a.tpl");
    std::unique_ptr<CPlotPictureRecord> picture;
    ASSERT_TRUE(m_view->CopyPlotPicture(handle, m_request, &picture));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 2540);
    EXPECT_EQ(picture->height, 1270);
    EXPECT_EQ(picture->unitsPerInch, 2540);
    picture->picture->Play(m_canvas, {5, 6});
    EXPECT_EQ(m_canvas.calls, std::vector<std::string>({"line 5,6 15,16"}));
    EXPECT_EQ(m_view->GetEntry(handle)->geometry.valid, 7u);
    std::unique_ptr<CPlotPictureRecord> none;
    EXPECT_FALSE(m_view->CopyPlotPicture(handle + 1, m_request, &none));
    EXPECT_EQ(none, nullptr);
}

// The item wrapper: any name matches an empty one, its own name exactly; a spec with a class id makes a new object of
// that class whatever its kind; the kinds without a counterpart answer false; a wrapper whose object does not run
// answers false.
TEST_F(MupadPlotViewTest, ItemWrappersAnswerWithoutThrowing) {
    CEmbeddedItemRef item;
    EXPECT_TRUE(item.IsNamed(""));
    EXPECT_TRUE(item.IsNamed(item.GetItem()->GetItemName()));
    EXPECT_FALSE(item.IsNamed(item.GetItem()->GetItemName() + "0"));
    EXPECT_FALSE(item.HasObject());
    EXPECT_FALSE(item.Run());
    for (int kind = 2; kind <= 10; ++kind) {
        if (kind == COleItemSpec::KIND_FILE)
            continue;
        const COleItemSpec spec(Path("a.tpl"), kind, "");
        EXPECT_FALSE(item.Create(&spec)) << kind;
    }
    const COleItemSpec byClass("", 7, kViewerId);
    EXPECT_TRUE(item.Create(&byClass));
    EXPECT_TRUE(item.HasObject());
    m_script.runs = false;
    EXPECT_FALSE(item.Run());
    COlePropertyRecord record;
    record.SetMember(9, 0, COlePropertyRecord::ACCESS_GET);
    EXPECT_NE(item.GetProperties(&record, 1), 0);
    EXPECT_EQ(record.result.GetKind(), COleValue::OV_EMPTY);
}

// An array value: its element count, its elements by row-major index, and nothing outside its bounds.
TEST(OleValueTest, ElementsByIndexWithinTheirBounds) {
    COleValue value;
    ASSERT_TRUE(value.SetArray(COleValue::OV_I4, {2, 3}, {0, 0}, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(value.ElementCount(), 6);
    COleValue::Element element;
    const std::vector<int32_t> at = {1, 2};
    ASSERT_TRUE(value.GetElement(element, &at));
    EXPECT_EQ(std::get<int32_t>(element), 6);
    for (const std::vector<int32_t>& outside : {std::vector<int32_t>{2, 0}, {0, 3}, {-1, 0}, {0}}) {
        element = std::monostate();
        EXPECT_FALSE(value.GetElement(element, &outside));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(element));
    }
    EXPECT_FALSE(value.SetArray(COleValue::OV_I4, {2, 3}, {0, 0}, {1, 2}));
    EXPECT_EQ(value.GetKind(), COleValue::OV_EMPTY);
}

} // namespace
