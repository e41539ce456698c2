package jp.co.quorvane.commonlib;

/** The text blocks whose sizes both libraries must agree on: name, pixel size, box width and height, text. */
final class TextSizes {
    private TextSizes() {}

    static final String[][] CASES = {
        {"en-line", "16", "0", "0", "Haru's room"},
        {"en-two-lines", "16", "0", "0", "A letter from home!\\nTen thousand yen."},
        {"en-wrapped", "16", "224", "0", "The first month is April, and every month opens with a talk."},
        {"en-box", "12", "224", "48", "Tap the things on the floor."},
        {"en-small", "12", "0", "0", "jumping quickly"},
        {"ja-line", "16", "0", "0", "ハルの部屋"},
        {"ja-wrapped", "16", "224", "0", "四月から三月まで、毎月お話があります。床の物をタップしてね。"},
        {"ja-mixed", "16", "0", "0", "お金 10000 円"},
        {"ja-box", "12", "320", "40", "ペンノウの部屋へようこそ\\n二行目"},
    };

    static String text(String[] c) { return c[4].replace("\\n", "\n"); }
}
