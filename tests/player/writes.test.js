"use strict";
// The work of the player's frames: many tasks ending at once, style and text written only where a value
// moved, and outlines measured before anything is written.
const test = require("node:test");
const assert = require("node:assert/strict");
const { loadLibrary } = require("./support/page");

// Counts the elements that searches and removals walk over, for arrays made in the window: the work that
// grows with the length of the clock's list.
function countListWork(window) {
  const proto = window.Array.prototype;
  const names = ["indexOf", "lastIndexOf", "includes", "splice", "findIndex", "filter", "slice"];
  const saved = names.map((n) => proto[n]);
  const counter = { walked: 0 };
  names.forEach((n, i) => {
    proto[n] = function (...args) {
      counter.walked += this.length;
      return saved[i].apply(this, args);
    };
  });
  counter.restore = () => names.forEach((n, i) => { proto[n] = saved[i]; });
  return counter;
}

test("2,000 tweens that end in one frame each finish once, for work that grows linearly", () => {
  const { window, lib, clock } = loadLibrary();
  const n = 2000;
  const last = new Array(n).fill(null), done = new Array(n).fill(0);
  for (let i = 0; i < n; i++) lib.Ani.tween(0.5, null, (e) => { last[i] = e; }, () => { done[i]++; });
  clock.advance(400);
  assert.ok(last.every((e) => e > 0.7 && e < 1), "all run");
  const work = countListWork(window);
  try {
    clock.advance(200, 200);
  } finally {
    work.restore();
  }
  assert.deepEqual([...new Set(done)], [1]);
  assert.deepEqual([...new Set(last)], [1]);
  // Each removal that searches the list walks it: 2,000 of them walk about two million places.
  assert.ok(work.walked <= 4 * n, `the frame walked ${work.walked} places of the list`);
  // Nothing is left to run, and the clock asks for no further frame.
  assert.equal(clock.queue.length, 0);
  let ticks = 0;
  lib.Ani.every(() => { ticks++; return ticks < 3; });
  clock.advance(100);
  assert.equal(ticks, 3);
  assert.deepEqual([...new Set(done)], [1]);
  assert.equal(clock.queue.length, 0);
});

test("tasks keep their order and their frame when others end, are cancelled or come in a frame", () => {
  const { lib, clock } = loadLibrary();
  const log = [];
  let late = null;
  let first = true;
  const b = lib.Ani.every(() => { log.push("b"); });
  lib.Ani.every(() => {
    // Its first tick comes when it is added; the second, in the frame, does the work.
    if (first) { first = false; return true; }
    log.push("a");
    b.cancel();
    // Added while the frame runs: its first tick is at once, the next in the following frame.
    if (!late) late = lib.Ani.every(() => { log.push("late"); });
    return false;
  });
  lib.Ani.every(() => { log.push("c"); });
  log.length = 0;
  clock.advance(1000 / 60);
  assert.deepEqual(log, ["b", "a", "late", "c"]);
  log.length = 0;
  clock.advance(1000 / 60);
  assert.deepEqual(log, ["c", "late"]);
  // A task that an earlier one in the same frame cancels does not tick in it.
  let d = null;
  const killer = lib.Ani.every(() => { if (d) d.cancel(); return true; });
  d = lib.Ani.every(() => { log.push("d"); });
  log.length = 0;
  clock.advance(1000 / 60);
  assert.deepEqual(log, ["c", "late"]);
  killer.cancel();

  // A task object added again after it ended runs once per frame, not twice; added while it runs, it
  // goes on as it was.
  let n = 0;
  const task = { tick: () => (++n % 3 !== 0) };
  lib.Ani.add(task);
  clock.advance(1000 / 60 * 3);
  assert.equal(n, 3);
  lib.Ani.add(task);
  lib.Ani.add(task);
  assert.equal(n, 4);
  clock.advance(1000 / 60);
  assert.equal(n, 5);
});

// Calls onWrite(name, value) for every write of the named properties of a style, which keep working.
function watchWrites(style, names, onWrite) {
  for (const name of names) {
    let p = Object.getPrototypeOf(style), d;
    while (p && !(d = Object.getOwnPropertyDescriptor(p, name))) p = Object.getPrototypeOf(p);
    Object.defineProperty(style, name, {
      configurable: true,
      get() { return d.get.call(this); },
      set(v) { onWrite(name, v); d.set.call(this, v); }
    });
  }
}

// Counts the writes of the four properties that the player's state writes, on one element.
function countWrites(el) {
  const writes = { transform: 0, opacity: 0, visibility: 0, display: 0 };
  watchWrites(el.style, Object.keys(writes), (name) => { writes[name]++; });
  return writes;
}

test("a state writes only the values that moved, and the same text as before", () => {
  const { lib, document } = loadLibrary();
  const el = document.createElement("div");
  el.setAttribute("data-scale", "1");
  el.setAttribute("data-rotate", "0");
  el.style.cssText = "position:absolute;left:10px;top:10px;width:50px;height:40px;opacity:0.8";
  document.body.appendChild(el);
  const writes = countWrites(el);
  const st = lib.Css.state(el);
  const cases = [
    // change, the writes it makes, then transform and opacity as the style holds them
    [() => {}, {}, "", "0.8"],
    [() => { st.tx = 12.345678; st.ty = -3; }, { transform: 1 }, "translate(12.3457px,-3px)", "0.8"],
    [() => {}, {}, "translate(12.3457px,-3px)", "0.8"],
    [() => { st.o = 0.25; }, { opacity: 1 }, "translate(12.3457px,-3px)", "0.25"],
    [() => { st.r = 30; st.sx = 2; }, { transform: 1 }, "translate(12.3457px,-3px) scale(2,1) rotate(30deg)", "0.25"],
    // Numbers that differ below what the text shows make the same text: nothing is written.
    [() => { st.tx = 12.34571; }, {}, "translate(12.3457px,-3px) scale(2,1) rotate(30deg)", "0.25"],
    [() => { st.hidden = true; }, { visibility: 1 }, "translate(12.3457px,-3px) scale(2,1) rotate(30deg)", "0.25"],
    [() => { lib.Css.reset(st); }, { transform: 1, opacity: 1, visibility: 1 }, "", "0.8"],
    [() => { st.display = "block"; }, { display: 1 }, "", "0.8"]
  ];
  for (const [change, want, transform, opacity] of cases) {
    for (const k of Object.keys(writes)) writes[k] = 0;
    change();
    lib.Css.apply(st);
    for (const k of Object.keys(writes)) assert.equal(writes[k], want[k] || 0, `${k} after ${change}`);
    assert.equal(el.style.transform, transform);
    assert.equal(el.style.opacity, opacity);
  }
  assert.equal(el.style.visibility, "");
  assert.equal(el.style.display, "block");
});

test("an object with several steps in a sequence is written once per frame", () => {
  const { lib, document, clock } = loadLibrary();
  const el = document.createElement("div");
  el.setAttribute("data-scale", "1");
  el.setAttribute("data-rotate", "0");
  el.setAttribute("data-framein", "0,moveby,100,0,1,0,,false;0,rotateby,90,0,1,0,,false;0,opacity,0.5,0,1,0,,false");
  el.style.cssText = "position:absolute;left:0px;top:0px;width:50px;height:40px";
  document.body.appendChild(el);
  const writes = countWrites(el);
  const seq = new lib.Time.Sequence(lib.Time.collect(document.body)[0].framein, {});
  assert.equal(seq.items.length, 3);
  seq.prepare();
  let ended = false;
  seq.start(() => { ended = true; });
  const perFrame = [];
  while (!ended) {
    for (const k of Object.keys(writes)) writes[k] = 0;
    clock.advance(1000 / 60);
    perFrame.push(writes.transform + writes.opacity + writes.visibility + writes.display);
  }
  assert.ok(perFrame.length > 50);
  // Transform and opacity move in every frame but the last, which may only settle one of them.
  assert.ok(perFrame.slice(0, -1).every((n) => n === 2), perFrame.join(" "));
  assert.equal(el.style.transform, "translate(100px,0px) rotate(90deg)");
  assert.equal(el.style.opacity, "0.5");
});

test("a sequence reads the lengths of all its outlines before it writes a stroke", () => {
  const { lib, document } = loadLibrary();
  const log = [];
  for (let i = 0; i < 3; i++) {
    const el = document.createElement("div");
    el.className = "mvlitem shape";
    el.setAttribute("data-framein", "0,stroke,0,0,1,0,,false");
    el.innerHTML = '<svg><path class="mvlsvgpath" d="M0 0 L100 0" style="stroke-width:2px"></path>' +
      '<path class="mvlsvgpath" d="M0 0 L0 50" style="stroke-width:3px"></path></svg>';
    document.body.appendChild(el);
    for (const path of el.querySelectorAll("path")) {
      // The browser measures from the laid-out page: a read after a write lays it out again.
      path.getTotalLength = () => { log.push("read"); return 100; };
      watchWrites(path.style, ["strokeWidth"], () => { log.push("write"); });
    }
  }
  const seq = new lib.Time.Sequence(lib.Time.collect(document.body)[0].framein, {});
  seq.prepare();
  assert.deepEqual(log, [...Array(6).fill("read"), ...Array(6).fill("write")]);
  for (const path of document.querySelectorAll("path")) assert.equal(path.style.strokeWidth, "0");
  seq.finish();
  assert.deepEqual(Array.from(document.querySelectorAll("path"), (p) => p.style.strokeWidth),
    ["2px", "3px", "2px", "3px", "2px", "3px"]);
});

test("a count makes one number format and writes its text only when the number changes", () => {
  const { window, lib, document, clock } = loadLibrary();
  const el = document.createElement("div");
  el.className = "mvlitem text";
  el.setAttribute("data-framein", "0,counttext,0,10,1,0,,false");
  el.innerHTML = "<p><b>0</b></p>";
  document.body.appendChild(el);
  const Format = window.Intl.NumberFormat;
  let made = 0;
  window.Intl.NumberFormat = function (...args) { made++; return new Format(...args); };
  const observer = new window.MutationObserver(() => {});
  observer.observe(el, { characterData: true, characterDataOldValue: true, subtree: true });
  try {
    const seq = new lib.Time.Sequence(lib.Time.collect(document.body)[0].framein, {});
    seq.prepare();
    seq.start(() => {});
    clock.advance(1100);
  } finally {
    window.Intl.NumberFormat = Format;
  }
  const before = observer.takeRecords().map((r) => r.oldValue);
  assert.equal(el.textContent, "10");
  assert.ok(made <= 1, `${made} number formats`);
  // Ten numbers after the markup's own 0, each written once: each write replaced the one before.
  assert.deepEqual(before, ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"]);
});

test("a drawn outline writes its dash offset once and its dashes only when the drawn length moves", () => {
  const { lib, document, clock } = loadLibrary();
  const el = document.createElement("div");
  el.className = "mvlitem shape";
  el.setAttribute("data-framein", "0,stroke,0,0,1,0,,false");
  el.innerHTML = '<svg><path class="mvlsvgpath" d="M0 0 L1 0" style="stroke-width:2px"></path></svg>';
  document.body.appendChild(el);
  const path = el.querySelector("path");
  // So short that most frames draw a length that the four decimals of the style text cannot tell apart.
  path.getTotalLength = () => 0.0002;
  const writes = { strokeDasharray: [], strokeDashoffset: [] };
  watchWrites(path.style, Object.keys(writes), (name, v) => { writes[name].push(v); });
  const seq = new lib.Time.Sequence(lib.Time.collect(document.body)[0].framein, {});
  seq.prepare();
  let ended = false, frames = 0;
  seq.start(() => { ended = true; });
  while (!ended) {
    clock.advance(1000 / 60);
    frames++;
  }
  assert.ok(frames > 50);
  // The drawn texts, then the markup's values back at the end.
  assert.deepEqual(writes.strokeDasharray, ["0 1.0002", "0.0001 1.0002", "0.0002 1.0002", ""]);
  assert.deepEqual(writes.strokeDashoffset, ["0", ""]);
  assert.equal(path.style.strokeWidth, "2px");
});
