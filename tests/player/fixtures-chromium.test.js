// Pages the exporter writes for small fixture canvases, in Debian's Chromium: every frame, reached as a
// reader reaches it and once its steps have ended, shows what the canvas itself renders of that frame.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { launchOrSkip, open, SHOTS } = require("./support/browser");
const { decode, encode, pixel } = require("./support/png");
const { FIXTURES, fixtureFolder, compare, differencePicture } = require("./support/compare");

const NO_SKIN = "#mvlskin{display:none !important}";

// What the comparison leaves out, as window boxes: the page's text, grown by a few pixels for the letters'
// edges (the browser sets its own letters), and the objects that the document hides and a step has shown
// (the canvas renders the document as it is saved, so it leaves them out).
function maskedBoxes(page, html) {
  const hiddenIds = [...html.matchAll(/<div class="mvlitem[^"]*" id="([^"]+)"[^>]*style="[^"]*visibility:hidden/g)].map((m) => m[1]);
  return page.evaluate((hiddenIds) => {
    const box = (r, grow) => ({ left: Math.floor(r.left) - grow, top: Math.floor(r.top) - grow,
      width: Math.ceil(r.width) + 2 * grow, height: Math.ceil(r.height) + 2 * grow });
    const text = [];
    const walker = document.createTreeWalker(document.getElementById("mvlbase") || document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (!n.nodeValue.trim()) continue;
      const range = document.createRange();
      range.selectNodeContents(n);
      for (const r of range.getClientRects()) text.push(box(r, 4));
    }
    const shown = hiddenIds.map((id) => document.getElementById(id))
      .filter((el) => el && el.style.visibility === "visible")
      .map((el) => box(el.getBoundingClientRect(), 2));
    return { text, shown };
  }, hiddenIds);
}

test("fixture pages against the canvas's renders", async (t) => {
  const names = JSON.parse(fs.readFileSync(path.join(fixtureFolder("."), "fixtures.json"), "utf8"));
  const chromium = await launchOrSkip(t);
  if (!chromium) return;
  t.after(() => chromium.close());

  for (const name of names) {
    await t.test(name, async (t) => {
      const dir = fixtureFolder(name);
      const { frames } = JSON.parse(fs.readFileSync(path.join(dir, "frames.json"), "utf8"));
      const html = fs.readFileSync(path.join(dir, name + ".html"), "utf8");
      const p = await open(chromium.browser, dir, name + ".html", frames[0].width, frames[0].height);
      try {
        await p.page.addStyleTag({ content: NO_SKIN });
        for (let i = 0; i < frames.length; i++) {
          const { width, height } = frames[i];
          await p.page.setViewport({ width, height });
          if (i > 0) await p.page.evaluate((n) => window.murvel.goto(n, true), i);
          // Exit steps, the move and the entry steps have all ended.
          await p.advance(5000);
          const shot = decode(Buffer.from(await p.shot(`${name}-${i}`)));
          const render = decode(fs.readFileSync(path.join(dir, `frame-${i}.png`)));
          fs.writeFileSync(path.join(SHOTS, `${name}-${i}-difference.png`), encode(differencePicture(shot, render)));
          const { text, shown } = await maskedBoxes(p.page, html);
          const c = compare(shot, render, { mask: text.concat(shown) });
          for (const b of shown) {
            const at = pixel(shot, b.left + b.width / 2, b.top + b.height / 2);
            assert.ok(Math.min(...at.slice(0, 3)) < 200, `${name} frame ${i}: the object a step shows is there: ${at}`);
          }
          t.diagnostic(`frame ${i}: ${JSON.stringify(c)}`);
          const what = `${name} frame ${i}`;
          // With a margin the two scales differ by about 1%: the canvas grows the frame by 5% of its own
          // sides, the player leaves 5% of the window's smaller side. Edges then lie a pixel or two apart.
          const margin = frames[i].position === "margin";
          const inkShown = margin ? 0.8 : 0.95, share = margin ? 0.08 : 0.02, mean = margin ? 0.04 : 0.02;
          assert.ok(c.inkShown > inkShown, `${what}: the page shows ${(c.inkShown * 100).toFixed(1)}% of the render's ink`);
          assert.ok(c.share < share, `${what}: ${(c.share * 100).toFixed(2)}% of the pixels differ`);
          assert.ok(c.mean < mean, `${what}: mean difference ${c.mean.toFixed(4)}`);
        }
        assert.deepEqual(p.errors, []);
        assert.deepEqual(p.requests.filter((u) => !u.startsWith(p.base)), [], "nothing outside the page's folder");
      } finally {
        await p.close();
      }
    });
  }
});
