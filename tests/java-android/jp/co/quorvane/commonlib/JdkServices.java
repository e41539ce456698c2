package jp.co.quorvane.commonlib;

import java.io.ByteArrayInputStream;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import javax.xml.parsers.DocumentBuilderFactory;
import jp.co.quorvane.commonlib.engine.AssetSource;
import jp.co.quorvane.commonlib.engine.HostServices;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;

/**
 * The host's services in the test host: texts from the packaged strings.xml (read as Android's
 * resource compiler reads them), a folder for the caches, and every link, share, notice, quit
 * question and ad call recorded.
 */
final class JdkServices implements HostServices {
    private final Map<String, String> english, japanese;
    private final int language;
    private final String server, caches, external;
    private final List<String> calls = new ArrayList<>();
    volatile boolean online = true;

    JdkServices(AssetSource assets, int language, String server, String caches, String external) {
        english = load(assets, "strings/values/strings.xml");
        japanese = load(assets, "strings/values-ja/strings.xml");
        this.language = language;
        this.server = server;
        this.caches = caches;
        this.external = external;
    }

    static Map<String, String> load(AssetSource assets, String name) {
        Map<String, String> texts = new HashMap<>();
        byte[] bytes = assets.read(name, 4L << 20);
        if (bytes == null) return texts;
        try {
            DocumentBuilderFactory f = DocumentBuilderFactory.newInstance();
            f.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
            Document doc = f.newDocumentBuilder().parse(new ByteArrayInputStream(bytes));
            NodeList strings = doc.getElementsByTagName("string");
            for (int i = 0; i < strings.getLength(); ++i) {
                Element e = (Element) strings.item(i);
                texts.put(e.getAttribute("name"), unescape(e.getTextContent()));
            }
        } catch (Exception e) {
            System.out.println("host: cannot read " + name + ": " + e);
        }
        return texts;
    }

    /** Android's rules: escapes, white space collapsed outside double quotes, bare quotes dropped. */
    static String unescape(String raw) {
        StringBuilder out = new StringBuilder();
        boolean quoted = false, space = false;
        for (int i = 0; i < raw.length(); ++i) {
            char c = raw.charAt(i);
            if (c == '\\' && i + 1 < raw.length()) {
                char n = raw.charAt(++i);
                if (space) out.append(' ');
                space = false;
                switch (n) {
                case 'n': out.append('\n'); break;
                case 't': out.append('\t'); break;
                case 'u':
                    if (i + 4 < raw.length()) {
                        try {
                            out.append((char) Integer.parseInt(raw.substring(i + 1, i + 5), 16));
                            i += 4;
                        } catch (NumberFormatException e) {
                            out.append('u');
                        }
                    } else {
                        out.append('u');
                    }
                    break;
                default: out.append(n);
                }
                continue;
            }
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted && Character.isWhitespace(c)) {
                space = out.length() > 0;
                continue;
            }
            if (space) out.append(' ');
            space = false;
            out.append(c);
        }
        return out.toString();
    }

    private synchronized void record(String call) { calls.add(call); }

    synchronized List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    @Override
    public String text(String key, int lang) { return (lang == 0 ? japanese : english).get(key); }

    @Override
    public int playerLanguage() { return language; }

    @Override
    public boolean online() { return online; }

    @Override
    public void openLink(String url) { record("open " + url); }

    @Override
    public void share(String text, String imagePath) { record("share " + text + " " + imagePath); }

    @Override
    public void scheduleNotice(int seconds, String text) { record("notice " + seconds + " " + text); }

    @Override
    public void cancelNotice() { record("notice cancelled"); }

    @Override
    public void askQuit() { record("quit?"); }

    @Override
    public boolean isInstalled(String packageName) { return false; }

    @Override
    public String contentServer() { return server; }

    @Override
    public String cachesPath() { return caches; }

    @Override
    public String externalSavePath() { return external; }

    @Override
    public void adCall(String what) { record("ad " + what); }
}
