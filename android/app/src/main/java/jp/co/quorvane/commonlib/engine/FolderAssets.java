package jp.co.quorvane.commonlib.engine;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Arrays;

/** The packaged files from a folder: the test host's stand-in for a phone's AssetManager. */
public final class FolderAssets implements AssetSource {
    private final File root;

    public FolderAssets(File root) { this.root = root; }

    private File fileOf(String name) { return AssetSource.isSafeName(name) ? new File(root, name) : null; }

    @Override
    public byte[] read(String name, long maxBytes) {
        File f = fileOf(name);
        if (f == null || !f.isFile() || f.length() > maxBytes) return null;
        try (InputStream in = new FileInputStream(f)) {
            return AssetSource.readLimited(in, maxBytes);
        } catch (IOException e) {
            return null;
        }
    }

    @Override
    public boolean exists(String name) {
        File f = fileOf(name);
        return f != null && f.isFile() && f.canRead();
    }

    @Override
    public String[] list(String folder) {
        File f = folder.isEmpty() ? root : fileOf(folder);
        String[] names = f == null ? null : f.list();
        if (names == null) return new String[0];
        Arrays.sort(names);
        return names;
    }
}
