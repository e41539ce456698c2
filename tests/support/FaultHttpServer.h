// A real loopback HTTP server for the download tests: Python's http.server over a temporary
// folder (tests/support/fault_http_server.py), where paths listed in the folder's _faults.json
// answer with an error status or trickle their body.
#pragma once

#include "tests/engine/services/TempDirectory.h"
#include "tests/support/FaultServerProcess.h"

#include <fstream>
#include <string>

class FaultHttpServer {
public:
    FaultHttpServer() : m_process(PENNOW_SOURCE_DIR "/tests/support/fault_http_server.py", m_root.path()) {
        EXPECT_GT(m_process.port(), 0) << "the loopback server did not start: " << m_process.banner();
    }

    const TempDirectory& root() const { return m_root; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_process.port()); }
    void Faults(const std::string& json) const { m_root.write("_faults.json", json); }

private:
    TempDirectory m_root; // before the process, which serves it
    FaultServerProcess m_process;
};
