// The interactive fixture in Debian's Chromium: a page with every hover and click step the editor
// offers, link areas, markers, a bordered picture clipped to an ellipse and a sound shows its first frame
// as the canvas renders it, plays each step and follows each link; the bar leaves a phone's frame free;
// pages with hostile names find every file they refer to.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { launchOrSkip, open, centre, activeFrame, SHOTS } = require("./support/browser");
const { decode, encode } = require("./support/png");
const { fixtureFolder, compare, differencePicture } = require("./support/compare");

const NO_SKIN = "#mvlskin{display:none !important}";

// The element's transform and opacity as the browser applies them.
function look(page, id) {
  return page.evaluate((id) => {
    const el = document.getElementById(id);
    const s = getComputedStyle(el);
    const path = el.querySelector(".mvlsvgpath");
    return { transform: el.style.transform, opacity: s.opacity, visibility: s.visibility,
      fill: path ? path.getAttribute("fill") : null, stroke: path ? path.getAttribute("stroke") : null };
  }, id);
}

test("the interactive page in Chromium", async (t) => {
  const chromium = await launchOrSkip(t);
  if (!chromium) return;
  t.after(() => chromium.close());
  const dir = fixtureFolder("interactive");
  const { frames } = JSON.parse(fs.readFileSync(path.join(dir, "frames.json"), "utf8"));
  const { width, height } = frames[0];

  await t.test("the first frame shows each object where the canvas draws it", async () => {
    const p = await open(chromium.browser, dir, "interactive.html", width, height);
    try {
      await p.page.addStyleTag({ content: NO_SKIN });
      await p.advance(3000);
      const shot = decode(Buffer.from(await p.shot("interactive-first")));
      const render = decode(fs.readFileSync(path.join(dir, "frame-0.png")));
      fs.writeFileSync(path.join(SHOTS, "interactive-first-difference.png"), encode(differencePicture(shot, render)));
      const c = compare(shot, render);
      t.diagnostic(JSON.stringify(c));
      assert.ok(c.mean < 0.01, `mean difference ${c.mean.toFixed(4)}`);
      assert.ok(c.inkShown > 0.97, `the page shows ${(c.inkShown * 100).toFixed(1)}% of the render's ink`);
      // The markers are there: the highlighter's yellow and the ring's red.
      for (const id of ["Marker1", "MarkerLine1"]) {
        const n = await p.page.evaluate((cls) => document.querySelectorAll(".mvlitem." + cls).length, id === "Marker1" ? "marker" : "markerline");
        assert.equal(n, 1, id);
      }
      assert.deepEqual(p.errors, []);
    } finally {
      await p.close();
    }
  });

  await t.test("every hover step plays and leaving undoes it", async () => {
    const p = await open(chromium.browser, dir, "interactive.html", width, height);
    try {
      await p.advance(3000);
      const cases = [
        ["HoverMove", (l) => /translate\(10px,\s*10px\)/.test(l.transform)],
        ["HoverScale", (l) => /scale\(1\.2,\s*1\.2\)/.test(l.transform)],
        ["HoverTurn", (l) => /rotate\(45deg\)/.test(l.transform)],
        ["HoverOpacity", (l) => Math.abs(Number(l.opacity) - 0.3) < 0.01],
        ["HoverFill", (l) => l.fill === "#FF0000"],
        ["HoverStroke", (l) => l.stroke === "#FF0000"],
        ["HoverGrow", (l) => /scale\(1\.05/.test(l.transform)],
        ["HoverHide", (l) => Number(l.opacity) < 0.01]
      ];
      for (const [id, changed] of cases) {
        const before = await look(p.page, id);
        const at = await centre(p.page, id);
        await p.page.mouse.move(at.x, at.y);
        await p.advance(600);
        const during = await look(p.page, id);
        assert.ok(changed(during), `${id} while hovered: ${JSON.stringify(during)}`);
        await p.page.mouse.move(1, 1);
        await p.advance(600);
        assert.deepEqual(await look(p.page, id), before, `${id} after the pointer left`);
      }
      // The link area's hover turns another object.
      const at = await centre(p.page, "NextLink");
      await p.page.mouse.move(at.x, at.y);
      await p.advance(600);
      assert.match((await look(p.page, "TurnedByLink")).transform, /rotate\(90deg\)/);
      await p.page.mouse.move(1, 1);
      await p.advance(600);
      assert.equal((await look(p.page, "TurnedByLink")).transform, "");
      assert.deepEqual(p.errors, []);
    } finally {
      await p.close();
    }
  });

  await t.test("a click turns, and the link areas lead to their frames", async () => {
    const p = await open(chromium.browser, dir, "interactive.html", width, height);
    try {
      await p.advance(3000);
      const turn = await centre(p.page, "ClickTurn");
      await p.page.mouse.click(turn.x, turn.y);
      await p.advance(600);
      await p.page.mouse.click(turn.x, turn.y);
      await p.advance(600);
      assert.match((await look(p.page, "ClickTurn")).transform, /rotate\(90deg\)/);
      assert.equal(await activeFrame(p.page), 0);
      const cursor = await p.page.evaluate(() => getComputedStyle(document.getElementById("NextLink")).cursor);
      assert.equal(cursor, "pointer");
      const next = await centre(p.page, "NextLink");
      await p.page.mouse.click(next.x, next.y);
      await p.advance(5000);
      assert.equal(await activeFrame(p.page), 1);
      await p.page.evaluate(() => window.murvel.goto(0, false));
      await p.advance(5000);
      const last = await centre(p.page, "LastLink");
      await p.page.mouse.click(last.x, last.y);
      await p.advance(5000);
      assert.equal(await activeFrame(p.page), 2);
      await p.shot("interactive-last");
      assert.deepEqual(p.errors, []);
    } finally {
      await p.close();
    }
  });

  await t.test("on a phone held sideways the bar leaves the bottom of the frame free", async () => {
    const p = await open(chromium.browser, dir, "interactive.html", 844, 390);
    try {
      await p.advance(3000);
      await p.shot("interactive-phone");
      const { bar, frame } = await p.page.evaluate(() => {
        const r = (el) => { const b = el.getBoundingClientRect(); return { left: b.left, top: b.top, right: b.right, bottom: b.bottom }; };
        return { bar: r(document.getElementById("mvlskinbar")), frame: r(document.getElementById("Start")) };
      });
      const band = { left: frame.left, right: frame.right, top: frame.bottom - 0.16 * (frame.bottom - frame.top), bottom: frame.bottom };
      const overlaps = bar.left < band.right && bar.right > band.left && bar.top < band.bottom && bar.bottom > band.top;
      assert.ok(!overlaps, `the bar ${JSON.stringify(bar)} covers the bottom of the frame ${JSON.stringify(frame)}`);
    } finally {
      await p.close();
    }
  });

  await t.test("pages with hostile names find every picture, sound and script", async () => {
    const names = fixtureFolder("names");
    const pages = JSON.parse(fs.readFileSync(path.join(names, "pages.json"), "utf8"));
    for (const disk of [false, true]) {
      for (const file of pages) {
        const p = await open(chromium.browser, names, encodeURIComponent(file), 600, 400, { disk });
        try {
          await p.advance(1000);
          const state = await p.page.evaluate(async () => {
            const images = [...document.images].map((i) => ({ src: i.src, ok: i.complete && i.naturalWidth > 0 }));
            const media = window.murvelMediaFiles || null;
            const icon = document.querySelector("link[rel=icon]").href;
            const audio = [...document.querySelectorAll(".mvlitem.audio")].map((a) => a.getAttribute("data-source"));
            return { images, media: media && media.map((m) => m.slice(0, 25)), icon, audio, player: !!window.murvel };
          });
          t.diagnostic(`${file} ${disk ? "from disk" : "served"}: ${JSON.stringify(state)}`);
          assert.ok(state.player, "the player started");
          assert.ok(state.images.length >= 3 && state.images.every((i) => i.ok), JSON.stringify(state.images));
          if (state.media) for (const m of state.media) assert.match(m, /^data:audio\/wav;base64,/);
          assert.deepEqual(p.errors, [], `${file}: every reference resolves`);
        } finally {
          await p.close();
        }
      }
    }
  });
});
