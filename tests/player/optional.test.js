// murvelSvg.js and murvelType.js are optional: without them their steps jump to their end.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { openPage } = require("./support/page");

const withoutTags = (html) => html
  .replace('<script src="js/murvelSvg.js" type="text/javascript"></script>\n', "")
  .replace('<script src="js/murvelType.js" type="text/javascript"></script>\n', "");

test("a page without the optional scripts", async () => {
  const cases = [
    // Not named by the page.
    { what: "not named", opts: { edit: withoutTags }, errors: 0 },
    // Named, but not in the folder: the browser reports the two missing files and the page plays on.
    { what: "missing", opts: { omit: ["murvelSvg.js", "murvelType.js"] }, errors: 2 }
  ];
  for (const c of cases) {
    const page = await openPage("steps", c.opts);
    assert.equal(page.errors.length, c.errors, c.what + ": " + page.errors.join("; "));
    page.clock.seconds(0.5);
    const line = page.el("Line1").querySelector("path");
    assert.equal(line.style.strokeDasharray, "", c.what + ": the line is drawn whole");
    assert.equal(line.style.strokeWidth, "", c.what);
    assert.equal(page.el("Type1").querySelector("div").textContent, "Hello world", c.what + ": the text is there whole");
    assert.equal(page.el("Type1").style.visibility, "", c.what);
    assert.equal(page.el("Count1").querySelector("span").textContent.replace(/\D/g, ""), "12000", c.what + ": the count at its end");
    // The rest plays as usual.
    assert.ok(Math.abs(Number(page.el("Opacity1").style.opacity) - 0.625) < 1e-3, c.what);
    page.murvel.next();
    page.clock.seconds(3);
    assert.equal(page.activeThumb(), 1, c.what);
    page.close();
  }
});

test("a typed text waits hidden until its step begins", async () => {
  const page = await openPage("steps", {
    edit: (html) => html.replace("0,typetext,0,0,2,0,,false", "0,typetext,0,0,2,1,,false")
  });
  const text = page.el("Type1");
  assert.equal(text.style.visibility, "hidden");
  assert.equal(text.querySelector("div").textContent, "");
  page.clock.seconds(2);
  assert.equal(text.style.visibility, "");
  assert.equal(text.querySelector("div").textContent, "Hello ");
  page.close();
});
