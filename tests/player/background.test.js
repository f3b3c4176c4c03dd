// The background picture sits where the canvas's own background formula puts it for each view.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { openPage } = require("./support/page");
const { parseTransform, apply } = require("./support/css");

// The fixture: a 200 x 100 picture that fills an 800 x 600 canvas (s = 6: shown 1200 x 600).
const PICTURE = { w: 200, h: 100 };
const CANVAS = { w: 800, h: 600 };
const S = Math.max(CANVAS.w / PICTURE.w, CANVAS.h / PICTURE.h);

// The canvas's formula as written for the editor and the renders: picture centre B in picture pixels
// and picture scale b for a viewport V, canvas centre C and canvas scale cs.
function calcBackground(V, C, cs, distance) {
  const k = Math.min(V.w / CANVAS.w, V.h / CANVAS.h);
  const q = (100 - distance) / 100;
  return {
    scale: ((cs / k - 1) * q + 1) * k * S,
    center: { x: PICTURE.w / 2 + (C.x * q) / S, y: PICTURE.h / 2 + (C.y * q) / S }
  };
}

// The fixture's frames: 400 x 300 at (200, 150), and turned by 20 degrees at (600, 450).
const FRAMES = [{ cx: 200, cy: 150, r: 0 }, { cx: 600, cy: 450, r: 20 }];

test("the background follows the view as the canvas's formula says", async () => {
  for (const distance of [0, 50, 100]) {
    for (const [w, h] of [[800, 600], [1000, 400]]) {
      const page = await openPage("background", {
        width: w, height: h,
        edit: (html) => html.replace('data-distance="50"', `data-distance="${distance}"`)
      });
      for (let f = 0; f < FRAMES.length; f++) {
        page.murvel.goto(f, false);
        const frame = FRAMES[f];
        const cs = Math.min(w / 400, h / 300);
        const want = calcBackground({ w, h }, { x: frame.cx, y: frame.cy }, cs, distance);
        const m = parseTransform(page.el("mvlbackgroundbase").style.transform);
        // Picture point p shows at the window centre plus turn(-r) of b (p - B); the element shows the
        // picture at S shown pixels a picture pixel.
        const a = (-frame.r * Math.PI) / 180;
        for (const [px, py] of [[0, 0], [200, 100], [37, 81], [want.center.x, want.center.y]]) {
          const got = apply(m, px * S, py * S);
          const dx = want.scale * (px - want.center.x), dy = want.scale * (py - want.center.y);
          const ex = dx * Math.cos(a) - dy * Math.sin(a), ey = dx * Math.sin(a) + dy * Math.cos(a);
          const what = `distance ${distance}, window ${w}x${h}, frame ${f}, point ${px},${py}`;
          assert.ok(Math.abs(got.x - ex) < 1e-3 && Math.abs(got.y - ey) < 1e-3, `${what}: ${got.x},${got.y} not ${ex},${ey}`);
        }
      }
      assert.equal(page.el("mvlbackgroundbase").style.display, "block");
      page.close();
    }
  }
});

test("at distance 100 the picture stays centred at the scale that fits the canvas", async () => {
  const page = await openPage("background", { edit: (html) => html.replace('data-distance="50"', 'data-distance="100"') });
  for (const f of [0, 1]) {
    page.murvel.goto(f, false);
    const m = parseTransform(page.el("mvlbackgroundbase").style.transform);
    const centre = apply(m, (PICTURE.w / 2) * S, (PICTURE.h / 2) * S);
    assert.ok(Math.abs(centre.x) < 1e-6 && Math.abs(centre.y) < 1e-6);
    assert.ok(Math.abs(Math.hypot(m[0], m[1]) - 1) < 1e-6, "shown pixels at the fitted canvas scale 1");
  }
  page.close();
});
