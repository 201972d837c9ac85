// Reads PNG files into RGB pixels, so the browser's canvas can be compared with
// them byte for byte: the indexed files of the headless host, and the 8-bit
// RGB or RGBA files that the page's screenshot key saves.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

// { width, height, rgb: Uint8Array of width × height × 3 }
export function readPng(path) {
  const file = readFileSync(path);
  if (file.readUInt32BE(0) !== 0x89504e47) throw new Error(`${path}: not a PNG file`);
  let width = 0, height = 0, depth = 0, colour = 0, palette = null;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colour = body[9];
      const known = (colour === 3 && depth <= 8) || ((colour === 2 || colour === 6) && depth === 8);
      if (!known || body[12] !== 0) throw new Error(`${path}: a kind of PNG not read here`);
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  if (colour === 3 && !palette) throw new Error(`${path}: no palette`);
  const channels = colour === 6 ? 4 : colour === 2 ? 3 : 1;
  const bits = depth * channels;

  const raw = inflateSync(Buffer.concat(data));
  const stride = Math.ceil(width * bits / 8);
  const rows = Buffer.alloc(stride * height);
  // Filters work on bytes; with depths below 8 the unit to the left is one byte.
  const bpp = Math.max(1, bits / 8);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? out[x - bpp] : 0;
      const b = up[x];
      const c = x >= bpp ? up[x - bpp] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = v & 255;
    }
  }

  const rgb = new Uint8Array(width * height * 3);
  if (colour !== 3) {
    for (let p = 0; p < width * height; ++p) {
      rgb.set(rows.subarray(p * channels, p * channels + 3), p * 3);
    }
    return { width, height, rgb };
  }
  const mask = (1 << depth) - 1;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const bit = x * depth;
      const byte = rows[y * stride + (bit >> 3)];
      const index = (byte >> (8 - depth - (bit & 7))) & mask;
      rgb.set(palette.subarray(index * 3, index * 3 + 3), (y * width + x) * 3);
    }
  }
  return { width, height, rgb };
}
