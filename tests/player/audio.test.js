// Background audio and audio objects, with media elements that only record what is asked of them.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { openPage } = require("./support/page");

const FILES = ["data:audio/mpeg;base64,AAAA", "data:audio/mpeg;base64,BBBB", "data:audio/mpeg;base64,CCCC"];

// Media elements that play nothing: play() and pause() are recorded, the position is set by the test.
function stubMedia(window) {
  const proto = window.HTMLMediaElement.prototype;
  const field = (name, fallback) => ({
    configurable: true,
    get() { return this["_" + name] === undefined ? fallback : this["_" + name]; },
    set(v) { this["_" + name] = v; }
  });
  Object.defineProperty(proto, "currentTime", field("currentTime", 0));
  Object.defineProperty(proto, "duration", field("duration", 60));
  Object.defineProperty(proto, "ended", field("ended", false));
  Object.defineProperty(proto, "volume", field("volume", 1));
  Object.defineProperty(proto, "paused", field("paused", true));
  proto.play = function () { this._paused = false; (this._log || (this._log = [])).push("play"); return Promise.resolve(); };
  proto.pause = function () { this._paused = true; (this._log || (this._log = [])).push("pause"); };
}

async function open(edit) {
  return openPage("audio", { beforeParse: stubMedia, edit });
}

function media(page, src) {
  return [...page.document.querySelectorAll("audio")].find((a) => a.getAttribute("src") === src);
}

function controls(page, id) {
  const el = page.el(id);
  return {
    play: el.querySelector(".mvlsvgaudioplay").style.display,
    stop: el.querySelector(".mvlsvgaudiostop").style.display,
    progress: el.querySelector(".mvlsvgaudioprogress").style.strokeDashoffset,
    pos: el.querySelector(".mvlsvgaudiopos").textContent
  };
}

const click = (page, id) => page.el(id).dispatchEvent(new page.window.MouseEvent("click", { bubbles: true }));

test("background audio from blob:0 plays at the page's start, looped, at its volume times the level", async () => {
  const page = await open();
  const bg = media(page, FILES[0]);
  assert.ok(bg, "a media element for murvelMediaFiles[0]");
  assert.equal(bg.loop, true);
  assert.ok(Math.abs(bg.volume - 0.5 * 0.8) < 1e-9);
  assert.deepEqual(bg._log, ["play"]);
  assert.equal(bg.style.display, "none");
  page.close();
});

test("when background audio starts", async () => {
  const cases = [
    // [data-bgaudiostart, what the test does, the background's record after each]
    ["start", [["load", ["play"]], ["next", ["play"]], ["play", ["play"]]]],
    ["slide2", [["load", undefined], ["next", ["play"]], ["prev", ["play"]]]],
    ["autoplay", [["load", undefined], ["next", undefined], ["play", ["play"]], ["stop", ["play"]]]],
    ["autoplayonly", [["load", undefined], ["play", ["play"]], ["stop", ["play", "pause"]], ["play", ["play", "pause", "play"]]]]
  ];
  for (const [start, steps] of cases) {
    const page = await open((html) => html.replace('data-bgaudiostart="start"', `data-bgaudiostart="${start}"`));
    const bg = media(page, FILES[0]);
    for (const [action, want] of steps) {
      if (action !== "load") page.murvel[action]();
      page.clock.seconds(0.1);
      assert.deepEqual(bg._log, want, `${start}: after ${action}`);
    }
    page.close();
  }
});

test("an audio object plays blob:2 on a click and stops on the next, with its symbols and progress", async () => {
  const page = await open();
  assert.deepEqual(controls(page, "Au1"), { play: "block", stop: "none", progress: "0", pos: "" });
  click(page, "Au1");
  const a = media(page, FILES[2]);
  assert.ok(a, "murvelMediaFiles[2] plays");
  assert.deepEqual(a._log, ["play"]);
  assert.ok(Math.abs(a.volume - 0.8) < 1e-9, "at the audio level");
  a.currentTime = 75;
  a.duration = 100;
  page.clock.seconds(0.05);
  // The ring shows the part played: a quarter of 270.1 % is left open.
  assert.deepEqual(controls(page, "Au1"), { play: "none", stop: "block", progress: "67.525%", pos: "1:15" });
  click(page, "Au1");
  assert.deepEqual(a._log, ["play", "pause"]);
  assert.equal(a.currentTime, 0);
  assert.deepEqual(controls(page, "Au1"), { play: "block", stop: "none", progress: "0", pos: "" });
  page.close();
});

test("ducking lowers the background while the object plays", async () => {
  const page = await open();
  const bg = media(page, FILES[0]);
  click(page, "Au1");
  assert.ok(Math.abs(bg.volume - 0.4 * 0.3) < 1e-9, "ducked to 30 %");
  const a = media(page, FILES[2]);
  a.ended = true;
  a.dispatchEvent(new page.window.Event("ended"));
  assert.ok(Math.abs(bg.volume - 0.4) < 1e-9, "back when the sound has ended");
  assert.equal(controls(page, "Au1").play, "block");
  page.close();
});

test("an object that pauses other sounds stops them and holds the background until it stops", async () => {
  const page = await open();
  const bg = media(page, FILES[0]);
  click(page, "Au1");
  click(page, "Au2");
  const one = media(page, FILES[2]), two = media(page, FILES[1]);
  assert.deepEqual(one._log, ["play", "pause"]);
  assert.equal(controls(page, "Au1").stop, "none");
  assert.deepEqual(bg._log, ["play", "pause"]);
  assert.deepEqual(two._log, ["play"]);
  click(page, "Au2");
  assert.deepEqual(bg._log, ["play", "pause", "play"]);
  page.close();
});

test("a play step starts its audio object at its time", async () => {
  const page = await open();
  page.murvel.goto(1, true);
  page.clock.seconds(1.4);
  assert.equal(controls(page, "Au3").stop, "none");
  page.clock.seconds(0.2);
  assert.equal(controls(page, "Au3").stop, "block");
  // The skin's mute button finds every sound of the page: the background and this object's.
  assert.equal(page.document.querySelectorAll("audio").length, 2);
  assert.deepEqual(media(page, FILES[1])._log, ["play"]);
  page.close();
});
