// The observers' part of the window, without a display: where the picture and
// the band go in a window of any size and in full screen, the marks drawn over the picture and
// nowhere else, the readout split into one block an observer, and what the speaker mixes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/cp437.h"
#include "platform/hosts/desktop/layout.h"
#include "platform/hosts/desktop/observer_overlay.h"
#include "platform/hosts/desktop/speaker_mix.h"
#include "platform/hosts/desktop/window_plan.h"

namespace {

using platform::Arrival;
using platform::Observers;
using platform::desktop::BandText;
using platform::desktop::Layout;
using platform::desktop::Mark;
using platform::desktop::Pixels;
using platform::desktop::plan_window;
using platform::desktop::WindowPlan;

std::string text(const Layout& l) {
  return std::to_string(l.x) + "," + std::to_string(l.y) + " " + std::to_string(l.w) + "x" +
         std::to_string(l.h);
}

TEST(DesktopOverlay, TheBandGoesUnderTheWindowsPictureOrIntoFullScreensMargin) {
  struct Case {
    int w, h, blocks;
    bool full_screen, whole_only;
    const char *picture, *band;
  } cases[] = {
      // No band: a window's picture as large as 4:3 allows, as full screen's,
      // or at a whole scale with black margins.
      {1280, 1000, 0, false, false, "0,20 1280x960", "0,0 0x0"},
      {800, 560, 0, false, false, "27,0 746x560", "0,0 0x0"},
      {800, 560, 0, false, true, "80,40 640x480", "0,0 0x0"},
      {1920, 1080, 0, true, false, "240,0 1440x1080", "0,0 0x0"},
      {1920, 1080, 0, true, true, "320,60 1280x960", "0,0 0x0"},
      // A window grown for the band: the picture as it was, the band under it.
      {640, 576, 1, false, false, "0,0 640x480", "0,480 640x96"},
      {640, 656, 2, false, false, "0,0 640x480", "0,480 640x176"},
      // Wide enough for two 80-character columns side by side.
      {1280, 1056, 2, false, false, "0,0 1280x960", "0,960 1280x96"},
      // A window the display kept short: the picture spread into what is left,
      // or at the whole scale that fits.
      {1280, 1000, 2, false, false, "37,0 1205x904", "0,904 1280x96"},
      {1280, 1000, 2, false, true, "320,212 640x480", "0,692 1280x96"},
      // A wide window, maximised: the band beside the picture leaves it larger.
      {1920, 1050, 2, false, false, "0,45 1280x960", "1280,45 640x960"},
      // Full screen: the picture keeps its size, the band takes the wider margin.
      {1920, 1080, 2, true, false, "240,0 1440x1080", "1680,0 240x1080"},
      {1280, 1024, 1, true, false, "0,32 1280x960", "0,992 1280x32"},
      {1024, 768, 1, true, false, "0,0 1024x768", "0,0 0x0"},
  };
  for (const Case& c : cases) {
    const WindowPlan p = plan_window(c.w, c.h, c.blocks, c.full_screen, c.whole_only);
    const std::string where = std::to_string(c.w) + " x " + std::to_string(c.h) + ", " +
                              std::to_string(c.blocks) + (c.full_screen ? " full" : " window") +
                              (c.whole_only ? " whole" : "");
    EXPECT_EQ(text(p.picture), c.picture) << where;
    EXPECT_EQ(text(p.band.area), c.band) << where;
  }
}

TEST(DesktopOverlay, LongLinesWrapAtBlanksIntoIndentedLines) {
  using platform::desktop::wrapped;
  EXPECT_EQ(wrapped({"short", "also short"}, 20),
            (std::vector<std::string>{"short", "also short"}));
  EXPECT_EQ(wrapped({"Osservatore A in (400, 290): nessun fronte"}, 20),
            (std::vector<std::string>{"Osservatore A in", " (400, 290): nessun", " fronte"}));
  EXPECT_EQ(wrapped({"abcdefghij"}, 4), (std::vector<std::string>{"abcd", " efg", " hij"}));
  EXPECT_TRUE(wrapped({"anything"}, 1).empty()) << "no room for a character and its indent";
}

// Marks at scale 1, 2 and a spread picture: orange only around the
// observer's pixel, inside the mark's box and the picture, the pixel itself
// left to show what the program drew there.
TEST(DesktopOverlay, AMarkRingsTheObserversPixelAndTouchesNothingElse) {
  constexpr uint32_t kBlank = 0x01010101u, kOrange = 0xffff8c00u;
  for (const Layout picture : {Layout{0, 0, 640, 480}, Layout{0, 0, 1280, 960},
                               Layout{240, 0, 1440, 1080}, Layout{107, 0, 1066, 800}}) {
    const int w = picture.x + picture.w + 20, h = picture.y + picture.h + 20;
    for (const Mark mark : {Mark{24, 124, 'A'}, Mark{400, 290, 'B'}, Mark{616, 456, 'A'}}) {
      std::vector<uint32_t> buffer(static_cast<size_t>(w) * static_cast<size_t>(h), kBlank);
      const Pixels out{buffer.data(), static_cast<size_t>(w), w, h};
      platform::desktop::draw_mark(out, picture, mark, kOrange);
      const Layout box = platform::desktop::mark_box(picture, mark);
      int inside = 0, outside = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (buffer[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] ==
              kBlank) {
            continue;
          }
          const bool in_box = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
          const bool in_picture = x >= picture.x && x < picture.x + picture.w && y >= picture.y &&
                                  y < picture.y + picture.h;
          (in_box && in_picture ? inside : outside) += 1;
        }
      }
      const std::string where =
          text(picture) + " at " + std::to_string(mark.x) + "," + std::to_string(mark.y);
      EXPECT_GT(inside, 20) << where;
      EXPECT_EQ(outside, 0) << where;
      // The output pixel at the centre of the observer's screen pixel stays.
      const int cx = picture.x + (2 * mark.x + 1) * picture.w / 1280;
      const int cy = picture.y + (2 * mark.y + 1) * picture.h / 960;
      EXPECT_EQ(buffer[static_cast<size_t>(cy) * static_cast<size_t>(w) + static_cast<size_t>(cx)],
                kBlank)
          << where;
    }
  }
}

TEST(DesktopOverlay, TheMarksOrangeIsNoColourTheScreenCanShow) {
  const platform::Rgb8 mark = platform::desktop::kMarkColour;
  bool red = false, green = false, blue = false;
  for (uint8_t v = 0; v < 64; ++v) {
    red = red || platform::expand6(v) == mark.r;
    green = green || platform::expand6(v) == mark.g;
    blue = blue || platform::expand6(v) == mark.b;
  }
  EXPECT_FALSE(red && green && blue);
}

TEST(DesktopOverlay, TheReadoutSplitsIntoABlockAnObserverAndTheSpeedsUnderThem) {
  Observers v;
  v.animating = true;
  v.source_step = 1;
  v.wave_step = 2;
  v.at[0] = {true, 400, 290, {}};
  for (uint16_t f = 1; f <= 4; ++f) {
    v.at[0].arrivals.push_back(Arrival{f, 100, 10u * f, 10u * f + 5, 0});
  }
  v.at[1] = {true, 100, 290, {}};
  const BandText t = platform::desktop::band_text(v);
  ASSERT_EQ(t.blocks.size(), 2u);
  EXPECT_EQ(t.blocks[0].front().rfind("Osservatore A", 0), 0u) << t.blocks[0].front();
  EXPECT_EQ(t.blocks[1], std::vector<std::string>{"Osservatore B in (100, 290): nessun fronte"});
  // The heading, the last two arrivals and the interval fit the block's rows.
  EXPECT_EQ(t.blocks[0].size(), 4u);
  EXPECT_LE(t.blocks[0].size(), static_cast<size_t>(platform::desktop::kBlockRows));
  EXPECT_EQ(t.blocks[0][1].rfind(" fronte 3:", 0), 0u) << t.blocks[0][1];
  EXPECT_EQ(t.footer, "Sorgente/onda 0,50");
  // Code page 437 for the console font: the cone's degree sign is one byte.
  v.source_step = 3;
  const BandText cone = platform::desktop::band_text(v);
  EXPECT_EQ(cone.footer.back(), static_cast<char>(platform::cp437_from_unicode(U'\u00B0')));
  v.at[0].placed = v.at[1].placed = false;
  EXPECT_TRUE(platform::desktop::band_text(v).blocks.empty());
  EXPECT_TRUE(platform::desktop::band_text(v).footer.empty());
}

// What the speaker plays for given voices: each sound where it belongs, in
// as many samples as it lasts, and silence when nothing is asked for.
TEST(DesktopOverlay, TheSpeakerMixesTheProgramsToneTheObserversAndTheirClicks) {
  using platform::desktop::SpeakerState;
  using platform::desktop::SpeakerVoices;
  constexpr int kRate = 44100;
  auto play = [](const SpeakerVoices& voices, SpeakerState& state, int samples) {
    std::vector<int16_t> out(static_cast<size_t>(samples), 1);
    platform::desktop::mix_speaker(voices, state, out.data(), samples, kRate);
    return out;
  };
  auto sounding = [](const std::vector<int16_t>& s) {
    int n = 0;
    for (int16_t v : s) n += v != 0;
    return n;
  };
  // Sign changes over a second: twice the frequency.
  auto crossings = [](const std::vector<int16_t>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };

  SpeakerState state;
  EXPECT_EQ(sounding(play(SpeakerVoices{}, state, 4096)), 0) << "nothing asked: silence";

  SpeakerVoices click;
  click.clicks = 1;
  const std::vector<int16_t> clicked = play(click, state, 4096);
  const int length = platform::desktop::click_samples(kRate);
  EXPECT_EQ(sounding(clicked), length) << "one click, a few milliseconds";
  EXPECT_NE(clicked[0], 0) << "at once";
  EXPECT_EQ(sounding(play(click, state, 4096)), 0) << "the same count: no new click";
  click.clicks = 3;  // two asked for at once sound as one
  EXPECT_EQ(sounding(play(click, state, 4096)), length);

  struct Tone {
    unsigned program_hz, a_hz, b_hz;
    int crossings;
  } tones[] = {{1000, 0, 0, 2000}, {0, 440, 0, 880}, {0, 0, 880, 1760}, {0, 30000, 0, 0}};
  for (const Tone& t : tones) {
    SpeakerVoices voices;
    voices.program_hz = t.program_hz;
    voices.observer_hz = {t.a_hz, t.b_hz};
    voices.clicks = click.clicks;
    SpeakerState fresh;
    fresh.clicks_played = click.clicks;
    const int n = crossings(play(voices, fresh, kRate));
    EXPECT_NEAR(n, t.crossings, 2) << t.program_hz << " " << t.a_hz << " " << t.b_hz;
  }
}

}  // namespace
