#pragma once

#include <sys/types.h>

#include <QString>
#include <vector>

// A private X server (Xvfb on a display it picks free) with a real window manager
// (openbox), for the tests that need real frames and a real stacking of windows. Start
// sets DISPLAY for this process and chooses Qt's X11 platform; both programs end with
// the object.
class LiveDisplay {
  public:
    LiveDisplay() = default;
    ~LiveDisplay();
    LiveDisplay(const LiveDisplay&) = delete;
    LiveDisplay& operator=(const LiveDisplay&) = delete;

    // False, with the reason in error, when the server or the window manager did not come up.
    bool Start(QString& error);

    // The client windows the window manager manages, from the bottom to the top
    // (_NET_CLIENT_LIST_STACKING of the root window).
    static std::vector<unsigned long> StackingOrder();

  private:
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
};
