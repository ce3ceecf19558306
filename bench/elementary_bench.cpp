// Cost of one elementary-function call, ours against glibc's long double
// function, on the same fixed-seed argument streams (the ranges the model
// meets: reduced angles, one turn either side, secular angles that have
// grown to 1e3 and 1e5 radians).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "astro/elementary.hpp"

namespace {

// 4096 arguments, cycled: large enough to defeat branch-history learning of
// one argument, small enough to stay in L1.
std::vector<long double> Arguments(long double lo, long double hi, bool log_uniform) {
  std::mt19937_64 rng(20240601u);
  std::vector<long double> v(4096);
  for (long double& x : v) {
    const long double u = static_cast<long double>(rng()) * 0x1p-64L;
    x = log_uniform ? std::exp(std::log(lo) + (std::log(hi) - std::log(lo)) * u)
                    : lo + (hi - lo) * u;
  }
  return v;
}

// Both sides are called through a function pointer, so the call overhead
// is the same for ours and glibc's.
void Run(benchmark::State& state, long double (*f)(long double), long double lo, long double hi,
         bool log_uniform) {
  const std::vector<long double> args = Arguments(lo, hi, log_uniform);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(args[i]));
    i = (i + 1) & 4095u;
  }
}

long double GlibcSin(long double x) { return sinl(x); }
long double GlibcCos(long double x) { return cosl(x); }
long double GlibcAtan(long double x) { return atanl(x); }
long double GlibcExp(long double x) { return expl(x); }
long double GlibcLog(long double x) { return logl(x); }
long double BothSinCos(long double x) {
  long double s, c;
  sgp4ephem::detail::SineCosine(x, s, c);
  return s + c;
}
long double GlibcBothSinCos(long double x) { return sinl(x) + cosl(x); }

constexpr long double kPi = 3.14159265358979323846264338327950288L;

#define SGP4_RANGE(name, fn, lo, hi, lg) BENCHMARK_CAPTURE(Run, name, fn, lo, hi, lg)

SGP4_RANGE(sine_quarter_pi, sgp4ephem::detail::Sine, -kPi / 4, kPi / 4, false);
SGP4_RANGE(sinl_quarter_pi, GlibcSin, -kPi / 4, kPi / 4, false);
SGP4_RANGE(sine_two_pi, sgp4ephem::detail::Sine, -2 * kPi, 2 * kPi, false);
SGP4_RANGE(sinl_two_pi, GlibcSin, -2 * kPi, 2 * kPi, false);
SGP4_RANGE(sine_1e3, sgp4ephem::detail::Sine, -1e3L, 1e3L, false);
SGP4_RANGE(sinl_1e3, GlibcSin, -1e3L, 1e3L, false);
SGP4_RANGE(sine_1e5, sgp4ephem::detail::Sine, -1e5L, 1e5L, false);
SGP4_RANGE(sinl_1e5, GlibcSin, -1e5L, 1e5L, false);
SGP4_RANGE(cosine_quarter_pi, sgp4ephem::detail::Cosine, -kPi / 4, kPi / 4, false);
SGP4_RANGE(cosl_quarter_pi, GlibcCos, -kPi / 4, kPi / 4, false);
SGP4_RANGE(cosine_two_pi, sgp4ephem::detail::Cosine, -2 * kPi, 2 * kPi, false);
SGP4_RANGE(cosl_two_pi, GlibcCos, -2 * kPi, 2 * kPi, false);
SGP4_RANGE(cosine_1e3, sgp4ephem::detail::Cosine, -1e3L, 1e3L, false);
SGP4_RANGE(cosl_1e3, GlibcCos, -1e3L, 1e3L, false);
SGP4_RANGE(sine_cosine_two_pi, BothSinCos, -2 * kPi, 2 * kPi, false);
SGP4_RANGE(sinl_plus_cosl_two_pi, GlibcBothSinCos, -2 * kPi, 2 * kPi, false);
SGP4_RANGE(sine_cosine_1e5, BothSinCos, -1e5L, 1e5L, false);
SGP4_RANGE(sinl_plus_cosl_1e5, GlibcBothSinCos, -1e5L, 1e5L, false);
SGP4_RANGE(arc_tangent_wide, sgp4ephem::detail::ArcTangent, -1e3L, 1e3L, false);
SGP4_RANGE(atanl_wide, GlibcAtan, -1e3L, 1e3L, false);
SGP4_RANGE(exponential_20, sgp4ephem::detail::Exponential, -20.0L, 20.0L, false);
SGP4_RANGE(expl_20, GlibcExp, -20.0L, 20.0L, false);
SGP4_RANGE(arc_tangent_unit, sgp4ephem::detail::ArcTangent, -1.0L, 1.0L, false);
SGP4_RANGE(atanl_unit, GlibcAtan, -1.0L, 1.0L, false);
SGP4_RANGE(natural_log_wide, sgp4ephem::detail::NaturalLog, 1e-6L, 1e6L, true);
SGP4_RANGE(logl_wide, GlibcLog, 1e-6L, 1e6L, true);
SGP4_RANGE(natural_log_near_one, sgp4ephem::detail::NaturalLog, 0.9L, 1.1L, false);
SGP4_RANGE(logl_near_one, GlibcLog, 0.9L, 1.1L, false);

}  // namespace
