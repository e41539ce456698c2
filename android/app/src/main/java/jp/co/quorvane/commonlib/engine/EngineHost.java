package jp.co.quorvane.commonlib.engine;

/**
 * The engine's side of the Java host: the library calls these static methods (JNI_OnLoad finds
 * the class) to draw texts, play sound, fetch over HTTP and read the packaged files, and hears
 * back from HTTP through {@link #nativeHttpDone}. The app installs its platform's adapters
 * before it loads the library; the test host installs the JDK's.
 */
public final class EngineHost {
    private EngineHost() {}

    /** The adapters of one platform. */
    public static final class Platform {
        public final AssetSource assets;
        public final SoundOutput sound;
        public final Glyphs glyphs;
        public final String writablePath;

        public Platform(AssetSource assets, SoundOutput sound, Glyphs glyphs, String writablePath) {
            this.assets = assets;
            this.sound = sound;
            this.glyphs = glyphs;
            this.writablePath = writablePath;
        }
    }

    private static volatile Platform platform;
    private static volatile HttpFetcher http;

    /** Before System.loadLibrary: the library takes the writable path when it loads. */
    public static void install(Platform p) {
        platform = p;
        if (http == null) http = new HttpFetcher(EngineHost::nativeHttpDone);
    }

    public static Platform platform() { return platform; }

    // --- called by the library ---

    public static String writablePath() { return platform == null ? null : platform.writablePath; }

    /** {width, height, ARGB pixels...} or null; see TextBlockLayout. */
    public static int[] drawText(String text, String[] fonts, int[] ascents, int pixelSize, int lineHeight, int lineSkip,
                                 int width, int height, int hAlign, int vAlign, int argb) {
        Platform p = platform;
        if (p == null) return null;
        // One picture at a time: the adapter keeps its canvas between calls.
        synchronized (p.glyphs) {
            return TextBlockLayout.draw(p.glyphs, text, fonts, ascents, pixelSize, lineHeight, lineSkip, width, height,
                                        hAlign, vAlign, argb);
        }
    }

    public static boolean soundLoad(String file) { return platform != null && platform.sound.load(file); }

    public static int soundPlay(String file, boolean loop) { return platform == null ? -1 : platform.sound.play(file, loop); }

    public static boolean soundAnyPlaying() { return platform != null && platform.sound.anyPlaying(); }

    public static void soundStopAll() {
        if (platform != null) platform.sound.stopAll();
    }

    public static void soundUnloadAll() {
        if (platform != null) platform.sound.unloadAll();
    }

    public static boolean musicPlay(String file, boolean loop) { return platform != null && platform.sound.playMusic(file, loop); }

    public static boolean musicPlaying() { return platform != null && platform.sound.musicPlaying(); }

    public static void musicStop() {
        if (platform != null) platform.sound.stopMusic();
    }

    public static boolean httpStart(long key, String url, int connectTimeoutMs, int totalTimeoutMs, long maxBodyBytes,
                                    int maxRedirects) {
        HttpFetcher h = http;
        return h != null && h.start(key, url, connectTimeoutMs, totalTimeoutMs, maxBodyBytes, maxRedirects);
    }

    public static void httpCancel(long key) {
        HttpFetcher h = http;
        if (h != null) h.cancel(key);
    }

    /** Requests started and neither answered nor cancelled. */
    public static int httpPending() {
        HttpFetcher h = http;
        return h == null ? 0 : h.pending();
    }

    public static boolean assetExists(String name) { return platform != null && platform.assets.exists(name); }

    public static byte[] assetRead(String name, long maxBytes) {
        return platform == null ? null : platform.assets.read(name, maxBytes);
    }

    public static String[] assetList(String folder) {
        return platform == null ? new String[0] : platform.assets.list(folder);
    }

    /** The answer to httpStart, from a worker thread; the library hands it to the GL thread. */
    static native void nativeHttpDone(long key, int status, byte[] body, int error, String text);
}
