"use strict";
// Screenshots and the game's art as pixels, for comparing what is drawn:
// PNG (8-bit RGB or RGBA, not interlaced, as Chromium and the native tests
// write them) and 24-bit BMP.
const zlib = require("zlib");

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, at(x, y) -> [r, g, b] }
function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("latin1", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const colourType = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6))
        throw new Error("only 8-bit RGB or RGBA PNGs without interlacing are read here");
      channels = colourType === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      pixels[y * stride + x] = (value + predicted) & 255;
    }
  }
  return {
    width, height,
    at: (x, y) => [...pixels.subarray(y * stride + x * channels, y * stride + x * channels + 3)],
  };
}

function decodeBmp(buffer) {
  const start = buffer.readUInt32LE(10);
  const width = buffer.readInt32LE(18);
  const rows = buffer.readInt32LE(22);
  const height = Math.abs(rows);
  if (buffer.readUInt16LE(28) !== 24) throw new Error("only 24-bit BMPs are read here");
  const stride = Math.ceil((width * 3) / 4) * 4;
  return {
    width, height,
    at: (x, y) => {
      const row = rows > 0 ? height - 1 - y : y;
      const at = start + row * stride + x * 3;
      return [buffer[at + 2], buffer[at + 1], buffer[at]];
    },
  };
}

// Where `part` stands in `image` pixel for pixel, or null.
function find(image, part) {
  for (let y = 0; y + part.height <= image.height; ++y) {
    for (let x = 0; x + part.width <= image.width; ++x) {
      if (same(image, x, y, part, 1)) return { x, y };
    }
  }
  return null;
}

// Whether `part`, each pixel grown to scale × scale, stands at (x, y) of
// `image`.
function same(image, x, y, part, scale) {
  for (let py = 0; py < part.height * scale; ++py) {
    for (let px = 0; px < part.width * scale; ++px) {
      const a = image.at(x + px, y + py);
      const b = part.at(Math.floor(px / scale), Math.floor(py / scale));
      if (a[0] !== b[0] || a[1] !== b[1] || a[2] !== b[2]) return false;
    }
  }
  return true;
}

// The box of the pixels of `colour` inside `area` ({x, y, width, height}),
// or null when there are none.
function colourBox(image, area, colour) {
  let box = null;
  for (let y = area.y; y < area.y + area.height; ++y) {
    for (let x = area.x; x < area.x + area.width; ++x) {
      const c = image.at(x, y);
      if (Math.abs(c[0] - colour[0]) + Math.abs(c[1] - colour[1]) + Math.abs(c[2] - colour[2]) > 24) continue;
      if (!box) box = { left: x, top: y, right: x, bottom: y };
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y);
      box.bottom = Math.max(box.bottom, y);
    }
  }
  return box;
}

// The art drawn exactly, its corner within two device pixels of `at` (a
// half pixel of the game's twips rounds either way); the corner found, or
// null.
function drawnNear(shot, at, art, scale) {
  for (let dy = -2; dy <= 2; ++dy)
    for (let dx = -2; dx <= 2; ++dx)
      if (same(shot, at.x + dx, at.y + dy, art, scale)) return { x: at.x + dx, y: at.y + dy };
  return null;
}

module.exports = { decodePng, decodeBmp, find, same, colourBox, drawnNear };
