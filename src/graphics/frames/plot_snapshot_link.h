#pragma once

#include <string>

// A plot frame's snapshot as its properties sheet sees it: the picture's file, or none, and whether a new picture is
// asked for. The frame lends one with its properties request; when the answer says the snapshot changed, the frame
// takes what the link then holds, else the link goes with the request. The sheet's copy of the plot holds no plot of
// the engine to draw from: a picture asked for is drawn by the frame when the engine next draws its plot.
class CPlotSnapshotLink {
public:
    CPlotSnapshotLink() = default;
    explicit CPlotSnapshotLink(std::string path) : m_path(std::move(path)) {}

    // The picture's file; empty when there is none.
    const std::string& GetName() const { return m_path; }
    bool HasPicture() const { return !m_path.empty(); }
    // Whether a new picture of the plot is asked for.
    bool IsWanted() const { return m_wanted; }

    // Asks for a picture where there is none; Update asks for the one there to be drawn again.
    void Create() { m_wanted = true; }
    void Update() { m_wanted = true; }
    // Lets the picture go: the link holds none and asks for none. The file stays on disk for the frame's undo.
    void Release() {
        m_path.clear();
        m_wanted = false;
    }

private:
    std::string m_path;
    bool m_wanted = false;
};
