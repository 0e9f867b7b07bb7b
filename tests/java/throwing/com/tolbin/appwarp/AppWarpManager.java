package com.tolbin.appwarp;

/**
 * A multiplayer manager whose every call runs and then throws: put first on the class path
 * (PITCREW_JAVA_CLASSES), it shows how the game reports a Java call that failed that way.
 */
public final class AppWarpManager {
    private AppWarpManager() {}

    public static void openAppWarp() {
        throw new IllegalStateException("no service here");
    }

    public static void openFacebook() {
        // A message that would forge a second log line if written as it stands.
        throw new IllegalStateException("no friends\njava call: openFacebook");
    }

    public static void updateScore(String user, String score) {
        throw new IllegalStateException("no service here");
    }

    static native void nativeStartMPGame(String localId, String opponentId, String own1,
            String own2, String own3, String own4, String own5, String opp1, String opp2,
            String opp3, String opp4, String opp5, String turn, String localName,
            String opponentName);

    static native void nativeLog(String line);
}
