// Frame payloads encrypted and decrypted per second: a typical table event (~200 bytes) and a
// large lobby or history frame (~4 KB).
#include <benchmark/benchmark.h>

#include <string>

#include "Aes.h"

namespace {

const std::string kKey = "Quillora-Key-016";
const std::string kIv = "Quillora-IV-0016";

// Builds a payload of exactly `bytes` bytes, counted in UTF-8, where one event takes 105. For 200,
// a second event would reach 211, so one is kept and spaces fill up to 199 before the closing
// bracket; for 4096, 38 events fit.
std::string Frame(size_t bytes) {
    const std::string event =
        R"({"status":"success","en":"COR","message":"","data":{"si":2,"msg":"Nice hand, Zoë! 🃏","un":"Ωmega"}},)";
    std::string out = "[";
    while (out.size() + event.size() < bytes) out += event;
    out.resize(bytes - 1, ' ');
    return out + "]";
}

void Encrypt(benchmark::State& state) {
    const std::string plain = Frame(size_t(state.range(0)));
    for (auto _ : state) {
        auto cipher = Aes::Encrypt(plain, kKey, kIv);
        benchmark::DoNotOptimize(cipher);
    }
    // Counts plain bytes, not cipher bytes, so that this rate compares directly with Decrypt's.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
}

void Decrypt(benchmark::State& state) {
    const std::string plain = Frame(size_t(state.range(0)));
    // Encrypted once, before the timed loop, so that only decryption is measured.
    const std::string cipher = *Aes::Encrypt(plain, kKey, kIv);
    for (auto _ : state) {
        auto out = Aes::Decrypt(cipher, kKey, kIv);
        if (!out || out->size() != plain.size()) state.SkipWithError("decryption failed");
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
}

BENCHMARK(Encrypt)->Arg(200)->Arg(4096);
BENCHMARK(Decrypt)->Arg(200)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
