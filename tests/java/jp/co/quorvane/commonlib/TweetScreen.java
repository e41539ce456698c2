package jp.co.quorvane.commonlib;

/** Test double of the host's share screen: its call-back into the library. */
public class TweetScreen {
    public static native void NativeCallSendTweetEnd(int handle, int result);

    /**
     * Exists in Java, but the library holds no reference to this class: a call to it must answer
     * missing rather than be looked up by name on the calling thread.
     */
    public static void Probe() { HostRecorder.call("TweetScreen", "Probe"); }
}
