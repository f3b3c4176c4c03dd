/*
 * murvelTime.js - the steps of a page and the sequences that play them, frame by frame.
 *
 * An object's data-framein and data-frameout attributes hold steps separated by ";", each with eight
 * fields separated by ",": frame number, step name, value 1, value 2, duration and start time in
 * seconds, easing name and a reserved field. All steps of one frame and one scope make one sequence:
 * when it starts, every step takes its start state at once (an object that a step will show stays
 * hidden until then), and each step then plays from its own start time. The kinds of step are
 * registered by name; murvelSvg.js and murvelType.js add theirs over the plain ones here.
 */
(function (window) {
  "use strict";
  var lib = window.murvelLib = window.murvelLib || /** @type {MurvelLib} */ ({});
  var Css = lib.Css;
  var num = Css.num, lerp = Css.lerp;

  // ---- parsing ----

  function parseSteps(text) {
    var out = [];
    if (!text) return out;
    var parts = String(text).split(";");
    for (var i = 0; i < parts.length; i++) {
      var f = parts[i].split(",");
      if (f.length < 6) continue;
      var frame = parseInt(f[0], 10);
      var name = String(f[1]).replace(/^\s+|\s+$/g, "").toLowerCase();
      if (!isFinite(frame) || !name) continue;
      out.push({
        frame: frame,
        name: name,
        value1: f[2],
        value2: f[3],
        v1: num(f[2], 0),
        v2: num(f[3], 0),
        duration: Math.max(0, num(f[4], 0)),
        start: Math.max(0, num(f[5], 0)),
        easing: f.length > 6 ? String(f[6]).replace(/^\s+|\s+$/g, "") : ""
        // The eighth field is reserved and always "false"; it means nothing to the player.
      });
    }
    return out;
  }

  // ---- text helpers, shared with murvelType.js ----

  // The text nodes of an object's HTML, not those of its SVG drawing or of child objects.
  function textNodes(el) {
    var out = [];
    (function walk(node) {
      for (var c = node.firstChild; c; c = c.nextSibling) {
        if (c.nodeType === 3) out.push(c);
        else if (c.nodeType === 1) {
          var tag = c.localName;
          if (tag === "svg" || tag === "script" || tag === "style") continue;
          if (c.classList && c.classList.contains("mvlitem")) continue;
          walk(c);
        }
      }
    })(el);
    return out;
  }

  // The element whose text a counting step replaces: the first paragraph, list item or preformatted
  // block of the object.
  function countTarget(el) {
    var all = el.querySelectorAll("p, li, pre");
    for (var i = 0; i < all.length; i++) {
      var c = all[i], inside = false;
      for (var p = c.parentNode; p && p !== el; p = p.parentNode) {
        if (p.localName === "svg" || (p.classList && p.classList.contains("mvlitem"))) { inside = true; break; }
      }
      if (!inside) return c;
    }
    return null;
  }

  // One formatter for the page: making one costs far more than a number it formats.
  var countFormat = null;

  function formatCount(v) {
    var n = Math.round(v);
    try {
      if (!countFormat) countFormat = new Intl.NumberFormat(undefined, { maximumFractionDigits: 0 });
      return countFormat.format(n);
    } catch (e) {
      return String(n);
    }
  }

  // Writes the number into the first text of the target, so that its formatting stays; the other
  // texts of the target are emptied. The texts come back when the object is reset.
  function setCount(item, v) {
    var target = item.data.countTarget;
    if (target === undefined) target = item.data.countTarget = countTarget(item.el);
    if (!target) return;
    var nodes = textNodes(target);
    if (!nodes.length) {
      nodes = [target.ownerDocument.createTextNode("")];
      target.appendChild(nodes[0]);
    }
    saveTexts(item.st, nodes);
    var first = null;
    for (var i = 0; i < nodes.length; i++) {
      if (!first && /\S/.test(nodes[i].data)) first = nodes[i];
    }
    first = first || nodes[0];
    // A text that stays is not written again: the browser would lay it out anew.
    var text = formatCount(v);
    for (var j = 0; j < nodes.length; j++) {
      var want = nodes[j] === first ? text : "";
      if (nodes[j].data !== want) nodes[j].data = want;
    }
  }

  function saveTexts(st, nodes) {
    var saved = st.savedTexts || (st.savedTexts = []);
    for (var i = 0; i < nodes.length; i++) {
      if (nodes[i].__murvelText === undefined) {
        nodes[i].__murvelText = nodes[i].data;
        saved.push(nodes[i]);
      }
    }
    Css.keep(st, "texts", function () {
      for (var k = 0; k < saved.length; k++) {
        saved[k].data = saved[k].__murvelText;
        saved[k].__murvelText = undefined;
      }
      st.savedTexts = null;
    });
  }

  // ---- kinds ----

  var kinds = {};

  function define(name, kind) { kinds[name] = kind; }

  function kindOf(name) { return kinds[name] || kinds.__none; }

  function shows(item) {
    var k = kindOf(item.step.name);
    return typeof k.shows === "function" ? !!k.shows(item) : !!k.shows;
  }

  function isSpotlightHole(el) {
    var p = el.parentElement;
    return el.localName === "svg" && !!p && p.classList.contains("spotlight");
  }

  function hasStep(item, name) {
    for (var i = 0; i < item.list.length; i++) if (item.list[i].name === name) return true;
    return false;
  }

  define("__none", {});
  define("wait", {});
  // The page carries no colours and no motion paths: these keep their time and change nothing.
  define("strokecolor", {});
  define("fillcolor", {});
  define("textcolor", {});
  define("movepath", {});
  // Without murvelSvg.js a drawn stroke is simply there.
  define("stroke", {});
  define("svgstroke", {});
  define("svgdraw", {});
  // Without murvelType.js typed text appears whole when its step begins, and a count shows its end.
  define("typetext", { shows: true });
  define("counttext", { begin: function (item) { setCount(item, item.step.v2); } });

  define("show", {
    shows: true,
    begin: function (item) { item.st.o = item.st.opacity; }
  });

  define("hide", {
    begin: function (item) { item.st.hidden = true; }
  });

  define("fadein", {
    shows: true,
    prepare: function (item) { item.data.to = item.st.opacity; item.st.o = 0; },
    update: function (item, e) { item.st.o = lerp(0, item.data.to, e); }
  });

  function fadeTo(item, to) {
    item.data.from = item.st.o;
    item.data.to = to;
  }

  function fadeEnd(item) { if (item.st.o <= 0.001) item.st.hidden = true; }

  define("fadeout", {
    prepare: function (item) { fadeTo(item, 0); },
    update: function (item, e) { item.st.o = lerp(item.data.from, item.data.to, e); },
    end: fadeEnd
  });

  define("opacity", {
    prepare: function (item) { fadeTo(item, Math.max(0, Math.min(1, item.step.v1))); },
    update: function (item, e) { item.st.o = lerp(item.data.from, item.data.to, e); },
    end: fadeEnd
  });

  function scaleBetween(item, fx, fy, tx, ty) {
    item.data.fx = fx; item.data.fy = fy; item.data.tx = tx; item.data.ty = ty;
  }

  function scaleUpdate(item, e) {
    item.st.sx = lerp(item.data.fx, item.data.tx, e);
    item.st.sy = lerp(item.data.fy, item.data.ty, e);
  }

  // On an object: grows from a tenth of its size. On the hole of a spotlight: the hole's scale goes
  // from value 1 to value 2.
  define("scale", {
    shows: function (item) {
      return isSpotlightHole(item.el) && item.scope === "framein" && item.step.v1 > item.step.v2 &&
        !hasStep(item, "movefrom");
    },
    prepare: function (item) {
      var st = item.st;
      if (isSpotlightHole(item.el)) scaleBetween(item, st.sx * item.step.v1, st.sy * item.step.v1,
        st.sx * item.step.v2, st.sy * item.step.v2);
      else scaleBetween(item, st.sx / 10, st.sy / 10, st.sx, st.sy);
      st.sx = item.data.fx;
      st.sy = item.data.fy;
    },
    update: scaleUpdate
  });

  define("scaleby", {
    prepare: function (item) {
      var st = item.st, v1 = item.step.v1, v2 = item.step.v2;
      if (v1 > 0) scaleBetween(item, st.sx, st.sy, st.sx * v1, st.sy * v2);
      else scaleBetween(item, st.sx, st.sx, st.sx * v1, st.sx * v1);
    },
    update: scaleUpdate
  });

  function turn(by) {
    return {
      prepare: function (item) {
        item.data.from = item.st.r;
        item.data.to = item.st.r + by(item);
      },
      update: function (item, e) { item.st.r = lerp(item.data.from, item.data.to, e); },
      end: function (item) {
        // A whole turn ends where it began; the markup's transform then comes back unchanged.
        var d = item.data.to - item.data.from;
        if (Math.abs(d % 360) < 1e-6) item.st.r = item.data.from;
      }
    };
  }

  define("rotate", turn(function () { return 360; }));
  define("rotateby", turn(function (item) { return item.step.v1; }));

  function moveBetween(item, ox, oy) {
    var st = item.st;
    item.data.tx = st.tx; item.data.ty = st.ty;
    item.data.fx = st.tx + ox; item.data.fy = st.ty + oy;
    st.tx = item.data.fx;
    st.ty = item.data.fy;
  }

  function moveUpdate(item, e) {
    item.st.tx = lerp(item.data.fx, item.data.tx, e);
    item.st.ty = lerp(item.data.fy, item.data.ty, e);
  }

  // Comes in from one frame width (or height) beyond the enclosing frame's edge: the point (a, b) of
  // the frame, in frame sizes, gives the start of one coordinate of the object's top-left point.
  function moveIn(a, b, horizontal) {
    return {
      prepare: function (item) {
        var f = item.services.frameGeometry(item.step.frame);
        if (!f) { moveBetween(item, 0, 0); return; }
        var rot = Css.rotation(f.r);
        var pc = Css.point(rot, (a - 0.5) * f.w, (b - 0.5) * f.h);
        var inParent = Css.point(Css.invert(Css.parentToCanvas(item.el)), f.cx + pc.x, f.cy + pc.y);
        var pos = Css.modelPosition(item.el);
        if (horizontal) moveBetween(item, inParent.x - pos.x, 0);
        else moveBetween(item, 0, inParent.y - pos.y);
      },
      update: moveUpdate
    };
  }

  define("moveleft", moveIn(-1, 0, true));
  define("moveright", moveIn(2, 0, true));
  define("movetop", moveIn(0, -1, false));
  define("movebottom", moveIn(0, 2, false));

  // Moves by an offset and stays there.
  define("moveby", {
    prepare: function (item) {
      var st = item.st;
      item.data.fx = st.tx; item.data.fy = st.ty;
      item.data.tx = st.tx + item.step.v1; item.data.ty = st.ty + item.step.v2;
    },
    update: moveUpdate
  });

  // From the point (value 1, value 2) of the parent, as the object's top-left point, to its place.
  define("movefrom", {
    prepare: function (item) {
      var pos = Css.modelPosition(item.el);
      moveBetween(item, item.step.v1 - pos.x, item.step.v2 - pos.y);
    },
    update: moveUpdate
  });

  // ---- cursor marks: the red click flash and the drag marquee, hidden in the markup ----

  function showMark(item) {
    item.st.display = "block";
    item.st.hidden = false;
    item.st.shown = true;
  }

  function hideMark(item) {
    var st = item.st;
    st.display = null;
    st.sx = st.scale; st.sy = st.scale; st.o = st.opacity;
  }

  function pulse(item, q) {
    var st = item.st;
    st.sx = st.sy = st.scale * (0.3 + 0.7 * q);
    st.o = st.opacity * (1 - 0.8 * q);
  }

  define("flash", {
    begin: showMark,
    update: function (item, e) { pulse(item, e); },
    end: hideMark
  });

  define("dblflash", {
    begin: showMark,
    update: function (item, e) { pulse(item, e < 0.5 ? e * 2 : Math.min(1, (e - 0.5) * 2)); },
    end: hideMark
  });

  // The press before a drag (added in front of each drag step): the small flash grows under the
  // hotspot and stays while the cursor moves.
  define("_press", {
    begin: showMark,
    update: function (item, e) { item.st.sx = item.st.sy = item.st.scale * e; item.st.o = item.st.opacity; }
  });

  // The release at the end of a drag: the flash fades from value 1 to value 2 and goes.
  define("drag", {
    begin: function (item) {
      showMark(item);
      item.st.sx = item.st.sy = item.st.scale;
    },
    update: function (item, e) { item.st.o = item.st.opacity * lerp(item.step.v1, item.step.v2, e); },
    end: hideMark
  });

  // The marquee spans from where the drag began to the cursor's hotspot. Values 1 and 2 are the start
  // point less the cursor's place, both in the cursor's parent; the cursor's own offset at this moment
  // tells how far it has come. It runs after the other steps of a tick, so that it sees that offset.
  define("size", {
    late: true,
    prepare: function (item) {
      var b = Css.box(item.el);
      item.data.x = b.left;
      item.data.y = b.top;
      var style = item.el.style;
      var saved = { left: style.left, top: style.top, width: style.width, height: style.height };
      Css.keep(item.st, "box", function () {
        style.left = saved.left; style.top = saved.top; style.width = saved.width; style.height = saved.height;
      });
    },
    begin: showMark,
    update: function (item) {
      var cursor = item.el.parentElement;
      var cs = cursor ? Css.state(cursor) : null;
      var ox = item.step.v1 - (cs ? cs.tx : 0), oy = item.step.v2 - (cs ? cs.ty : 0);
      if (cs) {
        var local = Css.point(Css.rotation(-cs.r), ox, oy);
        var s = cs.sx || 1;
        ox = local.x / s;
        oy = local.y / s;
      }
      var style = item.el.style;
      style.left = Css.fmt(item.data.x + Math.min(0, ox)) + "px";
      style.top = Css.fmt(item.data.y + Math.min(0, oy)) + "px";
      style.width = Css.fmt(Math.abs(ox)) + "px";
      style.height = Css.fmt(Math.abs(oy)) + "px";
    },
    end: function (item) {
      hideMark(item);
      var r = item.st.restorers.box;
      if (r) r();
    }
  });

  define("play", {
    begin: function (item) { item.services.playAudio(item.el); }
  });

  // ---- collecting the steps of a page ----

  // Every step of the page, by frame number and then by scope ("framein", "frameout").
  function collect(root) {
    var byFrame = {};
    var els = root.querySelectorAll("[data-framein],[data-frameout]");
    var scopes = ["framein", "frameout"];
    for (var i = 0; i < els.length; i++) {
      for (var s = 0; s < scopes.length; s++) {
        var list = parseSteps(els[i].getAttribute("data-" + scopes[s]));
        addPresses(els[i], scopes[s], list);
        for (var j = 0; j < list.length; j++) {
          var n = list[j].frame;
          var entry = byFrame[n] || (byFrame[n] = { framein: [], frameout: [] });
          entry[scopes[s]].push({ el: els[i], step: list[j], scope: scopes[s], list: list });
        }
      }
    }
    return byFrame;
  }

  // A drag's flash comes up when the button goes down: 0.3 seconds before the cursor starts to move.
  function addPresses(el, scope, list) {
    for (var i = 0; i < list.length; i++) {
      if (list[i].name !== "drag") continue;
      var parent = el.parentElement;
      var moves = parent ? parseSteps(parent.getAttribute("data-" + scope)) : [];
      for (var j = 0; j < moves.length; j++) {
        if (moves[j].name === "movefrom" && moves[j].frame === list[i].frame) {
          list.push({
            frame: list[i].frame, name: "_press", value1: "0", value2: "0", v1: 0, v2: 0,
            duration: 0.15, start: Math.max(0, moves[j].start - 0.3), easing: ""
          });
          break;
        }
      }
    }
  }

  // ---- sequences ----

  function Sequence(entries, services) {
    var items = [];
    for (var i = 0; i < entries.length; i++) {
      var en = entries[i];
      items.push({
        el: en.el, step: en.step, scope: en.scope, list: en.list, services: services,
        kind: kindOf(en.step.name), ease: lib.Ease ? lib.Ease.get(en.step.easing) : function (t) { return t; },
        order: i, data: {}, begun: false, ended: false, st: undefined
      });
    }
    items.sort(function (a, b) {
      if (!!a.kind.late !== !!b.kind.late) return a.kind.late ? 1 : -1;
      return a.step.start - b.step.start || a.order - b.order;
    });
    var end = 0;
    for (var k = 0; k < items.length; k++) end = Math.max(end, items[k].step.start + items[k].step.duration);
    this.items = items;
    this.length = end;
    this.task = null;
    this.done = false;
  }

  // Every step takes its start state. What steps measure in the page is read first, before any step
  // writes: each read after a write would make the browser lay the page out again.
  Sequence.prototype.prepare = function () {
    var items = this.items, i, item;
    for (i = 0; i < items.length; i++) {
      item = items[i];
      item.st = Css.state(item.el);
      item.data = {};
      item.begun = item.ended = false;
      if (item.kind.measure) item.kind.measure(item);
    }
    for (i = 0; i < items.length; i++) {
      item = items[i];
      if (shows(item)) item.st.hidden = true;
      if (item.kind.prepare) item.kind.prepare(item);
    }
    this.applyAll();
  };

  Sequence.prototype.applyAll = function () {
    for (var i = 0; i < this.items.length; i++) Css.apply(this.items[i].st);
  };

  Sequence.prototype.advance = function (local) {
    var open = false;
    var touched = [];
    for (var i = 0; i < this.items.length; i++) {
      var item = this.items[i];
      if (item.ended) continue;
      var step = item.step;
      if (local < step.start) { open = true; continue; }
      if (!item.begun) {
        item.begun = true;
        if (shows(item)) {
          item.st.hidden = false;
          item.st.shown = true;
        }
        if (item.kind.begin) item.kind.begin(item);
      }
      var p = step.duration > 0 ? Math.min(1, (local - step.start) / step.duration) : 1;
      if (item.kind.update) item.kind.update(item, p >= 1 ? 1 : item.ease(p), p);
      if (p >= 1) {
        item.ended = true;
        if (item.kind.end) item.kind.end(item);
      } else {
        open = true;
      }
      touched.push(item.st);
    }
    for (var j = 0; j < touched.length; j++) Css.apply(touched[j]);
    return open || local < this.length;
  };

  // Plays from now; onDone runs once the last step (or wait) has ended.
  Sequence.prototype.start = function (onDone) {
    var self = this;
    var t0 = lib.Ani.now();
    self.onDone = onDone;
    self.task = lib.Ani.add({
      tick: function (t) {
        if (self.advance(t - t0)) return true;
        self.complete();
        return false;
      }
    });
  };

  Sequence.prototype.complete = function () {
    if (this.done) return;
    this.done = true;
    if (this.task) lib.Ani.remove(this.task);
    var cb = this.onDone;
    this.onDone = null;
    if (cb) cb();
  };

  // Jumps to the end: every step that has not yet run takes its end state.
  Sequence.prototype.finish = function () {
    if (this.done) return;
    this.advance(Infinity);
    this.complete();
  };

  Sequence.prototype.cancel = function () {
    this.done = true;
    this.onDone = null;
    if (this.task) lib.Ani.remove(this.task);
  };

  lib.Time = {
    parseSteps: parseSteps,
    collect: collect,
    define: define,
    kindOf: kindOf,
    shows: shows,
    Sequence: Sequence,
    textNodes: textNodes,
    saveTexts: saveTexts,
    countTarget: countTarget,
    formatCount: formatCount,
    setCount: setCount,
    lerp: lerp
  };
})(window);
