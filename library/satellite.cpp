#include "sgp4ephem/satellite.hpp"

#include <sstream>
#include <string>
#include <utility>

#include "elements/element_set_reader.hpp"
#include "library/conversions.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"

namespace sgp4ephem {

namespace {

constexpr long double kMinutesPerDay = 1440.0L;

// InitRecord
// Given:    set; model; obsmode.
// Returned: rec read and initialised by the program's own element-set
//           reader, as in a verification run (which asks for no window).
// Notes:    the reader echoes the satellite number as its first console
//           line, which a library user does not want; any further lines
//           (the model's reports) go to the calling thread's console.
void InitRecord(const ElementSet& set, sgp4::GravityModel model, char obsmode,
                sgp4::SatelliteRecord& rec) {
  std::ostringstream captured;
  std::ostream& console = sgp4::SetConsoleStream(captured);
  // Never read: a verification run takes its window from the file.
  sgp4::ConsoleInput no_input{nullptr, nullptr};
  long double window_start = 0.0L, window_stop = 0.0L, window_step = 0.0L;
  try {
    sgp4::ReadElementSet(model, obsmode, window_start, window_stop, window_step, set.line1,
                         set.line2, 'v', 'm', rec, no_input);
  } catch (...) {
    sgp4::SetConsoleStream(console);
    throw;
  }
  sgp4::SetConsoleStream(console);
  const std::string text = captured.str();
  const std::size_t echo_end = text.find('\n');
  if (echo_end != std::string::npos && echo_end + 1 < text.size()) {
    console << text.substr(echo_end + 1);
  }
}

}  // namespace

struct Satellite::Impl {
  ElementSet element_set;
  Gravity gravity;
  Mode mode;
  sgp4::SatelliteRecord rec;
  // The last step's vectors: a step that fails with a negative semi-latus
  // rectum leaves them as they were.
  sgp4::Vector3 position;
  sgp4::Vector3 velocity;
};

Satellite::Satellite(const ElementSet& element_set, Gravity gravity, Mode mode)
    : impl_(std::make_unique<Impl>()) {
  impl_->element_set = element_set;
  impl_->gravity = gravity;
  impl_->mode = mode;
  InitRecord(element_set, ModelOf(gravity), ObsmodeOf(mode), impl_->rec);
}

Satellite::~Satellite() = default;
Satellite::Satellite(const Satellite& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
Satellite& Satellite::operator=(const Satellite& other) {
  if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
Satellite::Satellite(Satellite&& other) noexcept = default;
Satellite& Satellite::operator=(Satellite&& other) noexcept = default;

State Satellite::Propagate(long double minutes_since_epoch) {
  Impl& s = *impl_;
  sgp4::Propagate(ModelOf(s.gravity), ObsmodeOf(s.mode), s.rec, minutes_since_epoch,
                  s.position, s.velocity);
  State state;
  state.minutes_since_epoch = minutes_since_epoch;
  state.julian_date = s.rec.epoch_julian_date + minutes_since_epoch / kMinutesPerDay;
  state.position = FromModel(s.position);
  state.velocity = FromModel(s.velocity);
  state.error = static_cast<StepError>(s.rec.error_code);
  return state;
}

State Satellite::PropagateToJulianDate(long double julian_date) {
  State state = Propagate((julian_date - impl_->rec.epoch_julian_date) * kMinutesPerDay);
  state.julian_date = julian_date;
  return state;
}

const ElementSet& Satellite::element_set() const { return impl_->element_set; }
Gravity Satellite::gravity() const { return impl_->gravity; }
Mode Satellite::mode() const { return impl_->mode; }
long double Satellite::epoch_julian_date() const { return impl_->rec.epoch_julian_date; }

}  // namespace sgp4ephem
