// Whether the program can open its window: a display server must answer
// before the application is made, because Qt ends the process (with a core
// dump) when its platform finds none.
#pragma once

#include <QString>

#include <optional>

struct xcb_connection_t;

namespace cli {

class DisplayProbe {
public:
    DisplayProbe();
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // Nothing when a display answers, or when QT_QPA_PLATFORM names a platform
    // without a display server (offscreen, vnc, ...); else the line that says
    // so. Where only a Wayland compositor answers, QT_QPA_PLATFORM is set to it.
    const std::optional<QString>& problem() const { return problem_; }

    // Closes the probe's X connection, once the application has its own: an
    // X server that loses its last client resets itself and refuses
    // connections for a moment, and the application connects right after.
    void release();

private:
    xcb_connection_t* connection_ = nullptr;
    std::optional<QString> problem_;
};

} // namespace cli
