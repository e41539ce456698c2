package jp.co.quorvane.commonlib;

/** The library's test-only entries (built only with the tests); no real host has them. */
final class NativeTestHooks {
    private NativeTestHooks() {}

    static native void setResourceRoot(String path);

    static native void setWritablePath(String path);

    /** Switches the player's sound setting; false before the launch made the settings. */
    static native boolean setSound(boolean on);

    /** "LaunchLayer", "GameMainLayer", "other", or "" with no running scene. */
    static native String runningLayer();

    static native int runningLayerHandle();

    /** An identity of the one application object; 0 before the first surface. */
    static native long applicationId();

    /** "WxH WxH": the director's frame size and the render backend's. */
    static native String frameSize();

    static native int textureGeneration();

    /** Makes an off-screen GL ES 2 context current on this thread, as a phone's GL thread has; "" or why not. */
    static native String makeGlContext(int width, int height);

    /** Destroys that context and makes a new one current, as a phone does behind the app's back. */
    static native boolean recreateGlContext();

    /** "gles2", "software" or "none": what draws the frames. */
    static native String backendName();

    /** Draws the frame and compares it with the software renderer's: thousandths of pixels that differ, -1 on failure. */
    static native int frameDifferenceFromSoftware();

    static native boolean isAnimating();

    static native boolean isEnded();

    /** Puts a node in the running scene that sums the steps it is updated with; false with no scene. */
    static native boolean startFrameWatch();

    /** The seconds the watch has been stepped since it started; -1 before. */
    static native double watchedSeconds();

    static native void watchNotification(String name);

    static native boolean notificationSeen(String name);

    /** Runs one MyAPI case of the library; the program's result as UTF-8. */
    static native byte[] callMyAPI(String op, String arg);

    static native byte[] callMyAPIRepeatedly(String op, String arg, int times);

    static native byte[] callMyAPIOnNativeThread(String op, String arg);

    /** The launch's seed, a simulated clock from {@code clock} and fixed steps of {@code step} s (0: real time). */
    static native void setRepeatable(int seed, long clock, double step);

    static native void advanceClock(double seconds);

    /** The frame the last nativeRender drew, as a PNG file. */
    static native boolean saveFrame(String path);

    /** The idle items on the floor in design points, x then y. */
    static native float[] idleItems();

    static native boolean freePlay();

    /** {month's points, money}; -1s before the launch. */
    static native int[] pointAndMoney();

    /** The built-in player; each autoplayStep queues its touches for the next frame. */
    static native void startAutoplay(int seed);

    static native void autoplayStep();

    static native void stopAutoplay();

    /** One GET through the library's HTTP client: "ERROR STATUS BYTES", or "none". */
    static native String httpGet(String url, int connectMs, int totalMs, int maxBytes);

    /** A GET to {@code url} still in flight when the client shuts down; true when no answer reached it. */
    static native boolean httpShutdownInFlight(String url);

    /** The rasterizer's picture of a text in "Arial", saved as PNG at {@code path}: "WxH", "empty" or "unsaved". */
    static native String textPicture(String text, int pixelSize, int width, int height, String path);
}
