// Moving through small frame lists: next, prev, goto, loop, a frame's next frame and placeholders.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { openPage } = require("./support/page");
const { parseTransform, apply, scaleOf } = require("./support/css");

// The fixture's frame list: 0 "Intro" (its next frame is 2), 1 "Turned", 2 "Small", 3 "Intro" again.
const loopInit = (on) => (html) => html.replace("initMurvel(true,false,false,1)", `initMurvel(true,${on},false,1)`);

test("next, prev and goto over the frame list", async () => {
  const cases = [
    { loop: false, steps: [["next", 2], ["next", 3], ["next", 3], ["prev", 2], ["prev", 1], ["prev", 0], ["prev", 0]] },
    { loop: true, steps: [["prev", 3], ["next", 0], ["next", 2], ["prev", 1]] },
    { loop: false, steps: [["goto 3", 3], ["goto 1", 1], ["goto 1", 1], ["goto 0", 0], ["goto 9", 3], ["goto -2", 0]] }
  ];
  for (const c of cases) {
    const page = await openPage("frames", { edit: loopInit(c.loop) });
    assert.equal(page.activeThumb(), 0);
    for (const [action, want] of c.steps) {
      const [name, arg] = action.split(" ");
      if (name === "goto") page.murvel.goto(Number(arg), true);
      else page.murvel[name]();
      page.clock.seconds(6);
      assert.equal(page.activeThumb(), want, `loop ${c.loop}: ${action}`);
    }
    assert.deepEqual(page.errors, []);
    page.close();
  }
});

test("leaving a frame plays its exit, then moves, then plays the entry of the next", async () => {
  const page = await openPage("frames");
  const base = page.el("mvlbase");
  const viewAt = () => parseTransform(base.style.transform);
  page.clock.seconds(2);
  const start = base.style.transform;
  assert.equal(page.el("A1").style.opacity, "");
  page.murvel.next();
  // The exit: A1 fades out while the view stays.
  page.clock.seconds(0.25);
  assert.equal(base.style.transform, start);
  const o = parseFloat(page.el("A1").style.opacity);
  assert.ok(o > 0.3 && o < 0.7, "half faded: " + o);
  // The move to frame 2 takes its 0.8 seconds; halfway the view is between the two frames.
  page.clock.seconds(0.25 + 0.4);
  const mid = apply(viewAt(), 300, 300);
  assert.ok(Math.abs(mid.x) < 50 && Math.abs(mid.y) < 50, "halfway point near the centre");
  page.clock.seconds(0.5);
  const end = apply(viewAt(), 400, 450);
  assert.ok(Math.abs(end.x) < 1e-6 && Math.abs(end.y) < 1e-6);
  assert.equal(page.el("A1").style.visibility, "hidden");
  page.close();
});

test("a placeholder frame shows its frame again and plays its steps again", async () => {
  const page = await openPage("frames");
  page.murvel.goto(3, true);
  // Exit of frame 0 (0.5 s), then the move from frame 0 to its own place (1 s), then the entry again.
  page.clock.seconds(0.5 + 1 + 0.1);
  const o = parseFloat(page.el("A1").style.opacity);
  assert.ok(o > 0 && o < 0.5, "fading in again: " + o);
  page.clock.seconds(3);
  const m = parseTransform(page.el("mvlbase").style.transform);
  const c = apply(m, 200, 150);
  assert.ok(Math.abs(c.x) < 1e-6 && Math.abs(c.y) < 1e-6);
  assert.equal(page.el("A1").style.opacity, "");
  page.close();
});

test("a move that zooms out shows less than either frame on the way", async () => {
  const page = await openPage("frames");
  page.clock.seconds(2);
  page.murvel.goto(1, true);
  page.clock.seconds(0.5);
  const k0 = scaleOf(parseTransform(page.el("mvlbase").style.transform));
  page.clock.seconds(0.75);
  const kMid = scaleOf(parseTransform(page.el("mvlbase").style.transform));
  page.clock.seconds(2);
  const k1 = scaleOf(parseTransform(page.el("mvlbase").style.transform));
  assert.ok(kMid < 0.85 * Math.min(k0, k1), `${kMid} against ${k0} and ${k1}`);
  page.close();
});

test("a navigation while another runs goes on from where the view is", async () => {
  const page = await openPage("frames");
  page.clock.seconds(2);
  page.murvel.goto(1, true);
  page.clock.seconds(1);
  page.murvel.goto(2, true);
  page.clock.seconds(0.1);
  assert.equal(page.activeThumb(), 2);
  page.clock.seconds(3);
  const c = apply(parseTransform(page.el("mvlbase").style.transform), 400, 450);
  assert.ok(Math.abs(c.x) < 1e-6 && Math.abs(c.y) < 1e-6);
  // Frame 1's object was never shown: its frame was left before it arrived.
  assert.equal(page.el("B1").style.visibility, "hidden");
  page.close();
});

test("a thumbnail stops autoplay and goes to its frame", async () => {
  const page = await openPage("frames");
  page.murvel.play();
  page.el("mvlthumb1").dispatchEvent(new page.window.MouseEvent("click", { bubbles: true }));
  page.clock.seconds(20);
  assert.equal(page.activeThumb(), 1);
  page.close();
});
