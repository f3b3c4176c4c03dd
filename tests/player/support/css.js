// Reads back the transforms the player writes, to check where points of the canvas land.
"use strict";

function multiply(m, n) {
  return [
    m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],
    m[0] * n[2] + m[2] * n[3], m[1] * n[2] + m[3] * n[3],
    m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]
  ];
}

// translate(), scale() and rotate() as CSS applies a list: the last function acts on a point first.
function parseTransform(text) {
  let m = [1, 0, 0, 1, 0, 0];
  const re = /(translate|scale|rotate)\(([^)]*)\)/g;
  let f;
  while ((f = re.exec(text || ""))) {
    const args = f[2].split(/[\s,]+/).filter(Boolean).map(parseFloat);
    let n;
    if (f[1] === "translate") n = [1, 0, 0, 1, args[0], args[1] || 0];
    else if (f[1] === "scale") n = [args[0], 0, 0, args.length > 1 ? args[1] : args[0], 0, 0];
    else {
      const a = (args[0] * Math.PI) / 180;
      n = [Math.cos(a), Math.sin(a), -Math.sin(a), Math.cos(a), 0, 0];
    }
    m = multiply(m, n);
  }
  return m;
}

function apply(m, x, y) {
  return { x: m[0] * x + m[2] * y + m[4], y: m[1] * x + m[3] * y + m[5] };
}

// The scale factor of a transform (the length of its first column).
function scaleOf(m) {
  return Math.hypot(m[0], m[1]);
}

module.exports = { parseTransform, apply, multiply, scaleOf };
