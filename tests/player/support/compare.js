// Compares a screenshot of the player with the canvas's own render of the same frame, pixel by pixel.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

// Where the fixture writer put the pages and renders (the build folder's player-fixtures/).
const FIXTURES = process.env.ZB_PLAYER_FIXTURES || path.resolve(__dirname, "..", "..", "..", "build", "player-fixtures");

// A fixture folder that must exist; without it the test says how to make it.
function fixtureFolder(name) {
  const dir = path.join(FIXTURES, name);
  if (!fs.existsSync(dir)) {
    throw new Error(`${dir} is missing: ctest writes it (the PlayerFixtures and PlayerSamplePage tests)`);
  }
  return dir;
}

const channelsOff = (a, b, o) => Math.max(Math.abs(a.data[o] - b.data[o]), Math.abs(a.data[o + 1] - b.data[o + 1]),
  Math.abs(a.data[o + 2] - b.data[o + 2]));

// Whether a pixel is far from the background colour.
const isInk = (img, o, bg) => Math.max(Math.abs(img.data[o] - bg[0]), Math.abs(img.data[o + 1] - bg[1]),
  Math.abs(img.data[o + 2] - bg[2])) > 40;

// The share of pixels that differ by more than `tolerance` levels in some channel, the mean difference
// (a part of full scale), and of the render's ink (pixels away from `background`) the share the shot shows
// as ink too. Pixels inside a masked box ({left, top, width, height}) are left out of all three.
function compare(shot, render, { tolerance = 32, mask = [], background = [255, 255, 255] } = {}) {
  if (shot.width !== render.width || shot.height !== render.height) {
    throw new Error(`the shot is ${shot.width} x ${shot.height}, the render ${render.width} x ${render.height}`);
  }
  const masked = (x, y) => mask.some((b) => x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height);
  let counted = 0, differing = 0, sum = 0, ink = 0, inkShown = 0;
  for (let y = 0; y < shot.height; y++) {
    for (let x = 0; x < shot.width; x++) {
      if (masked(x, y)) continue;
      const o = (y * shot.width + x) * 4;
      const off = channelsOff(shot, render, o);
      counted++;
      if (off > tolerance) differing++;
      for (let c = 0; c < 3; c++) sum += Math.abs(shot.data[o + c] - render.data[o + c]);
      if (isInk(render, o, background)) {
        ink++;
        if (isInk(shot, o, background)) inkShown++;
      }
    }
  }
  return { share: differing / counted, mean: sum / (counted * 3 * 255), ink, inkShown: ink ? inkShown / ink : 1 };
}

// A picture of where two pictures differ (red where beyond the tolerance, grey the render), to look at.
function differencePicture(shot, render, tolerance = 32) {
  const out = Buffer.alloc(shot.width * shot.height * 4);
  for (let o = 0; o < out.length; o += 4) {
    const g = 200 + Math.round((render.data[o] + render.data[o + 1] + render.data[o + 2]) / 3 / 255 * 55);
    const bad = channelsOff(shot, render, o) > tolerance;
    out[o] = bad ? 230 : g; out[o + 1] = bad ? 0 : g; out[o + 2] = bad ? 0 : g; out[o + 3] = 255;
  }
  return { width: shot.width, height: shot.height, data: out };
}

module.exports = { FIXTURES, fixtureFolder, compare, differencePicture };
