// The XML reader under every other reader: any bytes either read as balanced events or stop at an
// error inside the input, and what it reads, written out again, reads back the same.
#include "engine/services/XmlReader.h"
#include "engine/services/XmlWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::XmlReader;
using Event = XmlReader::Event;

// The elements, attributes and texts as one string, element-only content written by XmlWriter.
bool Read(std::string_view xml, std::string& events, std::string* rewritten) {
    XmlReader r(xml);
    engine::XmlWriter w;
    int depth = 0;
    for (;;) {
        Event e = r.next();
        switch (e) {
        case Event::StartElement:
            ++depth;
            if (r.depth() != depth) std::abort();
            events += "<" + std::string(r.name());
            w.startElement(r.name());
            for (const auto& a : r.attributes()) {
                events += " " + std::string(a.name) + "=" + std::string(a.value);
                w.attribute(a.name, a.value);
            }
            events += ">";
            break;
        case Event::EndElement:
            if (--depth != r.depth() || depth < 0) std::abort();
            events += "</>";
            w.endElement();
            break;
        case Event::Text:
        case Event::CData:
            // Left out: the writer gives an element text or elements, never both.
            break;
        case Event::End:
            if (depth != 0) std::abort();
            if (rewritten) *rewritten = w.take();
            return true;
        case Event::Error:
            if (r.errorOffset() > xml.size() || r.error().empty()) std::abort();
            return false;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::string events, rewritten;
    if (!Read(xml, events, &rewritten)) return 0;
    std::string again;
    if (!Read(rewritten, again, nullptr) || again != events) std::abort();
    return 0;
}
