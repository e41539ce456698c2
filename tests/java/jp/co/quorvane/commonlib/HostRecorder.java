package jp.co.quorvane.commonlib;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the host test doubles share: every call that reaches them, written as
 * {@code Class.method(arg, ...)} with texts quoted and null as {@code null}, and the table they
 * answer from. Host calls may come from a native thread, hence the locking.
 */
final class HostRecorder {
    /** As an answer: the host method throws. */
    static final Object THROW = new Object();

    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Object> answers = new HashMap<>();
    private static final Map<String, String> strings = new HashMap<>();
    private static String lastThread = "";

    private HostRecorder() {}

    /** Records the call; the answer set for the method, or null when none is. */
    static synchronized Object call(String cls, String method, Object... args) {
        StringBuilder s = new StringBuilder(cls).append('.').append(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) s.append(", ");
            s.append(args[i] instanceof String ? "\"" + args[i] + "\"" : String.valueOf(args[i]));
        }
        calls.add(s.append(')').toString());
        lastThread = Thread.currentThread().getName();
        Object answer = answers.get(method);
        if (answer == THROW) throw new IllegalStateException(method + " fails, as the test asked");
        return answer;
    }

    static synchronized void answer(String method, Object value) { answers.put(method, value); }

    /** The localised texts; a key not in the table returns the key, as the hosts do. */
    static synchronized void string(String key, String text) { strings.put(key, text); }

    static synchronized String localized(String key) { return strings.containsKey(key) ? strings.get(key) : key; }

    /** The name of the thread the last call came on. */
    static synchronized String lastThread() { return lastThread; }

    static synchronized void clearAnswers() { answers.clear(); }

    /** The calls since the last take. */
    static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    static boolean asBoolean(Object answer) { return answer instanceof Boolean && (Boolean) answer; }

    static int asInt(Object answer) { return answer instanceof Integer ? (Integer) answer : 0; }
}
