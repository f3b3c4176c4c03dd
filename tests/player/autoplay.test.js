// Autoplay stays data-frameshow seconds on each frame once its entry has played, then moves on.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { openPage } = require("./support/page");

const loopInit = (on) => (html) => html.replace("initMurvel(true,false,false,1)", `initMurvel(true,${on},false,1)`);

// Frame 0's entry ends after 1.5 s and it stays 2 s; its exit takes 0.5 s, then frame 2 (its next frame)
// is current: 4 s. Frame 2 moves 0.8 s, plays 0.4 s and stays 1 s: frame 3 at 6.2 s. Frame 3 moves 1 s,
// plays 1.5 s and stays 2 s: 10.7 s, and its exit ends at 11.2 s.
const TIMES = [[3.9, 0], [4.1, 2], [6.1, 2], [6.3, 3], [11.1, 3]];

test("autoplay from the first frame, with and without loop", async () => {
  for (const loop of [false, true]) {
    const page = await openPage("frames", { edit: loopInit(loop) });
    page.murvel.play();
    let t = 0;
    for (const [at, want] of TIMES) {
      page.clock.seconds(at - t, 10);
      t = at;
      assert.equal(page.activeThumb(), want, `loop ${loop} at ${at} s`);
    }
    page.clock.seconds(11.3 - t, 10);
    assert.equal(page.activeThumb(), loop ? 0 : 3, `loop ${loop} at the end`);
    page.close();
  }
});

test("stop ends autoplay; play(n) starts from frame n", async () => {
  const page = await openPage("frames");
  page.murvel.play();
  page.clock.seconds(3);
  page.murvel.stop();
  page.clock.seconds(20);
  assert.equal(page.activeThumb(), 0);
  page.murvel.play(1);
  page.clock.seconds(0.6);
  assert.equal(page.activeThumb(), 1);
  // Frame 1: 1.5 s move, show at 0.2 s, 3 s stay; then frame 2.
  page.clock.seconds(4.5, 10);
  assert.equal(page.activeThumb(), 1);
  page.clock.seconds(0.3, 10);
  assert.equal(page.activeThumb(), 2);
  page.close();
});

test("a wait holds the frame until its time before the stay begins", async () => {
  // Wait1 on frame 0 of the step fixture fades in for 0.5 s and waits until 4 s; the frame stays 2 s.
  const page = await openPage("steps");
  page.murvel.play();
  page.clock.seconds(5.9, 10);
  assert.equal(page.activeThumb(), 0);
  page.clock.seconds(0.2, 10);
  assert.equal(page.activeThumb(), 1);
  page.close();
});
