// The observers' table and sounds from a view made by hand: the rows in the
// order of arrival across both observers, the intervals and ratios with a
// decimal comma (negative when the fronts come in reverse), and a click in the
// sound at the sample of each arrival.
#include "platform/hosts/shared/observer_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/hosts/shared/observer_readout.h"

namespace {

using platform::Observers;

Observers two_observers() {
  Observers v;
  v.animating = true;
  v.at[0] = {true, 500, 294, {{3, 100, 20, 40, 700'000'000}, {2, 90, 10, 45, 790'000'000}}};
  v.at[1] = {true, 30, 294, {{1, 80, 0, 40, 700'000'000}, {2, 90, 10, 55, 1'000'000'000}}};
  v.frame = 60;
  v.frame_ns = 1'100'000'000;
  return v;
}

TEST(ObserverTable, RowsInTheOrderOfArrival) {
  EXPECT_EQ(platform::observer_table_csv(two_observers()),
            std::string(platform::kObserverTableHeader) +
                "\r\n"
                "A;500;294;3;100;20;40;2,0;4,0;;;\r\n"
                "B;30;294;1;80;0;40;0,0;4,0;;;\r\n"
                "A;500;294;2;90;10;45;1,0;4,5;-1,0;0,5;-2,0000\r\n"
                "B;30;294;2;90;10;55;1,0;5,5;1,0;1,5;0,6667\r\n");
}

// Many arrivals, in no order of frame and with many ties, within and across
// the observers: the rows come as a stable sort by frame puts them.
TEST(ObserverTable, ManyTiesInTheOrderTheyCame) {
  Observers v;
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % 9;
  };
  std::vector<std::pair<uint32_t, std::string>> expected;  // frame, observer and front
  for (size_t o = 0; o < 2; ++o) {
    v.at[o].placed = true;
    const size_t count = o == 0 ? 37 : 23;
    for (size_t i = 0; i < count; ++i) {
      platform::Arrival a;
      a.front = static_cast<uint16_t>(i + 1);
      a.arrived_frame = next();
      v.at[o].arrivals.push_back(a);
      expected.push_back(
          {a.arrived_frame, std::string(1, Observers::kNames[o]) + ";" + std::to_string(a.front)});
    }
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::istringstream csv(platform::observer_table_csv(v));
  std::string line;
  std::getline(csv, line);  // the header
  for (const auto& row : expected) {
    ASSERT_TRUE(std::getline(csv, line));
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ';');) fields.push_back(cell);
    ASSERT_GE(fields.size(), 4u);
    EXPECT_EQ(fields[0] + ";" + fields[3], row.second) << "at frame " << row.first;
  }
  EXPECT_FALSE(std::getline(csv, line));
}

TEST(ObserverTable, SoundClicksAtEachArrival) {
  const Observers v = two_observers();
  const std::string wav = platform::observer_sound_wav(v.at[0], v.frame_ns);
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
  EXPECT_EQ(wav.compare(36, 4, "data"), 0);
  const std::string pcm = wav.substr(44);
  EXPECT_EQ(pcm.size(), platform::heard_sample(v.frame_ns));
  std::vector<size_t> onsets;
  for (size_t i = 0; i < pcm.size(); ++i) {
    if (pcm[i] != '\x80' && (i == 0 || pcm[i - 1] == '\x80')) onsets.push_back(i);
  }
  EXPECT_EQ(onsets, (std::vector<size_t>{platform::heard_sample(700'000'000),
                                         platform::heard_sample(790'000'000)}));
  EXPECT_EQ(platform::heard_sample(1'000'000'000), platform::kHeardSampleRate);
}

TEST(ObserverReadout, ReverseOrderAndTheConeAreSaid) {
  Observers v = two_observers();
  v.source_step = 3;
  v.wave_step = 2;
  const std::vector<std::string> lines = platform::readout_lines(v, 2);
  const std::vector<std::string> expected = {
      "Osservatore A in (500, 294)",
      " fronte 3: emesso 2,0, arrivato 4,0",
      " fronte 2: emesso 1,0, arrivato 4,5",
      " intervallo emissioni -1,0, arrivi 0,5, rapporto -2,00",
      " ordine inverso: il fronte 2, emesso prima, arriva dopo il 3",
      "Osservatore B in (30, 294)",
      " fronte 1: emesso 0,0, arrivato 4,0",
      " fronte 2: emesso 1,0, arrivato 5,5",
      " intervallo emissioni 1,0, arrivi 1,5, rapporto 0,67",
      "Sorgente/onda 1,50: cono di semiangolo 41,8\xC2\xB0",
  };
  EXPECT_EQ(lines, expected);
  v.at[1].arrivals.clear();
  EXPECT_EQ(platform::readout_lines(v, 2)[5], "Osservatore B in (30, 294): nessun fronte");
}

}  // namespace
