package jp.co.quorvane.commonlib;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;
import jp.co.quorvane.commonlib.engine.EngineHost;
import jp.co.quorvane.commonlib.engine.FolderAssets;
import jp.co.quorvane.commonlib.engine.HostCalls;
import jp.co.quorvane.commonlib.engine.HttpFetcher;

/**
 * Plays the android library (libpennow.so built with -DPENNOW_PLATFORM=android) as a phone's
 * host would, with the host's Java methods done by the JDK: texts drawn by AWT, HTTP by
 * HttpURLConnection against a loopback content server, a folder as the packaged files, sound
 * recorded, an EGL pbuffer as the GL surface. One line per failed check; exit status 1 if any.
 *
 * pennow.phase: "play" (a first start into free play, compared with the desktop's frame, a tap,
 * the background and back, then a second process: "restart"), "http" (the transport's failures),
 * "texts" (the sizes of text blocks, one line each, for the driver to hold against the desktop's).
 */
public final class AndroidPlayTest {
    // The run the desktop reference was made with (tests/host/android-play).
    static final int SEED = 7;
    static final long CLOCK = 1767225600L; // 2026-01-01 00:00 UTC
    static final double STEP = 1.0 / 60.0;
    static final int WIDTH = 320, HEIGHT = 480;
    static final int BACKGROUND_FRAME = 900, FOREGROUND_FRAME = 901, SLEEP_SECONDS = 3600;
    // Pictures may differ a little: the GL ES 2 backend against the software renderer and the
    // JDK's text drawing against FreeType's, the same bounds as the browser's test.
    static final int CHANNEL_TOLERANCE = 48;
    static final double MAX_DIFFERING = 0.01;

    private static RecordingSound sound;
    private static JdkServices services;

    private AndroidPlayTest() {}

    public static void main(String[] args) throws Exception {
        String phase = property("pennow.phase");
        File data = new File(property("pennow.data"));
        File assets = new File(property("pennow.assets"));
        FolderAssets folder = new FolderAssets(assets);
        sound = new RecordingSound(folder);
        File files = new File(data, "files"), caches = new File(data, "caches");
        EngineHost.install(new EngineHost.Platform(folder, sound, new AwtGlyphs(folder), files.getPath()));
        services = new JdkServices(folder, 1, System.getProperty("pennow.server"), caches.getPath(),
                                   new File(data, "external").getPath());
        HostCalls.install(services);
        System.load(property("pennow.library"));
        switch (phase) {
        case "play" -> play(data, files, caches);
        case "restart" -> restart();
        case "http" -> http();
        case "texts" -> texts();
        default -> fail("unknown phase " + phase);
        }
        Checks.finish("android: ", "all checks passed (" + phase + ")");
        // The library's GL thread is this one; nothing else of the VM needs to wind down.
        System.exit(0);
    }

    private static void surface() {
        expect("an EGL context for the GL thread", "", NativeTestHooks.makeGlContext(WIDTH, HEIGHT));
        NativeTestHooks.setRepeatable(SEED, CLOCK, STEP);
        PennowRenderer.nativeInit(WIDTH, HEIGHT);
        expect("the backend", "gles2", NativeTestHooks.backendName());
        expect("the launch scene runs", "LaunchLayer", NativeTestHooks.runningLayer());
    }

    private static void play(File data, File files, File caches) throws Exception {
        int frames = Integer.parseInt(property("pennow.frames"));
        File reference = new File(property("pennow.reference"));
        int textFrame = Integer.parseInt(property("pennow.textFrame"));
        surface();
        NativeTestHooks.startAutoplay(SEED);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == BACKGROUND_FRAME) {
                PennowRenderer.nativeOnPause();
                NativeTestHooks.advanceClock(SLEEP_SECONDS);
            }
            if (frame == FOREGROUND_FRAME) PennowRenderer.nativeOnResume();
            if (frame == textFrame) {
                // The opening types its first text: the host's text drawing against the desktop's.
                File text = new File(data, "android-text.png");
                check("the text frame is saved", NativeTestHooks.saveFrame(text.getPath()));
                compare(new File(property("pennow.textReference")), text);
            }
            NativeTestHooks.autoplayStep();
            if (!PennowRenderer.nativeRender()) {
                fail("frame " + frame + " ended the program");
                return;
            }
        }
        NativeTestHooks.stopAutoplay();
        File shot = new File(data, "android.png");
        check("the last frame is saved", NativeTestHooks.saveFrame(shot.getPath()));
        compare(reference, shot);
        List<String> played = sound.take();
        check("the launch preloads the cues through the host: " + first(played, 6),
              played.contains("load se02.ogg") && played.contains("load se12.ogg"));
        check("sound cues reach the host's sound", played.stream().anyMatch(c -> c.startsWith("play se")));

        // The downloads: the settings, both lists and the icons they name, in the host's caches.
        check("the ad settings were downloaded into the caches", new File(caches, "pennow_ad_info.plist").isFile());
        File appInfo = new File(caches, "app_info");
        String[] icons = appInfo.list((d, n) -> n.startsWith("app_icon_") && n.endsWith(".png"));
        check("the app lists were downloaded", new File(appInfo, "app_info_list.txt").isFile()
                                                   && new File(appInfo, "app_info_list_old.txt").isFile());
        check("the icons were downloaded: " + (icons == null ? "none" : String.join(" ", icons)),
              icons != null && icons.length >= 1);

        tapItem();

        // The back key asks the host's quit question; other keys are not the game's.
        services.take();
        check("the back key is taken", PennowRenderer.nativeKeyDown(4));
        check("a key the game has no use for is left to the host", !PennowRenderer.nativeKeyDown(24));
        PennowRenderer.nativeRender();
        List<String> asked = services.take();
        check("the back key asks whether to quit: " + asked, asked.contains("quit?"));

        // The background saves, stops the sound and the frames; the foreground brings them back.
        services.take();
        PennowRenderer.nativeOnPause();
        File store = new File(files, "UserDefault.xml");
        check("the background saves into the host's writable folder", store.isFile());
        check("the background stops every sound", sound.take().contains("stopAll"));
        check("no frames in the background", !NativeTestHooks.isAnimating());
        PennowRenderer.nativeOnResume();
        check("the foreground starts the frames again", NativeTestHooks.isAnimating());
        for (int i = 0; i < 10; ++i) PennowRenderer.nativeRender();
        check("back in free play", NativeTestHooks.freePlay());

        int[] saved = NativeTestHooks.pointAndMoney();
        PennowRenderer.nativeOnPause(); // saves, as leaving the app does
        restartInNewProcess(data, saved);
    }

    private static void tapItem() {
        for (int i = 0; i < 600 && !(NativeTestHooks.freePlay() && NativeTestHooks.idleItems().length > 0); ++i)
            PennowRenderer.nativeRender();
        check("free play with items on the floor", NativeTestHooks.freePlay() && NativeTestHooks.idleItems().length > 0);
        float[] items = NativeTestHooks.idleItems();
        if (items.length < 2) return;
        int before = NativeTestHooks.pointAndMoney()[0];
        sound.take();
        // Design points (origin bottom left) to the 320 x 480 surface's pixels (origin top left).
        float x = items[0], y = HEIGHT - items[1];
        PennowRenderer.nativeTouchesBegin(1, x, y);
        PennowRenderer.nativeRender();
        PennowRenderer.nativeTouchesEnd(1, x, y);
        for (int i = 0; i < 60; ++i) PennowRenderer.nativeRender();
        List<String> tapSounds = sound.take();
        check("a tap on an item plays se06 through the host: " + tapSounds, tapSounds.contains("play se06.ogg"));
        int after = NativeTestHooks.pointAndMoney()[0];
        check("a tap on an item collects it: points " + before + " -> " + after, after > before);
    }

    private static void restartInNewProcess(File data, int[] saved) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>();
        command.add(new File(System.getProperty("java.home"), "bin/java").getPath());
        command.add("-Xcheck:jni");
        command.add("-cp");
        command.add(System.getProperty("java.class.path"));
        for (String p : new String[] {"pennow.library", "pennow.assets", "pennow.data", "pennow.server"})
            if (System.getProperty(p) != null) command.add("-D" + p + "=" + System.getProperty(p));
        command.add("-Dpennow.phase=restart");
        command.add("-Dpennow.saved=" + saved[0] + "," + saved[1]);
        command.add("-Djava.awt.headless=true");
        command.add(AndroidPlayTest.class.getName());
        Process p = new ProcessBuilder(command).inheritIO().start();
        check("the library started again in a new process keeps the save", p.waitFor() == 0);
    }

    private static void restart() {
        String[] saved = property("pennow.saved").split(",");
        surface();
        for (int i = 0; i < 600 && !NativeTestHooks.runningLayer().equals("GameMainLayer"); ++i) PennowRenderer.nativeRender();
        expect("the main game after the launch", "GameMainLayer", NativeTestHooks.runningLayer());
        int[] now = NativeTestHooks.pointAndMoney();
        expect("the month's points survive a restart", Integer.parseInt(saved[0]), now[0]);
        expect("the money survives a restart", Integer.parseInt(saved[1]), now[1]);
    }

    // --- the HTTP transport through the library ---

    private static void http() {
        String content = property("pennow.server"), slow = property("pennow.slowServer");
        int refusedPort = Integer.parseInt(property("pennow.closedPort"));
        // Error numbers as the library's HttpResponse::Error has them.
        record Fetch(String label, String url, int totalMs, int maxBytes, String want) {}
        Fetch[] cases = {
            new Fetch("a file the server has", content + "/wendlow/ad_info/pennow_ad_info.plist", 5000, 1 << 20, "0 200"),
            new Fetch("refused", "http://127.0.0.1:" + refusedPort + "/x", 5000, 1 << 20, "3 0 0"),
            new Fetch("404", content + "/wendlow/no_such_file.txt", 5000, 1 << 20, "1 404"),
            new Fetch("a trickle past the time-out", slow + "/trickle", 1000, 1 << 20, "4"),
            new Fetch("an oversized body", content + "/wendlow/ad_info/pennow_ad_info.plist", 5000, 16, "5"),
            new Fetch("not http", "ftp://127.0.0.1/x", 5000, 1 << 20, "2 0 0"),
        };
        NativeTestHooks.makeGlContext(WIDTH, HEIGHT);
        for (Fetch f : cases) {
            long start = System.nanoTime();
            String got = NativeTestHooks.httpGet(f.url(), 2000, f.totalMs(), f.maxBytes());
            long ms = (System.nanoTime() - start) / 1_000_000;
            check(f.label() + ": expected \"" + f.want() + "...\", got \"" + got + "\"", got.startsWith(f.want()));
            if (f.label().startsWith("a trickle"))
                check(f.label() + " ends near its time-out, not at the body's end: " + ms + " ms", ms >= 900 && ms < 4000);
        }
        // The fetcher's own limit, without the library's second look at the size.
        java.util.concurrent.BlockingQueue<String> answers = new java.util.concurrent.LinkedBlockingQueue<>();
        HttpFetcher direct = new HttpFetcher((key, status, body, error, text) -> answers.add(error + " " + status));
        direct.start(1, cases[0].url(), 2000, 5000, 16, 3);
        String limited = null;
        try {
            limited = answers.poll(10, java.util.concurrent.TimeUnit.SECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        check("the fetcher refuses a body over its limit itself: " + limited,
              ("" + HttpFetcher.TOO_LARGE + " 200").equals(limited));
        check("a request in flight when the client shuts down is never answered",
              NativeTestHooks.httpShutdownInFlight(slow + "/trickle"));
        check("the client's shutdown cancels the host's transfer: " + EngineHost.httpPending() + " left",
              EngineHost.httpPending() == 0);
        String ok = NativeTestHooks.httpGet(cases[0].url(), 2000, 5000, 1 << 20);
        long size = new File(property("pennow.contentDir"), "wendlow/ad_info/pennow_ad_info.plist").length();
        check("the whole body arrives: " + ok + " of " + size, ok.equals("0 200 " + size));
    }

    // --- text blocks ---

    private static void texts() throws IOException {
        NativeTestHooks.makeGlContext(WIDTH, HEIGHT);
        // The desktop's library reads the assets from the folder; the phone's through the host.
        if (System.getProperty("pennow.resourceRoot") != null) {
            NativeTestHooks.setResourceRoot(System.getProperty("pennow.resourceRoot"));
            NativeTestHooks.setWritablePath(property("pennow.data"));
        }
        // The rasterizer needs the font rules the game adds at launch.
        NativeTestHooks.setRepeatable(SEED, CLOCK, STEP);
        PennowRenderer.nativeInit(WIDTH, HEIGHT);
        File out = new File(property("pennow.texts"));
        String references = System.getProperty("pennow.textReferences");
        for (String[] t : TextSizes.CASES) {
            File picture = new File(out, t[0] + ".png");
            String size = NativeTestHooks.textPicture(TextSizes.text(t), Integer.parseInt(t[1]), Integer.parseInt(t[2]),
                                                      Integer.parseInt(t[3]), picture.getPath());
            System.out.println("text " + t[0] + ": " + size);
            // White text: only its coverage (alpha) says anything. A glyph may stand a pixel to the
            // side of the desktop's (its shaping makes ligatures, "fi", and rounds kerning its own way).
            if (references != null && size.contains("x")) compare(new File(references, t[0] + ".png"), picture, 24, 1);
        }
    }

    // --- comparing ---

    private static void compare(File reference, File shot) throws IOException { compare(reference, shot, 0, 0); }

    /**
     * Every channel from {@code firstShift} on (24: alpha alone) within the tolerance on all but
     * the share, each pixel against the reference's nearest match up to {@code sideways} pixels left or right.
     */
    private static void compare(File reference, File shot, int firstShift, int sideways) throws IOException {
        BufferedImage want = ImageIO.read(reference), got = ImageIO.read(shot);
        if (want == null || got == null) {
            fail("cannot read " + (want == null ? reference : shot));
            return;
        }
        if (want.getWidth() != got.getWidth() || want.getHeight() != got.getHeight()) {
            fail("frame sizes differ: " + want.getWidth() + "x" + want.getHeight() + " and " + got.getWidth() + "x"
                 + got.getHeight());
            return;
        }
        long differing = 0, total = (long) want.getWidth() * want.getHeight();
        int worst = 0;
        for (int y = 0; y < want.getHeight(); ++y) {
            for (int x = 0; x < want.getWidth(); ++x) {
                int b = got.getRGB(x, y), d = 255;
                for (int dx = -sideways; dx <= sideways; ++dx) {
                    if (x + dx < 0 || x + dx >= want.getWidth()) continue;
                    int a = want.getRGB(x + dx, y), e = 0;
                    for (int shift = firstShift; shift < 32; shift += 8)
                        e = Math.max(e, Math.abs(((a >> shift) & 0xff) - ((b >> shift) & 0xff)));
                    d = Math.min(d, e);
                }
                worst = Math.max(worst, d);
                if (d > CHANNEL_TOLERANCE) ++differing;
            }
        }
        double share = differing / (double) total;
        System.out.printf("android: %.3f%% of pixels differ from the desktop's by more than %d (worst %d)%n",
                          share * 100, CHANNEL_TOLERANCE, worst);
        check("the picture matches the desktop's within " + CHANNEL_TOLERANCE + " a channel on all but "
              + MAX_DIFFERING * 100 + "% of pixels (" + shot + " against " + reference + ")",
              share <= MAX_DIFFERING);
    }

    private static String first(List<String> calls, int n) { return calls.subList(0, Math.min(n, calls.size())).toString(); }

    private static void check(String what, boolean ok) { Checks.check(what, ok); }

    private static void expect(String what, Object want, Object got) { Checks.expect(what, want, got); }

    private static void fail(String message) { Checks.fail(message); }

    private static String property(String name) { return Checks.property(name); }
}
