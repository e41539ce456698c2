package jp.co.quorvane.commonlib;

/** The test host's share screen: its call-back into the library. */
public class TweetScreen {
    public static native void NativeCallSendTweetEnd(int handle, int result);
}
