// A page made of hostile parts (SVG pictures with script, player variables in the page's own places,
// pictures in text from elsewhere) in Debian's Chromium, served and from disk: nothing of them runs, the
// page asks for nothing outside its folder, shows its body, and still draws the SVG picture's outline.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { launchOrSkip, open } = require("./support/browser");
const { fixtureFolder } = require("./support/compare");

// What every hostile part would call; the canvas's own script calls it with "sentinel".
const HOOK = `window.__zbCalls = []; window.zbHook = function (what) { window.__zbCalls.push(String(what)); };`;

const calls = (p) => p.page.evaluate(() => window.__zbCalls);

test("a page of hostile parts in Chromium", async (t) => {
  const chromium = await launchOrSkip(t);
  if (!chromium) return;
  t.after(() => chromium.close());
  const dir = fixtureFolder("hostile");

  for (const disk of [false, true]) {
    await t.test(`nothing of them runs, ${disk ? "from disk" : "served"}`, async () => {
      const p = await open(chromium.browser, dir, "hostile.html", 400, 300, { disk, init: HOOK });
      try {
        // Halfway through the outline's drawing, then after it.
        await p.advance(1000);
        const middle = await p.page.evaluate(() => {
          const path = document.querySelector("#Drawn path.mvlsvgpath");
          return path && { dash: path.style.strokeDasharray, length: path.getTotalLength() };
        });
        await p.advance(3000);
        const state = await p.page.evaluate(() => ({
          player: !!window.murvel,
          doctype: document.compatMode,
          body: getComputedStyle(document.body).display,
          icon: document.querySelector("link[rel=icon]").getAttribute("href"),
          shown: document.querySelector("#Shown img") && document.querySelector("#Shown img").naturalWidth,
          objects: document.querySelectorAll("object, iframe, embed, foreignObject").length,
          dash: document.querySelector("#Drawn path.mvlsvgpath").style.strokeDasharray
        }));
        t.diagnostic(JSON.stringify({ middle, state }));
        await p.page.evaluate(() => window.zbHook("end"));
        assert.deepEqual(await calls(p), ["sentinel", "end"]);
        assert.ok(state.player, "the player started");
        assert.equal(state.doctype, "CSS1Compat", "the page keeps its own document type");
        assert.notEqual(state.body, "none", "the page keeps its own body style");
        assert.match(state.icon, /favicon\.png$/);
        assert.ok(state.shown > 0, "the SVG picture shows as an image");
        assert.equal(state.objects, 0);
        assert.ok(middle, "the drawn picture's outline is in the page");
        const drawn = parseFloat(middle.dash);
        assert.ok(drawn > 0.2 * middle.length && drawn < 0.8 * middle.length,
          `halfway the outline is partly drawn: ${middle.dash} of ${middle.length}`);
        assert.equal(state.dash, "", "once drawn the outline is whole");
        const outside = p.requests.filter((r) => !r.startsWith(p.base) && !r.startsWith("data:"));
        assert.deepEqual(outside, [], "the page asks for nothing outside its folder");
      } finally {
        await p.close();
      }
    });
  }

  await t.test("the SVG picture's file, opened by itself, runs nothing", async () => {
    const images = path.join(dir, "hostile");
    const files = fs.readdirSync(images).filter((f) => f.endsWith(".svg"));
    assert.deepEqual(files, ["hostile.svg"]);
    const p = await open(chromium.browser, images, "hostile.svg", 200, 150, { init: HOOK });
    try {
      await p.advance(500);
      await p.page.evaluate(() => window.zbHook("end"));
      assert.deepEqual(await calls(p), ["end"]);
    } finally {
      await p.close();
    }
  });
});
