// The script files themselves: their names, their leading comment, and what they may contain.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { openPage, SCRIPTS, ALL_SCRIPTS } = require("./support/page");
const { stripped, singleFile } = require("./support/single");

test("the player folder holds the eight scripts the page names", () => {
  const have = fs.readdirSync(SCRIPTS).filter((f) => f.endsWith(".js")).sort();
  assert.deepEqual(have, ALL_SCRIPTS.slice().sort());
});

test("each script begins with a comment that packing strips, and holds nothing that breaks inlining", () => {
  for (const name of ALL_SCRIPTS) {
    const text = fs.readFileSync(path.join(SCRIPTS, name), "utf8");
    const lines = text.split(/\r?\n/);
    assert.ok(lines[0].trim().startsWith("/*"), name + " starts with a comment");
    const left = stripped(name);
    const removed = lines.length - left.split("\r\n").length + 1;
    assert.ok(removed >= 3, name + ": the comment is stripped");
    // Exactly the comment goes: what is left starts with code, and no comment is left half open.
    assert.match(left, /^\(function/, name);
    const head = lines.slice(0, removed).join("\n");
    assert.ok(head.trim().endsWith("*/"), name + ": the stripped lines end the comment");
    assert.ok(!/<\/script/i.test(text), name + " has no closing script tag");
    assert.ok(!/^\s*(import|export)\s/m.test(text), name + " is a classic script");
    assert.ok(!/\bfetch\s*\(|XMLHttpRequest/.test(text), name + " loads nothing by itself");
    assert.ok(!/[^\x09\x0a\x0d\x20-\x7e]/.test(text), name + " is plain ASCII, whatever the page's encoding");
  }
});

test("the single-file page plays as the folder page does", async () => {
  const page = await openPage("frames", { edit: singleFile, scripts: [] });
  assert.deepEqual(page.errors, []);
  assert.equal(page.document.querySelectorAll("script[src]").length, 0);
  assert.equal(page.activeThumb(), 0);
  page.murvel.next();
  page.clock.seconds(3);
  assert.equal(page.activeThumb(), 2);
  page.close();
});

test("the loader alone brings the player, and hands on calls made before it was there", async () => {
  for (const omit of [[], ["murvelSvg.js", "murvelType.js"]]) {
    const page = await openPage("steps", {
      omit,
      edit: (html) => html
        .replace(/<script src="js\/murvel\w*\.js" type="text\/javascript"><\/script>\n/g, "")
        .replace("<script>\nmurvel = initMurvel", '<script src="js/mvloader.js" type="text/javascript"></script>\n<script>\nmurvel = initMurvel')
        .replace("initMurvel(true,false,false,1);", "initMurvel(true,false,false,1);\nmurvel.goto(1,false);"),
      waitFor: (w) => w.murvelLib && w.murvelLib.Time && w.document.getElementById("mvlbase").style.display === "block"
    });
    page.clock.seconds(1);
    assert.equal(page.activeThumb(), 1, "missing " + omit.join(", "));
    assert.equal(typeof page.window.murvelLib.Svg, omit.length ? "undefined" : "object");
    page.close();
  }
});
