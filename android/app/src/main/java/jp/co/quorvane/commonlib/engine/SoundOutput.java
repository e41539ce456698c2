package jp.co.quorvane.commonlib.engine;

/**
 * Sound as the library asks for it: effects by file (a packaged name like "se02.ogg", or an
 * absolute path), kept loaded until unloaded, and one music track. SoundPool and MediaPlayer on a
 * phone; the test host records the calls.
 */
public interface SoundOutput {
    boolean load(String file);

    /** A channel id, or -1 when nothing plays. */
    int play(String file, boolean loop);

    boolean anyPlaying();

    void stopAll();

    void unloadAll();

    boolean playMusic(String file, boolean loop);

    boolean musicPlaying();

    void stopMusic();
}
