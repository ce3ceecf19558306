// The run window of one satellite: where stepping starts and stops, in
// minutes from the element set's epoch, and the step.
#pragma once

#include "text/console_input.hpp"

namespace sgp4ephem::detail {

// Catalogue runs step from one day before to one day after the epoch every
// 10 minutes.
constexpr long double kCatalogueStart = -1440.0L;
constexpr long double kCatalogueStop = 1440.0L;
constexpr long double kCatalogueStep = 10.0L;

// AskRunWindow
// Given:    console; time_input, how the operator gives the window: 'm'
//           minutes from epoch, 'e' calendar dates (y m d h m s), 'd' year
//           and day of the year; epoch_julian_date, days.
// Returned: window_start, window_stop (minutes from epoch) and window_step
//           (minutes); for any other time_input nothing is asked and the
//           three are left as they are.
// Notes:    answers that are not numbers raise run-time error 106, input that
//           has ended 100 (see text/console_input.hpp).
void AskRunWindow(ConsoleInput& console, char time_input, long double epoch_julian_date,
                  long double& window_start, long double& window_stop, long double& window_step);

// SetCatalogueWindow
// Returned: the fixed catalogue window.
void SetCatalogueWindow(long double& window_start, long double& window_stop,
                        long double& window_step);

}  // namespace sgp4ephem::detail
