#pragma once

#include "compute/engines/mupad/plot_command_writer.h"

#include <cstdint>
#include <string>

class CPlotValue;

// The MuPAD plot command: the scene template of the plot type over the object templates of the items' styles, their
// fields rendered in MuPAD syntax, and the attributes as MuPAD options (mupad_plot_options.cpp). Texts from the
// document (titles, font names, axis labels) are written as escaped strings, and words from it only when they are
// plain words, so that no document can end a text and add a command.
class CMupadPlotWriter : public CPlotCommandWriter {
public:
    int GetSceneTemplate(std::string& text, const CPlotSpec& spec) const override;
    int GetObjectTemplate(std::string& text, const CPlotSpec& spec, int item) const override;
    int WriteSceneField(int id, std::string& out, CPlotSpec& spec) override;
    int WriteSceneFieldByName(const std::string& name, std::string& out, CPlotSpec& spec) override;
    int WriteObjectField(int id, std::string& out, CPlotSpec& spec, int item) override;
    int WriteObjectFieldByName(const std::string& name, std::string& out, CPlotSpec& spec, int item) override;
    int WriteRemainingSceneAttributes(std::string& out, CPlotSpec& spec) override;
    int WriteRemainingObjectAttributes(std::string& out, CPlotSpec& spec, int item) override;
    int WriteSceneAttribute(int id, std::string& out, CPlotSpec& spec) override;
    int WriteObjectAttribute(int id, std::string& out, CPlotSpec& spec, int item) override;

    // One element of a list field (a parameter, a range, an expression) of the item.
    int WriteListElement(int element, std::string& out, CPlotSpec& spec, int item, int index);
    // One attribute value as an option, "Name = value".
    int FormatSceneAttribute(std::string& out, const CPlotValue& value, const CPlotSpec& spec) const;
    int FormatObjectAttribute(std::string& out, const CPlotValue& value, const CPlotSpec& spec, int item) const;
    // Item `choice` of the attribute's MuPAD choice list; PWS_BAD_VALUE when it is empty.
    static int GetChoiceText(int id, int choice, std::string& out);
    // An equation or inequality as the difference of its sides, the greater first: x<=y is (y)-(x).
    static int MakeRootForm(std::string& text, const char* relations);
    static int WriteApplyOp(std::string& out, int gradient);
    int FormatColor(std::string& out, const CPlotValue& value, const CPlotSpec& spec) const;
    // Red, green and blue of a plot colour integer as fractions of 1.
    static int FormatRGB(std::string& out, uint32_t rgb);

private:
    // A list field: its elements in index order, joined with ", ".
    int WriteList(int element, int count, std::string& out, CPlotSpec& spec, int item);
    // The expression (or its root form) as a procedure of the item's parameters.
    int WriteProcedureForm(int status, const std::string& expression, std::string& out, CPlotSpec& spec, int item);
    // The value text of an attribute for the scene or an object; the option name is added by the caller.
    int SceneValueText(const CPlotValue& value, const CPlotSpec& spec, std::string& text) const;
    int ObjectValueText(const CPlotValue& value, const CPlotSpec& spec, int item, std::string& text) const;
    int SurfaceStyleText(const CPlotValue& value, const CPlotSpec& spec, int item, std::string& text) const;
};

// The MuPAD option name of an attribute; empty when it has none.
const char* MupadOptionName(int id);
