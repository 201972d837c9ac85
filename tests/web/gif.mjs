// Reads an animated GIF into the screens a viewer shows: every frame laid over
// the ones before (its transparent pixels leave what was there; no disposal:
// what the recorder writes), as RGB, with its delay in centiseconds.
import { readFileSync } from 'node:fs';

function lzw(data, minimum, pixels) {
  const out = new Uint8Array(pixels);
  const clear = 1 << minimum;
  let size = minimum + 1, next = clear + 2, at = 0, previous = -1;
  const prefix = new Int32Array(4096), suffix = new Uint8Array(4096), stack = new Uint8Array(4097);
  for (let i = 0; i < clear; ++i) suffix[i] = i;
  let bits = 0, count = 0, first = 0;
  for (let i = 0; i < data.length && at < pixels; ++i) {
    bits |= data[i] << count;
    count += 8;
    while (count >= size && at < pixels) {
      const code = bits & ((1 << size) - 1);
      bits >>>= size;
      count -= size;
      if (code === clear) { size = minimum + 1; next = clear + 2; previous = -1; continue; }
      if (code === clear + 1) return out;
      let c = code, top = 0;
      if (previous >= 0 && code >= next) { stack[top++] = first; c = previous; }
      while (c >= clear) { stack[top++] = suffix[c]; c = prefix[c]; }
      first = c;
      stack[top++] = c;
      while (top > 0 && at < pixels) out[at++] = stack[--top];
      if (previous >= 0 && next < 4096) {
        prefix[next] = previous;
        suffix[next] = first;
        ++next;
        if (next === 1 << size && size < 12) ++size;
      }
      previous = code;
    }
  }
  return out;
}

// The screens one by one: { rgb, indices (width × height, the colour indices
// shown), colours (the frame's colour table, RGB triples), delay }. The arrays
// are the reader's own, overwritten by the next frame.
export function* gifScreens(path) {
  const f = readFileSync(path);
  const width = f.readUInt16LE(6), height = f.readUInt16LE(8);
  let at = 13, global = null;
  if (f[10] & 0x80) {
    const n = 3 << ((f[10] & 7) + 1);
    global = f.subarray(at, at + n);
    at += n;
  }
  const canvas = new Uint8Array(width * height * 3);
  const shown = new Uint8Array(width * height);
  let delay = 0, transparent = -1;
  const blocks = () => {
    const parts = [];
    while (f[at] !== 0) { parts.push(f.subarray(at + 1, at + 1 + f[at])); at += 1 + f[at]; }
    ++at;
    return Buffer.concat(parts);
  };
  while (at < f.length && f[at] !== 0x3b) {
    if (f[at] === 0x21) {
      const label = f[at + 1];
      at += 2;
      const body = blocks();
      if (label === 0xf9) {
        delay = body.readUInt16LE(1);
        transparent = body[0] & 1 ? body[3] : -1;
      }
    } else if (f[at] === 0x2c) {
      const left = f.readUInt16LE(at + 1), top = f.readUInt16LE(at + 3);
      const w = f.readUInt16LE(at + 5), h = f.readUInt16LE(at + 7), flags = f[at + 9];
      at += 10;
      let map = global;
      if (flags & 0x80) {
        const n = 3 << ((flags & 7) + 1);
        map = f.subarray(at, at + n);
        at += n;
      }
      const minimum = f[at++];
      const indices = lzw(blocks(), minimum, w * h);
      for (let y = 0; y < h; ++y) {
        for (let x = 0; x < w; ++x) {
          if (indices[y * w + x] === transparent) continue;
          const i = indices[y * w + x] * 3, o = ((top + y) * width + left + x) * 3;
          shown[(top + y) * width + left + x] = indices[y * w + x];
          canvas[o] = map[i]; canvas[o + 1] = map[i + 1]; canvas[o + 2] = map[i + 2];
        }
      }
      yield { rgb: canvas, indices: shown, colours: map, delay };
      transparent = -1;
    } else {
      throw new Error(`${path}: not a GIF block at ${at}`);
    }
  }
}

// [{ rgb: Uint8Array(width × height × 3), delay }]
export function readGif(path) {
  return Array.from(gifScreens(path), ({ rgb, delay }) => ({ rgb: rgb.slice(), delay }));
}
