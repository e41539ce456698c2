package jp.co.quorvane.commonlib.engine;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * What ActivityBase's and AdActivity's static host methods do, over the platform's services:
 * the host classes only forward here, so the logic runs the same on a phone and in the test host.
 */
public final class HostCalls {
    private HostCalls() {}

    private static volatile HostServices services;
    private static final AtomicInteger nextIconView = new AtomicInteger(1);

    public static void install(HostServices s) { services = s; }

    public static HostServices services() { return services; }

    /** -1 is the player's language; a text missing in Japanese falls back to English; an unknown key is the key. */
    public static String localizedString(String key, int language) {
        HostServices s = services;
        if (s == null || key == null) return key;
        int lang = language == 0 || language == 1 ? language : s.playerLanguage();
        String text = s.text(key, lang);
        if (text == null && lang == 0) text = s.text(key, 1);
        return text == null ? key : text;
    }

    public static boolean isInternetConnection() {
        HostServices s = services;
        return s == null || s.online();
    }

    public static String cachesPath() {
        HostServices s = services;
        return s == null ? null : s.cachesPath();
    }

    public static String contentServer() {
        HostServices s = services;
        return s == null ? null : s.contentServer();
    }

    public static void playEffect(int loop, String file) {
        EngineHost.Platform p = EngineHost.platform();
        if (p != null && file != null && AssetSource.isSafeName(file)) p.sound.play(file, loop != 0);
    }

    public static void sendShareText(String text, String image) {
        HostServices s = services;
        if (s != null && (text != null || image != null)) s.share(text, image);
    }

    public static boolean isInstalledApp(String packageName) {
        HostServices s = services;
        return s != null && packageName != null && s.isInstalled(packageName);
    }

    /** Only web addresses leave the game: anything else could start another app's intent. */
    public static boolean openURL(String url) {
        HostServices s = services;
        if (s == null || url == null) return false;
        String lower = url.toLowerCase(java.util.Locale.ROOT);
        if (!lower.startsWith("http://") && !lower.startsWith("https://")) return false;
        s.openLink(url);
        return true;
    }

    public static void showQuitMessageBox() {
        HostServices s = services;
        if (s != null) s.askQuit();
    }

    /** 0 seconds with no text cancels the reminder. */
    public static void setNoticeInterval(int seconds, String text) {
        HostServices s = services;
        if (s == null) return;
        if (seconds <= 0 || text == null) s.cancelNotice();
        else s.scheduleNotice(seconds, text);
    }

    /** The store file copied out, replacing the last copy atomically. */
    public static boolean copySaveDataToSDCard(String path, String fileName) {
        File dir = externalDir();
        if (dir == null || path == null || !AssetSource.isSafeName(fileName) || fileName.contains("/")) return false;
        try {
            Files.createDirectories(dir.toPath());
            File temp = new File(dir, fileName + ".part");
            Files.copy(new File(path).toPath(), temp.toPath(), StandardCopyOption.REPLACE_EXISTING);
            Files.move(temp.toPath(), new File(dir, fileName).toPath(), StandardCopyOption.REPLACE_EXISTING,
                       StandardCopyOption.ATOMIC_MOVE);
            return true;
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    /** The copy brought back only where the store is missing: a store that exists is never replaced. */
    public static boolean copySaveDataFromSDCard(String path, String fileName) {
        File dir = externalDir();
        if (dir == null || path == null || !AssetSource.isSafeName(fileName) || fileName.contains("/")) return false;
        File from = new File(dir, fileName), to = new File(path);
        if (!from.isFile() || to.exists()) return false;
        try {
            Files.copy(from.toPath(), to.toPath());
            return true;
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    private static File externalDir() {
        HostServices s = services;
        String p = s == null ? null : s.externalSavePath();
        return p == null ? null : new File(p);
    }

    public static void ad(String what) {
        HostServices s = services;
        if (s != null) s.adCall(what);
    }

    /** A new id for each icon ad view the game makes. */
    public static int makeIconAdView(int x, int y, int a, int b, int c, boolean flag) {
        ad("MakeIconAdView(" + x + ", " + y + ", " + a + ", " + b + ", " + c + ", " + flag + ")");
        return nextIconView.getAndIncrement();
    }
}
