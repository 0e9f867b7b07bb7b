#pragma once

#include <string>

namespace pitcrew {
// The Java multiplayer manager's class, as the Java native interface names it.
constexpr char kManagerClassPath[] = "com/tolbin/appwarp/AppWarpManager";
}  // namespace pitcrew

// Static calls into the Java multiplayer manager, com.tolbin.appwarp.AppWarpManager. A call
// whose class or method cannot be found (or that finds no Java runtime) does nothing. Each
// call writes one "java call: ..." line to the log, saying when it could not be made.
class AppWarpWrapper {
  public:
    // Starts or resumes a match against a random opponent.
    static void openAppWarp();
    // The same, with an opponent among the player's friends.
    static void openFb();
    // Hands the local player's result for the current turn: `user` is the literal "usr",
    // `score` the turn's time text.
    static void updateScore(const std::string& user, const std::string& score);

  private:
    AppWarpWrapper() = delete;
};

// The process-wide way to the multiplayer manager; holds nothing and forwards to
// AppWarpWrapper. Created on first use and never destroyed.
class AppWarpFacade {
  public:
    static AppWarpFacade* sharedAppWarp();

    void openAppWarp();
    void openFb();
    void updateScore(const std::string& user, const std::string& score);

  private:
    AppWarpFacade() = default;
};
