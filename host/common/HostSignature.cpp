/*
 * Checks a call's arguments against its JNI signature and renders a call with its answer as one
 * JSON line. ParameterKinds walks the part in parentheses and lists the wanted kinds, which
 * ArgumentsFit compares one by one. LogLine uses the return type to choose which field of the
 * result to print.
 */
#include "host/common/HostSignature.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <vector>

namespace {

constexpr const char* kString = "Ljava/lang/String;";

// The argument kinds a JNI signature asks for; false when it holds a type the bridge cannot pass.
bool ParameterKinds(const std::string& signature, std::vector<HostArg::Kind>& kinds) {
    if (signature.empty() || signature[0] != '(') return false;
    size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        if (signature[i] == 'I') {
            kinds.push_back(HostArg::Kind::Int);
            ++i;
        } else if (signature[i] == 'Z') {
            kinds.push_back(HostArg::Kind::Bool);
            ++i;
        } else if (signature.compare(i, std::strlen(kString), kString) == 0) {
            kinds.push_back(HostArg::Kind::Text);
            i += std::strlen(kString);
        } else {
            return false;
        }
    }
    // Running off the end means the parenthesis was never closed, so the signature is refused.
    return i < signature.size();
}

} // namespace

bool HostSignature::ArgumentsFit(const HostCall& call) {
    std::vector<HostArg::Kind> kinds;
    // The sizes must match before the loop, which indexes args by the length of kinds.
    if (!ParameterKinds(call.signature, kinds) || kinds.size() != call.args.size()) return false;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (call.args[i].kind != kinds[i]) return false;
    return true;
}

std::string HostSignature::ReturnType(const std::string& signature) {
    size_t close = signature.find(')');
    return close == std::string::npos ? std::string() : signature.substr(close + 1);
}

std::string HostSignature::LogLine(const HostCall& call, const HostResult& r, const std::string& note) {
    using json = nlohmann::ordered_json;
    json args = json::array();
    for (const HostArg& a : call.args) {
        switch (a.kind) {
        case HostArg::Kind::Text:
            args.push_back(a.text ? json(*a.text) : json(nullptr));
            break;
        case HostArg::Kind::Int:
            args.push_back(a.intValue);
            break;
        case HostArg::Kind::Bool:
            args.push_back(a.boolValue);
            break;
        }
    }
    json line = {
        {"class", call.className}, {"method", call.method}, {"signature", call.signature}, {"args", args}};
    std::string type = ReturnType(call.signature);
    // Tested first, so a missing call logs null whatever its return type. A void call logs null
    // too; the missing flag below tells the two apart.
    if (r.missing)
        line["result"] = nullptr;
    else if (type == "Z")
        line["result"] = r.boolValue;
    else if (type == "I")
        line["result"] = r.intValue;
    else if (type == kString)
        line["result"] = r.text ? json(*r.text) : json(nullptr);
    else
        line["result"] = nullptr;
    if (r.missing) line["missing"] = true;
    if (!note.empty()) line["note"] = note;
    // Texts from the game are not guaranteed UTF-8; a bad byte must not end the run.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}
