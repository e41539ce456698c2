// A host for tests: records every call and answers from a table. A method not in the table is
// missing, as on a host that lacks it.
#pragma once

#include "commonlib/HostBridge.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class RecordingHost : public HostBridge {
public:
    RecordingHost() { HostBridge::SetCurrent(this); }
    ~RecordingHost() override {
        if (HostBridge::Current() == this) HostBridge::SetCurrent(nullptr);
    }

    HostResult CallStatic(const HostCall& call) override {
        calls.push_back(call);
        auto it = answers.find(call.method);
        if (it == answers.end()) return HostResult::Missing();
        return it->second(call);
    }

    // Answers `method` with a fixed result.
    void Answer(const std::string& method, HostResult result) {
        answers[method] = [result](const HostCall&) { return result; };
    }
    // Every method answers as a present void method (for calls whose result is not used).
    void AnswerVoid(const std::string& method) { Answer(method, HostResult::Void()); }
    // Texts by key for "LocalizedString"; an unknown key returns the key, as the hosts do.
    void Strings(std::map<std::string, std::string> table) {
        answers["LocalizedString"] = [table](const HostCall& c) {
            const std::string key = c.args.empty() ? std::string() : c.args[0].text.value_or("");
            auto it = table.find(key);
            return HostResult::Text(it == table.end() ? key : it->second);
        };
    }

    std::vector<HostCall> CallsTo(const std::string& method) const {
        std::vector<HostCall> out;
        for (const HostCall& c : calls)
            if (c.method == method) out.push_back(c);
        return out;
    }
    void Clear() { calls.clear(); }

    std::vector<HostCall> calls;
    std::map<std::string, std::function<HostResult(const HostCall&)>> answers;
};
