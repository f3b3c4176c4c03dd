// The player in Debian's Chromium: what a reader sees, probed in screenshots on the test's clock.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { stage } = require("./support/page");
const { singleFile } = require("./support/single");
const { launch, open } = require("./support/browser");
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

test("the player in Chromium", async (t) => {
  const chromium = await launch();
  const opened = [];
  t.after(async () => {
    for (const p of opened) await p.close();
    await chromium.close();
  });

  async function page(opts, width = 400, height = 300, name = "frames") {
    const staged = stage(name, opts);
    const p = await open(chromium.browser, staged.dir, name + ".html", width, height);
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
});
