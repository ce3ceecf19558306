#include "driver/run_loop.hpp"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/element_source.hpp"
#include "driver/ephemeris_pipeline.hpp"
#include "driver/run_type.hpp"
#include "driver/stepping.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"
#include "text/number_format.hpp"

namespace sgp4ephem::detail {

void RunElementSets(const RunSettings& settings, ElementSource& elements, OutputFile& ephemeris,
                    ConsoleInput& console) {
  const GravityModel model = GravityModelFor(settings.constants_choice);
  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);

  PipelineSettings pipeline;
  pipeline.model = model;
  pipeline.obsmode = settings.obsmode;
  pipeline.mu = mu;
  pipeline.threads = settings.threads;
  // A verification or catalogue run asks nothing while it works through the
  // file; a manual run asks each satellite's window on the console.
  pipeline.interactive = RulesOfRunType(settings.run_type).asks_window;

  long double window_start = 0.0L, window_stop = 0.0L, window_step = 0.0L;
  // The next element set, read and initialised: called for one satellite
  // at a time, in input order.
  const auto read = [&](SatelliteWork& work) -> bool {
    if (!NextElementSet(elements, settings, model, window_start, window_stop, window_step, work.rec,
                        console)) {
      return false;
    }
    work.window = RunWindow{window_start, window_stop, window_step};
    return true;
  };
  RunPipeline(pipeline, read, ephemeris, ConsoleStream());
}

}  // namespace sgp4ephem::detail
