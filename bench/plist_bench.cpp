// The property-list reader on a dictionary of 64,000 keys against pugixml parsing the same text
// and walking its key and value elements, the floor of any XML-based reader.
#include "BaselineReporter.h"

#include "engine/services/PropertyList.h"

#include <pugixml.hpp>

#include <string>

namespace {

constexpr int kKeys = 64000;

const std::string& BigPlist() {
    static const std::string text = [] {
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
        for (int i = 0; i < kKeys; ++i)
            s += "<key>key" + std::to_string(i) + "</key><integer>" + std::to_string(i * 7) + "</integer>\n";
        s += "</dict></plist>\n";
        return s;
    }();
    return text;
}

void BM_PlistOurs(benchmark::State& state) {
    const std::string& text = BigPlist();
    for (auto _ : state) {
        auto result = engine::PropertyList::parse(text);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PlistOurs)->Unit(benchmark::kMillisecond);

void BM_PlistPugixml(benchmark::State& state) {
    const std::string& text = BigPlist();
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        size_t n = 0;
        for (pugi::xml_node child : doc.child("plist").child("dict").children())
            n += child.child_value()[0] != 0;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_PlistPugixml)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN_WITH_BASELINE("BM_PlistPugixml")
