/*
 * Turns the query of a page's address into a WebOptions value. FromQuery cuts the text at each
 * '&', splits a piece at its first '=', and only then decodes both halves, so an encoded '&' or
 * '=' stays inside its value. Whole and Flag answer with an empty optional for text they refuse;
 * the option then keeps what it had and a line goes into problems. The options that depend on
 * `fixed` are settled after the last piece is read, so the order of names in the address does not
 * matter.
 */
#include "host/web/WebOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Gives -1 for anything but a hex digit, which is how Decode tells a broken escape from a whole
// one.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A whole decimal number within [lo, hi].
std::optional<long long> Whole(const std::string& text, long long lo, long long hi) {
    // The longest 64-bit value, -9223372036854775808, has 20 characters; longer text is refused
    // unparsed, even a small number padded with zeros.
    if (text.empty() || text.size() > 20) return std::nullopt;
    // strtoll reports overflow through errno and does not clear it on success, so an error left
    // from earlier would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || end == text.c_str() || v < lo || v > hi) return std::nullopt;
    // strtoll takes leading white space and a '+'; an address value is only digits.
    if (!(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return std::nullopt;
    return v;
}

std::optional<bool> Flag(const std::string& text) {
    // A bare name such as `fixed` arrives here as empty text and turns its flag on. The words
    // match in lower case only.
    if (text.empty() || text == "1" || text == "true" || text == "yes") return true;
    if (text == "0" || text == "false" || text == "no") return false;
    return std::nullopt;
}

} // namespace

std::string WebOptions::Decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // `%4A` gives 4 * 16 + 10 = 74, the letter J.
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool WebOptions::IsScriptName(const std::string& name) {
    // The name is later joined to a folder path. With no '/' allowed and no '.' in front, it can
    // only mean an entry directly in that folder.
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

WebOptions WebOptions::FromQuery(const std::string& query) {
    WebOptions o;
    std::string q = query;
    if (!q.empty() && q[0] == '?') q.erase(0, 1);
    size_t pos = 0;
    // When pos equals the size the piece is empty and skipped, and pos becomes size + 1, which
    // ends the loop.
    while (pos <= q.size()) {
        size_t amp = q.find('&', pos);
        if (amp == std::string::npos) amp = q.size();
        const std::string pair = q.substr(pos, amp - pos);
        pos = amp + 1;
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        // Without an '=', eq is npos and substr takes the whole piece as the name.
        const std::string name = Decode(pair.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : Decode(pair.substr(eq + 1));
        auto bad = [&](const std::string& want) {
            o.problems.push_back(name + "=" + value + ": " + want + "; the default is kept");
        };
        auto flag = [&](bool& out) {
            if (auto f = Flag(value))
                out = *f;
            else
                bad("not 1 or 0");
        };
        // A name given twice is applied twice: the last value that parses wins, and a bad one
        // after it changes nothing.
        if (name == "seed") {
            if (auto v = Whole(value, INT32_MIN, INT32_MAX))
                o.seed = long(*v);
            else
                bad("not a whole number from -2147483648 to 2147483647");
        } else if (name == "fixed") {
            flag(o.fixed);
        } else if (name == "fast") {
            flag(o.fast);
        } else if (name == "autoplay") {
            flag(o.autoplay);
        } else if (name == "offline") {
            flag(o.offline);
        } else if (name == "clock") {
            if (auto v = Whole(value, 0, INT32_MAX))
                o.clock = *v;
            else
                bad("not seconds since 1970 from 0 to 2147483647");
        } else if (name == "lang") {
            if (value == "en")
                o.language = Language::English;
            else if (value == "ja")
                o.language = Language::Japanese;
            else
                bad("not en or ja");
        } else if (name == "script") {
            if (IsScriptName(value))
                o.script = value;
            else
                bad("not a script's file name (letters, digits, '.', '-', '_')");
        } else if (name == "size") {
            // `800x600` splits into 800 and 600. A second 'x' falls into the height's text, where
            // Whole refuses it. Width and height are set together or not at all.
            const size_t x = value.find('x');
            auto w = x == std::string::npos ? std::nullopt : Whole(value.substr(0, x), 1, kMaxSide);
            auto h = x == std::string::npos ? std::nullopt : Whole(value.substr(x + 1), 1, kMaxSide);
            if (w && h) {
                o.width = int(*w);
                o.height = int(*h);
            } else {
                bad("not WxH with each side 1 to " + std::to_string(kMaxSide));
            }
        } else if (name == "hold") {
            if (auto v = Whole(value, 0, INT64_MAX))
                o.hold = uint64_t(*v);
            else
                bad("not a frame number");
        }
        // Any other name belongs to whoever linked here (utm_source, fbclid): none of the game's.
    }
    if (o.fast && !o.fixed) {
        o.problems.push_back("fast=1 needs fixed=1; ignored");
        o.fast = false;
    }
    // Asks whether a hold is present, not whether it is nonzero, so hold=0 counts too. Clearing it
    // also keeps Debug() from seeing it.
    if (o.hold && !o.fixed) {
        o.problems.push_back("hold needs fixed=1; ignored");
        o.hold.reset();
    }
    return o;
}
