#pragma once

#include <thread>

namespace engine {

// Loads the OpenGL libraries SDL's renderer is about to load (the GL dispatch library,
// Mesa's GLX library and its DRI driver, which brings LLVM) on a thread of its own, so the
// tens of milliseconds the dynamic loader spends on them overlap the opening of the display
// instead of following it. Only loading: nothing is initialised, and the renderer still
// picks its driver as it always does; a library that is not there is simply not loaded.
// They stay loaded for the life of the process, as the renderer keeps them anyway.
// Start it after SDL's event subsystem (whose D-Bus library SDL loads): the loader lets one
// thread load at a time, and the display's opening must not wait for this one.
class GlLibraryPreload {
  public:
    GlLibraryPreload();
    // Waits for the loading to end.
    ~GlLibraryPreload();
    GlLibraryPreload(const GlLibraryPreload&) = delete;
    GlLibraryPreload& operator=(const GlLibraryPreload&) = delete;

  private:
    std::thread thread_;
};

}  // namespace engine
