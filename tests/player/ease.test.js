"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { loadLibrary } = require("./support/page");

const { lib } = loadLibrary();

test("each easing starts at 0 and ends at 1", () => {
  for (const name of ["", "Power1.easeOut", "Power2.easeOut", "Elastic.easeOut", "Back.easeOut", "Bounce.easeOut",
    "Quartic", "nonsense"]) {
    const f = lib.Ease.get(name);
    assert.equal(f(0), 0, name);
    assert.equal(f(1), 1, name);
  }
});

test("easings have their shapes", () => {
  const at = (name, t) => lib.Ease.get(name)(t);
  const cases = [
    ["", 0.3, 0.3],
    ["unknown", 0.3, 0.3],
    ["Power1.easeOut", 0.5, 0.75],
    ["Power2.easeOut", 0.5, 0.875]
  ];
  for (const [name, t, want] of cases) assert.ok(Math.abs(at(name, t) - want) < 1e-9, name);
  // Back overshoots its end before it settles; Elastic swings past it; Bounce never passes it.
  assert.ok(at("Back.easeOut", 0.7) > 1);
  assert.ok(at("Elastic.easeOut", 0.1) > 1);
  for (let t = 0; t <= 1; t += 0.01) assert.ok(at("Bounce.easeOut", t) <= 1 + 1e-12);
  assert.ok(at("Bounce.easeOut", 0.5) > 0.5);
});
