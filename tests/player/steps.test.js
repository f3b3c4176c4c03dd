// What each step shows at its times: the step fixture's first frame holds one object per kind.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { openPage } = require("./support/page");

function numbers(text) {
  return (String(text).match(/-?\d+(\.\d+)?/g) || []).map(Number);
}

// The functions of a transform with their numbers, e.g. { translate: [10, 0], scale: [2, 2] }.
function transform(el) {
  const out = {};
  const re = /(\w+)\(([^)]*)\)/g;
  let m;
  while ((m = re.exec(el.style.transform))) out[m[1]] = numbers(m[2]);
  return out;
}

function close(got, want, what) {
  assert.ok(got !== undefined, what + ": missing");
  const g = Array.isArray(want) ? got : [got];
  const w = Array.isArray(want) ? want : [want];
  assert.equal(g.length, w.length, what);
  w.forEach((v, i) => assert.ok(Math.abs(g[i] - v) < 1e-3, `${what}: ${g} is not ${w}`));
}

const opacity = (el) => (el.style.opacity === "" ? 1 : Number(el.style.opacity));
const hidden = (el) => el.style.visibility === "hidden";
const shown = (el) => el.style.display === "block";

// [seconds after the page starts, element id, check]
const PROBES = [
  [0, "Scale1", (el) => close(transform(el).scale, [0.2, 0.2], "Scale1 starts at a tenth")],
  [0, "MoveRight1", (el) => close(transform(el).translate, [1580, 0], "MoveRight1 starts a frame width right")],
  [0, "MoveTop1", (el) => close(transform(el).translate, [0, -700], "MoveTop1 starts above")],
  [0, "MoveBottom1", (el) => close(transform(el).translate, [0, 1100], "MoveBottom1 starts below")],
  [0, "Cur1", (el) => close(transform(el).translate, [-300, -200], "Cur1 starts at its start point")],
  [0, "Spot1", (el) => close(transform(el.querySelector("svg")).scale, [4.8, 4.8], "the hole starts wide")],
  [0, "Line1", (el) => assert.equal(el.querySelector("path").style.strokeDasharray, "0 301")],
  [0, "Line1", (el) => assert.equal(el.querySelector('[data-type="endcap"]').style.visibility, "hidden")],
  [0, "Count1", (el) => assert.equal(el.querySelector("span").textContent, "0")],
  [0, "Type1", (el) => assert.equal(el.querySelector("div").textContent, "H")],
  [0.1, "Cur1", (el) => { const f = el.querySelector(".mvlcursorflash"); assert.ok(shown(f)); close(transform(f).scale, [0.25 * 0.1 / 0.15, 0.25 * 0.1 / 0.15], "press"); }],
  [0.2, "Cur1", (el) => assert.equal(el.querySelector(".mvlcursormarquee").style.display, "none")],
  [0.5, "Show1", (el) => assert.ok(hidden(el), "Show1 hidden until 1 s")],
  [0.5, "Hide1", (el) => assert.ok(!hidden(el), "Hide1 there until 1 s")],
  [0.5, "FadeIn1", (el) => close(opacity(el), 0.4, "FadeIn1 halfway to its 0.8")],
  [0.5, "FadeOut1", (el) => close(opacity(el), 0.5, "FadeOut1 halfway")],
  [0.5, "Scale1", (el) => close(transform(el).scale, [1.1, 1.1], "Scale1 halfway")],
  [0.5, "ScaleBy1", (el) => close(transform(el).scale, [1.5, 2], "ScaleBy1 halfway")],
  [0.5, "Rotate1", (el) => close(transform(el).rotate, [225], "Rotate1 halfway round")],
  [0.5, "RotateBy1", (el) => close(transform(el).rotate, [45], "RotateBy1 halfway")],
  [0.5, "MoveRight1", (el) => close(transform(el).translate, [790, 0], "MoveRight1 halfway")],
  [0.5, "MoveBy1", (el) => close(transform(el).translate, [50, 25], "MoveBy1 halfway")],
  [0.5, "Opacity1", (el) => close(opacity(el), 0.625, "Opacity1 halfway")],
  [0.5, "Spot1", (el) => close(transform(el.querySelector("svg")).scale, [2.9, 2.9], "the hole halfway")],
  [0.5, "Line1", (el) => assert.equal(el.querySelector("path").style.strokeDasharray, "150 301")],
  [0.1, "Elastic1", (el) => close(opacity(el), 1, "Elastic1 overshoots early (held at full)")],
  [0.8, "Cur1", (el) => close(transform(el).translate, [-150, -100], "Cur1 halfway")],
  [0.8, "Cur1", (el) => {
    const m = el.querySelector(".mvlcursormarquee");
    assert.ok(shown(m));
    assert.deepEqual([m.style.left, m.style.top, m.style.width, m.style.height], ["-146px", "-98px", "150px", "100px"]);
  }],
  [0.8, "Cur1", (el) => { const f = el.querySelector(".mvlcursorflash"); assert.ok(shown(f)); close(transform(f).scale, [0.25, 0.25], "held"); }],
  [1, "Type1", (el) => assert.equal(el.querySelector("div").textContent, "Hello ")],
  [1, "Type1", (el) => assert.equal(el.querySelector("b").textContent, "", "markup kept, its text not yet typed")],
  [1, "Count1", (el) => assert.equal(el.querySelector("span").textContent.replace(/\D/g, ""), "6000")],
  [1.1, "Show1", (el) => assert.ok(!hidden(el))],
  [1.1, "Hide1", (el) => assert.ok(hidden(el))],
  [1.1, "FadeIn1", (el) => assert.equal(el.style.opacity, "0.8")],
  [1.1, "FadeOut1", (el) => assert.ok(hidden(el) && opacity(el) === 0)],
  [1.1, "Scale1", (el) => assert.equal(el.style.transform, "scale(2,2)", "back to the markup")],
  [1.1, "ScaleBy1", (el) => close(transform(el).scale, [2, 3], "ScaleBy1 at its end")],
  [1.1, "Rotate1", (el) => assert.equal(el.style.transform, "rotate(45deg)", "a whole turn")],
  [1.1, "RotateBy1", (el) => close(transform(el).rotate, [90], "RotateBy1 at its end")],
  [1.1, "MoveRight1", (el) => assert.equal(el.style.transform, "")],
  [1.1, "MoveBy1", (el) => close(transform(el).translate, [100, 50], "MoveBy1 stays moved")],
  [1.1, "Opacity1", (el) => close(opacity(el), 0.25, "Opacity1 at its end")],
  [1.1, "Spot1", (el) => assert.equal(el.querySelector("svg").style.transform, "")],
  [1.1, "Line1", (el) => assert.equal(el.querySelector("path").style.strokeDasharray, "")],
  [1.1, "Line1", (el) => assert.equal(el.querySelector('[data-type="endcap"]').style.visibility, "")],
  [1.45, "Cur1", (el) => close(opacity(el.querySelector(".mvlcursorflash")), 0.5, "the release fades")],
  [1.45, "Cur1", (el) => assert.equal(el.querySelector(".mvlcursormarquee").style.display, "none")],
  [1.7, "Cur1", (el) => assert.equal(el.querySelector(".mvlcursorflash").style.display, "none")],
  [1.9, "Cur2", (el) => assert.equal(el.querySelector(".mvlcursorflash").style.display, "none")],
  [2.15, "Cur2", (el) => {
    const f = el.querySelector(".mvlcursorflash");
    assert.ok(shown(f));
    close(transform(f).scale, [0.65, 0.65], "the click flash grows");
    close(opacity(f), 0.6, "and fades");
  }],
  [2.1, "Type1", (el) => assert.equal(el.querySelector("div").textContent, "Hello world")],
  [2.1, "Count1", (el) => assert.equal(el.querySelector("span").textContent.replace(/\D/g, ""), "12000")],
  [2.5, "Cur2", (el) => assert.equal(el.querySelector(".mvlcursorflash").style.display, "none")],
  [2.5, "Color1", (el) => assert.equal(el.getAttribute("style"), "position:absolute;left:500px;top:100px;width:60px;height:40px")]
];

test("each kind of step at its times", async () => {
  const page = await openPage("steps");
  const probes = PROBES.slice().sort((a, b) => a[0] - b[0]);
  let t = 0;
  for (const [at, id, check] of probes) {
    if (at > t) {
      page.clock.advance(Math.round((at - t) * 1000), 10);
      t = at;
    }
    check(page.el(id));
  }
  assert.deepEqual(page.errors, []);
  page.close();
});

test("an exit plays before the move, and a frame entered again starts afresh", async () => {
  const page = await openPage("steps");
  page.murvel.goto(1, false);
  page.clock.seconds(1);
  const leave = page.el("Leave1");
  assert.equal(leave.style.opacity, "");
  page.murvel.prev();
  page.clock.seconds(0.25, 10);
  close(transform(leave).translate, [0, -50], "halfway out");
  // Its wait holds the frame until 2 s.
  page.clock.seconds(1.65, 10);
  assert.equal(page.activeThumb(), 1);
  page.clock.seconds(0.2, 10);
  assert.equal(page.activeThumb(), 0);
  page.clock.seconds(5);
  close(transform(leave).translate, [0, -100], "left moved");
  page.murvel.next();
  page.clock.seconds(1.25, 10);
  assert.equal(leave.style.transform, "");
  close(opacity(leave), 0.5, "fading in again");
  page.close();
});

test("objects that an entry step shows are hidden until their frame plays", async () => {
  const page = await openPage("frames");
  assert.ok(hidden(page.el("B1")), "frame 1's object waits for frame 1");
  page.murvel.goto(1, false);
  page.clock.seconds(0.1);
  assert.ok(hidden(page.el("B1")));
  page.clock.seconds(0.2);
  assert.ok(!hidden(page.el("B1")));
  page.close();
});

test("a hover scale returns to data-scale; a hover fade returns to the opacity", async () => {
  const page = await openPage("frames");
  const logo = page.el("Logo");
  logo.dispatchEvent(new page.window.MouseEvent("mouseenter"));
  page.clock.seconds(0.15);
  const mid = transform(logo).scale[0];
  assert.ok(mid > 1 && mid < 1.05, "growing: " + mid);
  page.clock.seconds(0.2);
  close(transform(logo).scale, [1.05, 1.05], "grown");
  logo.dispatchEvent(new page.window.MouseEvent("mouseleave"));
  page.clock.seconds(0.25);
  assert.equal(logo.style.transform, "", "back to its data-scale of 1");
  page.murvel.animateTo(logo, 0.2, { opacity: 0.4 });
  page.clock.seconds(0.3);
  close(opacity(logo), 0.4, "faded");
  page.murvel.animateTo(logo, 0.2, { opacity: 1 });
  page.clock.seconds(0.3);
  assert.equal(logo.style.opacity, "");
  page.close();
});

test("objects hidden offline show when the page is served", async () => {
  for (const online of [false, true]) {
    const page = await openPage("steps", { online });
    assert.equal(page.el("Offline1").style.display, online ? "" : "none", online ? "served" : "from disk");
    page.close();
  }
});

test("a hidden object's markup keeps it hidden until a step shows it", async () => {
  // The writer hides objects whose display is off in their style; Show1 has a show step, Still1 none.
  const still = '<div class="mvlitem shape" id="Still1" data-scale="1" data-rotate="0" style="position:absolute;' +
    'left:0;top:0;width:10px;height:10px;visibility:hidden"></div>';
  const edit = (html) => html
    .replace('id="Show1" data-scale="1" data-rotate="0" data-framein="0,show,0,0,0,1,,false" style="position:absolute;left:20px;top:20px;width:60px;height:40px',
      'id="Show1" data-scale="1" data-rotate="0" data-framein="0,show,0,0,0,1,,false" style="position:absolute;left:20px;top:20px;width:60px;height:40px;visibility:hidden')
    .replace('<div class="mvlitem shape" id="Show1"', still + '\n<div class="mvlitem shape" id="Show1"');
  const page = await openPage("steps", { edit });
  assert.match(page.el("Show1").getAttribute("style"), /visibility:hidden/);
  page.clock.seconds(0.5);
  assert.ok(hidden(page.el("Show1")), "until its step");
  page.clock.seconds(0.6);
  assert.equal(page.el("Show1").style.visibility, "visible");
  assert.ok(hidden(page.el("Still1")), "no step shows it");
  // Back on the frame, the markup hides it again until the step.
  page.murvel.goto(1, false);
  page.clock.seconds(1);
  page.murvel.goto(0, false);
  page.clock.seconds(0.1);
  assert.ok(hidden(page.el("Show1")), "hidden again");
  page.close();
});
