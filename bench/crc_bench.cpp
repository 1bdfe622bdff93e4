// CRC-32/MPEG-2 throughput over 64 MiB, side by side with Boost.CRC's optimal table form
// configured for the same parameters.
#include <benchmark/benchmark.h>

#include <boost/crc.hpp>

#include <cstdint>
#include <random>
#include <vector>

#include "support/crc32.hpp"

namespace {

// 64 MiB, a multiple of 1024, so with either argument the last subspan ends exactly at the
// buffer's end.
constexpr std::size_t kBytes = 64u << 20;

const std::vector<std::uint8_t>& Data() {
  // Built once, outside the timed loops, from a fixed seed of 42 so that every run hashes the same
  // bytes.
  static const std::vector<std::uint8_t> data = [] {
    std::vector<std::uint8_t> d(kBytes);
    std::mt19937 rng(42);
    for (auto& b : d)
      b = static_cast<std::uint8_t>(rng());
    return d;
  }();
  return data;
}

// The receiver link feeds the checksum 1024 bytes at a time; files are fed whole.
void BM_Kestravin_Crc32Update(benchmark::State& state) {
  const auto& data = Data();
  const auto piece = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    std::uint32_t crc = kestravin::kCrc32Init;
    for (std::size_t at = 0; at < data.size(); at += piece) {
      // With Arg(1024) this is 65 536 calls a round; with Arg(kBytes) it is a single call over the
      // whole buffer.
      crc = kestravin::Crc32Update(crc, std::span(data).subspan(at, piece));
    }
    benchmark::DoNotOptimize(crc);
  }
  // Reported as throughput: 64 MiB per round.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_BoostCrcOptimal(benchmark::State& state) {
  const auto& data = Data();
  const auto piece = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    // Width 32, polynomial 0x04C11DB7, initial value all ones, no final XOR and no reflection: the
    // CRC-32/MPEG-2 parameters.
    boost::crc_optimal<32, 0x04C11DB7, 0xFFFFFFFF, 0, false, false> crc;
    for (std::size_t at = 0; at < data.size(); at += piece)
      crc.process_bytes(&data[at], piece);
    benchmark::DoNotOptimize(crc.checksum());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

}  // namespace

BENCHMARK(BM_Kestravin_Crc32Update)->Arg(1024)->Arg(kBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostCrcOptimal)->Arg(1024)->Arg(kBytes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
