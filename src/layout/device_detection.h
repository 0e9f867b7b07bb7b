#pragma once

// Which phone class the game lays out for. Only the large-screen (960 x 640) layout is
// built, so the small-phone branch is never taken.
class DeviceDetection {
  public:
    static bool isIPhone() { return false; }
};
