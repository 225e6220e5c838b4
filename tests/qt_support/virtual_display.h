#pragma once

#include <string>
#include <sys/types.h>

// An X server of our own (Xvfb) on the display number it chose itself, ended with the object. Name() is empty when
// the server could not be started.
class VirtualDisplay {
public:
    // The screen's geometry in Xvfb's form, such as "640x480x24".
    explicit VirtualDisplay(const char* screen = "640x480x24");
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();
    // The display's name, such as ":3".
    const std::string& Name() const { return m_display; }

private:
    pid_t m_server = -1;
    std::string m_display;
};
