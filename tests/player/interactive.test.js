// Hover and click steps, bound to the element whose hover or click starts them, and a sound the browser
// refuses to play.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { openPage } = require("./support/page");

// Objects of the "frames" fixture's first frame, given hover and click steps as the exporter writes them.
const EXTRA = [
  '<div class="mvlitem shape" id="H1" data-scale="1" data-rotate="0" data-hover=",rotateby,45,0,0.3,,;,opacity,0.25,0,0.3,," style="position:absolute;left:10px;top:10px;width:50px;height:50px"><svg><rect class="mvlsvgpath" fill="#0000FF" stroke="none"></rect></svg></div>',
  '<div class="mvlitem shape" id="H2" data-scale="1" data-rotate="0" data-hover="NextLink,moveby,10,20,0.3,,;NextLink,fillcolor,1,0,0,,#FF0000/1" style="position:absolute;left:70px;top:10px;width:50px;height:50px"><svg><rect class="mvlsvgpath" fill="#0000FF" stroke="none"></rect></svg></div>',
  '<div class="mvlitem link" id="NextLink" role="link" onclick="javascript:murvel.next()" data-scale="1" data-rotate="0" style="position:absolute;left:130px;top:10px;width:50px;height:50px;cursor:pointer"></div>',
  '<div class="mvlitem shape" id="ClickTurn" data-scale="1" data-rotate="0" data-click=",rotateby,45,0,0.3,,;,opacity,0.5,0,0.3,," style="position:absolute;left:190px;top:10px;width:50px;height:50px"></div>',
  '<div class="mvlitem shape" id="H3" data-scale="1" data-rotate="0" data-hover="*,hide,0,0,0,," style="position:absolute;left:250px;top:10px;width:50px;height:50px"></div>'
].join("\n");

async function open() {
  return openPage("frames", { edit: (html) => html.replace(/(<div class="mvlitem frame mvlframe" id="Intro"[^>]*>)/, "$1\n" + EXTRA) });
}

const fire = (page, el, type) => el.dispatchEvent(new page.window.MouseEvent(type, { bubbles: type === "click" }));

test("a hover plays every step on the object and leaving brings it back", async () => {
  const page = await open();
  const el = page.el("H1");
  fire(page, el, "mouseenter");
  page.clock.seconds(0.5);
  assert.match(el.style.transform, /rotate\(45deg\)/);
  assert.equal(el.style.opacity, "0.25");
  fire(page, el, "mouseleave");
  page.clock.seconds(0.5);
  assert.equal(el.style.transform, "");
  assert.equal(el.style.opacity, "");
  assert.deepEqual(page.errors, []);
  page.close();
});

test("another element's hover moves and colours the object; its own hover does nothing", async () => {
  const page = await open();
  const el = page.el("H2");
  fire(page, el, "mouseenter");
  page.clock.seconds(0.5);
  assert.equal(el.style.transform, "");
  fire(page, page.el("NextLink"), "mouseenter");
  page.clock.seconds(0.5);
  assert.match(el.style.transform, /translate\(10px,20px\)/);
  assert.equal(el.querySelector(".mvlsvgpath").getAttribute("fill"), "#FF0000");
  fire(page, page.el("NextLink"), "mouseleave");
  page.clock.seconds(0.5);
  assert.equal(el.style.transform, "");
  assert.equal(el.querySelector(".mvlsvgpath").getAttribute("fill"), "#0000FF");
  page.close();
});

test("each click turns on by its angle; a value is set and taken back in turn", async () => {
  const page = await open();
  const el = page.el("ClickTurn");
  assert.equal(el.style.cursor, "pointer");
  const seen = [];
  for (let i = 0; i < 3; i++) {
    fire(page, el, "click");
    page.clock.seconds(0.5);
    seen.push([(el.style.transform.match(/rotate\(([-\d.]+)deg\)/) || [0, "0"])[1], el.style.opacity]);
  }
  assert.deepEqual(seen, [["45", "0.5"], ["90", ""], ["135", "0.5"]]);
  page.close();
});

test("a hover anywhere on the page hides the object until the pointer leaves", async () => {
  const page = await open();
  fire(page, page.document.body, "mouseenter");
  page.clock.seconds(0.1);
  assert.equal(page.el("H3").style.opacity, "0");
  fire(page, page.document.body, "mouseleave");
  page.clock.seconds(0.5);
  assert.equal(page.el("H3").style.opacity, "");
  page.close();
});

test("a sound the browser refuses goes back to its play symbol, dimmed, without an error", async () => {
  let rejected = 0;
  const page = await openPage("audio", {
    beforeParse(window) {
      const proto = window.HTMLMediaElement.prototype;
      proto.play = function () {
        rejected++;
        return Promise.reject(new window.DOMException("not allowed", "NotAllowedError"));
      };
      proto.pause = function () {};
    }
  });
  const unhandled = [];
  const onUnhandled = (e) => unhandled.push(e);
  process.on("unhandledRejection", onUnhandled);
  page.window.addEventListener("unhandledrejection", (e) => unhandled.push(e.reason));
  const el = page.el("Au1");
  el.dispatchEvent(new page.window.MouseEvent("click", { bubbles: true }));
  await new Promise((r) => setTimeout(r, 20));
  process.off("unhandledRejection", onUnhandled);
  assert.ok(rejected >= 1);
  assert.equal(el.querySelector(".mvlsvgaudioplay").style.display, "block");
  assert.ok(el.classList.contains("mvlaudiorefused"));
  assert.equal(el.querySelector("svg").style.opacity, "0.5");
  assert.deepEqual(unhandled, []);
  assert.deepEqual(page.errors, []);
  page.close();
});
