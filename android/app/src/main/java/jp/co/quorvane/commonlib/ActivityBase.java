package jp.co.quorvane.commonlib;

import android.app.Activity;
import android.os.Bundle;
import jp.co.quorvane.commonlib.engine.EngineHost;
import jp.co.quorvane.commonlib.engine.HostCalls;

/**
 * The host activity: it installs the platform's adapters, loads libpennow.so, shows the GL
 * surface, and answers the library's host calls (static methods, found by name and signature)
 * by forwarding them to HostCalls, whose logic the test host runs too.
 */
public class ActivityBase extends Activity {
    private PennowSurfaceView glView;
    private static boolean loaded = false;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        AndroidServices services = new AndroidServices(this);
        HostCalls.install(services);
        if (!loaded) {
            // The library reads the writable path from the engine host when it loads.
            EngineHost.install(new EngineHost.Platform(new AndroidAssets(getAssets()), new AndroidSound(this),
                                                       new AndroidGlyphs(getAssets()), getFilesDir().getPath()));
            System.loadLibrary("pennow");
            loaded = true;
        }
        glView = new PennowSurfaceView(this);
        services.setSurface(glView);
        setContentView(glView);
    }

    @Override
    protected void onPause() {
        // Queued before the GL thread pauses, so the game saves while its thread still runs.
        glView.queueEvent(PennowRenderer::nativeOnPause);
        glView.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        glView.onResume();
        glView.queueEvent(PennowRenderer::nativeOnResume);
    }

    // --- the host calls of the library (JNI signatures fixed by the library) ---

    public static String LocalizedString(String key, int language) { return HostCalls.localizedString(key, language); }

    public static boolean IsInternetConnection() { return HostCalls.isInternetConnection(); }

    public static String GetCachesPath() { return HostCalls.cachesPath(); }

    public static String GetContentServerURL() { return HostCalls.contentServer(); }

    public static void PlayEffectAsync(int loop, String file) { HostCalls.playEffect(loop, file); }

    public static void SendShareText(String text, String image) { HostCalls.sendShareText(text, image); }

    public static boolean IsInstalledApp(String packageName) { return HostCalls.isInstalledApp(packageName); }

    public static void OpenURL(String url) { HostCalls.openURL(url); }

    public static void ShowQuitMessageBox() { HostCalls.showQuitMessageBox(); }

    public static void SetNoticeInterval(int seconds, String text) { HostCalls.setNoticeInterval(seconds, text); }

    public static void CopySaveDataToSDCard(String path, String fileName) { HostCalls.copySaveDataToSDCard(path, fileName); }

    public static boolean CopySaveDataFromSDCard(String path, String fileName) {
        return HostCalls.copySaveDataFromSDCard(path, fileName);
    }

    public static void GoogleAnalyticsSendScreenName(String name) { HostCalls.ad("GoogleAnalyticsSendScreenName(" + name + ")"); }

    // --- the library's call-backs; the host calls them on the GL thread ---

    public static native void NativeCallPlayEffectAsync(String name);

    public static native void NativeCallExit();

    public static native boolean NativeCallIsBuildAmazonAppStore();
}
