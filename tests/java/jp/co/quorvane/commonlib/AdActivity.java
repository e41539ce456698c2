package jp.co.quorvane.commonlib;

/** Test double of the host's ad activity; see ActivityBase. */
public class AdActivity {
    public static void showAdBanner() { HostRecorder.call("AdActivity", "showAdBanner"); }

    public static void hideAdBanner() { HostRecorder.call("AdActivity", "hideAdBanner"); }

    public static void SelectViewAd(String name) { HostRecorder.call("AdActivity", "SelectViewAd", name); }

    public static int MakeIconAdView(int x, int y, int a, int b, int c, boolean flag) {
        return HostRecorder.asInt(HostRecorder.call("AdActivity", "MakeIconAdView", x, y, a, b, c, flag));
    }

    public static void ShowHideIconAdView(int id, boolean show) {
        HostRecorder.call("AdActivity", "ShowHideIconAdView", id, show);
    }

    public static void ShowPopupAdView(int type) { HostRecorder.call("AdActivity", "ShowPopupAdView", type); }

    public static void ShowMyAppWebView() { HostRecorder.call("AdActivity", "ShowMyAppWebView"); }

    public static native void NativeCallRotateAd();

    public static native boolean NativeCallIsEnableGameFeat();
}
