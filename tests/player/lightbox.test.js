"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { openPage } = require("./support/page");

test("a lightbox link opens the address over the page; a click or Escape closes it", async () => {
  const page = await openPage("steps", { width: 800, height: 600 });
  page.murvel.goto(1, false);
  page.el("Box1").dispatchEvent(new page.window.MouseEvent("click", { bubbles: true }));
  const box = page.el("mvllightbox");
  assert.ok(box, "open");
  assert.equal(box.style.position, "fixed");
  assert.equal(box.style.zIndex, "99997");
  const frame = page.el("mvllightboxiframe");
  assert.equal(frame.getAttribute("src"), "https://example.org/clip");
  assert.equal(frame.getAttribute("role"), "application");
  // 640 : 360 inside 720 x 520 (the window less 40 pixels each side): 720 x 405, centred.
  const body = page.el("mvllightboxbody").style;
  assert.deepEqual([body.left, body.top, body.width, body.height], ["40px", "97.5px", "720px", "405px"]);
  page.resize(1000, 400);
  assert.deepEqual([body.left, body.top, body.width, body.height], ["215.5556px", "40px", "568.8889px", "320px"]);
  // Keys do not move the frames behind it.
  page.key("ArrowLeft");
  page.clock.seconds(3);
  assert.equal(page.activeThumb(), 1);
  page.key("Escape");
  assert.equal(page.el("mvllightbox"), null);

  page.murvel.lightbox("https://example.org/other", 0, 0);
  const full = page.el("mvllightboxbody").style;
  assert.deepEqual([full.left, full.top, full.width, full.height], ["40px", "40px", "920px", "320px"]);
  page.el("mvllightbox").dispatchEvent(new page.window.MouseEvent("click", { bubbles: true }));
  assert.equal(page.el("mvllightbox"), null);
  page.close();
});
