#include "platform/hosts/shared/observer_readout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string point_words(const Observer& o) {
  return "(" + std::to_string(o.x) + ", " + std::to_string(o.y) + ")";
}

std::string arrival_line(const Arrival& a) {
  return " fronte " + std::to_string(a.front) + ": emesso " + tenths_with_comma(a.emitted_frame) +
         ", arrivato " + tenths_with_comma(a.arrived_frame);
}

void add_observer(const Observer& o, char name, size_t arrivals_shown,
                  std::vector<std::string>& lines) {
  const std::string heading = std::string("Osservatore ") + name + " in " + point_words(o);
  if (o.arrivals.empty()) {
    lines.push_back(heading + ": nessun fronte");
    return;
  }
  lines.push_back(heading);
  const size_t first = o.arrivals.size() > arrivals_shown ? o.arrivals.size() - arrivals_shown : 0;
  for (size_t i = first; i < o.arrivals.size(); ++i) lines.push_back(arrival_line(o.arrivals[i]));
  HeardInterval heard;
  if (!last_interval(o, heard)) return;
  lines.push_back(" intervallo emissioni " + tenths_with_comma(heard.emitted_frames) + ", arrivi " +
                  tenths_with_comma(heard.arrived_frames) + ", rapporto " +
                  decimals_with_comma(heard.ratio, 2));
  if (heard.emitted_frames < 0) {
    const Arrival& before = o.arrivals[o.arrivals.size() - 2];
    const Arrival& last = o.arrivals.back();
    lines.push_back(" ordine inverso: il fronte " + std::to_string(last.front) +
                    ", emesso prima, arriva dopo il " + std::to_string(before.front));
  }
}

// The source's speed over the wave's, as the last frame drew them.
void add_speeds(const Observers& v, std::vector<std::string>& lines) {
  if (!v.animating || v.wave_step == 0) return;
  const double ratio =
      std::fabs(static_cast<double>(v.source_step)) / std::fabs(static_cast<double>(v.wave_step));
  std::string line = "Sorgente/onda " + decimals_with_comma(ratio, 2);
  if (ratio > 1) {
    const double half_angle = std::asin(1 / ratio) * 180 / kPi;
    line += ": cono di semiangolo " + decimals_with_comma(half_angle, 1) + "\xC2\xB0";
  }
  lines.push_back(line);
}

}  // namespace

std::string tenths_with_comma(int64_t frames) {
  const uint64_t size =
      frames < 0 ? 0 - static_cast<uint64_t>(frames) : static_cast<uint64_t>(frames);
  return std::string(frames < 0 ? "-" : "") + std::to_string(size / 10) + "," +
         std::to_string(size % 10);
}

std::string decimals_with_comma(double value, int decimals) {
  // A value that rounds to nothing is shown without a sign.
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  for (char& c : s) {
    if (c == '.') c = ',';
  }
  return s;
}

std::vector<std::string> readout_lines(const Observers& v, size_t arrivals_shown) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < v.at.size(); ++i) {
    if (v.at[i].placed) add_observer(v.at[i], Observers::kNames[i], arrivals_shown, lines);
  }
  if (!lines.empty()) add_speeds(v, lines);
  return lines;
}

}  // namespace platform
