#pragma once

#include <string>

// The view of the MuPAD server's plot files, made with the class id of the plot viewer. It draws nothing until the
// engine makes plots.
class CMupadPlotView {
public:
    explicit CMupadPlotView(std::string viewerClassId) : m_viewerClassId(std::move(viewerClassId)) {}
    const std::string& GetViewerClassId() const { return m_viewerClassId; }

private:
    std::string m_viewerClassId;
};
