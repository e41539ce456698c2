package jp.co.quorvane.commonlib;

/** The library's entries for the host's GL renderer, as a real host declares them. */
public class PennowRenderer {
    /** Every time the GL surface is created; the first call launches the game. */
    public static native void nativeInit(int width, int height);

    /** One frame; false once the program has ended. */
    public static native boolean nativeRender();

    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
