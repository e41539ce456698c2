package jp.co.quorvane.commonlib;

/**
 * Test double of the host activity: the static methods the library calls, by the names and JNI
 * signatures the library relies on, each recording its call and answering from the table.
 * GetCachesPath is left out on purpose: the library must keep its default for a missing method.
 */
public class ActivityBase {
    public static String LocalizedString(String key, int language) {
        HostRecorder.call("ActivityBase", "LocalizedString", key, language);
        return HostRecorder.localized(key);
    }

    public static boolean IsInternetConnection() {
        return HostRecorder.asBoolean(HostRecorder.call("ActivityBase", "IsInternetConnection"));
    }

    public static void PlayEffectAsync(int loop, String file) {
        HostRecorder.call("ActivityBase", "PlayEffectAsync", loop, file);
    }

    public static void SendShareText(String text, String image) {
        HostRecorder.call("ActivityBase", "SendShareText", text, image);
    }

    public static boolean IsInstalledApp(String packageName) {
        return HostRecorder.asBoolean(HostRecorder.call("ActivityBase", "IsInstalledApp", packageName));
    }

    public static void OpenURL(String url) { HostRecorder.call("ActivityBase", "OpenURL", url); }

    public static void ShowQuitMessageBox() { HostRecorder.call("ActivityBase", "ShowQuitMessageBox"); }

    public static void SetNoticeInterval(int seconds, String text) {
        HostRecorder.call("ActivityBase", "SetNoticeInterval", seconds, text);
    }

    public static void CopySaveDataToSDCard(String path, String fileName) {
        HostRecorder.call("ActivityBase", "CopySaveDataToSDCard", path, fileName);
    }

    public static boolean CopySaveDataFromSDCard(String path, String fileName) {
        return HostRecorder.asBoolean(HostRecorder.call("ActivityBase", "CopySaveDataFromSDCard", path, fileName));
    }

    public static void GoogleAnalyticsSendScreenName(String name) {
        HostRecorder.call("ActivityBase", "GoogleAnalyticsSendScreenName", name);
    }

    public static native void NativeCallPlayEffectAsync(String name);

    public static native void NativeCallExit();

    public static native boolean NativeCallIsBuildAmazonAppStore();
}
