package jp.co.quorvane.commonlib;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import jp.co.quorvane.commonlib.engine.AssetSource;
import jp.co.quorvane.commonlib.engine.SoundOutput;

/** Sound in the test host: every call recorded; a file plays only when the assets have it. */
final class RecordingSound implements SoundOutput {
    private final AssetSource assets;
    private final List<String> calls = new ArrayList<>();
    private final Set<String> loaded = new HashSet<>();
    private int nextChannel = 1;
    private String music;

    RecordingSound(AssetSource assets) { this.assets = assets; }

    private boolean known(String file) { return file != null && (assets.exists(file) || new java.io.File(file).isFile()); }

    @Override
    public synchronized boolean load(String file) {
        calls.add("load " + file);
        if (!known(file)) return false;
        loaded.add(file);
        return true;
    }

    @Override
    public synchronized int play(String file, boolean loop) {
        calls.add("play " + file + (loop ? " loop" : ""));
        return known(file) ? nextChannel++ : -1;
    }

    @Override
    public synchronized boolean anyPlaying() { return false; }

    @Override
    public synchronized void stopAll() { calls.add("stopAll"); }

    @Override
    public synchronized void unloadAll() {
        calls.add("unloadAll");
        loaded.clear();
    }

    @Override
    public synchronized boolean playMusic(String file, boolean loop) {
        calls.add("music " + file);
        music = known(file) ? file : null;
        return music != null;
    }

    @Override
    public synchronized boolean musicPlaying() { return music != null; }

    @Override
    public synchronized void stopMusic() {
        calls.add("stopMusic");
        music = null;
    }

    synchronized List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    synchronized Set<String> loaded() { return new HashSet<>(loaded); }
}
