/*
 * Puts a sample of each plot attribute and block key through the settings writer, the settings
 * reader and the Maple and MuPAD command writers, and compares the resulting rows with a stored
 * table. A row holds differences from a baseline record built the same way without the sample, so
 * it shows just what the value changes. AttributeRows places values directly in a record's maps,
 * while KeyRows adds text to a written block and reads it in. Rows are compared by position,
 * attributes before keys, so a change in the order of either source table shifts the rows that
 * follow.
 */
#include "compute/engines/maple/maple_plot_writer.h"
#include "compute/engines/mupad/mupad_plot_writer.h"
#include "compute/engines/mupad/plot_spec.h"
#include "document/math/math_objects.h"
#include "foundation/byte_buffer.h"
#include "graphics/frames/plot_block.h"
#include "graphics/frames/property_block_reader.h"
#include "graphics/frames/property_keys.h"
#include "plots/plot_attribute_table.h"
#include "plots/plot_color.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "plots/plot_value.h"
#include "support/settings_fixture.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Golden table of every plot attribute and every key of a plot's block as the block writer, the block reader and
// both engines' writers handle them today: one line per attribute and placement (scene, view, item 1) and one per
// block key read into a new record. Block columns list only the entries that differ from the record without the
// value; a writer column is "=" when the command is the one without the value. The table the run made is left in
// the test's temporary folder as "plot_attributes.tsv.actual", to be compared with golden/plot_attributes.tsv.

namespace {

// Decides whether an attribute is tried on a 3D or a 2D record. "range3d" and "surfaceMesh" count
// as spatial, "lineStyle" does not. The comparison heeds case, and "coordinateSystem" is named
// outright because neither pattern catches it.
bool IsSpatial(const char* name) {
    const std::string text = name;
    return text.ends_with("3d") || text.starts_with("surface") || text == "coordinateSystem";
}

// A value of the attribute's first kind, with as many elements as it takes at least (one at the least).
CPlotValue SampleValue(const PlotAttributeDescriptor& entry) {
    const int id = entry.id;
    // A minimum of 0 is raised to 1, so that Truncate never empties the sample.
    const int count = std::max(1, entry.minimumCount);
    CPlotValue value;
    // An attribute may allow several kinds, and the first branch that matches decides. Reordering
    // the branches would change samples and with them the golden rows.
    if (entry.kinds & PV_CHOICE) {
        value.SetChoice(id, 2);
    } else if (entry.kinds & PV_INTEGER) {
        value.SetArray(id, PV_INTEGER, PlotElements(std::vector<int32_t>{3, 4, 5}));
        // Three elements are made and then cut to the count: a minimum of 2 leaves 3 and 4, a
        // minimum of 0 or 1 leaves 3 alone.
        value.Truncate(count);
    } else if (entry.kinds & PV_STRING) {
        value.SetArray(id, PV_STRING, PlotElements(std::vector<CCharString>{"a", "b", "c"}));
        value.Truncate(count);
    } else if (entry.kinds & PV_REAL) {
        value.SetArray(id, PV_REAL, PlotElements(std::vector<double>{0.5, 1.5, 2.5}));
        value.Truncate(count);
    } else if (entry.kinds & PV_COLOR) {
        const uint32_t rgbs[] = {0x0000FF};
        value.SetColorEntries(id, rgbs, PCS_FLAT, 0);
    } else if (entry.kinds & PV_RANGE) {
        value.SetArray(id, PV_RANGE,
                       PlotElements(std::vector<CDecimalRange>{CDecimalRange(CDecimal("-1"), CDecimal("1")),
                                                               CDecimalRange(CDecimal("0"), CDecimal("2")),
                                                               CDecimalRange(CDecimal("1"), CDecimal("3"))}));
        value.Truncate(count);
    } else if (entry.kinds & PV_FLAG) {
        value.SetFlag(id, 1);
    } else if (entry.kinds & PV_COORDSYS) {
        // The index has to suit the record the value goes into, so spatial attributes get another
        // one than flat ones.
        value.SetCoordSystemIndex(IsSpatial(entry.name) ? 5 : 1);
    } else if (entry.kinds & PV_CAMERA) {
        const PlotPoint position{10, 20, 30};
        const PlotPoint focal{1, 2, 3};
        value.SetCamera(id, 0, &position, &focal, nullptr);
    }
    // An entry whose kinds match no branch comes back as a value that was never set.
    return value;
}

// Samples of the block keys whose value must name something; the others take a number, TRUE or "2".
struct KeySample {
    // Compared with the property key's name letter by letter, case included.
    const char* key;
    // Goes into the block as it stands, so quotes and the \TEXUX wrapper are part of the text.
    const char* text;
};
const KeySample kKeySamples[] = {
    {"function", "\\TEXUX{$y^2$}"},
    {"radius", "\\TEXUX{$2$}"},
    {"xrange", "\"-2..3\""},
    {"yrange", "\"-2..3\""},
    {"zrange", "\"-2..3\""},
    {"var1range", "\"-2,3\""},
    {"var2range", "\"-2,3\""},
    {"var3range", "\"-2,3\""},
    {"viewset", "\"XZ\""},
    {"rangeset", "\"Y\""},
    {"xis", "\\TEXUX{t}"},
    {"yis", "\\TEXUX{s}"},
    {"zis", "\\TEXUX{r}"},
    {"var1name", "\\TEXUX{$t$}"},
    {"var2name", "\\TEXUX{$s$}"},
    {"var3name", "\\TEXUX{$r$}"},
    {"plottype", "2"},
    {"labeloverrides", "7"},
    {"x-label", "\"across\""},
    {"y-label", "\"up\""},
    {"z-label", "\"out\""},
    {"approxIntBoxType", "\"right\""},
    {"plotstyle", "\"patchnogrid\""},
    {"surfaceStyle", "\"HiddenLine\""},
    {"surfaceMesh", "\"ULine\""},
    {"axesstyle", "\"boxed\""},
    {"axesstyle2d", "\"Boxed\""},
    {"axesstyle3d", "\"Boxed\""},
    {"plotshading", "\"zhue\""},
    {"linecolor", "\"blue\""},
    {"curveStyle", "\"Point\""},
    {"curveColor", "\"blue\""},
    {"surfaceColor", "\"ZHUE\""},
    {"lineAttributes", "\"Dotted\""},
    {"pointstyle", "\"CIRCLE\""},
    {"coordinateSystem", "\"polar\""},
    {"lastEngine", "\"MuPAD\""},
};

std::string KeySampleText(const CPropertyKey& key) {
    for (const KeySample& sample : kKeySamples)
        if (std::string(sample.key) == key.name)
            return sample.text;
    // Keys without a sample take a value by type: 3 for a number, TRUE for a boolean and a quoted
    // "2" for the rest. A new key therefore gets a row without an entry above, though its sample
    // may mean nothing to the reader.
    return key.type == T_NUMBER ? "3" : key.type == T_BOOLEAN ? "TRUE" : "\"2\"";
}

// Cuts at every semicolon and drops it: "a 1;b 2;" gives "a 1" and "b 2", with no empty entry
// after the last semicolon. An empty block gives no entries.
std::vector<std::string> Entries(const std::string& block) {
    std::vector<std::string> entries;
    std::istringstream in(block);
    for (std::string entry; std::getline(in, entry, ';');)
        entries.push_back(entry);
    return entries;
}

// The entries of the block that the baseline lacks, then "-" and those it lost; "=" for none.
std::string BlockDiff(const std::string& baseline, const std::string& block) {
    const std::vector<std::string> before = Entries(baseline);
    const std::vector<std::string> after = Entries(block);
    std::string added;
    std::string lost;
    // Entries are looked up by their whole text, so a changed value counts as one added and one
    // lost, while a changed order or a repeated entry does not show.
    for (const std::string& entry : after)
        if (std::find(before.begin(), before.end(), entry) == before.end())
            added += entry + ";";
    for (const std::string& entry : before)
        if (std::find(after.begin(), after.end(), entry) == after.end())
            lost += entry + ";";
    if (added.empty() && lost.empty())
        return "=";
    return lost.empty() ? added : added + " -" + lost;
}

// A file that cannot be opened gives no lines, which the test catches by its check for an empty
// golden table.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class PlotAttributeGoldenTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        // The records hold mathematics parsed from LaTeX, so the object types are registered
        // before a test makes its first record.
        RegisterMathObjects();
    }

    // A record of the type with one item of its variables over -5..5, as a session hands it to an engine.
    std::unique_ptr<CPlotRecord> Record(int type) {
        auto record = std::make_unique<CPlotRecord>(nullptr, nullptr, &Settings(), &m_module);
        record->SetPlotType(type);
        // The item comes before its names and ranges, since the calls below refer to it as item 1.
        record->AddItemFromLatex(nullptr, "$x$", 3, nullptr);
        record->SetItemVarName(1, 1, "x");
        // Ranges count the variables from 0, names count them from 1: index 0 here belongs to
        // variable 1 above, and index 1 below to variable 2.
        record->SetRangeFromTexts(0, 1, "-5", "5", false);
        if (!IsPlotType2D(type)) {
            record->SetItemVarName(1, 2, "y");
            record->SetRangeFromTexts(1, 1, "-5", "5", false);
        }
        return record;
    }

    static std::string Block(const CPlotRecord& record) {
        CByteBuffer out;
        WritePlotSettings(record, out);
        // The length comes from the buffer, so the text needs no zero at its end.
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

    // The block read into a new record of no type, as a frame reads it.
    std::unique_ptr<CPlotRecord> Read(const std::string& block) {
        auto record = std::make_unique<CPlotRecord>(nullptr, nullptr, &Settings(), &m_module);
        // The written settings carry no braces of their own, and the reader is given them as one
        // braced block. The string has to live until Parse is done, because the reader gets a
        // pointer into it.
        const std::string text = "{" + block + "}";
        CPropertyBlockReader reader(text.data(), text.size(), 0, 0, record.get(),
                                    [](void* context, const CPropertyValue* value) {
                                        return ReadPlotSetting(*static_cast<CPlotRecord*>(context), *value);
                                    });
        reader.Parse();
        return record;
    }

    std::string Maple(const CPlotRecord& record) {
        CByteBuffer items;
        // A flat record passes "x" and two zero bytes, a spatial one "x*y" and two zero bytes. The
        // names match those Record gives to the variables.
        items.Append(record.IsPlotType2D() ? "x" : "x*y");
        items.AppendByte(0);
        items.AppendByte(0);
        std::string command;
        // A writer that declines gives the word "nothing", so a refusal can be told from an empty
        // command in the table.
        return WriteMaplePlotCommand(record, items, 3, command) ? command : "nothing";
    }

    std::string MupadScene(CPlotRecord& record) {
        CByteBuffer items;
        // The 7 in these names is the number handed to the spec below, so the two are changed
        // together. Here one zero byte ends the text.
        items.Append(record.IsPlotType2D() ? "q7x" : "q7x*q7y");
        items.AppendByte(0);
        CPlotSpec spec(&record, &items, 7);
        std::string out;
        CMupadPlotWriter writer;
        return writer.WriteScene(out, spec) == PWS_OK ? out : "nothing";
    }

    static std::string Same(const std::string& baseline, const std::string& text) {
        return text == baseline ? "=" : text;
    }

    std::vector<std::string> AttributeRows() {
        std::vector<std::string> rows;
        for (int k = 0; k < g_PlotAttributeCount; ++k) {
            const PlotAttributeDescriptor& entry = g_PlotAttributeTable[k];
            // The baseline and the changed records share this type. With different types the
            // columns would show the difference between 2D and 3D as well.
            const int type = IsSpatial(entry.name) ? PT_RECTANGULAR_3D : PT_RECTANGULAR_2D;
            const CPlotValue value = SampleValue(entry);
            std::unique_ptr<CPlotRecord> plain = Record(type);
            const std::string baseBlock = Block(*plain);
            const std::string baseMaple = Maple(*plain);
            const std::string baseMupad = MupadScene(*plain);
            // Three rows per attribute: with the 51 attributes of the table that makes 153 rows
            // before the first key row.
            for (const char* place : {"scene", "view", "item"}) {
                std::unique_ptr<CPlotRecord> record = Record(type);
                // The first letter picks the map: target 0 for the scene, the view's map for the
                // view, and target 1, the record's single item, for the rest.
                CPlotAttributeMap& map = place[0] == 's'   ? record->TargetMap(0)
                                         : place[0] == 'v' ? record->ViewMap()
                                                           : record->TargetMap(1);
                // Stored straight in the map and not through a setter, so each attribute is tried
                // in all three places.
                map[entry.id] = value;
                const std::string block = Block(*record);
                // The written block is read into a new record and written again. The two block
                // columns agree where the value survives that trip, and differ where the reader
                // drops or changes it.
                std::unique_ptr<CPlotRecord> read = Read(block);
                rows.push_back(std::string(entry.name) + "\t" + place + "\t" + BlockDiff(baseBlock, block) + "\t" +
                               BlockDiff(baseBlock, Block(*read)) + "\t" + Same(baseMaple, Maple(*record)) + "\t" +
                               Same(baseMupad, MupadScene(*record)));
            }
        }
        return rows;
    }

    std::vector<std::string> KeyRows() {
        std::vector<std::string> rows;
        // Each key is tried on both types, since a writer may use it for one and ignore it for the
        // other.
        for (const int type : {PT_RECTANGULAR_2D, PT_RECTANGULAR_3D}) {
            // The baseline is the plain record's block read back: the block keeps the item's names elsewhere.
            const std::string written = Block(*Record(type));
            std::unique_ptr<CPlotRecord> plain = Read(written);
            const std::string baseBlock = Block(*plain);
            const std::string baseMaple = Maple(*plain);
            const std::string baseMupad = MupadScene(*plain);
            // Row 0 of the key table is left out, so each type adds PROPERTY_KEY_ROWS - 1 rows.
            for (int row = 1; row < PROPERTY_KEY_ROWS; ++row) {
                const CPropertyKey& key = g_PropertyKeys[row];
                // The sample is put behind the complete block, so the reader meets it after any
                // entry the block already holds for the same key.
                std::unique_ptr<CPlotRecord> record = Read(written + key.name + " " + KeySampleText(key) + ";");
                const std::string block = Block(*record);
                rows.push_back(std::string(key.name) + "\t" + (type == PT_RECTANGULAR_2D ? "2d" : "3d") + "\t" +
                               BlockDiff(baseBlock, block) + "\t" + Same(baseMaple, Maple(*record)) + "\t" +
                               Same(baseMupad, MupadScene(*record)));
            }
        }
        return rows;
    }
};

TEST_F(PlotAttributeGoldenTest, EveryAttributeAndBlockKeyThroughBlockAndWriters) {
    // The golden file has the same order, attribute rows first, then the 2D keys and the 3D keys.
    std::vector<std::string> table = AttributeRows();
    const std::vector<std::string> keys = KeyRows();
    table.insert(table.end(), keys.begin(), keys.end());
    {
        // The inner scope closes the file before anything is compared, so the actual table is
        // complete on disk even when the checks below fail.
        std::ofstream out(::testing::TempDir() + "plot_attributes.tsv.actual");
        for (const std::string& line : table)
            out << line << '\n';
    }
    const std::vector<std::string> golden = ReadLines(TESVIK_PLOT_GOLDEN_DIR "/plot_attributes.tsv");
    // Without this a missing golden file would leave the loop below with nothing to compare.
    ASSERT_FALSE(golden.empty());
    // A mere expectation, so that rows are still compared after a row was added or lost, and the
    // first mismatch shows where.
    EXPECT_EQ(table.size(), golden.size());
    // The shorter table sets the limit, so neither is read past its end. The number reported
    // counts from 1 and is the line in the golden file, which has no heading.
    for (size_t i = 0; i < std::min(table.size(), golden.size()); ++i)
        EXPECT_EQ(table[i], golden[i]) << "line " << i + 1;
}

} // namespace
