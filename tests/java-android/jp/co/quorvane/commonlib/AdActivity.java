package jp.co.quorvane.commonlib;

import jp.co.quorvane.commonlib.engine.HostCalls;

/** The test host's ad activity: as the app's, every call recorded through HostCalls. */
public class AdActivity {
    public static void showAdBanner() { HostCalls.ad("showAdBanner()"); }

    public static void hideAdBanner() { HostCalls.ad("hideAdBanner()"); }

    public static void SelectViewAd(String name) { HostCalls.ad("SelectViewAd(" + name + ")"); }

    public static int MakeIconAdView(int x, int y, int a, int b, int c, boolean flag) {
        return HostCalls.makeIconAdView(x, y, a, b, c, flag);
    }

    public static void ShowHideIconAdView(int id, boolean show) { HostCalls.ad("ShowHideIconAdView(" + id + ", " + show + ")"); }

    public static void ShowPopupAdView(int type) { HostCalls.ad("ShowPopupAdView(" + type + ")"); }

    public static void ShowMyAppWebView() { HostCalls.ad("ShowMyAppWebView()"); }

    public static native void NativeCallRotateAd();

    public static native boolean NativeCallIsEnableGameFeat();
}
