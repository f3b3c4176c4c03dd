/*
 * murvelCss.js - what an object looks like while it is animated, written back as inline CSS.
 *
 * Every animated element keeps a small state: an offset, a scale and a rotation (starting from its
 * data-scale and data-rotate), an opacity and a hidden flag. The state is turned into the element's
 * transform, opacity and visibility; the markup's own values come back when the state is reset. The
 * file also holds the 2D geometry that moves need: where a box of the page sits on the canvas.
 */
(function (window) {
  "use strict";
  var lib = window.murvelLib = window.murvelLib || /** @type {MurvelLib} */ ({});
  var KEY = "__murvelState";

  function num(text, fallback) {
    var v = parseFloat(text);
    return isFinite(v) ? v : fallback;
  }

  function lerp(a, b, e) { return a + (b - a) * e; }

  // Short, locale-free numbers for style text; four decimals unless asked for more.
  function fmt(v, digits) {
    var f = digits ? Math.pow(10, digits) : 10000;
    var r = Math.round(v * f) / f;
    return r === 0 ? "0" : String(r);
  }

  function state(el) {
    if (el[KEY]) return el[KEY];
    var style = el.style;
    var s = num(el.getAttribute("data-scale"), 1);
    var r = num(el.getAttribute("data-rotate"), 0);
    var st = {
      el: el,
      scale: s,
      rotate: r,
      opacity: num(style.opacity, 1),
      // Cursor marks carry a data-scale that their markup does not apply: theirs is always written.
      baseHasScale: !!style.transform || (s === 1 && r === 0),
      base: {
        transform: style.transform,
        opacity: style.opacity,
        visibility: style.visibility,
        display: style.display
      },
      // What the element's style holds of the four, as last written here, and the numbers the
      // transform and the opacity were made from (none yet).
      written: {
        transform: style.transform, opacity: style.opacity, visibility: style.visibility, display: style.display,
        tx: NaN, ty: NaN, sx: NaN, sy: NaN, r: NaN, o: NaN
      },
      restorers: {}
    };
    clear(st);
    el[KEY] = st;
    return st;
  }

  // Back to the values of the markup, without touching the element.
  function clear(st) {
    st.tx = 0;
    st.ty = 0;
    st.sx = st.scale;
    st.sy = st.scale;
    st.r = st.rotate;
    st.o = st.opacity;
    st.hidden = false;
    st.shown = false;
    st.display = null;
  }

  function same(a, b) { return Math.abs(a - b) < 1e-6; }

  function transformText(st) {
    var text = "";
    if (!same(st.tx, 0) || !same(st.ty, 0)) text = "translate(" + fmt(st.tx) + "px," + fmt(st.ty) + "px)";
    if (!same(st.sx, 1) || !same(st.sy, 1)) text += (text ? " " : "") + "scale(" + fmt(st.sx) + "," + fmt(st.sy) + ")";
    if (!same(st.r, 0)) text += (text ? " " : "") + "rotate(" + fmt(st.r) + "deg)";
    return text;
  }

  // Each value is written only when it differs from what this state last wrote: a style write costs the
  // browser a parse even when nothing changes. The transform text is made again only when its numbers moved.
  function apply(st) {
    var style = st.el.style, w = st.written;
    if (st.tx !== w.tx || st.ty !== w.ty || st.sx !== w.sx || st.sy !== w.sy || st.r !== w.r) {
      w.tx = st.tx; w.ty = st.ty; w.sx = st.sx; w.sy = st.sy; w.r = st.r;
      var untouched = st.baseHasScale && same(st.tx, 0) && same(st.ty, 0) && same(st.sx, st.scale) &&
        same(st.sy, st.scale) && same(st.r, st.rotate);
      var transform = untouched ? st.base.transform : transformText(st);
      if (transform !== w.transform) style.transform = w.transform = transform;
    }
    if (st.o !== w.o) {
      w.o = st.o;
      var opacity = same(st.o, st.opacity) ? st.base.opacity : fmt(Math.max(0, Math.min(1, st.o)));
      if (opacity !== w.opacity) style.opacity = w.opacity = opacity;
    }
    // A step that showed the element overrides a markup that hides it.
    var visibility = st.hidden ? "hidden" : st.shown && st.base.visibility === "hidden" ? "visible" : st.base.visibility;
    if (visibility !== w.visibility) style.visibility = w.visibility = visibility;
    var display = st.display === null ? st.base.display : st.display;
    if (display !== w.display) style.display = w.display = display;
  }

  // Everything that steps changed goes back to the markup: state, texts and strokes.
  function reset(st) {
    clear(st);
    var keys = Object.keys(st.restorers);
    for (var i = 0; i < keys.length; i++) st.restorers[keys[i]]();
    st.restorers = {};
    apply(st);
  }

  // A step that changes more than the state leaves a way back under a name; the first one counts.
  function keep(st, name, restore) {
    if (!st.restorers[name]) st.restorers[name] = restore;
  }

  // ---- geometry: affine matrices [a, b, c, d, e, f], as x' = a x + c y + e, y' = b x + d y + f ----

  function multiply(m, n) {
    return [
      m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],
      m[0] * n[2] + m[2] * n[3], m[1] * n[2] + m[3] * n[3],
      m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]
    ];
  }

  function invert(m) {
    var det = m[0] * m[3] - m[1] * m[2];
    if (!det) return [1, 0, 0, 1, 0, 0];
    return [
      m[3] / det, -m[1] / det, -m[2] / det, m[0] / det,
      (m[2] * m[5] - m[3] * m[4]) / det, (m[1] * m[4] - m[0] * m[5]) / det
    ];
  }

  function point(m, x, y) {
    return { x: m[0] * x + m[2] * y + m[4], y: m[1] * x + m[3] * y + m[5] };
  }

  function rotation(deg) {
    var a = deg * Math.PI / 180, c = Math.cos(a), s = Math.sin(a);
    return [c, s, -s, c, 0, 0];
  }

  // The unscaled box of an element in its parent, from its inline style.
  function box(el) {
    var style = el.style;
    return {
      left: num(style.left, 0), top: num(style.top, 0),
      width: num(style.width, 0), height: num(style.height, 0)
    };
  }

  // Local to parent coordinates as the markup places the element: its box, turned and scaled about
  // the box centre.
  function localMatrix(el) {
    var b = box(el);
    var s = num(el.getAttribute("data-scale"), 1);
    var r = num(el.getAttribute("data-rotate"), 0);
    var cx = b.left + b.width / 2, cy = b.top + b.height / 2;
    var m = [1, 0, 0, 1, cx, cy];
    m = multiply(m, rotation(r));
    m = multiply(m, [s, 0, 0, s, 0, 0]);
    return multiply(m, [1, 0, 0, 1, -b.width / 2, -b.height / 2]);
  }

  // Parent coordinates of el to canvas coordinates (those of the division "mvlcanvas").
  function parentToCanvas(el) {
    var m = [1, 0, 0, 1, 0, 0];
    var chain = [];
    for (var p = el.parentElement; p && p.id !== "mvlcanvas" && p.id !== "mvlbase"; p = p.parentElement) {
      if (p.classList && p.classList.contains("mvlitem")) chain.push(p);
    }
    for (var i = chain.length - 1; i >= 0; i--) m = multiply(m, localMatrix(chain[i]));
    return m;
  }

  // The object's own top-left point in its parent: the editor scales from there, the markup about the
  // box centre.
  function modelPosition(el) {
    var b = box(el);
    var s = num(el.getAttribute("data-scale"), 1);
    return { x: b.left + b.width / 2 * (1 - s), y: b.top + b.height / 2 * (1 - s) };
  }

  lib.Css = {
    num: num,
    fmt: fmt,
    lerp: lerp,
    state: state,
    apply: apply,
    reset: reset,
    keep: keep,
    transformText: transformText,
    multiply: multiply,
    invert: invert,
    point: point,
    rotation: rotation,
    box: box,
    localMatrix: localMatrix,
    parentToCanvas: parentToCanvas,
    modelPosition: modelPosition
  };
})(window);
