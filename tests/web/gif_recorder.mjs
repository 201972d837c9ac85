// The page's GIF recorder, built into wasm as the page builds it
// (gif_recorder_cases, tests/web/gif_cases.cpp), under node: the table of GIF
// cases the native recorder is checked on (tests/support/gif_cases.h), then
// every lesson GIF of docs/, made by a headless run, fed frame by frame at
// its times to the page's recorder, which must give the same bytes.
// Usage: node gif_recorder.mjs MODULE.cjs GIF...
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { gifScreens } from './gif.mjs';

const [modulePath, ...gifs] = process.argv.slice(2);
const createRecorder = createRequire(import.meta.url)(modulePath);
const lines = [];
// The module's own loading would fetch its .wasm, which node cannot from a path.
const m = await createRecorder({ wasmBinary: readFileSync(modulePath.replace(/\.cjs$/, '.wasm')),
                                 print: (line) => lines.push(line) });

let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok' : 'FAILED'} ${what}`);
  if (!ok) ++failures;
};

// A line for each case, "ok NAME: …" or "FAILED NAME: …".
failures += m._run_cases();
for (const line of lines) console.log(line);
if (lines.length === 0) check(false, 'the table of GIF cases ran');

const CENTISECOND_NS = 10_000_000;
const START_NS = 7_000_000_000;  // any time: the recording counts from its start
for (const path of gifs) {
  let atCs = 0;
  let frames = 0;
  for (const screen of gifScreens(path)) {
    m.HEAPU8.set(screen.indices, m._frame_pixels());
    m.HEAPU8.set(screen.colours.subarray(0, 48), m._frame_palette());
    m._record_frame(START_NS + atCs * CENTISECOND_NS);
    atCs += screen.delay;
    ++frames;
  }
  const size = m._record_stop(START_NS + atCs * CENTISECOND_NS);
  const made = m.HEAPU8.subarray(m._recorded_bytes(), m._recorded_bytes() + size);
  const expected = readFileSync(path);
  let first = 0;
  while (first < made.length && first < expected.length && made[first] === expected[first]) ++first;
  check(first === made.length && made.length === expected.length,
        `${path}: ${frames} frames, ${atCs} cs: ${made.length} bytes, as the headless run's ` +
        `${expected.length}` + (first < made.length ? ` (first difference at byte ${first})` : ''));
}
process.exit(failures === 0 ? 0 : 1);
