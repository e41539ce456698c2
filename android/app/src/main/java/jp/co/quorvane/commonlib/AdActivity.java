package jp.co.quorvane.commonlib;

import jp.co.quorvane.commonlib.engine.HostCalls;

/**
 * The ad side of the host: the library tells it which banner to show, asks for icon and pop-up
 * ads and the maker's app list. The app carries no ad network; each call is logged.
 */
public class AdActivity extends ActivityBase {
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
