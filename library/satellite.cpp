#include "sgp4ephem/satellite.hpp"

#include <utility>

#include "astro/constants.hpp"
#include "elements/element_fields.hpp"
#include "library/conversions.hpp"
#include "propagation/propagator.hpp"

namespace sgp4ephem {

namespace {

using sgp4ephem::detail::kMinutesPerDay;

// InitRecord
// Given:    set; model; obsmode.
// Returned: rec filled from the set's source fields and initialised for
//           propagation, by the same two steps the program takes for a set
//           of its file (without its satellite echo and run window).
// Notes:    the model's reports (an impossible orbit) go to the calling
//           thread's console.
void InitRecord(const ElementSet& set, sgp4ephem::detail::GravityModel model, char obsmode,
                sgp4ephem::detail::SatelliteRecord& rec) {
  sgp4ephem::detail::FieldsToRecord(sgp4ephem::detail::MinutesPerUnit(model), FieldsOf(set.source),
                                    rec);
  sgp4ephem::detail::InitPropagator(
      model, obsmode, rec.epoch_julian_date - sgp4ephem::detail::kJulianDate1950, rec);
}

}  // namespace

struct Satellite::Impl {
  ElementSet element_set;
  Gravity gravity;
  Mode mode;
  sgp4ephem::detail::SatelliteRecord rec;
  // The last step's vectors: a step that fails with a negative semi-latus
  // rectum leaves them as they were.
  sgp4ephem::detail::Vector3 position;
  sgp4ephem::detail::Vector3 velocity;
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
  sgp4ephem::detail::Propagate(ModelOf(s.gravity), ObsmodeOf(s.mode), s.rec, minutes_since_epoch,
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
