package jp.co.quorvane.commonlib;

/** The library's entries for the host's GL renderer, as a real host declares them. */
public class PennowRenderer {
    /** Every time the GL surface is created; the first call launches the game. */
    public static native void nativeInit(int width, int height);

    /** One frame; false once the program has ended. */
    public static native boolean nativeRender();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    /** Touches in surface pixels from the top left, with the id the host keeps for the finger. */
    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    /** Android's key codes (4 back, 82 menu); true when the game takes the key. */
    public static native boolean nativeKeyDown(int keyCode);
}
