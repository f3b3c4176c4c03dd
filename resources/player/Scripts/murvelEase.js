/*
 * murvelEase.js - the easing curves that the steps of a player page name.
 *
 * A step names its curve in its seventh field; an empty or unknown name is linear. Every curve starts
 * at exactly 0 and ends at exactly 1, so a step always lands on its end value.
 */
(function (window) {
  "use strict";
  var lib = window.murvelLib = window.murvelLib || /** @type {MurvelLib} */ ({});

  function linear(t) { return t; }

  function bounceOut(t) {
    var n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
    if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
  }

  var curves = {
    "Power1.easeOut": function (t) { var u = 1 - t; return 1 - u * u; },
    "Power2.easeOut": function (t) { var u = 1 - t; return 1 - u * u * u; },
    "Elastic.easeOut": function (t) {
      return Math.pow(2, -10 * t) * Math.sin((t * 10 - 0.75) * (2 * Math.PI / 3)) + 1;
    },
    "Back.easeOut": function (t) {
      var c = 1.70158, u = t - 1;
      return 1 + (c + 1) * u * u * u + c * u * u;
    },
    "Bounce.easeOut": bounceOut
  };

  // The ends are pinned: the formulas come within rounding of 0 and 1, the steps need them exactly.
  function pinned(f) {
    return function (t) {
      if (!(t > 0)) return 0;
      if (t >= 1) return 1;
      return f(t);
    };
  }

  var cache = {};

  lib.Ease = {
    names: Object.keys(curves),
    get: function (name) {
      name = name == null ? "" : String(name);
      if (!cache[name]) cache[name] = pinned(Object.prototype.hasOwnProperty.call(curves, name) ? curves[name] : linear);
      return cache[name];
    },
    // The view's moves between frames start and end softly.
    inOut: pinned(function (t) {
      return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2;
    })
  };
})(window);
