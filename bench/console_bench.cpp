// The cost of the text console on a headless machine: one 80-character line,
// against a fill of the same cells and through the standard output; a float
// through the standard output, against its characters written alone.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/bench_machine.h"
#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/console.h"
#include "platform/device/console_numbers.h"
#include "platform/device/screen.h"
#include "platform/machine/power.h"

namespace {

// A whole row of text, as console_write draws it.
void BM_ConsoleLine(benchmark::State& state) {
  start_bench_machine(1, true);
  std::string line;
  for (int i = 0; i < 80; ++i) line += static_cast<char>('A' + i % 26);
  for (auto _ : state) {
    gotoxy(1, 10);
    platform::console_write(line);
  }
  benchmark::DoNotOptimize(platform::screen().pixel(0, 144));
  state.SetItemsProcessed(state.iterations() * 80);
  closegraph();
}
BENCHMARK(BM_ConsoleLine);

// The row's cells filled with one colour: the same pixels, without glyphs.
void BM_ConsoleCellsFilled(benchmark::State& state) {
  start_bench_machine(1, true);
  setfillstyle(FILL_SOLID, 7);
  for (auto _ : state) {
    bar(0, 144, 639, 159);
    benchmark::ClobberMemory();
  }
  closegraph();
}
BENCHMARK(BM_ConsoleCellsFilled);

// The same row through the standard output, with accented letters decoded from UTF-8.
void BM_ConsoleLineThroughCout(benchmark::State& state) {
  start_bench_machine(1, true);
  std::string line;
  for (int i = 0; i < 40; ++i)
    line +=
        "\xC3\xA0"
        "a";
  for (auto _ : state) {
    gotoxy(1, 10);
    cout << line.c_str();
  }
  state.SetItemsProcessed(state.iterations() * 80);
  closegraph();
}
BENCHMARK(BM_ConsoleLineThroughCout);

// One summary value: a float in the default format, drawn.
void BM_ConsoleFloat(benchmark::State& state) {
  start_bench_machine(1, true);
  float value = 1.2345678f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);  // formatted afresh every time
    gotoxy(20, 4);
    cout << value;
  }
  closegraph();
}
BENCHMARK(BM_ConsoleFloat);

// The characters BM_ConsoleFloat writes, already formatted.
void BM_ConsoleFloatCharacters(benchmark::State& state) {
  start_bench_machine(1, true);
  const std::string text = platform::console_float_text(1.2345678f);
  for (auto _ : state) {
    gotoxy(20, 4);
    platform::console_write(text);
  }
  closegraph();
}
BENCHMARK(BM_ConsoleFloatCharacters);

}  // namespace

BENCHMARK_MAIN();
