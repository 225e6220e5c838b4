#pragma once

class CCommandTarget;

// A modeless dialog frame that attaches itself to the main frame while it is active: menus and tool bars then act on
// it first.
class CAttachedFrame {
public:
    CAttachedFrame() = default;
    CAttachedFrame(const CAttachedFrame&) = delete;
    CAttachedFrame& operator=(const CAttachedFrame&) = delete;
    virtual ~CAttachedFrame() = default;

    // The stop of the command road that the frame and its active pane form.
    virtual CCommandTarget& GetCommands() = 0;
};
