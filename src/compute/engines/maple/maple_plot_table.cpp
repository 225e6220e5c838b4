// The Maple engine's table of the kernel's plots: the kernel's new plots take their entries, the plot command takes
// the new one's index, and the entries are let go of one by one, all at once when the engine quits, and forgotten
// when a new kernel opens.
#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/maple/maple_plot_entry.h"
#include "compute/engines/maple/maple_plot_writer.h"
#include "plots/plot_record.h"

#include <memory>
#include <string>

void CMapleEngine::KeepNewPlot(void* plot) {
    m_plots.newPlotIndex = -1;
    // Only a plot command takes the plot it makes; any other evaluation's plot would hold its entry for ever.
    if (!IsPlotMode()) {
        if (m_binding.plotDispose)
            m_binding.plotDispose(plot);
        return;
    }
    for (int index = 0; index < kMaplePlotTableSize; ++index) {
        if (m_plots.entries[index])
            continue;
        m_plots.entries[index] = std::make_unique<MaplePlotEntry>();
        m_plots.entries[index]->kernelPlot = plot;
        m_plots.newPlotIndex = static_cast<int16_t>(index);
        return;
    }
    // No entry is free: the plot cannot be kept, and the command that made it reports no plot.
    if (m_binding.plotDispose)
        m_binding.plotDispose(plot);
}

int CMapleEngine::TakeNewPlotIndex() {
    const int index = m_plots.newPlotIndex;
    m_plots.newPlotIndex = -1;
    return index;
}

void CMapleEngine::DisposePlot(int index) {
    MaplePlotEntry* entry = m_plots.At(index);
    if (entry == nullptr)
        return;
    if (m_binding.plotDispose && entry->kernelPlot)
        m_binding.plotDispose(entry->kernelPlot);
    m_plots.entries[index].reset();
}

void CMapleEngine::DisposeAllPlots() {
    for (int index = 0; index < kMaplePlotTableSize; ++index)
        DisposePlot(index);
    m_plots.newPlotIndex = -1;
}

void CMapleEngine::ForgetPlots() {
    // The kernel the entries came from is gone with its plots.
    for (std::unique_ptr<MaplePlotEntry>& entry : m_plots.entries)
        entry.reset();
    m_plots.newPlotIndex = -1;
}

void CMapleEngine::TakePlot(int index, const CPlotRecord& record) {
    if (MaplePlotEntry* entry = m_plots.At(index))
        entry->owner = &record;
}

void CMapleEngine::ReleaseOwnPlot(int index, const CPlotRecord& record) {
    const MaplePlotEntry* entry = m_plots.At(index);
    if (entry != nullptr && entry->owner == &record)
        DisposePlot(index);
}

bool CMapleEngine::RedrawsOwnPlot(const CPlotRecord& record, const std::string& command) {
    const MaplePlotEntry* entry = m_plots.At(record.GetEngineHandle());
    const char* made = nullptr;
    if (entry == nullptr || entry->owner != &record || !m_binding.plotGetAttribute || !m_binding.plotSetAttribute ||
        m_binding.plotGetAttribute(entry->kernelPlot, MAPLE_PLOT_COMMAND, &made) == 0 || made == nullptr ||
        MaplePlotCommandWithoutOrientation(made) != MaplePlotCommandWithoutOrientation(command))
        return false;
    return m_binding.plotSetAttribute(entry->kernelPlot, MAPLE_PLOT_COMMAND, command.c_str()) != 0;
}
