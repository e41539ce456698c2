// Built into the sanitized programs only (PENNOW_SANITIZE). GCC 12's AddressSanitizer takes a
// dynamic TLS block whose address is 16 past a page boundary for one with glibc 2.19's header,
// reads the two words before it as a range, and the leak check at exit then scans that made-up
// range and crashes ("Tracer caught signal 11", "LeakSanitizer has encountered a fatal error";
// google/sanitizers#1322, fixed in later runtimes). Mesa's driver is loaded with dlopen and has
// such blocks; where they land follows every allocation before them, so the CPU set (one
// llvmpipe thread per CPU) or the environment's size decided whether a GL test failed. Without
// the interceptor the dynamic TLS blocks are not scanned; nothing of ours keeps its only pointer
// to an allocation there. ASAN_OPTIONS still overrides this.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
