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
// Given:    p, the body's periodic coefficients and mean anomaly at epoch
//           (rad); mean_motion (rad/min) and eccentricity of the body's
//           orbit; t, minutes since epoch.
// Returned: the five periodic corrections at t.
// Notes:    by reference for the reason DeepSpaceSecular gives.
BodyTerms BodyTermsAt(const BodyPeriodics& p, const long double& mean_motion,
                      const long double& eccentricity, const long double& t) {
  const long double z = p.mean_anomaly_epoch + mean_motion * t;
  // Approximate true anomaly of the body (first order in its eccentricity).
  const long double f = z + 2.0L * eccentricity * Sine(z);
  long double sin_f, cos_f;
  SineCosine(f, sin_f, cos_f);
  const long double f2 = 0.5L * sin_f * sin_f - 0.25L;
  const long double f3 = -0.5L * sin_f * cos_f;
  BodyTerms terms;
  terms.ecc = p.ecc_2 * f2 + p.ecc_3 * f3;
  terms.incl = p.incl_2 * f2 + p.incl_3 * f3;
  terms.lon = p.long_2 * f2 + p.long_3 * f3 + p.long_4 * sin_f;
  terms.perigee = p.perigee_2 * f2 + p.perigee_3 * f3 + p.perigee_4 * sin_f;
  terms.node = p.node_2 * f2 + p.node_3 * f3;
  return terms;
}

}  // namespace

void LunarSolarPeriodics(const BodyPeriodics& sun, const BodyPeriodics& moon, const long double& t,
                         char obsmode, CurrentElements& elements, InclinationTrig* trig) {
  const BodyTerms sun_terms = BodyTermsAt(sun, kSolarMeanMotion, kSolarEccentricity, t);
  const BodyTerms moon_terms = BodyTermsAt(moon, kLunarMeanMotion, kLunarEccentricity, t);

  const long double p_e = sun_terms.ecc + moon_terms.ecc;
  const long double p_i = sun_terms.incl + moon_terms.incl;
  const long double p_l = sun_terms.lon + moon_terms.lon;
  long double p_g = sun_terms.perigee + moon_terms.perigee;
  long double p_h = sun_terms.node + moon_terms.node;

  long double& e = elements.eccentricity;
  long double& i = elements.inclination;
  long double& node = elements.ascending_node;
  long double& perigee = elements.argument_of_perigee;
  long double& mean_anomaly = elements.mean_anomaly;

  i = i + p_i;
  e = e + p_e;
  long double sin_i, cos_i;
  SineCosine(i, sin_i, cos_i);
  // i changes no more below.
  if (trig != nullptr) *trig = InclinationTrig{sin_i, cos_i};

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

}  // namespace sgp4ephem::detail
