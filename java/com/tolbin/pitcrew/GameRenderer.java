package com.tolbin.pitcrew;

/**
 * The Java side's way into the game library: what the drawing surface calls when it is
 * created, on every frame, for every touch and when the application goes to the background
 * and comes back. Everything but {@link #loadLibrary} runs on the rendering thread, which is
 * the game thread.
 */
public final class GameRenderer {
    private GameRenderer() {}

    /**
     * Loads libpitcrew.so from {@code path}. Loaded from here, the library belongs to this
     * class's loader, which is where the natives below and those of the multiplayer manager
     * are looked up.
     */
    public static void loadLibrary(String path) {
        System.load(path);
    }

    /**
     * Where the assets are and where the settings store lives (empty: its default place). The
     * multiplayer manager keeps its match file beside the settings file.
     */
    public static void setup(String assetDir, String settingsPath) {
        if (settingsPath != null && !settingsPath.isEmpty()) {
            java.nio.file.Path folder =
                    java.nio.file.Paths.get(settingsPath).toAbsolutePath().getParent();
            if (folder != null && System.getProperty("pitcrew.dataDir") == null)
                System.setProperty("pitcrew.dataDir", folder.toString());
        }
        nativeSetup(assetDir, settingsPath);
    }

    /** What {@link #setup} hands the library. */
    public static native void nativeSetup(String assetDir, String settingsPath);

    /** The drawing surface exists, {@code width} by {@code height} pixels. */
    public static native void nativeInit(int width, int height);

    /** One frame, {@code dt} seconds after the last. */
    public static native void nativeRender(float dt);

    /** Touch phases of finger {@code id} at ({@code x}, {@code y}) in view pixels, y down. */
    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    /** The running game as one JSON object, the same the headless host prints. */
    public static native String nativeDescribeState();
}
