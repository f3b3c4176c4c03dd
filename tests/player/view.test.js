// Where the view puts a frame: its centre at the window centre, upright, at the scale of its position.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { openPage } = require("./support/page");
const { parseTransform, apply, scaleOf } = require("./support/css");

function near(a, b, what, tol = 1e-3) {
  assert.ok(Math.abs(a - b) <= tol, `${what}: ${a} is not ${b}`);
}

// The turned frame of the fixture: 400 x 300 at (700, 150), turned by 30 degrees.
const FRAME = { cx: 700, cy: 150, w: 400, h: 300, r: 30 };

function corner(sx, sy) {
  const a = (FRAME.r * Math.PI) / 180;
  const x = (sx * FRAME.w) / 2, y = (sy * FRAME.h) / 2;
  return { x: FRAME.cx + x * Math.cos(a) - y * Math.sin(a), y: FRAME.cy + x * Math.sin(a) + y * Math.cos(a) };
}

test("fit, margin and fill of a turned frame", async () => {
  const cases = [
    { position: "fit", width: 1000, height: 500, k: Math.min(1000 / 400, 500 / 300) },
    { position: "fit", width: 600, height: 900, k: Math.min(600 / 400, 900 / 300) },
    { position: "margin", width: 1000, height: 500, k: Math.min((1000 - 50) / 400, (500 - 50) / 300) },
    { position: "margin", width: 600, height: 900, k: Math.min((600 - 60) / 400, (900 - 60) / 300) },
    { position: "fill", width: 1000, height: 500, k: Math.max(1000 / 400, 500 / 300) },
    { position: "fill", width: 600, height: 900, k: Math.max(600 / 400, 900 / 300) }
  ];
  for (const c of cases) {
    const page = await openPage("frames", {
      width: c.width, height: c.height,
      edit: (html) => html.replace('data-framer="30" data-frametrans="1.5" data-framezoomout="1" data-frameshow="3" data-frameposition="fit"',
        `data-framer="30" data-frametrans="1.5" data-framezoomout="1" data-frameshow="3" data-frameposition="${c.position}"`)
    });
    page.murvel.goto(1, false);
    const m = parseTransform(page.el("mvlbase").style.transform);
    const what = `${c.position} ${c.width}x${c.height}`;
    const centre = apply(m, FRAME.cx, FRAME.cy);
    near(centre.x, 0, what + " centre x");
    near(centre.y, 0, what + " centre y");
    near(scaleOf(m), c.k, what + " scale");
    // Upright: the frame's corners land on the corners of a box centred in the window.
    for (const [sx, sy] of [[-1, -1], [1, -1], [1, 1], [-1, 1]]) {
      const p = corner(sx, sy), q = apply(m, p.x, p.y);
      near(q.x, (sx * FRAME.w * c.k) / 2, what + " corner x");
      near(q.y, (sy * FRAME.h * c.k) / 2, what + " corner y");
    }
    assert.deepEqual(page.errors, []);
    page.close();
  }
});

test("the view follows the window's size", async () => {
  const page = await openPage("frames", { width: 800, height: 600 });
  near(scaleOf(parseTransform(page.el("mvlbase").style.transform)), 2, "800x600");
  page.resize(400, 600);
  near(scaleOf(parseTransform(page.el("mvlbase").style.transform)), 1, "400x600");
  page.close();
});

test("viewport masks cover the window outside the frame", async () => {
  // Frame 0 is 400 x 300: in 1000 x 500 it is 666.67 x 500 wide, leaving bars of 166.67 at the sides.
  const page = await openPage("frames", { width: 1000, height: 500 });
  const box = (i) => {
    const s = page.el("mvlviewportmask" + i).style;
    return s.display === "none" ? null : [s.left, s.top, s.width, s.height].map(parseFloat);
  };
  assert.deepEqual(box(1), [0, 0, 167, 500]);
  assert.deepEqual(box(2), [833, 0, 167, 500]);
  assert.equal(box(3), null);
  assert.equal(box(4), null);
  // The margin frame leaves bars on all four sides.
  page.murvel.goto(2, false);
  assert.ok(box(1) && box(2) && box(3) && box(4));
  // The masks keep the colour the page gave them.
  assert.equal(page.el("mvlviewportmask3").style.background, page.el("mvlviewportmask1").style.background);
  page.close();
});

test("a page without frames fits the whole canvas", async () => {
  const page = await openPage("frames", {
    width: 500, height: 600,
    edit: (html) => html.replace(/ mvlframe"/g, '"').replace(/data-frameindex="\d+"/g, "")
  });
  const m = parseTransform(page.el("mvlbase").style.transform);
  near(scaleOf(m), 0.5, "scale");
  const c = apply(m, 500, 300);
  near(c.x, 0, "x");
  near(c.y, 0, "y");
  page.close();
});
