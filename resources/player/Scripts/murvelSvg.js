/*
 * murvelSvg.js - strokes that draw themselves: the steps "stroke", "svgstroke" and "svgdraw".
 *
 * The outlines of an object's inline SVG (class "mvlsvgpath", or the path of a line) are drawn from
 * their start to their end through stroke-dasharray (an SVG picture whose outlines a step draws stands
 * in the page as a cleaned inline copy for this). Until its step begins the stroke is not there;
 * a line's end cap appears when the line has nearly reached it. Without this file those steps leave
 * the strokes as they are.
 */
(function (window) {
  "use strict";
  var lib = window.murvelLib = window.murvelLib || /** @type {MurvelLib} */ ({});
  var Css = lib.Css, Time = lib.Time;

  function attr(node, name) {
    var v = parseFloat(node.getAttribute(name));
    return isFinite(v) ? v : 0;
  }

  function dist(x0, y0, x1, y1) { return Math.sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)); }

  // Length of a Bezier curve through its control points, by straight pieces.
  function curveLength(pts) {
    var len = 0, px = pts[0], py = pts[1], n = 24;
    for (var i = 1; i <= n; i++) {
      var t = i / n, u = 1 - t, x, y;
      if (pts.length === 8) {
        x = u * u * u * pts[0] + 3 * u * u * t * pts[2] + 3 * u * t * t * pts[4] + t * t * t * pts[6];
        y = u * u * u * pts[1] + 3 * u * u * t * pts[3] + 3 * u * t * t * pts[5] + t * t * t * pts[7];
      } else {
        x = u * u * pts[0] + 2 * u * t * pts[2] + t * t * pts[4];
        y = u * u * pts[1] + 2 * u * t * pts[3] + t * t * pts[5];
      }
      len += dist(px, py, x, y);
      px = x; py = y;
    }
    return len;
  }

  // The length of path data, for browsers (and test pages) without getTotalLength.
  function pathLength(d) {
    var tokens = String(d || "").match(/[a-df-z]|[-+]?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?/gi) || [];
    var i = 0, cmd = "", x = 0, y = 0, sx = 0, sy = 0, lcx = 0, lcy = 0, len = 0;
    function n() { return parseFloat(tokens[i++]) || 0; }
    while (i < tokens.length) {
      if (/[a-z]/i.test(tokens[i])) cmd = tokens[i++];
      var rel = cmd === cmd.toLowerCase(), ox = rel ? x : 0, oy = rel ? y : 0, nx, ny, pts;
      switch (cmd.toUpperCase()) {
        case "M":
          x = sx = n() + ox; y = sy = n() + oy; lcx = x; lcy = y;
          cmd = rel ? "l" : "L";
          break;
        case "L": nx = n() + ox; ny = n() + oy; len += dist(x, y, nx, ny); x = lcx = nx; y = lcy = ny; break;
        case "H": nx = n() + ox; len += Math.abs(nx - x); x = lcx = nx; lcy = y; break;
        case "V": ny = n() + oy; len += Math.abs(ny - y); y = lcy = ny; lcx = x; break;
        case "C":
          pts = [x, y, n() + ox, n() + oy, n() + ox, n() + oy, n() + ox, n() + oy];
          len += curveLength(pts); lcx = pts[4]; lcy = pts[5]; x = pts[6]; y = pts[7];
          break;
        case "S":
          pts = [x, y, 2 * x - lcx, 2 * y - lcy, n() + ox, n() + oy, n() + ox, n() + oy];
          len += curveLength(pts); lcx = pts[4]; lcy = pts[5]; x = pts[6]; y = pts[7];
          break;
        case "Q":
          pts = [x, y, n() + ox, n() + oy, n() + ox, n() + oy];
          len += curveLength(pts); lcx = pts[2]; lcy = pts[3]; x = pts[4]; y = pts[5];
          break;
        case "T":
          pts = [x, y, 2 * x - lcx, 2 * y - lcy, n() + ox, n() + oy];
          len += curveLength(pts); lcx = pts[2]; lcy = pts[3]; x = pts[4]; y = pts[5];
          break;
        case "A":
          n(); n(); n(); n(); n();
          nx = n() + ox; ny = n() + oy; len += dist(x, y, nx, ny); x = lcx = nx; y = lcy = ny;
          break;
        case "Z": len += dist(x, y, sx, sy); x = lcx = sx; y = lcy = sy; break;
        default: i++;
      }
    }
    return len;
  }

  function length(node) {
    if (typeof node.getTotalLength === "function") {
      try {
        var l = node.getTotalLength();
        if (l > 0) return l;
      } catch (e) { /* measured below */ }
    }
    switch (node.localName) {
      case "path": return pathLength(node.getAttribute("d"));
      case "rect": return 2 * (attr(node, "width") + attr(node, "height"));
      case "circle": return 2 * Math.PI * attr(node, "r");
      case "ellipse":
        var a = attr(node, "rx"), b = attr(node, "ry");
        return Math.PI * (3 * (a + b) - Math.sqrt((3 * a + b) * (a + 3 * b)));
      case "line": return dist(attr(node, "x1"), attr(node, "y1"), attr(node, "x2"), attr(node, "y2"));
      default: return 0;
    }
  }

  function own(el, node) {
    for (var p = node.parentNode; p && p !== el; p = p.parentNode) {
      if (p.classList && p.classList.contains("mvlitem")) return false;
    }
    return true;
  }

  function targets(el) {
    var line = el.classList.contains("line");
    var all = el.querySelectorAll(line ? "path" : ".mvlsvgpath");
    var out = [];
    for (var i = 0; i < all.length; i++) {
      if (line && all[i].hasAttribute("data-type")) continue;
      if (own(el, all[i])) out.push(all[i]);
    }
    return out;
  }

  function endCaps(el) {
    var all = el.querySelectorAll('path[data-type="endcap"]');
    var out = [];
    for (var i = 0; i < all.length; i++) if (own(el, all[i])) out.push(all[i]);
    return out;
  }

  var draw = {
    // The outlines and their lengths, read before the sequence writes anything.
    measure: function (item) {
      var paths = targets(item.el);
      item.data.measured = { paths: paths, caps: endCaps(item.el), lengths: paths.map(length) };
    },
    prepare: function (item) {
      if (!item.data.measured) draw.measure(item);
      var m = item.data.measured;
      var paths = m.paths, caps = m.caps, saved = [];
      var list = paths.concat(caps);
      for (var i = 0; i < list.length; i++) {
        var s = list[i].style;
        saved.push([list[i], s.strokeDasharray, s.strokeDashoffset, s.strokeWidth, s.visibility]);
      }
      Css.keep(item.st, "stroke", function () {
        for (var k = 0; k < saved.length; k++) {
          var st = saved[k][0].style;
          st.strokeDasharray = saved[k][1];
          st.strokeDashoffset = saved[k][2];
          st.strokeWidth = saved[k][3];
          st.visibility = saved[k][4];
        }
      });
      item.data.paths = [];
      for (var j = 0; j < paths.length; j++) {
        item.data.paths.push({ node: paths[j], length: m.lengths[j], width: paths[j].style.strokeWidth });
        paths[j].style.strokeWidth = "0";
      }
      item.data.caps = caps;
      for (var c = 0; c < caps.length; c++) caps[c].style.visibility = "hidden";
    },
    begin: function (item) {
      var p = item.data.paths;
      for (var i = 0; i < p.length; i++) p[i].node.style.strokeWidth = p[i].width;
    },
    update: function (item, e) {
      var p = item.data.paths;
      // Each value is written when it changes: a style write costs the browser a parse and a style
      // update of the outline even when the value is the same.
      for (var i = 0; i < p.length; i++) {
        var l = p[i].length, dash = Css.fmt(l * e) + " " + Css.fmt(l + 1), s = p[i].node.style;
        if (dash !== p[i].dash) s.strokeDasharray = p[i].dash = dash;
        if (!p[i].offset) {
          s.strokeDashoffset = "0";
          p[i].offset = true;
        }
      }
      if (e >= 0.99) {
        for (var c = 0; c < item.data.caps.length; c++) item.data.caps[c].style.visibility = "";
      }
    },
    end: function (item) {
      var r = item.st.restorers.stroke;
      if (r) r();
      delete item.st.restorers.stroke;
    }
  };

  Time.define("stroke", draw);
  Time.define("svgstroke", draw);
  Time.define("svgdraw", draw);

  lib.Svg = { pathLength: pathLength, length: length };
})(window);
