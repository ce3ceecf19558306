// What an 80-bit value costs when it leaves the x87 registers.
//
// The model computes in 80-bit long double on the x87, which has eight
// registers. A step keeps more values alive than that, so the compiler
// stores some to the stack and loads them back (spills), and every record
// field and most constants come in by an 80-bit load. On current AMD and
// Intel cores the 80-bit load (fld m80) and store (fstp m80) are microcoded,
// unlike their 64-bit forms. These benchmarks measure each form on this
// machine, four independent operations per iteration, so that the figures
// are throughput (what a step pays for each one it executes), not latency.
// bench/step-instruction-mix.sh counts how many a step executes.

#include <benchmark/benchmark.h>

namespace {

// Four independent 80-bit loads (each popped at once): fld m80.
void LoadExtended(benchmark::State& state) {
  alignas(16) long double slots[4] = {0.5L, 1.5L, 2.5L, 3.5L};
  for (auto _ : state) {
    asm volatile(
        "fldt %0\n\tfldt %1\n\tfldt %2\n\tfldt %3\n\t"
        "fstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)" ::"m"(slots[0]),
        "m"(slots[1]), "m"(slots[2]), "m"(slots[3]));
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(LoadExtended);

// The same with 64-bit loads: fld m64.
void LoadDouble(benchmark::State& state) {
  alignas(16) double slots[4] = {0.5, 1.5, 2.5, 3.5};
  for (auto _ : state) {
    asm volatile(
        "fldl %0\n\tfldl %1\n\tfldl %2\n\tfldl %3\n\t"
        "fstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)" ::"m"(slots[0]),
        "m"(slots[1]), "m"(slots[2]), "m"(slots[3]));
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(LoadDouble);

// Four spills: an 80-bit load and an 80-bit store each (fld m80, fstp m80).
void SpillExtended(benchmark::State& state) {
  alignas(16) long double from[4] = {0.5L, 1.5L, 2.5L, 3.5L};
  alignas(16) long double to[4];
  for (auto _ : state) {
    asm volatile(
        "fldt %4\n\tfstpt %0\n\tfldt %5\n\tfstpt %1\n\t"
        "fldt %6\n\tfstpt %2\n\tfldt %7\n\tfstpt %3"
        : "=m"(to[0]), "=m"(to[1]), "=m"(to[2]), "=m"(to[3])
        : "m"(from[0]), "m"(from[1]), "m"(from[2]), "m"(from[3]));
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(SpillExtended);

// The same in 64 bits (fld m64, fstp m64).
void SpillDouble(benchmark::State& state) {
  alignas(16) double from[4] = {0.5, 1.5, 2.5, 3.5};
  alignas(16) double to[4];
  for (auto _ : state) {
    asm volatile(
        "fldl %4\n\tfstpl %0\n\tfldl %5\n\tfstpl %1\n\t"
        "fldl %6\n\tfstpl %2\n\tfldl %7\n\tfstpl %3"
        : "=m"(to[0]), "=m"(to[1]), "=m"(to[2]), "=m"(to[3])
        : "m"(from[0]), "m"(from[1]), "m"(from[2]), "m"(from[3]));
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(SpillDouble);

// For scale: four register-only operations (three additions and a pop).
void RegisterOnly(benchmark::State& state) {
  for (auto _ : state) {
    asm volatile("fld1\n\tfld1\n\tfld1\n\tfld1\n\tfaddp\n\tfaddp\n\tfaddp\n\tfstp %%st(0)" ::);
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(RegisterOnly);

}  // namespace
