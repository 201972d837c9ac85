/*
 * Builds a table of recorder calls and the result expected from each recording. Generated pictures
 * and two palettes pass through small builders that turn nanosecond offsets into absolute times,
 * while the expected frames carry delays in centiseconds. The pictures must come out the same on
 * each run, because the expected sizes and CRCs depend on their pixels: changing a seed, a
 * constant or the order of a loop here invalidates the stored figures.
 */
#include "tests/support/gif_cases.h"

#include <random>
#include <utility>

namespace gif_cases {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// Well above zero, so that a case can place a frame one second earlier without the unsigned time
// wrapping.
constexpr uint64_t kStart = 5'000'000'000;  // the machine's time when each recording starts
constexpr uint64_t kMs = 1'000'000;
constexpr uint64_t kSecond = 1000 * kMs;
constexpr uint16_t kW = kScreenWidth, kH = kScreenHeight;

// The casts and the mask keep each component in a byte: entry 15 is 255, 90, 251, the last being
// 1275 & 0xFF.
Palette colours() {
  Palette p{};
  for (size_t i = 0; i < p.size(); ++i) {
    p[i] = {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i * 11),
            static_cast<uint8_t>((i * 85) & 0xFF)};
  }
  return p;
}

// One entry differs, and the checkerboard uses it, so the same indices look different on screen.
Palette changed_colours() {
  Palette p = colours();
  p[4] = {255, 160, 0};
  return p;
}

// A checkerboard with some noise, as a busy screen.
Picture base() {
  Picture p(static_cast<size_t>(kW) * kH);
  // The standard fixes this generator's output for a given seed, so plain remainders give the same
  // dots with each library; a distribution would not.
  std::mt19937 random(27);
  for (size_t y = 0; y < kH; ++y) {
    for (size_t x = 0; x < kW; ++x) {
      // The generator advances only inside the bottom left corner, so the bounds and the loop
      // order decide which dot gets which number.
      const size_t dots = y > 300 && x < 200 ? random() % 16 : 0;
      // The mask keeps the index within 0 to 15 after the dots are added: 14 + 5 becomes 3.
      p[y * kW + x] = static_cast<uint8_t>((((x / 8) ^ (y / 8)) + dots) & 15);
    }
  }
  return p;
}

Picture noise(uint32_t seed) {
  Picture p(static_cast<size_t>(kW) * kH);
  std::mt19937 random(seed);
  for (uint8_t& v : p) v = static_cast<uint8_t>(random() % 16);
  return p;
}

// Works on its own copy, so the caller's picture stays usable as a base. Nothing is clipped: the
// box must lie within the screen.
Picture with_box(Picture p, size_t left, size_t top, size_t width, size_t height, uint8_t colour) {
  for (size_t y = top; y < top + height; ++y) {
    for (size_t x = left; x < left + width; ++x) p[y * kW + x] = colour;
  }
  return p;
}

Call start(Picture p, Palette palette = colours()) {
  return {Call::Kind::start, kStart, std::move(p), palette};
}
Call frame(uint64_t after_ns, Picture p, Palette palette = colours()) {
  return {Call::Kind::frame, kStart + after_ns, std::move(p), palette};
}
Call stop(uint64_t after_ns) {
  return {Call::Kind::stop, kStart + after_ns, {}, {}};
}

Written whole(uint16_t delay_cs, bool local = false) {
  return {0, 0, kW, kH, delay_cs, local};
}
// The one unchanged pixel that carries on a hold too long for one frame.
Written held(uint16_t delay_cs) {
  return {0, 0, 1, 1, delay_cs, false};
}

}  // namespace

std::vector<Case> cases() {
  std::vector<Case> c;
  const Picture a = base();
  const Picture b = with_box(a, 100, 200, 10, 5, 14);
  // Built on b, so that going from b to this one changes just the 3 by 400 box.
  const Picture third = with_box(b, 300, 20, 3, 400, 9);

  // 3004 ms is 300.4 cs, written as 300.
  c.push_back(
      {"a still frame", {start(a), stop(3004 * kMs)}, {whole(300)}, 300, 58754, 0x77B298A7u});
  c.push_back(
      {"a recording of length zero", {start(a), stop(0)}, {whole(0)}, 0, 58754, 0x73BDC1DDu});
  // The first picture stays from 0 to 500 ms, 50 cs, and the box from there to 1250 ms, 75 cs.
  c.push_back({"only the rectangle that changed",
               {start(a), frame(500 * kMs, b), stop(1250 * kMs)},
               {whole(50), {100, 200, 10, 5, 75, false}},
               125,
               58783,
               0x5FE0836Fu});
  // The pixels never change, yet each palette change needs a whole frame; the return to the
  // starting colours needs no local table.
  c.push_back(
      {"a palette change, and back",
       {start(a), frame(kSecond, a, changed_colours()), frame(2 * kSecond, a), stop(3 * kSecond)},
       {whole(100), whole(100, true), whole(100)},
       300,
       176148,
       0x8B2C53E8u});
  // 90,000 cs is 65,535 + 24,465.
  c.push_back({"a pause of 15 minutes: a hold split beyond 65,535 cs",
               {start(a), stop(900 * kSecond)},
               {whole(65535), held(24465)},
               90000,
               58777,
               0x6528D1B1u});
  // Filling the first part to 65,535 would leave 1 cs over, so it gives one up: 65,534 + 2.
  c.push_back({"a hold one centisecond too long: no part shorter than two",
               {start(a), stop(65536 * 10 * kMs)},
               {whole(65534), held(2)},
               65536,
               58777,
               0x322E6499u});
  c.push_back({"a hold of three frames",
               {start(a), stop((2 * 65535 + 10) * 10 * kMs)},
               {whole(65535), held(65535), held(10)},
               2 * 65535 + 10,
               58800,
               0xFE30BDE2u});
  // The box holds for 1,000,000 ms, which is 100,000 cs, split as 65,535 + 34,465. The carrying
  // pixel comes before the next real change.
  c.push_back(
      {"a long pause between two changes",
       {start(a), frame(100 * kMs, b), frame(1000'100 * kMs, third), stop(1000'300 * kMs)},
       {whole(10), {100, 200, 10, 5, 65535, false}, held(34465), {300, 20, 3, 400, 20, false}},
       100'030,
       58864,
       0x52515A73u});
  c.push_back({"frames replaced within two centiseconds give their place",
               {start(a), frame(5 * kMs, b), frame(15 * kMs, third), stop(kSecond)},
               {whole(100)},
               100,
               59324,
               0x1A221B9Cu});
  c.push_back({"a frame like the one shown changes nothing",
               {start(a), frame(500 * kMs, a), stop(kSecond)},
               {whole(100)},
               100,
               58754,
               0x176BB4E7u});
  // Spelled out because frame() takes offsets after the start. Counted from the start, the second
  // picture replaces the first at once, leaving one frame of no length.
  c.push_back({"a time before the start counts from the start",
               {start(a), {Call::Kind::frame, kStart - kSecond, b, colours()}, stop(0)},
               {whole(0)},
               0,
               58782,
               0xADD8F520u});

  // A small square moving one pixel a frame at 60 Hz: delays of 1.67 cs,
  // carried, and frames dropped where they would be shorter than 2 cs.
  Case moving{"many frames of small changes at 60 Hz", {start(a)}, {}, 1000, 74380, 0x436F812Fu};
  // Multiplying before dividing keeps rounding from adding up: frames fall at 16,666,666 and
  // 33,333,333 ns. Each box is drawn on the plain base, so the place it left must be restored too.
  for (size_t i = 1; i < 600; ++i) {
    moving.calls.push_back(frame(i * kSecond / 60, with_box(a, 20 + i, 100 + i / 3, 8, 8, 15)));
  }
  moving.calls.push_back(stop(10 * kSecond));
  c.push_back(std::move(moving));

  // Whole new pictures, in two sets of colours: the coder's table fills and
  // clears many times over.
  Case pictures{
      "whole new pictures in changing colours", {start(noise(1))}, {}, 200, 3746134, 0xF2893ADCu};
  // Seeds 2 to 20 follow the opening picture's 1. The other palette comes at i = 1, 4, 7 and so
  // on, for one frame in three.
  for (uint32_t i = 1; i < 20; ++i) {
    pictures.calls.push_back(
        frame(i * 100 * kMs, noise(1 + i), i % 3 == 1 ? changed_colours() : colours()));
  }
  pictures.calls.push_back(stop(2 * kSecond));
  c.push_back(std::move(pictures));

  return c;
}

uint32_t crc32(const std::vector<uint8_t>& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const uint8_t b : bytes) {
    crc ^= b;
    // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the polynomial
    // is applied only when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace gif_cases
