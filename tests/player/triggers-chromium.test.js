// The triggers fixture in Debian's Chromium: steps whose trigger is spelt in another letter case than its
// object play on that object; a trigger whose object was deleted plays nothing and the compiler named it;
// a font the browser lacks falls back to sans-serif; a swipe left or right changes the frame.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { launchOrSkip, open, centre, activeFrame } = require("./support/browser");
const { fixtureFolder } = require("./support/compare");

const look = (page, id) => page.evaluate((id) => {
  const el = document.getElementById(id);
  return { transform: el.style.transform, opacity: getComputedStyle(el).opacity };
}, id);

test("the triggers page in Chromium", async (t) => {
  const chromium = await launchOrSkip(t);
  if (!chromium) return;
  t.after(() => chromium.close());
  const dir = fixtureFolder("triggers");
  const { frames } = JSON.parse(fs.readFileSync(path.join(dir, "frames.json"), "utf8"));
  const { width, height } = frames[0];

  await t.test("triggers named in another case play on their object", async () => {
    const p = await open(chromium.browser, dir, "triggers.html", width, height);
    try {
      await p.advance(3000);
      const trig = await centre(p.page, "Trig");
      await p.page.mouse.move(trig.x, trig.y);
      await p.advance(600);
      assert.ok(Math.abs(Number((await look(p.page, "FadedByTrig")).opacity) - 0.3) < 0.01, "the hover of TRIG");
      await p.page.mouse.click(trig.x, trig.y);
      await p.advance(600);
      assert.match((await look(p.page, "TurnedByTrig")).transform, /rotate\(45deg\)/, "the click of trig");
      await p.page.mouse.move(1, 1);
      await p.advance(600);
      assert.equal((await look(p.page, "FadedByTrig")).opacity, "1");
      assert.deepEqual(p.errors, []);
    } finally {
      await p.close();
    }
  });

  await t.test("a trigger whose object was deleted plays nothing and was named at compile", async () => {
    const notes = JSON.parse(fs.readFileSync(path.join(dir, "notes.json"), "utf8"));
    assert.ok(notes.some((n) => n.includes("WaitsForGone (Gone)")), JSON.stringify(notes));
    assert.ok(!notes.some((n) => /TurnedByTrig|FadedByTrig/.test(n)), "the triggers in another case resolve");
    const p = await open(chromium.browser, dir, "triggers.html", width, height);
    try {
      await p.advance(3000);
      const steps = await p.page.evaluate(() => document.getElementById("WaitsForGone").getAttribute("data-click"));
      assert.equal(steps, null, "no step that waits for an element the page lacks");
      const at = await centre(p.page, "WaitsForGone");
      await p.page.mouse.click(at.x, at.y);
      await p.advance(600);
      assert.equal((await look(p.page, "WaitsForGone")).transform, "");
      assert.deepEqual(p.errors, []);
    } finally {
      await p.close();
    }
  });

  await t.test("a font the browser lacks falls back to sans-serif", async () => {
    const p = await open(chromium.browser, dir, "triggers.html", width, height);
    try {
      await p.advance(3000);
      const fonts = await p.page.evaluate(() => {
        const span = [...document.querySelectorAll("#MissingFont span")].find((s) => /Nowhere/.test(s.style.fontFamily));
        const family = getComputedStyle(span).fontFamily;
        // The same words in the browser's sans-serif and serif, beside the span, measured alike.
        const widthIn = (f) => {
          const probe = span.cloneNode(true);
          probe.style.fontFamily = f;
          span.parentNode.appendChild(probe);
          const w = probe.getBoundingClientRect().width;
          probe.remove();
          return w;
        };
        return { family, shown: span.getBoundingClientRect().width, sans: widthIn("sans-serif"), serif: widthIn("serif") };
      });
      t.diagnostic(JSON.stringify(fonts));
      assert.match(fonts.family, /,\s*sans-serif$/);
      assert.notEqual(fonts.sans, fonts.serif, "the two generic families differ here");
      assert.equal(fonts.shown, fonts.sans);
    } finally {
      await p.close();
    }
  });

  await t.test("a swipe left goes on and a swipe right goes back", async () => {
    const p = await open(chromium.browser, dir, "triggers.html", width, height, { touch: true });
    try {
      await p.advance(3000);
      const swipe = async (fromX, toX, y) => {
        await p.page.touchscreen.touchStart(fromX, y);
        await p.page.touchscreen.touchMove((fromX + toX) / 2, y + 4);
        await p.page.touchscreen.touchMove(toX, y + 8);
        await p.page.touchscreen.touchEnd();
        await p.advance(5000);
      };
      assert.equal(await activeFrame(p.page), 0);
      await swipe(width * 0.8, width * 0.2, height / 2);
      assert.equal(await activeFrame(p.page), 1, "a swipe left");
      await swipe(width * 0.8, width * 0.2, height / 2);
      assert.equal(await activeFrame(p.page), 2, "another swipe left");
      await swipe(width * 0.2, width * 0.8, height / 2);
      assert.equal(await activeFrame(p.page), 1, "a swipe right");
      // Mostly downwards, or too short: no swipe.
      await swipe(width * 0.5, width * 0.46, height * 0.1);
      await p.page.touchscreen.touchStart(width / 2, height * 0.1);
      await p.page.touchscreen.touchMove(width / 2 + 60, height * 0.9);
      await p.page.touchscreen.touchEnd();
      await p.advance(5000);
      assert.equal(await activeFrame(p.page), 1, "no swipe");
      assert.equal(await p.page.evaluate(() => getComputedStyle(document.documentElement).touchAction), "pan-y pinch-zoom",
        "sideways strokes stay the page's on a touch screen");
      assert.deepEqual(p.errors, []);
    } finally {
      await p.close();
    }
  });

  // Without a touch screen no touch action is set: the browser would otherwise keep a touch region for
  // every painted element, which costs animated pages most of a frame.
  await t.test("without a touch screen the page keeps the browser's touch action", async () => {
    const p = await open(chromium.browser, dir, "triggers.html", width, height);
    try {
      await p.advance(3000);
      assert.equal(await p.page.evaluate(() => getComputedStyle(document.documentElement).touchAction), "auto");
      assert.equal(await p.page.evaluate(() => getComputedStyle(document.documentElement).overscrollBehaviorX), "none");
      assert.deepEqual(p.errors, []);
    } finally {
      await p.close();
    }
  });
});
