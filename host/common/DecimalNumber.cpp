/*
 * Accepts a text only when the whole of it matches the decimal grammar, then lets strtod work out
 * the value. The grammar goes first because strtod skips leading white space and stops quietly at
 * trailing text.
 */
#include "host/common/DecimalNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// [+-] digits [. digits] [e [+-] digits], with digits on at least one side of the point.
bool IsDecimal(const std::string& t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i)
        ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && IsDigit(t[i]); ++i)
            ++digits;
    // "5." and ".5" each count one digit and pass; "." and "-" count none.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (i >= t.size() || !IsDigit(t[i])) return false;
        while (i < t.size() && IsDigit(t[i]))
            ++i;
    }
    return i == t.size();
}

} // namespace

bool DecimalNumber::Parse(const std::string& text, double& out) {
    if (!IsDecimal(text)) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // 1e999 fits the grammar but overflows, so it ends here, with `out` untouched.
    if (errno == ERANGE || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}
