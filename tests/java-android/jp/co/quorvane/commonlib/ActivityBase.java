package jp.co.quorvane.commonlib;

import jp.co.quorvane.commonlib.engine.HostCalls;

/**
 * The test host's activity: the host methods as the app's ActivityBase has them, forwarding to
 * the same HostCalls over the JDK's services, without android.app.Activity around them.
 */
public class ActivityBase {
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

    public static native void NativeCallPlayEffectAsync(String name);

    public static native void NativeCallExit();

    public static native boolean NativeCallIsBuildAmazonAppStore();
}
