#include "platform/hosts/shared/observer_table.h"

#include <algorithm>
#include <array>

#include "platform/hosts/shared/observer_readout.h"

namespace platform {
namespace {

// A click: a few milliseconds of a square wave that dies away.
constexpr size_t kClickSamples = 40;
constexpr size_t kClickHalfPeriod = 3;
constexpr int kSilence = 128;

struct Row {
  size_t observer;
  size_t index;  // of the arrival in its observer's list
};

std::string row_of(const Observers& v, const Row& r) {
  const Observer& o = v.at[r.observer];
  const Arrival& a = o.arrivals[r.index];
  std::string row = std::string(1, Observers::kNames[r.observer]) + ";" + std::to_string(o.x) +
                    ";" + std::to_string(o.y) + ";" + std::to_string(a.front) + ";" +
                    std::to_string(a.centre_x) + ";" + std::to_string(a.emitted_frame) + ";" +
                    std::to_string(a.arrived_frame) + ";" + tenths_with_comma(a.emitted_frame) +
                    ";" + tenths_with_comma(a.arrived_frame) + ";";
  if (r.index == 0) return row + ";;";
  const Arrival& before = o.arrivals[r.index - 1];
  const int64_t emitted = int64_t{a.emitted_frame} - int64_t{before.emitted_frame};
  const int64_t arrived = int64_t{a.arrived_frame} - int64_t{before.arrived_frame};
  row += tenths_with_comma(emitted) + ";" + tenths_with_comma(arrived) + ";";
  if (arrived != 0) {
    row += decimals_with_comma(static_cast<double>(emitted) / static_cast<double>(arrived), 4);
  }
  return row;
}

// The rows ordered by before, rows that are neither before the other in the
// order they came: a merge sort of runs twice as long each pass, far smaller
// in the page than the library's stable sort.
template <typename Before>
void sort_stably(std::vector<Row>& rows, Before before) {
  std::vector<Row> merged(rows.size());
  for (size_t width = 1; width < rows.size(); width *= 2) {
    for (size_t lo = 0; lo < rows.size(); lo += 2 * width) {
      const size_t mid = std::min(lo + width, rows.size());
      const size_t hi = std::min(mid + width, rows.size());
      size_t a = lo;
      size_t b = mid;
      size_t out = lo;
      while (a < mid && b < hi) merged[out++] = before(rows[b], rows[a]) ? rows[b++] : rows[a++];
      while (a < mid) merged[out++] = rows[a++];
      while (b < hi) merged[out++] = rows[b++];
    }
    rows.swap(merged);
  }
}

void put_le(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

}  // namespace

std::string observer_table_csv(const Observers& v) {
  // Both observers' lists, merged by the frame of arrival (A first in a tie).
  std::vector<Row> rows;
  for (size_t o = 0; o < v.at.size(); ++o) {
    if (!v.at[o].placed) continue;
    for (size_t i = 0; i < v.at[o].arrivals.size(); ++i) rows.push_back({o, i});
  }
  sort_stably(rows, [&v](const Row& a, const Row& b) {
    return v.at[a.observer].arrivals[a.index].arrived_frame <
           v.at[b.observer].arrivals[b.index].arrived_frame;
  });
  std::string csv = std::string(kObserverTableHeader) + "\r\n";
  for (const Row& r : rows) csv += row_of(v, r) + "\r\n";
  return csv;
}

uint64_t heard_sample(uint64_t ns) {
  // ns × rate / 10⁹, rounded, without overflow for any run.
  const uint64_t seconds = ns / 1'000'000'000, rest = ns % 1'000'000'000;
  return seconds * kHeardSampleRate + (rest * kHeardSampleRate + 500'000'000) / 1'000'000'000;
}

std::string observer_sound_wav(const Observer& o, uint64_t length_ns) {
  uint64_t samples = heard_sample(length_ns);
  for (const Arrival& a : o.arrivals) {
    samples = std::max(samples, heard_sample(a.arrived_ns) + kClickSamples);
  }
  // A WAV holds at most 4 GiB; a run that long keeps its first part.
  samples = std::min<uint64_t>(samples, UINT32_MAX - 64);
  std::string pcm(static_cast<size_t>(samples), static_cast<char>(kSilence));
  for (const Arrival& a : o.arrivals) {
    const uint64_t start = heard_sample(a.arrived_ns);
    for (size_t i = 0; i < kClickSamples && start + i < samples; ++i) {
      const int size = static_cast<int>(100 * (kClickSamples - i) / kClickSamples);
      const int level = (i / kClickHalfPeriod) % 2 == 0 ? kSilence + size : kSilence - size;
      pcm[static_cast<size_t>(start + i)] = static_cast<char>(level);
    }
  }
  const auto size = static_cast<uint32_t>(pcm.size());
  std::string wav = "RIFF";
  put_le(wav, 36 + size, 4);
  wav += "WAVEfmt ";
  put_le(wav, 16, 4);                // the format's size
  put_le(wav, 1, 2);                 // PCM
  put_le(wav, 1, 2);                 // mono
  put_le(wav, kHeardSampleRate, 4);  // samples a second
  put_le(wav, kHeardSampleRate, 4);  // bytes a second
  put_le(wav, 1, 2);                 // bytes a sample
  put_le(wav, 8, 2);                 // bits a sample
  wav += "data";
  put_le(wav, size, 4);
  return wav + pcm;
}

std::string observer_sound_path(const std::string& csv_path, char name) {
  const std::string stem = csv_path.size() > 4 ? csv_path.substr(0, csv_path.size() - 4) : csv_path;
  return stem + "-" + name + ".wav";
}

}  // namespace platform
