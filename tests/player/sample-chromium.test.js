// The shipped sample project, compiled to a page by the console compiler, in Debian's Chromium: each frame,
// once its entry has ended, shows what the canvas itself renders of that frame.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { launchOrSkip, open, SHOTS } = require("./support/browser");
const { decode, encode } = require("./support/png");
const { fixtureFolder, compare, differencePicture } = require("./support/compare");

// The skin's control bar floats over the picture; the comparison is about the picture.
const NO_SKIN = "#mvlskin{display:none !important}";

test("the compiled sample in Chromium", async (t) => {
  const dir = fixtureFolder("sample");
  const { frames } = JSON.parse(fs.readFileSync(path.join(dir, "frames.json"), "utf8"));
  const chromium = await launchOrSkip(t);
  if (!chromium) return;
  t.after(() => chromium.close());

  await t.test("frame 0 shows the drawing the canvas renders", async (t) => {
    const { width, height } = frames[0];
    const p = await open(chromium.browser, dir, "sample.html", width, height);
    try {
      await p.page.addStyleTag({ content: NO_SKIN });
      // Every entry step of the first frame has ended after two seconds.
      await p.advance(2000);
      const shot = decode(Buffer.from(await p.shot("sample-0")));
      const render = decode(fs.readFileSync(path.join(dir, "frame-0.png")));
      fs.writeFileSync(path.join(SHOTS, "sample-0-difference.png"), encode(differencePicture(shot, render)));
      const c = compare(shot, render);
      t.diagnostic(JSON.stringify(c));
      assert.ok(c.ink > width * height * 0.1, `the render has ink: ${c.ink} pixels`);
      assert.ok(c.inkShown > 0.97, `the page shows ${(c.inkShown * 100).toFixed(1)}% of the drawing's ink`);
      assert.ok(c.share < 0.02, `${(c.share * 100).toFixed(2)}% of the pixels differ`);
      assert.ok(c.mean < 0.02, `mean difference ${c.mean.toFixed(4)}`);
      assert.deepEqual(p.errors, []);
      assert.deepEqual(p.requests.filter((u) => !u.startsWith(p.base)), [], "nothing outside the page's folder");
    } finally {
      await p.close();
    }
  });
});
