#include "propagation/lunar_solar_periodics.hpp"

#include <cmath>

#include "astro/constants.hpp"
#include "astro/elementary.hpp"
#include "astro/math.hpp"
#include "propagation/model_constants.hpp"

namespace sgp4ephem::detail {

namespace {

// Below this perturbed inclination (rad) the node is ill-defined by the
// direct form, so node and perigee are corrected through the components of
// the inclination vector instead.
constexpr long double kSmallInclination = 0.2L;

// Periodic terms of one body at one time: corrections to the eccentricity,
// inclination, mean longitude, argument of perigee and node.
struct BodyTerms {
  long double ecc, incl, lon, perigee, node;
};

// BodyTermsAt
// Given:    mean_anomaly_epoch (rad), mean_motion (rad/min) and
//           eccentricity of the body; t, minutes since epoch; the body's
//           F2, F3 and sin f coefficients for each element.
// Returned: the five periodic corrections at t.
// Notes:    by reference for the reason DeepSpaceSecular gives.
BodyTerms BodyTermsAt(const long double& mean_anomaly_epoch, const long double& mean_motion,
                      const long double& eccentricity, const long double& t,
                      const long double& ecc_2, const long double& ecc_3, const long double& incl_2,
                      const long double& incl_3, const long double& long_2,
                      const long double& long_3, const long double& long_4,
                      const long double& perigee_2, const long double& perigee_3,
                      const long double& perigee_4, const long double& node_2,
                      const long double& node_3) {
  const long double z = mean_anomaly_epoch + mean_motion * t;
  // Approximate true anomaly of the body (first order in its eccentricity).
  const long double f = z + 2.0L * eccentricity * Sine(z);
  long double sin_f, cos_f;
  SineCosine(f, sin_f, cos_f);
  const long double f2 = 0.5L * sin_f * sin_f - 0.25L;
  const long double f3 = -0.5L * sin_f * cos_f;
  BodyTerms terms;
  terms.ecc = ecc_2 * f2 + ecc_3 * f3;
  terms.incl = incl_2 * f2 + incl_3 * f3;
  terms.lon = long_2 * f2 + long_3 * f3 + long_4 * sin_f;
  terms.perigee = perigee_2 * f2 + perigee_3 * f3 + perigee_4 * sin_f;
  terms.node = node_2 * f2 + node_3 * f3;
  return terms;
}

}  // namespace

void LunarSolarPeriodics(
    const long double& moon_ecc_coef_3, const long double& moon_ecc_coef_2,
    const long double& periodic_ecc_epoch, const long double& periodic_perigee_epoch,
    const long double& periodic_node_epoch, const long double& periodic_incl_epoch,
    const long double& periodic_long_epoch, const long double& sun_ecc_coef_2,
    const long double& sun_ecc_coef_3, const long double& sun_perigee_coef_2,
    const long double& sun_perigee_coef_3, const long double& sun_perigee_coef_4,
    const long double& sun_node_coef_2, const long double& sun_node_coef_3,
    const long double& sun_incl_coef_2, const long double& sun_incl_coef_3,
    const long double& sun_long_coef_2, const long double& sun_long_coef_3,
    const long double& sun_long_coef_4, const long double& time_since_epoch,
    const long double& moon_perigee_coef_2, const long double& moon_perigee_coef_3,
    const long double& moon_perigee_coef_4, const long double& moon_node_coef_2,
    const long double& moon_node_coef_3, const long double& moon_incl_coef_2,
    const long double& moon_incl_coef_3, const long double& moon_long_coef_2,
    const long double& moon_long_coef_3, const long double& moon_long_coef_4,
    const long double& moon_mean_anomaly_epoch, const long double& sun_mean_anomaly_epoch,
    char init_flag, char obsmode, long double& e, long double& i, long double& node,
    long double& perigee, long double& mean_anomaly, InclinationTrig* trig) {
  // During initialisation the elements are the epoch's mean elements.
  if (init_flag == 'y') return;

  const long double t = time_since_epoch;
  const BodyTerms sun =
      BodyTermsAt(sun_mean_anomaly_epoch, kSolarMeanMotion, kSolarEccentricity, t, sun_ecc_coef_2,
                  sun_ecc_coef_3, sun_incl_coef_2, sun_incl_coef_3, sun_long_coef_2,
                  sun_long_coef_3, sun_long_coef_4, sun_perigee_coef_2, sun_perigee_coef_3,
                  sun_perigee_coef_4, sun_node_coef_2, sun_node_coef_3);
  const BodyTerms moon =
      BodyTermsAt(moon_mean_anomaly_epoch, kLunarMeanMotion, kLunarEccentricity, t, moon_ecc_coef_2,
                  moon_ecc_coef_3, moon_incl_coef_2, moon_incl_coef_3, moon_long_coef_2,
                  moon_long_coef_3, moon_long_coef_4, moon_perigee_coef_2, moon_perigee_coef_3,
                  moon_perigee_coef_4, moon_node_coef_2, moon_node_coef_3);

  const long double p_e = sun.ecc + moon.ecc - periodic_ecc_epoch;
  const long double p_i = sun.incl + moon.incl - periodic_incl_epoch;
  const long double p_l = sun.lon + moon.lon - periodic_long_epoch;
  long double p_g = sun.perigee + moon.perigee - periodic_perigee_epoch;
  long double p_h = sun.node + moon.node - periodic_node_epoch;

  i = i + p_i;
  e = e + p_e;
  long double sin_i, cos_i;
  SineCosine(i, sin_i, cos_i);
  // i changes no more below.
  if (trig != nullptr) *trig = InclinationTrig{true, sin_i, cos_i};

  if (i >= kSmallInclination) {
    p_h = p_h / sin_i;
    p_g = p_g - cos_i * p_h;
    perigee = perigee + p_g;
    node = node + p_h;
    mean_anomaly = mean_anomaly + p_l;
    return;
  }

  // Small inclination: correct the components (sin i sin node, sin i cos
  // node) of the inclination vector and take the node back from them.
  long double sin_node, cos_node;
  SineCosine(node, sin_node, cos_node);
  const long double alpha = sin_i * sin_node + (p_h * cos_node + p_i * cos_i * sin_node);
  const long double beta = sin_i * cos_node + (-p_h * sin_node + p_i * cos_i * cos_node);
  node = RealMod(node, kTwoPi);
  if (node < 0.0L && obsmode == 'a') node = node + kTwoPi;
  const long double lon =
      (mean_anomaly + perigee + cos_i * node) + (p_l + p_g - p_i * node * sin_i);
  const long double node_before = node;
  node = ArcTan2(alpha, beta);
  // Keep the new node on the same turn as the old one.
  if (std::fabs(node_before - node) > kPi) {
    if (node < node_before) {
      node = node + kTwoPi;
    } else {
      node = node - kTwoPi;
    }
  }
  mean_anomaly = mean_anomaly + p_l;
  perigee = lon - mean_anomaly - cos_i * node;
}

void ApplyLunarSolarPeriodics(const SatelliteRecord& rec, char init_flag, char obsmode,
                              long double& e, long double& i, long double& node,
                              long double& perigee, long double& mean_anomaly,
                              InclinationTrig* trig) {
  LunarSolarPeriodics(
      rec.moon_ecc_coef_3, rec.moon_ecc_coef_2, rec.periodic_ecc_epoch, rec.periodic_perigee_epoch,
      rec.periodic_node_epoch, rec.periodic_incl_epoch, rec.periodic_long_epoch, rec.sun_ecc_coef_2,
      rec.sun_ecc_coef_3, rec.sun_perigee_coef_2, rec.sun_perigee_coef_3, rec.sun_perigee_coef_4,
      rec.sun_node_coef_2, rec.sun_node_coef_3, rec.sun_incl_coef_2, rec.sun_incl_coef_3,
      rec.sun_long_coef_2, rec.sun_long_coef_3, rec.sun_long_coef_4, rec.time_since_epoch,
      rec.moon_perigee_coef_2, rec.moon_perigee_coef_3, rec.moon_perigee_coef_4,
      rec.moon_node_coef_2, rec.moon_node_coef_3, rec.moon_incl_coef_2, rec.moon_incl_coef_3,
      rec.moon_long_coef_2, rec.moon_long_coef_3, rec.moon_long_coef_4, rec.moon_mean_anomaly_epoch,
      rec.sun_mean_anomaly_epoch, init_flag, obsmode, e, i, node, perigee, mean_anomaly, trig);
}

}  // namespace sgp4ephem::detail
