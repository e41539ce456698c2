// The reader of Android's strings.xml, which the desktop host loads the texts from.
#include "host/common/AndroidStrings.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    AndroidStrings strings;
    std::string error;
    if (strings.LoadText(text, &error)) {
        (void)strings.Find("TalkEvent1_1");
    } else {
        // A document that does not read still gives the unescaping its bytes, which a document
        // that reads has already handed it string by string.
        if (error.empty() || strings.Find("TalkEvent1_1")) __builtin_trap(); // said why, kept nothing
        (void)AndroidStrings::Unescape(text);
    }
    return 0;
}
