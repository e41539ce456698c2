package jp.co.quorvane.commonlib;

import android.content.Context;
import android.content.res.AssetFileDescriptor;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import java.io.IOException;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;
import jp.co.quorvane.commonlib.engine.AssetSource;
import jp.co.quorvane.commonlib.engine.SoundOutput;

/**
 * Effects through SoundPool (loaded once, played on free streams) and music through MediaPlayer.
 * SoundPool decodes on its own thread: a play asked for before the decoding ended starts when it
 * has.
 */
final class AndroidSound implements SoundOutput {
    private final Context context;
    private final SoundPool pool;
    private final Map<String, Integer> sounds = new HashMap<>();
    private final Set<Integer> ready = new HashSet<>();
    private final Map<Integer, Boolean> waiting = new HashMap<>();
    private final Set<Integer> streams = new HashSet<>();
    private MediaPlayer music;

    AndroidSound(Context context) {
        this.context = context.getApplicationContext();
        pool = new SoundPool.Builder()
                   .setMaxStreams(8)
                   .setAudioAttributes(new AudioAttributes.Builder()
                                           .setUsage(AudioAttributes.USAGE_GAME)
                                           .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                                           .build())
                   .build();
        pool.setOnLoadCompleteListener((p, id, status) -> {
            synchronized (this) {
                if (status != 0) return;
                ready.add(id);
                Boolean loop = waiting.remove(id);
                if (loop != null) streams.add(p.play(id, 1, 1, 1, loop ? -1 : 0, 1));
            }
        });
    }

    private AssetFileDescriptor open(String file) throws IOException {
        if (!AssetSource.isSafeName(file)) throw new IOException("not a packaged file: " + file);
        return context.getAssets().openFd(file);
    }

    @Override
    public synchronized boolean load(String file) {
        if (sounds.containsKey(file)) return true;
        try (AssetFileDescriptor fd = open(file)) {
            sounds.put(file, pool.load(fd, 1));
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    @Override
    public synchronized int play(String file, boolean loop) {
        if (!load(file)) return -1;
        int id = sounds.get(file);
        if (!ready.contains(id)) {
            waiting.put(id, loop);
            return id;
        }
        int stream = pool.play(id, 1, 1, 1, loop ? -1 : 0, 1);
        if (stream != 0) streams.add(stream);
        return stream == 0 ? -1 : stream;
    }

    // SoundPool cannot tell whether a stream still plays; the game only asks before it stops all.
    @Override
    public synchronized boolean anyPlaying() { return !streams.isEmpty() || !waiting.isEmpty(); }

    @Override
    public synchronized void stopAll() {
        for (int s : streams) pool.stop(s);
        streams.clear();
        waiting.clear();
    }

    @Override
    public synchronized void unloadAll() {
        stopAll();
        for (int id : sounds.values()) pool.unload(id);
        sounds.clear();
        ready.clear();
    }

    @Override
    public synchronized boolean playMusic(String file, boolean loop) {
        stopMusic();
        try (AssetFileDescriptor fd = open(file)) {
            MediaPlayer m = new MediaPlayer();
            m.setDataSource(fd.getFileDescriptor(), fd.getStartOffset(), fd.getLength());
            m.setLooping(loop);
            m.prepare();
            m.start();
            music = m;
            return true;
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    @Override
    public synchronized boolean musicPlaying() { return music != null && music.isPlaying(); }

    @Override
    public synchronized void stopMusic() {
        if (music == null) return;
        music.release();
        music = null;
    }
}
