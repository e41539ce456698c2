// The reader of Android's strings.xml, which the desktop host loads the texts from.
#include "host/common/AndroidStrings.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AndroidStrings strings;
    std::string error;
    strings.LoadText(std::string(reinterpret_cast<const char*>(data), size), &error);
    (void)strings.Find("TalkEvent1_1");
    (void)AndroidStrings::Unescape(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
