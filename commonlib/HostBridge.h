// The one way out to the host: a static method of a host class named by class path, method name
// and JNI signature, with text (or null), int and bool arguments. Android answers it through JNI;
// the desktop program and the tests answer it themselves.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct HostArg {
    enum class Kind { Text, Int, Bool };
    Kind kind = Kind::Text;
    std::optional<std::string> text; // nullopt: a null reference
    int intValue = 0;
    bool boolValue = false;

    static HostArg Text(std::optional<std::string> t) { return {Kind::Text, std::move(t), 0, false}; }
    static HostArg Int(int v) { return {Kind::Int, std::nullopt, v, false}; }
    static HostArg Bool(bool v) { return {Kind::Bool, std::nullopt, 0, v}; }
};

struct HostCall {
    std::string className; // "jp/co/quorvane/commonlib/ActivityBase"
    std::string method;
    std::string signature; // "(Ljava/lang/String;I)Ljava/lang/String;"
    std::vector<HostArg> args;
};

struct HostResult {
    bool missing = true; // the host has no such method: the caller keeps its default
    bool boolValue = false;
    int intValue = 0;
    std::optional<std::string> text; // a string result; nullopt for a null reference
    static HostResult Missing() { return {}; }
    static HostResult Void() { return {false, false, 0, std::nullopt}; }
    static HostResult Bool(bool v) { return {false, v, 0, std::nullopt}; }
    static HostResult Int(int v) { return {false, false, v, std::nullopt}; }
    static HostResult Text(std::optional<std::string> t) { return {false, false, 0, std::move(t)}; }
};

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual HostResult CallStatic(const HostCall& call) = 0;

    // The bridge every host call goes through; with none installed every method is missing.
    static HostBridge* Current();
    static void SetCurrent(HostBridge* bridge);
};

// The host's class paths.
inline constexpr const char* kHostActivityBase = "jp/co/quorvane/commonlib/ActivityBase";
inline constexpr const char* kHostAdActivity = "jp/co/quorvane/commonlib/AdActivity";
