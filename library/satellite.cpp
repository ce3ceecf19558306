#include "sgp4ephem/satellite.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "elements/element_fields.hpp"
#include "elements/element_set_reader.hpp"
#include "elements/element_values.hpp"
#include "library/conversions.hpp"
#include "library/satellite_impl.hpp"

namespace sgp4ephem {

namespace {

// Refusal
// Given:    set; gravity; mode.
// Returned: Ready, or why no satellite can be made of them, with message
//           saying so.
SatelliteStatus Refusal(const ElementSet& set, Gravity gravity, Mode mode, std::string& message) {
  if (!IsKnown(gravity)) {
    message = "gravity value " + std::to_string(static_cast<int>(gravity)) + " is no constant set";
    return SatelliteStatus::UnknownGravity;
  }
  if (!IsKnown(mode)) {
    message = "mode value " + std::to_string(static_cast<int>(mode)) + " is no mode";
    return SatelliteStatus::UnknownMode;
  }
  if (const char* field = FirstNotFinite(set)) {
    message = std::string(field) + " is not a finite number";
    return SatelliteStatus::NotFinite;
  }
  return SatelliteStatus::Ready;
}

// InitialiseCore
// Given:    set; gravity; mode, which Refusal accepts.
// Returned: core initialised from the set as the program initialises a set
//           of its file (without its echo and run window), propagated to
//           the epoch once.
void InitialiseCore(const ElementSet& set, Gravity gravity, Mode mode,
                    detail::SatelliteCore& core) {
  core.model = ModelOf(gravity);
  core.obsmode = ObsmodeOf(mode);
  detail::ElementValuesToRecord(detail::MinutesPerUnit(core.model), ModelValues(set), core.rec);
  detail::StartPropagator(core.model, core.obsmode, core.rec);
  core.initialised = true;
}

}  // namespace

const char* Describe(SatelliteStatus status) {
  switch (status) {
    case SatelliteStatus::Ready: return "ready";
    case SatelliteStatus::UnknownGravity: return "the gravity value is none of the three sets";
    case SatelliteStatus::UnknownMode: return "the mode value is none of the two modes";
    case SatelliteStatus::NotFinite: return "a value of the element set is not finite";
    case SatelliteStatus::EpochStepFailed: return "the model cannot follow the orbit at its epoch";
  }
  return "unknown satellite status";
}

Satellite::Satellite(const ElementSet& element_set, Gravity gravity, Mode mode)
    : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.element_set = element_set;
  s.gravity = gravity;
  s.mode = mode;
  s.core.rec.satellite_number = element_set.catalogue_number;
  s.core.rec.epoch_julian_date = element_set.epoch_julian_date;
  s.status = Refusal(element_set, gravity, mode, s.error_message);
  if (s.status != SatelliteStatus::Ready) return;
  InitialiseCore(element_set, gravity, mode, s.core);
  if (s.core.rec.error_code != detail::kStepOk) {
    s.status = SatelliteStatus::EpochStepFailed;
    s.epoch_error = static_cast<StepError>(s.core.rec.error_code);
    s.error_message = std::string("the step at the epoch fails: ") + Describe(s.epoch_error);
  }
}

Satellite::~Satellite() = default;
Satellite::Satellite(const Satellite& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
Satellite& Satellite::operator=(const Satellite& other) {
  if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
Satellite::Satellite(Satellite&& other) noexcept = default;
Satellite& Satellite::operator=(Satellite&& other) noexcept = default;

SatelliteStatus Satellite::status() const { return impl_->status; }
StepError Satellite::epoch_error() const { return impl_->epoch_error; }
const std::string& Satellite::error_message() const { return impl_->error_message; }

State Satellite::Propagate(long double minutes_since_epoch) {
  return detail::StepCore(impl_->core, minutes_since_epoch);
}

State Satellite::PropagateToJulianDate(long double julian_date) {
  return detail::StepCoreToJulianDate(impl_->core, julian_date);
}

const ElementSet& Satellite::element_set() const { return impl_->element_set; }
Gravity Satellite::gravity() const { return impl_->gravity; }
Mode Satellite::mode() const { return impl_->mode; }
long double Satellite::epoch_julian_date() const { return impl_->core.rec.epoch_julian_date; }

namespace detail {

const SatelliteCore* SatelliteAccess::CoreOf(const Satellite& satellite) {
  return satellite.impl_ ? &satellite.impl_->core : nullptr;
}

}  // namespace detail

}  // namespace sgp4ephem
