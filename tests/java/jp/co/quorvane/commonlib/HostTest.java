package jp.co.quorvane.commonlib;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.function.BiFunction;

/**
 * Drives libpennow.so as the Android host does: loads it (JNI_OnLoad), creates the surface,
 * renders frames, calls the host's call-backs, recreates the surface and quits, and checks what
 * reaches the test doubles of the host classes. One line per failed check; exit status 1 if any.
 *
 * System properties: pennow.library (the library file), pennow.assets (the built assets),
 * pennow.data (a writable directory for the save store).
 */
public final class HostTest {
    private static final String STORE = "/data/pennow/UserDefault.xml";
    private static final String CHECK_PREFIX = "host: ";

    private HostTest() {}

    // --- what a native host call must look like on the Java side ---

    /** A host method as the library looks it up. */
    private record HostMethod(Class<?> cls, String name, String signature) {}

    private static final HostMethod[] HOST_METHODS = {
        new HostMethod(ActivityBase.class, "LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;"),
        new HostMethod(ActivityBase.class, "IsInternetConnection", "()Z"),
        new HostMethod(ActivityBase.class, "PlayEffectAsync", "(ILjava/lang/String;)V"),
        new HostMethod(ActivityBase.class, "SendShareText", "(Ljava/lang/String;Ljava/lang/String;)V"),
        new HostMethod(ActivityBase.class, "IsInstalledApp", "(Ljava/lang/String;)Z"),
        new HostMethod(ActivityBase.class, "OpenURL", "(Ljava/lang/String;)V"),
        new HostMethod(ActivityBase.class, "ShowQuitMessageBox", "()V"),
        new HostMethod(ActivityBase.class, "SetNoticeInterval", "(ILjava/lang/String;)V"),
        new HostMethod(ActivityBase.class, "CopySaveDataToSDCard", "(Ljava/lang/String;Ljava/lang/String;)V"),
        new HostMethod(ActivityBase.class, "CopySaveDataFromSDCard", "(Ljava/lang/String;Ljava/lang/String;)Z"),
        new HostMethod(ActivityBase.class, "GoogleAnalyticsSendScreenName", "(Ljava/lang/String;)V"),
        new HostMethod(AdActivity.class, "showAdBanner", "()V"),
        new HostMethod(AdActivity.class, "hideAdBanner", "()V"),
        new HostMethod(AdActivity.class, "SelectViewAd", "(Ljava/lang/String;)V"),
        new HostMethod(AdActivity.class, "MakeIconAdView", "(IIIIIZ)I"),
        new HostMethod(AdActivity.class, "ShowHideIconAdView", "(IZ)V"),
        new HostMethod(AdActivity.class, "ShowPopupAdView", "(I)V"),
        new HostMethod(AdActivity.class, "ShowMyAppWebView", "()V"),
    };

    private static final HostMethod[] CALLBACKS = {
        new HostMethod(ActivityBase.class, "NativeCallPlayEffectAsync", "(Ljava/lang/String;)V"),
        new HostMethod(ActivityBase.class, "NativeCallExit", "()V"),
        new HostMethod(ActivityBase.class, "NativeCallIsBuildAmazonAppStore", "()Z"),
        new HostMethod(AdActivity.class, "NativeCallRotateAd", "()V"),
        new HostMethod(AdActivity.class, "NativeCallIsEnableGameFeat", "()Z"),
        new HostMethod(TweetScreen.class, "NativeCallSendTweetEnd", "(II)V"),
    };

    // --- MyAPI's calls through the library, with what must reach the host and come back ---

    /** One library case run with `arg` and the answers set; the calls the host must see and the result. */
    private record Case(String label, String op, String arg, Map<String, Object> answers, List<String> calls,
                        String result) {}

    private static final String INVALID_UTF8_DECODED =
        new String(new byte[] {'a', (byte) 0xff, ' ', 'b', (byte) 0xe3, (byte) 0x81}, StandardCharsets.UTF_8);

    private static final Case[] CASES = {
        new Case("text with emoji", "GetString", "TalkEvent1_1", Map.of(),
                 List.of("ActivityBase.LocalizedString(\"TalkEvent1_1\", -1)"), "ハルの朝 🐧"),
        new Case("null text is an empty text", "GetString", "NullText", Map.of(),
                 List.of("ActivityBase.LocalizedString(\"NullText\", -1)"), ""),
        new Case("unpaired surrogate", "GetString", "LoneSurrogate", Map.of(),
                 List.of("ActivityBase.LocalizedString(\"LoneSurrogate\", -1)"), "x\uFFFDy"),
        new Case("language passed", "GetStringJapanese", "TweetText", Map.of(),
                 List.of("ActivityBase.LocalizedString(\"TweetText\", 0)"), "ペンノウの部屋 %s"),
        new Case("offline", "IsInternetConnection", null, Map.of("IsInternetConnection", false),
                 List.of("ActivityBase.IsInternetConnection()"), "false"),
        new Case("a host method that throws keeps the default", "IsInternetConnection", null,
                 Map.of("IsInternetConnection", HostRecorder.THROW), List.of("ActivityBase.IsInternetConnection()"),
                 "true"),
        new Case("a missing host method keeps the default", "GetCachesPath", null, Map.of(), List.of(),
                 "unchanged"),
        new Case("looping effect", "PlayEffectAsyncCore", "se03.ogg", Map.of(),
                 List.of("ActivityBase.PlayEffectAsync(1, \"se03.ogg\")"), ""),
        new Case("share text, no picture", "SendShareText", "ハルの部屋 🐧", Map.of(),
                 List.of("ActivityBase.SendShareText(\"ハルの部屋 🐧\", null)"), ""),
        new Case("invalid UTF-8 as Java decodes it", "SendShareTextInvalidUtf8", null, Map.of(),
                 List.of("ActivityBase.SendShareText(null, \"" + INVALID_UTF8_DECODED + "\")"), ""),
        new Case("package name of the maker's app", "IsInstalledApp", "wendlow",
                 Map.of("IsInstalledApp", false), List.of("ActivityBase.IsInstalledApp(\"jp.co.quorvane.wendlow\")"),
                 "false"),
        new Case("null app name", "IsInstalledApp", null, Map.of("IsInstalledApp", false),
                 List.of("ActivityBase.IsInstalledApp(null)"), "false"),
        new Case("open an address", "OpenURL", "http://example.com/app?id=7&lang=ja", Map.of(),
                 List.of("ActivityBase.OpenURL(\"http://example.com/app?id=7&lang=ja\")"), ""),
        new Case("quit question", "ShowQuitMessageBox", null, Map.of(),
                 List.of("ActivityBase.ShowQuitMessageBox()"), ""),
        new Case("reminder", "SetNoticeInterval", "NoticeText", Map.of(),
                 List.of("ActivityBase.SetNoticeInterval(3600, \"NoticeText\")"), ""),
        new Case("reminder cancelled", "SetNoticeInterval", null, Map.of(),
                 List.of("ActivityBase.SetNoticeInterval(0, null)"), ""),
        new Case("save copied out", "CopySaveDataToSDCard", null, Map.of(),
                 List.of("ActivityBase.CopySaveDataToSDCard(\"" + STORE + "\", \"UserDefault.xml\")"), ""),
        new Case("save copied back", "CopySaveDataFromSDCard", null, Map.of("CopySaveDataFromSDCard", true),
                 List.of("ActivityBase.CopySaveDataFromSDCard(\"" + STORE + "\", \"UserDefault.xml\")"), "true"),
        new Case("analytics screen", "SendScreenName", "PennowGameMainLayer", Map.of(),
                 List.of("ActivityBase.GoogleAnalyticsSendScreenName(\"PennowGameMainLayer\")"), ""),
        new Case("banner online", "ShowAdView", null, Map.of("IsInternetConnection", true),
                 List.of("ActivityBase.IsInternetConnection()", "AdActivity.showAdBanner()"), ""),
        new Case("banner offline", "ShowAdView", null, Map.of("IsInternetConnection", false),
                 List.of("ActivityBase.IsInternetConnection()", "AdActivity.hideAdBanner()"), ""),
        new Case("no banner chosen", "SelectViewAd", null, Map.of(), List.of("AdActivity.SelectViewAd(null)"), ""),
        new Case("icon ad view", "MakeIconAdView", null, Map.of("MakeIconAdView", 42),
                 List.of("AdActivity.MakeIconAdView(32, 70, 1, 48, 24, false)"), "42"),
        new Case("icon ads shown", "ShowHideIconAdView", null, Map.of(),
                 List.of("AdActivity.ShowHideIconAdView(7, true)"), ""),
        new Case("pop-up ad", "ShowPopupAdView", null, Map.of("IsInternetConnection", true),
                 List.of("ActivityBase.IsInternetConnection()", "AdActivity.ShowPopupAdView(2)"), ""),
        new Case("app list page", "ShowMyAppWebView", null, Map.of(), List.of("AdActivity.ShowMyAppWebView()"), ""),
        new Case("arguments that do not fit the signature never reach Java", "ArgumentsNotFittingTheSignature", null,
                 Map.of(), List.of(), "missing"),
        new Case("a class the library holds no reference to is missing", "UnknownClass", null, Map.of(), List.of(),
                 "missing"),
    };

    public static void main(String[] args) {
        String library = property("pennow.library");
        String assets = property("pennow.assets");
        String data = property("pennow.data");
        // "gles2": the test host makes a GL context current before the first surface, as a phone
        // does; "software": it has none, and the library draws in memory.
        String gl = property("pennow.gl");
        HostRecorder.string("TalkEvent1_1", "ハルの朝 🐧");
        HostRecorder.string("NullText", null);
        HostRecorder.string("LoneSurrogate", "x\uD800y");
        HostRecorder.string("TweetText", "ペンノウの部屋 %s");

        step("the doubles have the host's methods", HostTest::checkDoubles);
        step("load", () -> {
            System.load(library);
            NativeTestHooks.setResourceRoot(assets);
            NativeTestHooks.setWritablePath(data);
            check("no application before the first surface", NativeTestHooks.applicationId() == 0);
            if (gl.equals("gles2")) expect("an EGL context for the GL thread", "", NativeTestHooks.makeGlContext(320, 480));
        });
        step("first surface launches", () -> launch(gl));
        step("host calls", () -> {
            for (Case c : CASES) runCase(c, NativeTestHooks::callMyAPI);
        });
        step("host calls from a native thread", () -> {
            runCase(new Case("native thread", "IsInstalledApp", "wendlow", Map.of("IsInstalledApp", true),
                             List.of("ActivityBase.IsInstalledApp(\"jp.co.quorvane.wendlow\")"), "true"),
                    NativeTestHooks::callMyAPIOnNativeThread);
            expect("the call came on the attached native thread", "pennow-native", HostRecorder.lastThread());
            // A thread that exits attached stays in the VM's list and keeps the VM from shutting down.
            check("the native thread was detached when it ended",
                  Thread.getAllStackTraces().keySet().stream().noneMatch(t -> t.getName().equals("pennow-native")));
        });
        step("many host calls in one native frame", () -> {
            // A local reference left behind per call overflows the frame; -Xcheck:jni reports it.
            byte[] last = NativeTestHooks.callMyAPIRepeatedly("GetString", "TalkEvent1_1", 200);
            HostRecorder.takeCalls();
            expect("result of the last of many calls", "ハルの朝 🐧", utf8(last));
        });
        step("frame time", HostTest::frameTime);
        step("call-backs", HostTest::callbacks);
        step("pause and resume", HostTest::pauseAndResume);
        step("second surface", () -> secondSurface(gl));
        step("exit", () -> {
            ActivityBase.NativeCallExit();
            check("NativeCallExit ends the director", NativeTestHooks.isEnded());
            check("no frame after the end", !PennowRenderer.nativeRender());
        });

        Checks.finish(CHECK_PREFIX, "all checks passed");
    }

    private static void launch(String gl) {
        // A quit before the first surface has no app to end; the app created next must run.
        ActivityBase.NativeCallExit();
        check("NativeCallExit before the first surface ends nothing", !NativeTestHooks.isEnded());
        PennowRenderer.nativeInit(320, 480);
        long app = NativeTestHooks.applicationId();
        check("the first surface creates the application", app != 0);
        expect("frame size and render backend", "320x480 320x480", NativeTestHooks.frameSize());
        expect("the backend follows the thread's GL context", gl, NativeTestHooks.backendName());
        expect("the launch scene runs", "LaunchLayer", NativeTestHooks.runningLayer());
        // Frames step by the real time, as a 60 Hz display gives them. The splash waits 0.5 s, the
        // preload takes a frame, the cross-fade 0.5 s: the main game is in well before 10 s.
        List<String> launchCalls = new ArrayList<>();
        boolean launching = true;
        long start = System.nanoTime();
        for (int frame = 0; System.nanoTime() - start < 10_000_000_000L; ++frame) {
            if (!PennowRenderer.nativeRender()) {
                check("frame " + frame + " keeps the program running", false);
                break;
            }
            if (launching) launchCalls.addAll(HostRecorder.takeCalls());
            launching = launching && NativeTestHooks.runningLayer().equals("LaunchLayer");
            if (NativeTestHooks.runningLayer().equals("GameMainLayer")) break;
            sleep(16);
        }
        expect("frames step the director into the main game", "GameMainLayer", NativeTestHooks.runningLayer());
        expect("the room's frame is the software renderer's", 0, NativeTestHooks.frameDifferenceFromSoftware() / 10);
        check("the launch scene only preloads sounds, it plays none: " + launchCalls,
              launchCalls.stream().noneMatch(c -> c.startsWith("ActivityBase.PlayEffectAsync(")));
        HostRecorder.takeCalls();
    }

    // A frame steps the game by the real time since the previous one, at most a quarter second.
    private static void frameTime() {
        long before = System.nanoTime();
        PennowRenderer.nativeRender();
        check("a watch joins the running scene", NativeTestHooks.startFrameWatch());
        sleep(100);
        PennowRenderer.nativeRender();
        double elapsed = (System.nanoTime() - before) / 1e9;
        double first = NativeTestHooks.watchedSeconds();
        check("a frame 0.1 s after the last steps the game by the time between: " + first + " s of " + elapsed + " s",
              first >= 0.099 && first <= Math.min(elapsed, 0.25) + 0.001);
        sleep(400);
        PennowRenderer.nativeRender();
        double second = NativeTestHooks.watchedSeconds() - first;
        check("a frame after 0.4 s steps a quarter second: " + second, Math.abs(second - 0.25) < 1e-6);
        HostRecorder.takeCalls();
    }

    private static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private static void callbacks() {
        ActivityBase.NativeCallPlayEffectAsync("se06");
        expectCalls("NativeCallPlayEffectAsync plays the cue's file", List.of("ActivityBase.PlayEffectAsync(0, \"se06.ogg\")"));
        ActivityBase.NativeCallPlayEffectAsync(null);
        expectCalls("NativeCallPlayEffectAsync with no name plays nothing", List.of());
        check("the sound setting can be switched", NativeTestHooks.setSound(false));
        ActivityBase.NativeCallPlayEffectAsync("se06");
        expectCalls("sound off plays nothing", List.of());
        NativeTestHooks.setSound(true);
        check("NativeCallIsBuildAmazonAppStore is false", !ActivityBase.NativeCallIsBuildAmazonAppStore());
        check("NativeCallIsEnableGameFeat is true", AdActivity.NativeCallIsEnableGameFeat());
        AdActivity.NativeCallRotateAd();
        // Handles name layers by number; none of these may be taken for an address.
        int handle = NativeTestHooks.runningLayerHandle();
        check("the main layer has a handle", handle != 0);
        for (int h : new int[] {0, handle, handle + 1000, -1, Integer.MIN_VALUE}) TweetScreen.NativeCallSendTweetEnd(h, 1);
        HostRecorder.takeCalls();
        check("the call-backs keep the program running", PennowRenderer.nativeRender());
    }

    private static void pauseAndResume() {
        PennowRenderer.nativeOnPause();
        check("background stops the animation", !NativeTestHooks.isAnimating());
        PennowRenderer.nativeOnResume();
        check("foreground restarts the animation", NativeTestHooks.isAnimating());
        HostRecorder.takeCalls();
    }

    private static void secondSurface(String gl) {
        long app = NativeTestHooks.applicationId();
        int generation = NativeTestHooks.textureGeneration();
        NativeTestHooks.watchNotification("event_come_to_foreground");
        if (gl.equals("gles2")) check("a new GL context", NativeTestHooks.recreateGlContext());
        PennowRenderer.nativeInit(320, 480);
        expect("the backend after the second surface", gl, NativeTestHooks.backendName());
        check("the second surface creates no second application", NativeTestHooks.applicationId() == app);
        expect("the second surface does not launch again", "GameMainLayer", NativeTestHooks.runningLayer());
        check("the second surface reloads the textures", NativeTestHooks.textureGeneration() > generation);
        check("the second surface posts event_come_to_foreground",
              NativeTestHooks.notificationSeen("event_come_to_foreground"));
        check("frames go on after the second surface", PennowRenderer.nativeRender());
        expect("still the main game", "GameMainLayer", NativeTestHooks.runningLayer());
        expect("the frame after the second surface is drawn again, textures and all", 0,
               NativeTestHooks.frameDifferenceFromSoftware() / 10);
        HostRecorder.takeCalls();
    }

    private static void runCase(Case c, BiFunction<String, String, byte[]> library) {
        HostRecorder.takeCalls();
        c.answers().forEach(HostRecorder::answer);
        byte[] result = library.apply(c.op(), c.arg());
        HostRecorder.clearAnswers();
        expect(c.label() + ": result", c.result(), utf8(result));
        expectCalls(c.label() + ": host calls", c.calls());
    }

    private static void checkDoubles() {
        for (HostMethod m : HOST_METHODS) checkMethod(m, false);
        for (HostMethod m : CALLBACKS) checkMethod(m, true);
        check("ActivityBase has no GetCachesPath, so its default is exercised",
              Arrays.stream(ActivityBase.class.getDeclaredMethods()).noneMatch(m -> m.getName().equals("GetCachesPath")));
    }

    private static void checkMethod(HostMethod want, boolean nativeMethod) {
        List<Method> found = new ArrayList<>();
        for (Method m : want.cls().getDeclaredMethods())
            if (m.getName().equals(want.name())) found.add(m);
        String where = want.cls().getSimpleName() + "." + want.name();
        if (found.size() != 1) {
            check(where + " is declared once", false);
            return;
        }
        Method m = found.get(0);
        expect(where + " signature", want.signature(), descriptor(m));
        check(where + " is public static", Modifier.isPublic(m.getModifiers()) && Modifier.isStatic(m.getModifiers()));
        check(where + (nativeMethod ? " is native" : " is not native"), Modifier.isNative(m.getModifiers()) == nativeMethod);
    }

    private static String descriptor(Method m) {
        StringBuilder s = new StringBuilder("(");
        for (Class<?> p : m.getParameterTypes()) s.append(descriptor(p));
        return s.append(')').append(descriptor(m.getReturnType())).toString();
    }

    private static String descriptor(Class<?> c) {
        if (c == void.class) return "V";
        if (c == boolean.class) return "Z";
        if (c == int.class) return "I";
        if (c == long.class) return "J";
        if (c.isArray()) return "[" + descriptor(c.getComponentType());
        if (c.isPrimitive()) return "?" + c.getName();
        return "L" + c.getName().replace('.', '/') + ";";
    }

    // --- checking ---

    private static void step(String name, Runnable body) {
        try {
            body.run();
        } catch (Throwable t) {
            fail(name + ": threw " + t);
        }
    }

    private static void check(String what, boolean ok) { Checks.check(what, ok); }

    private static void expect(String what, Object want, Object got) { Checks.expect(what, want, got); }

    private static void expectCalls(String what, List<String> want) { expect(what, want, HostRecorder.takeCalls()); }

    private static void fail(String message) { Checks.fail(message); }

    private static String utf8(byte[] bytes) { return bytes == null ? null : new String(bytes, StandardCharsets.UTF_8); }

    private static String property(String name) { return Checks.property(name); }
}
