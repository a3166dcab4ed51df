// The game's icon, drawn here at build time: an orange U of track on the night blue of the page, its
// right arm crossed by a chequered finish line, white racing line down its middle. `maskable` gives
// the full-bleed version a phone may cut to any shape (everything that matters inside the middle
// 80 %); otherwise the icon is a rounded square with clear corners.

import { encodePng } from './png.mjs';

const NIGHT_IN = [0x1c, 0x2a, 0x48], NIGHT_OUT = [0x0b, 0x12, 0x20];
const ORANGE = [0xff, 0xb0, 0x20], WHITE = [0xff, 0xff, 0xff], DARK = [0x14, 0x18, 0x22];

function mix(a, b, t) { return [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t]; }

// The colour and coverage at (x, y) in the unit square of the picture (y down), or null outside.
function sample(x, y, maskable) {
  if (!maskable) {
    // Rounded square, corner radius 0.2.
    const r = 0.2, cx = Math.min(Math.max(x, r), 1 - r), cy = Math.min(Math.max(y, r), 1 - r);
    if ((x - cx) ** 2 + (y - cy) ** 2 > r * r) return null;
  }
  const d = Math.hypot(x - 0.5, y - 0.42) / 0.75;
  let colour = mix(NIGHT_IN, NIGHT_OUT, Math.min(1, d));
  // The content sits in the middle 70 % for the maskable icon, 86 % otherwise.
  const k = maskable ? 0.7 : 0.86;
  const u = (x - 0.5) / k + 0.5, v = (y - 0.5) / k + 0.5;
  // The U: two arms joined by a half ring.
  const cx = 0.5, cy = 0.56, outer = 0.34, inner = 0.17, top = 0.14;
  const ring = Math.hypot(u - cx, v - cy);
  const inArm = v >= top && v <= cy && ((u >= cx - outer && u <= cx - inner) || (u >= cx + inner && u <= cx + outer));
  const inBend = v > cy && ring >= inner && ring <= outer;
  if (inArm || inBend) {
    colour = ORANGE;
    // The racing line: a dashed white stripe down the middle of the track.
    const mid = (outer + inner) / 2, half = 0.012;
    const along = inBend ? Math.atan2(v - cy, u - cx) * mid : v;
    const onLine = inBend ? Math.abs(ring - mid) < half : Math.abs(Math.abs(u - cx) - mid) < half;
    if (onLine && Math.floor(along / 0.05) % 2 === 0) colour = WHITE;
    // The finish line across the right arm: two rows of chequers.
    if (u > cx && v >= top + 0.05 && v < top + 0.11) {
      const col = Math.floor((u - (cx + inner)) / ((outer - inner) / 6)), row = Math.floor((v - top - 0.05) / 0.03);
      colour = (col + row) % 2 === 0 ? WHITE : DARK;
    }
  }
  return colour;
}

// A square icon of `size` pixels, as PNG bytes.
export function drawIcon(size, maskable = false) {
  const rgba = Buffer.alloc(size * size * 4);
  const n = 4;  // samples per pixel along each side
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < n; sy++) {
        for (let sx = 0; sx < n; sx++) {
          const c = sample((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size, maskable);
          if (!c) continue;
          r += c[0]; g += c[1]; b += c[2]; a += 1;
        }
      }
      const i = (py * size + px) * 4;
      if (a > 0) { rgba[i] = Math.round(r / a); rgba[i + 1] = Math.round(g / a); rgba[i + 2] = Math.round(b / a); }
      rgba[i + 3] = Math.round((255 * a) / (n * n));
    }
  }
  return encodePng(size, size, rgba);
}
