// Keys move through the frames only when the page enables them.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { openPage } = require("./support/page");

const keysInit = (on) => (html) => html.replace("initMurvel(true,false,false,1)", `initMurvel(${on},false,false,1)`);

// From frame 1 of the fixture (0 "Intro", 1 "Turned", 2 "Small", 3 "Intro" again).
const KEYS = [
  ["ArrowRight", 2], ["ArrowDown", 2], ["PageDown", 2], [" ", 2],
  ["ArrowLeft", 0], ["ArrowUp", 0], ["PageUp", 0],
  ["Home", 0], ["End", 3], ["a", 1], ["Enter", 1]
];

test("keys with EnableKeys true and false", async () => {
  for (const enabled of [true, false]) {
    const page = await openPage("frames", { edit: keysInit(enabled) });
    for (const [key, want] of KEYS) {
      page.murvel.goto(1, false);
      page.clock.seconds(4);
      const e = page.key(key);
      page.clock.seconds(6);
      assert.equal(page.activeThumb(), enabled ? want : 1, `keys ${enabled}: "${key}"`);
      // A key the player uses does not also scroll the page.
      assert.equal(e.defaultPrevented, enabled && want !== 1, `keys ${enabled}: "${key}" handled`);
    }
    page.close();
  }
});

test("keys with a modifier or into a form field are left to the browser", async () => {
  const page = await openPage("frames");
  const right = new page.window.KeyboardEvent("keydown", { key: "ArrowRight", ctrlKey: true, bubbles: true, cancelable: true });
  page.document.body.dispatchEvent(right);
  const input = page.document.createElement("input");
  page.document.body.appendChild(input);
  input.dispatchEvent(new page.window.KeyboardEvent("keydown", { key: "ArrowRight", bubbles: true, cancelable: true }));
  page.clock.seconds(6);
  assert.equal(page.activeThumb(), 0);
  page.close();
});
