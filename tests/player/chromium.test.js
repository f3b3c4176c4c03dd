// The player in Debian's Chromium: what a reader sees, probed in screenshots on the test's clock.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { stage } = require("./support/page");
const { singleFile } = require("./support/single");
const { launchOrSkip, open } = require("./support/browser");
const { decode, pixel, meanDifference } = require("./support/png");

// The fixture's colours, and where frame 0 (400 x 300, shown at scale 1 in a window of its size) has them.
const BACKGROUND = [32, 48, 64];
const A1 = { at: [90, 80], rgb: [224, 64, 64] };
const A2 = { at: [300, 230], rgb: [64, 192, 64] };
const EMPTY = [200, 20];

function near(img, [x, y], rgb, what) {
  const p = pixel(img, x, y);
  const off = Math.max(...rgb.map((v, i) => Math.abs(v - p[i])));
  assert.ok(off <= 10, `${what}: ${p.slice(0, 3)} at ${x},${y} is not ${rgb}`);
}

const init = (keys, loop) => (html) => html.replace("initMurvel(true,false,false,1)", `initMurvel(${keys},${loop},false,1)`);

// The ink of a page on white: pixels far from white, as [x, y] pairs.
function ink(img) {
  const out = [];
  for (let y = 0; y < img.height; y++) {
    for (let x = 0; x < img.width; x++) {
      const p = pixel(img, x, y);
      if (Math.max(255 - p[0], 255 - p[1], 255 - p[2]) > 60) out.push([x, y]);
    }
  }
  return out;
}

// Whether a window point lies in a box of the markup (left, top, width, height) that is scaled by s and
// turned by r degrees about its centre, with a tolerance in window pixels for the edges' smoothing.
function inBox([x, y], { left, top, width, height, s = 1, r = 0 }, tolerance = 2) {
  const cx = left + width / 2, cy = top + height / 2, a = (-r * Math.PI) / 180;
  const dx = x + 0.5 - cx, dy = y + 0.5 - cy;
  const lx = (dx * Math.cos(a) - dy * Math.sin(a)) / s, ly = (dx * Math.sin(a) + dy * Math.cos(a)) / s;
  return Math.abs(lx) <= width / 2 + tolerance / s && Math.abs(ly) <= height / 2 + tolerance / s;
}

test("the player in Chromium", async (t) => {
  const chromium = await launchOrSkip(t);
  if (!chromium) return;
  const opened = [];
  t.after(async () => {
    for (const p of opened) await p.close();
    await chromium.close();
  });

  async function page(opts, width = 400, height = 300, name = "frames") {
    const staged = stage(name, opts);
    const p = await open(chromium.browser, staged.dir, name + ".html", width, height, { disk: !!opts.disk });
    opened.push(p);
    const thumb = () => p.page.evaluate(() => {
      const a = document.querySelector("#mvlthumbs .mvlactive");
      return a ? Number(a.id.replace("mvlthumb", "")) : null;
    });
    const shot = async (name) => decode(Buffer.from(await p.shot(name)));
    return Object.assign(p, { thumb, shotImage: shot });
  }

  let endOfEntry;
  await t.test("frame 0 once its entry has ended", async () => {
    const p = await page({});
    await p.advance(2000);
    const img = (endOfEntry = await p.shotImage("frames-0-end"));
    near(img, A1.at, A1.rgb, "A1");
    near(img, A2.at, A2.rgb, "A2");
    near(img, EMPTY, BACKGROUND, "the frame's empty part");
    assert.deepEqual(p.errors, []);
    assert.deepEqual(p.requests.filter((u) => !u.startsWith(p.base)), [], "nothing outside the page's folder");
  });

  await t.test("in the middle of the entry", async () => {
    const p = await page({});
    await p.advance(250);
    const img = await p.shotImage("frames-0-mid");
    // A1 is three quarters faded in; A2 has not yet come in from the left.
    const a1 = pixel(img, ...A1.at);
    assert.ok(Math.abs(a1[0] - A1.rgb[0]) > 10, "A1 still fading: " + a1);
    near(img, A2.at, BACKGROUND, "A2 not yet there");
    assert.ok(meanDifference(img, endOfEntry) > 0.005);
  });

  await t.test("ArrowRight shows frame 2 (frame 0's next) after the move", async () => {
    const p = await page({});
    await p.advance(2000);
    await p.page.keyboard.press("ArrowRight");
    await p.advance(3000);
    assert.equal(await p.thumb(), 2);
    const img = await p.shotImage("frames-2");
    // Its object fills the middle of the frame; the margin around the frame is masked.
    near(img, [200, 150], [224, 192, 64], "C1");
    near(img, [5, 150], BACKGROUND, "mask");
    assert.deepEqual(p.errors, []);
  });

  await t.test("with loop, End then ArrowRight shows frame 0", async () => {
    const p = await page({ edit: init(true, true) });
    await p.page.keyboard.press("End");
    await p.advance(4000);
    assert.equal(await p.thumb(), 3);
    await p.page.keyboard.press("ArrowRight");
    await p.advance(4000);
    assert.equal(await p.thumb(), 0);
    const img = await p.shotImage("frames-loop");
    assert.ok(meanDifference(img, endOfEntry) < 0.02);
  });

  await t.test("with keys off nothing moves", async () => {
    const p = await page({ edit: init(false, false) });
    await p.advance(2000);
    const before = await p.shotImage("frames-keysoff-before");
    await p.page.keyboard.press("ArrowRight");
    await p.advance(3000);
    assert.equal(await p.thumb(), 0);
    assert.equal(meanDifference(await p.shotImage("frames-keysoff-after"), before), 0);
  });

  await t.test("the single-file page looks like the folder page", async () => {
    const p = await page({ edit: singleFile, scripts: [] });
    await p.advance(2000);
    const img = await p.shotImage("frames-0-single");
    assert.ok(meanDifference(img, endOfEntry) < 0.01);
    assert.deepEqual(p.errors, []);
    assert.equal(p.requests.filter((u) => u.includes("/js/")).length, 0);
  });

  await t.test("the background picture stays centred at distance 100", async () => {
    const p = await page({ edit: (html) => html.replace('data-distance="50"', 'data-distance="100"') }, 800, 600, "background");
    await p.advance(100);
    const img = await p.shotImage("background-100");
    // The 200 x 100 picture of four quarters, shown 1200 x 600 about the window centre.
    near(img, [100, 100], [200, 40, 40], "top left quarter");
    near(img, [700, 100], [40, 200, 40], "top right quarter");
    near(img, [100, 500], [40, 40, 200], "bottom left quarter");
    near(img, [700, 500], [200, 200, 40], "bottom right quarter");
    // Frame 0 at twice its size: its black mark in the middle.
    near(img, [400, 300], [0, 0, 0], "the mark");
    assert.deepEqual(p.errors, []);
  });
  await t.test("opened from disk, the page plays and hides what needs a server", async () => {
    // A1 is marked to be hidden offline: from disk only the background is where it stands.
    const offline = (html) => html.replace('class="mvlitem shape" id="A1"', 'class="mvlitem shape mvlhideoffline" id="A1"');
    const p = await page({ edit: offline, disk: true });
    assert.ok(p.base.startsWith("file://"));
    await p.advance(2000);
    const img = await p.shotImage("frames-0-disk");
    near(img, A1.at, BACKGROUND, "A1 hidden offline");
    near(img, A2.at, A2.rgb, "A2");
    assert.deepEqual(p.errors, []);
    assert.deepEqual(p.requests.filter((u) => !u.startsWith(p.base)), [], "nothing outside the page's folder");
    await p.page.keyboard.press("ArrowRight");
    await p.advance(3000);
    assert.equal(await p.thumb(), 2);
  });

  await t.test("a page with text has ink only inside its text boxes", async () => {
    const boxes = {
      Plain: { left: 20, top: 20, width: 200, height: 60 },
      Typed: { left: 60, top: 140, width: 160, height: 30, s: 1.5, r: 10 },
      Label: { left: 250, top: 180, width: 120, height: 80 }
    };
    const p = await page({}, 400, 300, "text");
    await p.advance(700);
    const typing = ink(await p.shotImage("text-typing"));
    await p.advance(1500);
    const done = ink(await p.shotImage("text-end"));
    const outside = done.filter((q) => !Object.values(boxes).some((b) => inBox(q, b)));
    assert.deepEqual(outside.slice(0, 10), [], `${outside.length} pixels of ink outside the text boxes`);
    const within = (list, b) => list.filter((q) => inBox(q, b)).length;
    for (const [name, b] of Object.entries(boxes)) assert.ok(within(done, b) > 40, `${name} shows its text`);
    // Half way through its typing, the turned text shows some of its letters, not all.
    const half = within(typing, boxes.Typed), whole = within(done, boxes.Typed);
    assert.ok(half > 0 && half < whole * 0.8, `typed ${half} of ${whole} pixels`);
    assert.deepEqual(p.errors, []);
  });
});
