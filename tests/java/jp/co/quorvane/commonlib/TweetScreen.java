package jp.co.quorvane.commonlib;

/** Test double of the host's share screen: only its call-back into the library. */
public class TweetScreen {
    public static native void NativeCallSendTweetEnd(int handle, int result);
}
