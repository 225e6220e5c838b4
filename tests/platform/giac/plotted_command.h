#pragma once

#include "giac_child.h"

#include "plots/plot_geometry.h"

#include <optional>
#include <string>
#include <string_view>

// What the Giac child made of a plot command: its answer, and the geometry records it sent before it.
struct PlottedCommand {
    GiacChild::Result result = GiacChild::FAILED;
    std::string text;
    int records = 0;
    std::optional<PlotGeometry> geometry;
};

inline PlottedCommand ComputePlotCommand(GiacChild& child, const std::string& command) {
    PlottedCommand plotted;
    GiacChild::Hooks hooks;
    hooks.geometry = [&plotted](std::string_view record) {
        ++plotted.records;
        plotted.geometry = DecodeGeometry(record);
    };
    plotted.result = child.Evaluate(command, hooks, plotted.text);
    return plotted;
}
