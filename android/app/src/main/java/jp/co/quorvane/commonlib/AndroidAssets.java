package jp.co.quorvane.commonlib;

import android.content.res.AssetManager;
import java.io.IOException;
import java.io.InputStream;
import jp.co.quorvane.commonlib.engine.AssetSource;

/** The packaged files through AssetManager. */
final class AndroidAssets implements AssetSource {
    private final AssetManager assets;

    AndroidAssets(AssetManager assets) { this.assets = assets; }

    @Override
    public byte[] read(String name, long maxBytes) {
        if (!AssetSource.isSafeName(name)) return null;
        try (InputStream in = assets.open(name)) {
            return AssetSource.readLimited(in, maxBytes);
        } catch (IOException e) {
            return null;
        }
    }

    @Override
    public boolean exists(String name) {
        if (!AssetSource.isSafeName(name)) return false;
        try (InputStream in = assets.open(name)) {
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    @Override
    public String[] list(String folder) {
        try {
            String[] names = assets.list(folder);
            return names == null ? new String[0] : names;
        } catch (IOException e) {
            return new String[0];
        }
    }
}
