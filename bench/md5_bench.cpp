// CGetMD5 against OpenSSL's MD5 over the same bytes, at the sizes the game hashes: a save entry's
// name or value (16 bytes), a small file (1 KiB) and a downloaded icon or picture (1 MiB).
#include "BaselineReporter.h"

#include "commonlib/CGetMD5.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include <vector>

namespace {

std::vector<unsigned char> Bytes(size_t n) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i * 131 + 7);
    return v;
}

void BM_Md5Ours(benchmark::State& state) {
    const auto data = Bytes(size_t(state.range(0)));
    CGetMD5 md5;
    unsigned char digest[CGetMD5::kBinLength];
    for (auto _ : state) {
        md5.Update(data.data(), data.size());
        md5.GetBin(digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_Md5OpenSSL(benchmark::State& state) {
    const auto data = Bytes(size_t(state.range(0)));
    unsigned char digest[MD5_DIGEST_LENGTH];
    for (auto _ : state) {
        MD5(data.data(), data.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(BM_Md5OpenSSL)->Arg(16)->Arg(1024)->Arg(1 << 20);
BENCHMARK(BM_Md5Ours)->Arg(16)->Arg(1024)->Arg(1 << 20);

} // namespace

BENCHMARK_MAIN();
