// Step strings as the page writes them, read field by field.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { loadLibrary } = require("./support/page");

const { lib } = loadLibrary();

test("step strings are read field by field", () => {
  const cases = [
    {
      text: "2,fadein,0,0,0.5,1.25,Power1.easeOut,false",
      steps: [{ frame: 2, name: "fadein", v1: 0, v2: 0, duration: 0.5, start: 1.25, easing: "Power1.easeOut" }]
    },
    {
      // A pause adds a wait that holds the sequence until its end time.
      text: "2,fadein,0,0,0.5,1.25,Power1.easeOut,false;2,wait,0,0,2.75,0,,false",
      steps: [
        { frame: 2, name: "fadein", v1: 0, v2: 0, duration: 0.5, start: 1.25, easing: "Power1.easeOut" },
        { frame: 2, name: "wait", v1: 0, v2: 0, duration: 2.75, start: 0, easing: "" }
      ]
    },
    {
      // Spotlight scale factors have four decimals; an empty easing is linear.
      text: "0,scale,1.2346,1,0.8,0,,false",
      steps: [{ frame: 0, name: "scale", v1: 1.2346, v2: 1, duration: 0.8, start: 0, easing: "" }]
    },
    {
      // A cursor's move from a point, and a chained spotlight's scale behind its move.
      text: "3,movefrom,-12.5,40.25,1,0.3,Back.easeOut,false;3,scale,0.5,1,1,0.3,Back.easeOut,false",
      steps: [
        { frame: 3, name: "movefrom", v1: -12.5, v2: 40.25, duration: 1, start: 0.3, easing: "Back.easeOut" },
        { frame: 3, name: "scale", v1: 0.5, v2: 1, duration: 1, start: 0.3, easing: "Back.easeOut" }
      ]
    },
    {
      text: "1,size,-300,-200,1,0.3,,false",
      steps: [{ frame: 1, name: "size", v1: -300, v2: -200, duration: 1, start: 0.3, easing: "" }]
    },
    { text: "0,flash,0,0,0.3,2,,false", steps: [{ frame: 0, name: "flash", duration: 0.3, start: 2 }] },
    { text: "0,dblflash,0,0,0.45,1.5,,false", steps: [{ frame: 0, name: "dblflash", duration: 0.45, start: 1.5 }] },
    { text: "0,drag,1,0,0.3,1.3,,false", steps: [{ frame: 0, name: "drag", v1: 1, v2: 0 }] },
    { text: "4,strokecolor,2,3,1,0,,false", steps: [{ frame: 4, name: "strokecolor", v1: 2, v2: 3 }] },
    // Broken pieces are passed over; the others still count.
    { text: "junk;0,show,0,0,0,1,,false;;x,hide,0,0,0,0,,false", steps: [{ frame: 0, name: "show", start: 1 }] },
    { text: "", steps: [] }
  ];
  for (const c of cases) {
    const got = lib.Time.parseSteps(c.text);
    assert.equal(got.length, c.steps.length, c.text);
    c.steps.forEach((want, i) => {
      for (const k of Object.keys(want)) assert.equal(got[i][k], want[k], `${c.text}: step ${i} field ${k}`);
    });
  }
});

test("every step name the page writes has a kind", () => {
  const names = ["show", "hide", "fadein", "fadeout", "scale", "scaleby", "rotate", "rotateby", "stroke",
    "typetext", "counttext", "play", "moveleft", "moveright", "movetop", "movebottom", "moveby", "strokecolor",
    "fillcolor", "textcolor", "opacity", "movepath", "svgstroke", "svgdraw", "movefrom", "wait", "flash",
    "dblflash", "drag", "size"];
  const none = lib.Time.kindOf("no such step");
  for (const n of names) assert.notEqual(lib.Time.kindOf(n), none, n);
});
