/*
 * Copies the address's query, its origin and the browser's language into strings and starts the
 * program.
 */
#include "host/web/WebProgram.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

EM_JS(char*, pennow_page_text, (int which), {
    var t = which == 0   ? window.location.search
            : which == 1 ? window.location.origin
                         : (navigator.language || "");
    return allocateUTF8(t);
});

namespace {
std::string PageText(int which) {
    char* text = pennow_page_text(which);
    std::string out = text ? text : "";
    // allocateUTF8 took this memory from the module's heap, so it is released once copied.
    free(text);
    return out;
}
} // namespace

int main() {
    WebProgram::Main(PageText(0), PageText(1), PageText(2));
    return 0;
}
