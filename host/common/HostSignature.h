// The JNI signature rules every host applies to a call the same way: whether the arguments fit
// the signature (JNI would crash on ones that do not; a host refuses them), and the call as one
// JSON line for the logs.
#pragma once

#include "commonlib/HostBridge.h"

#include <string>

class HostSignature {
public:
    static bool ArgumentsFit(const HostCall& call);
    // The part after ')': "V", "Z", "I", "Ljava/lang/String;"; empty for a broken signature.
    static std::string ReturnType(const std::string& signature);
    // `class`, `method`, `signature`, `args`, `result`, and `missing` / `note` when there is
    // something to say; without the line break. Bytes that are not UTF-8 are replaced.
    static std::string LogLine(const HostCall& call, const HostResult& result, const std::string& note);
};
