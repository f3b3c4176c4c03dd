/*
 * murvel.js - the player of an exported page: frames, view, background, audio, keys and lightbox.
 *
 * The page's init script calls initMurvel(keys, loop, reserved, audioLevel) and keeps the object it
 * returns as the global "murvel"; links, hover handlers and skin controls call its methods. The page
 * starts stopped on its first frame. Frames are the elements of class "mvlframe" (placeholders of a
 * frame that is shown more than once included), ordered by data-frameindex; the view fits the current
 * frame into the window and moves from frame to frame, playing each frame's exit and entry steps.
 * This file comes last; murvelAni.js, murvelCss.js, murvelTime.js and murvelEase.js come before it,
 * murvelSvg.js and murvelType.js only when the page needs them.
 */
(function (window) {
  "use strict";
  var lib = window.murvelLib = window.murvelLib || /** @type {MurvelLib} */ ({});
  var document = window.document;
  var Ani = lib.Ani, Css = lib.Css, Time = lib.Time, Ease = lib.Ease;

  var num = Css.num, fmt = Css.fmt, lerp = Css.lerp;

  function attrNum(el, name, fallback) { return el ? num(el.getAttribute(name), fallback) : fallback; }

  function flag(v) { return v === true || v === "true" || v === 1 || v === "1"; }

  function byId(id) { return document.getElementById(id); }

  function each(list, fn) { for (var i = 0; i < list.length; i++) fn(list[i], i); }

  function clamp01(v) { return Math.max(0, Math.min(1, v)); }

  function windowSize() {
    return { w: window.innerWidth || 0, h: window.innerHeight || 0 };
  }

  // ---- frames ----

  function readFrames(base) {
    var frames = [];
    each(base.querySelectorAll(".mvlframe"), function (el) {
      if (!el.hasAttribute("data-frameindex")) return;
      var real = el;
      // A placeholder of a frame that stands again in the frame list follows that frame's element.
      if (!el.hasAttribute("data-scale")) {
        for (var p = el.previousElementSibling; p; p = p.previousElementSibling) {
          if (p.classList.contains("mvlframe") && p.hasAttribute("data-scale")) { real = p; break; }
        }
      }
      frames.push({
        el: el,
        index: attrNum(el, "data-frameindex", 0),
        stepFrame: attrNum(real, "data-frameindex", 0),
        cx: attrNum(el, "data-framecx", 0),
        cy: attrNum(el, "data-framecy", 0),
        w: attrNum(el, "data-framew", 0),
        h: attrNum(el, "data-frameh", 0),
        r: attrNum(el, "data-framer", 0),
        trans: Math.max(0, attrNum(el, "data-frametrans", 0)),
        zoomout: attrNum(el, "data-framezoomout", 0),
        show: Math.max(0, attrNum(el, "data-frameshow", 0)),
        position: el.getAttribute("data-frameposition") || "fit",
        next: el.hasAttribute("data-framenext") ? attrNum(el, "data-framenext", null) : null
      });
    });
    frames.sort(function (a, b) { return a.index - b.index; });
    return frames;
  }

  // The scale at which a frame of w x h shows in the window.
  function fitScale(w, h, position) {
    var win = windowSize();
    if (!(w > 0) || !(h > 0) || !(win.w > 0) || !(win.h > 0)) return 1;
    if (position === "fill") return Math.max(win.w / w, win.h / h);
    if (position === "margin") {
      var m = 0.05 * Math.min(win.w, win.h);
      return Math.max(0.0001, Math.min((win.w - 2 * m) / w, (win.h - 2 * m) / h));
    }
    return Math.min(win.w / w, win.h / h);
  }

  function shortestTurn(d) {
    d = d % 360;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
  }

  // Half the extent of a turned frame along the canvas axes.
  function halfExtent(v) {
    var a = v.r * Math.PI / 180, c = Math.abs(Math.cos(a)), s = Math.abs(Math.sin(a));
    return { x: (c * v.w + s * v.h) / 2, y: (s * v.w + c * v.h) / 2 };
  }

  // The scale in the middle of a move that zooms out: both frames in the window, and at least a little
  // smaller than either; twice that far for the strong kind.
  function zoomOutScale(a, b, strength) {
    var ea = halfExtent(a), eb = halfExtent(b);
    var left = Math.min(a.cx - ea.x, b.cx - eb.x), right = Math.max(a.cx + ea.x, b.cx + eb.x);
    var top = Math.min(a.cy - ea.y, b.cy - eb.y), bottom = Math.max(a.cy + ea.y, b.cy + eb.y);
    var win = windowSize();
    var both = Math.min(win.w / Math.max(1, right - left), win.h / Math.max(1, bottom - top));
    var k = Math.min(both, 0.8 * Math.min(a.k, b.k));
    return strength >= 2 ? k / 2 : k;
  }

  function interpolateView(a, b, e, zoom) {
    var la = Math.log(a.k), lb = Math.log(b.k), lk;
    if (zoom) {
      // A curve through the zoomed-out scale at the middle of the move.
      var mid = 2 * Math.log(zoomOutScale(a, b, zoom)) - (la + lb) / 2;
      lk = (1 - e) * (1 - e) * la + 2 * e * (1 - e) * mid + e * e * lb;
    } else {
      lk = lerp(la, lb, e);
    }
    return {
      cx: lerp(a.cx, b.cx, e), cy: lerp(a.cy, b.cy, e),
      r: a.r + shortestTurn(b.r - a.r) * e,
      w: lerp(a.w, b.w, e), h: lerp(a.h, b.h, e),
      k: Math.exp(lk)
    };
  }

  // ---- the player ----

  function Player(keys, loop, audioLevel) {
    this.keys = keys;
    this.loop = loop;
    this.level = isFinite(audioLevel) ? Math.max(0, audioLevel) : 1;
    this.ready = false;
    this.pending = [];
    this.playing = false;
    this.slot = 0;
    this.phase = "idle";
    this.seq = null;
    this.move = null;
    this.stay = null;
    this.view = null;
    this.lightboxEl = null;
    this.lightboxSize = { w: 0, h: 0 };
    /** @type {any} the background sound, once the page has one */
    this.bgAudio = undefined;
    this.audios = [];
  }

  Player.prototype.setup = function () {
    var self = this;
    var base = byId("mvlbase");
    if (!base) return;
    self.base = base;
    self.frames = readFrames(base);
    self.bySteps = Time.collect(base);
    self.geometry = {};
    each(self.frames, function (f) { if (f.index === f.stepFrame) self.geometry[f.stepFrame] = f; });
    self.services = {
      frameGeometry: function (n) { return self.geometry[n] || null; },
      playAudio: function (el) { self.playAudioObject(el); }
    };

    self.hideOffline();
    self.hideUntilShown();
    self.setupBackground();
    self.setupMasks();
    self.setupAudio();
    self.setupInteractions();

    base.style.display = "block";
    if (self.bgBase) self.bgBase.style.display = "block";

    document.addEventListener("keydown", function (e) { self.onKey(e); });
    self.setupSwipe();
    window.addEventListener("resize", function () { self.onResize(); });

    self.ready = true;
    if (self.frames.length) self.beginMove(0, false);
    else self.setView(self.canvasView());
    var calls = self.pending;
    self.pending = [];
    each(calls, function (c) { c.fn.apply(self, c.args); });
  };

  // Runs a method now, or once the page's markup is there.
  Player.prototype.call = function (fn, args) {
    if (this.ready) return fn.apply(this, args);
    this.pending.push({ fn: fn, args: args });
  };

  Player.prototype.hideOffline = function () {
    if (/^https?:$/i.test(window.location.protocol)) return;
    each(this.base.querySelectorAll(".mvlitem.mvlhideoffline"), function (el) { el.style.display = "none"; });
  };

  // Objects that an entry step will show stay hidden until their frame plays them.
  Player.prototype.hideUntilShown = function () {
    var bySteps = this.bySteps;
    Object.keys(bySteps).forEach(function (n) {
      each(bySteps[n].framein, function (item) {
        if (!Time.shows(item)) return;
        var st = Css.state(item.el);
        st.hidden = true;
        Css.apply(st);
      });
    });
  };

  // ---- view ----

  Player.prototype.canvasView = function () {
    var w = attrNum(this.base, "data-width", 0), h = attrNum(this.base, "data-height", 0);
    return { cx: w / 2, cy: h / 2, r: 0, w: w, h: h, k: fitScale(w, h, "fit") };
  };

  Player.prototype.frameView = function (slot) {
    var f = this.frames[slot];
    return { cx: f.cx, cy: f.cy, r: f.r, w: f.w, h: f.h, k: fitScale(f.w, f.h, f.position) };
  };

  Player.prototype.setView = function (v) {
    this.view = v;
    this.base.style.transform = "scale(" + fmt(v.k, 6) + ") rotate(" + fmt(-v.r, 6) + "deg) translate(" +
      fmt(-v.cx, 6) + "px," + fmt(-v.cy, 6) + "px)";
    this.updateBackground(v);
    this.updateMasks(v);
  };

  Player.prototype.onResize = function () {
    if (!this.ready) return;
    if (!this.move) this.setView(this.frames.length ? this.frameView(this.slot) : this.canvasView());
    if (this.lightboxEl) this.layoutLightbox();
  };

  // ---- background: placed as the canvas places it in a view ----

  Player.prototype.setupBackground = function () {
    var base = byId("mvlbackgroundbase"), bg = byId("mvlbackground");
    if (!base || !bg) return;
    this.bgBase = base;
    this.bg = {
      w: num(bg.style.width, 0), h: num(bg.style.height, 0),
      cw: attrNum(bg, "data-cw", 0), ch: attrNum(bg, "data-ch", 0),
      distance: attrNum(bg, "data-distance", 0)
    };
  };

  Player.prototype.updateBackground = function (v) {
    var b = this.bg;
    if (!b || !(b.cw > 0) || !(b.ch > 0)) return;
    var win = windowSize();
    if (!(win.w > 0) || !(win.h > 0)) return;
    // k fits the canvas into the window; q is how far the picture follows the view (1 fully, 0 not).
    var k = Math.min(win.w / b.cw, win.h / b.ch);
    var q = (100 - b.distance) / 100;
    // The picture's scale and the point of it at the window centre, both in units of the shown
    // picture (which is the picture at the scale that covers the canvas).
    var scale = ((v.k / k - 1) * q + 1) * k;
    var cx = b.w / 2 + v.cx * q, cy = b.h / 2 + v.cy * q;
    this.bgBase.style.transform = "rotate(" + fmt(-v.r, 6) + "deg) scale(" + fmt(scale, 6) + ") translate(" +
      fmt(-cx, 6) + "px," + fmt(-cy, 6) + "px)";
  };

  // ---- viewport masks: the window outside the frame is covered ----

  Player.prototype.setupMasks = function () {
    var m1 = byId("mvlviewportmask1"), m2 = byId("mvlviewportmask2");
    if (!m1 || !m2) return;
    // Two masks cover the bars beside the frame; two more, made like them, the bars above and below.
    var m3 = /** @type {HTMLElement} */ (m1.cloneNode(false)), m4 = /** @type {HTMLElement} */ (m2.cloneNode(false));
    m3.id = "mvlviewportmask3";
    m4.id = "mvlviewportmask4";
    m2.parentNode.insertBefore(m3, m2.nextSibling);
    m3.parentNode.insertBefore(m4, m3.nextSibling);
    this.masks = [m1, m2, m3, m4];
  };

  Player.prototype.updateMasks = function (v) {
    if (!this.masks) return;
    var win = windowSize();
    var side = Math.max(0, Math.ceil((win.w - v.w * v.k) / 2 - 0.001));
    var top = Math.max(0, Math.ceil((win.h - v.h * v.k) / 2 - 0.001));
    var rects = [
      [0, 0, side, win.h],
      [win.w - side, 0, side, win.h],
      [side, 0, Math.max(0, win.w - 2 * side), top],
      [side, win.h - top, Math.max(0, win.w - 2 * side), top]
    ];
    each(this.masks, function (m, i) {
      var r = rects[i], style = m.style;
      style.left = r[0] + "px";
      style.top = r[1] + "px";
      style.width = r[2] + "px";
      style.height = r[3] + "px";
      style.display = r[2] > 0 && r[3] > 0 ? "block" : "none";
    });
  };

  // ---- moving between frames ----

  Player.prototype.slotOf = function (n) {
    n = Math.round(num(n, 0));
    var frames = this.frames;
    for (var i = 0; i < frames.length; i++) if (frames[i].index >= n) return i;
    return frames.length - 1;
  };

  Player.prototype.nextSlot = function () {
    var f = this.frames[this.slot];
    if (f.next !== null) {
      for (var i = 0; i < this.frames.length; i++) if (this.frames[i].index === f.next) return i;
    }
    if (this.slot + 1 < this.frames.length) return this.slot + 1;
    return this.loop ? 0 : null;
  };

  Player.prototype.prevSlot = function () {
    if (this.slot > 0) return this.slot - 1;
    return this.loop ? this.frames.length - 1 : null;
  };

  Player.prototype.items = function (frame, scope) {
    var s = this.bySteps[frame];
    return s ? s[scope] : [];
  };

  Player.prototype.cancelStay = function () {
    if (this.stay) this.stay.cancel();
    this.stay = null;
  };

  // Goes to a slot of the frame list: the current frame's exit steps, the move, the new frame's entry.
  // A navigation while another runs settles the running steps at their end and moves on from where
  // the view is.
  Player.prototype.navigate = function (to, animate, again) {
    var self = this;
    if (!self.frames.length || to === null || to < 0 || to >= self.frames.length) return;
    if (to === self.slot && !again) return;
    self.cancelStay();
    // An exit that was running is over once settled; a move leaves nothing to exit from.
    var skipExit = self.phase === "move" || self.phase === "exit";
    if (self.seq) {
      // Steps that have run end where they would; a frame that was never reached stays as it waits.
      if (self.phase === "move") self.seq.cancel();
      else {
        self.seq.onDone = null;
        self.seq.finish();
      }
      self.seq = null;
    }
    if (self.move) {
      self.move.cancel();
      self.move = null;
    }
    var exits = self.items(self.frames[self.slot].stepFrame, "frameout");
    if (animate && !skipExit && exits.length) {
      self.phase = "exit";
      var seq = self.seq = new Time.Sequence(exits, self.services);
      seq.prepare();
      seq.start(function () {
        if (self.seq === seq) self.seq = null;
        self.beginMove(to, true);
      });
    } else {
      self.beginMove(to, animate);
    }
  };

  Player.prototype.resetFrame = function (n) {
    var s = this.bySteps[n];
    if (!s) return;
    each(s.framein.concat(s.frameout), function (item) { Css.reset(Css.state(item.el)); });
  };

  Player.prototype.beginMove = function (to, animate) {
    var self = this;
    var f = self.frames[to];
    self.slot = to;
    self.markThumb();
    self.reachedSlot(to);
    self.resetFrame(f.stepFrame);
    var seq = self.seq = new Time.Sequence(self.items(f.stepFrame, "framein"), self.services);
    seq.prepare();
    if (animate && f.trans > 0 && self.view) {
      self.phase = "move";
      var from = self.view, zoom = f.zoomout;
      self.move = Ani.tween(f.trans, Ease.inOut, function (e) {
        self.setView(interpolateView(from, self.frameView(to), e, zoom));
      }, function () {
        self.move = null;
        self.arrive(seq);
      });
    } else {
      self.setView(self.frameView(to));
      self.arrive(seq);
    }
  };

  Player.prototype.arrive = function (seq) {
    var self = this;
    if (self.seq !== seq) return;
    self.phase = "entry";
    seq.start(function () {
      if (self.seq === seq) self.seq = null;
      self.phase = "idle";
      if (self.playing) self.scheduleStay();
    });
  };

  Player.prototype.markThumb = function () {
    var current = this.frames[this.slot].index;
    each(this.frames, function (f) {
      var t = byId("mvlthumb" + f.index);
      if (t) t.classList.toggle("mvlactive", f.index === current);
    });
  };

  // ---- autoplay ----

  Player.prototype.scheduleStay = function () {
    var self = this;
    self.cancelStay();
    if (!self.frames.length) return;
    self.stay = Ani.after(self.frames[self.slot].show, function () {
      self.stay = null;
      var to = self.nextSlot();
      if (to === null) self.stopPlaying();
      else self.navigate(to, true, true);
    });
  };

  Player.prototype.startPlaying = function (n) {
    this.playing = true;
    this.backgroundAudioEvent("play");
    if (n !== undefined && n !== null && isFinite(num(n, NaN))) this.navigate(this.slotOf(n), true);
    if (this.phase === "idle" && !this.stay) this.scheduleStay();
  };

  Player.prototype.stopPlaying = function () {
    this.playing = false;
    this.cancelStay();
    this.backgroundAudioEvent("stop");
  };

  // ---- keys ----

  Player.prototype.onKey = function (e) {
    if (e.defaultPrevented || e.ctrlKey || e.altKey || e.metaKey) return;
    var t = e.target, tag = t && t.localName;
    if (tag === "input" || tag === "textarea" || tag === "select" || (t && t.isContentEditable)) return;
    var key = e.key, code = e.keyCode;
    if (key === "Escape" || key === "Esc" || code === 27) {
      if (this.lightboxEl) { this.closeLightbox(); e.preventDefault(); }
      return;
    }
    if (!this.keys || this.lightboxEl || !this.frames.length) return;
    var action = null;
    if (key === "ArrowRight" || key === "ArrowDown" || key === "PageDown" || key === " " || key === "Spacebar" ||
        (!key && (code === 39 || code === 40 || code === 34 || code === 32))) action = "next";
    else if (key === "ArrowLeft" || key === "ArrowUp" || key === "PageUp" ||
        (!key && (code === 37 || code === 38 || code === 33))) action = "prev";
    else if (key === "Home" || (!key && code === 36)) action = "first";
    else if (key === "End" || (!key && code === 35)) action = "last";
    if (!action) return;
    e.preventDefault();
    if (action === "next") this.next();
    else if (action === "prev") this.prev();
    else if (action === "first") this.navigate(0, true);
    else this.navigate(this.frames.length - 1, true);
  };

  Player.prototype.next = function () {
    if (!this.frames.length) return;
    var to = this.nextSlot();
    if (to !== null) this.navigate(to, true, to === this.slot);
  };

  Player.prototype.prev = function () {
    if (!this.frames.length) return;
    var to = this.prevSlot();
    if (to !== null) this.navigate(to, true, to === this.slot);
  };

  // ---- swipe ----
  // A quick horizontal stroke of one finger goes on (leftwards) or back (rightwards), as the arrow
  // buttons do. Pinching, scrolling and slow drags are left to the browser.

  var SWIPE_MIN = 50, SWIPE_MAX_MS = 800;

  Player.prototype.setupSwipe = function () {
    var self = this, start = null;
    // Sideways strokes belong to the page: the browser would otherwise scroll or go back in its history.
    // Only where there can be touches: a touch action other than the default makes the browser keep a
    // touch region for every element it paints, which with many animated objects costs more than the
    // rest of a frame's compositing.
    var root = document.documentElement.style;
    if (navigator.maxTouchPoints > 0 || "ontouchstart" in window) root.touchAction = "pan-y pinch-zoom";
    root.setProperty("overscroll-behavior-x", "none");
    document.addEventListener("touchstart", function (e) {
      var t = e.touches;
      start = t && t.length === 1 ? { x: t[0].clientX, y: t[0].clientY, time: Date.now() } : null;
    }, { passive: true });
    document.addEventListener("touchmove", function (e) {
      if (e.touches && e.touches.length > 1) start = null;
    }, { passive: true });
    document.addEventListener("touchend", function (e) {
      var s = start, t = e.changedTouches;
      start = null;
      if (!s || !t || !t.length) return;
      self.onSwipe(t[0].clientX - s.x, t[0].clientY - s.y, Date.now() - s.time);
    }, { passive: true });
    document.addEventListener("touchcancel", function () { start = null; }, { passive: true });
  };

  Player.prototype.onSwipe = function (dx, dy, ms) {
    if (this.lightboxEl || !this.frames.length || ms > SWIPE_MAX_MS) return;
    if (Math.abs(dx) < SWIPE_MIN || Math.abs(dx) < 2 * Math.abs(dy)) return;
    if (dx < 0) this.next();
    else this.prev();
  };

  // ---- audio ----

  function mediaSource(src) {
    var m = /^blob:(\d+)$/.exec(src || "");
    if (!m) return src || "";
    var files = window.murvelMediaFiles;
    var n = parseInt(m[1], 10);
    return files && files.length > n && files[n] ? String(files[n]) : "";
  }

  // Media elements live in the page (hidden), so that a skin's mute button finds them.
  function makeMedia(src) {
    var a = document.createElement("audio");
    a.preload = "auto";
    a.style.display = "none";
    a.src = src;
    document.body.appendChild(a);
    return a;
  }

  // The promise of play(), or null. A refusal (no user gesture yet, a format the browser cannot play)
  // goes to onRefused and never surfaces as an uncaught error.
  function mediaPlay(media, onRefused) {
    var r;
    try {
      r = media.play();
    } catch (e) {
      if (onRefused) onRefused(e);
      return null;
    }
    if (!r || typeof r.then !== "function") return null;
    r.then(null, function (e) { if (onRefused) onRefused(e); });
    return r;
  }

  function mediaPause(media) {
    try { media.pause(); } catch (e) { /* nothing to pause */ }
  }

  function clock(seconds) {
    var s = Math.max(0, Math.floor(seconds || 0));
    var rest = s % 60;
    return Math.floor(s / 60) + ":" + (rest < 10 ? "0" : "") + rest;
  }

  Player.prototype.setupAudio = function () {
    var self = this, base = self.base;
    var src = base.getAttribute("data-bgaudiosource");
    if (src) {
      var url = mediaSource(src);
      if (url) {
        var media = makeMedia(url);
        media.loop = attrNum(base, "data-bgaudioloop", 0) === 1;
        self.bgAudio = {
          media: media,
          volume: clamp01(attrNum(base, "data-bgaudiovol", 1) * self.level),
          start: (base.getAttribute("data-bgaudiostart") || "start").toLowerCase(),
          on: false,
          heldBy: null
        };
        self.updateVolumes();
        if (self.bgAudio.start === "start") self.playBackground();
      }
    }
    each(base.querySelectorAll(".mvlitem.audio[data-source]"), function (el) {
      var a = {
        el: el,
        src: el.getAttribute("data-source"),
        ducking: attrNum(el, "data-ducking", 0),
        pauses: attrNum(el, "data-pause", 0) === 1,
        media: null,
        playing: false
      };
      el.__murvelAudio = a;
      self.audios.push(a);
      el.addEventListener("click", function () {
        if (a.playing) self.stopAudio(a);
        else self.startAudio(a);
      });
    });
  };

  // Browsers may refuse sound before the reader has touched the page; then it starts at the first touch.
  Player.prototype.playBackground = function () {
    var self = this, bg = self.bgAudio;
    if (!bg) return;
    bg.on = true;
    if (bg.heldBy) return;
    mediaPlay(bg.media, function () { self.retryOnGesture(); });
  };

  Player.prototype.retryOnGesture = function () {
    var self = this;
    if (self.gestureWait) return;
    self.gestureWait = true;
    var events = ["pointerdown", "mousedown", "touchstart", "keydown"];
    function go() {
      each(events, function (n) { document.removeEventListener(n, go, true); });
      self.gestureWait = false;
      var bg = self.bgAudio;
      if (bg && bg.on && !bg.heldBy) mediaPlay(bg.media, function () { /* stays silent */ });
    }
    each(events, function (n) { document.addEventListener(n, go, true); });
  };

  Player.prototype.pauseBackground = function () {
    var bg = this.bgAudio;
    if (!bg) return;
    bg.on = false;
    mediaPause(bg.media);
  };

  Player.prototype.backgroundAudioEvent = function (what) {
    var bg = this.bgAudio;
    if (!bg) return;
    if (what === "play" && (bg.start === "autoplay" || bg.start === "autoplayonly")) this.playBackground();
    else if (what === "stop" && bg.start === "autoplayonly") this.pauseBackground();
    else if (what === "frame" && bg.start === "slide2" && !bg.on) this.playBackground();
  };

  Player.prototype.reachedSlot = function (slot) {
    // The background that starts with the second frame starts once any frame after the first shows.
    if (slot > 0) this.backgroundAudioEvent("frame");
  };

  Player.prototype.updateVolumes = function () {
    var bg = this.bgAudio;
    var duck = 1;
    each(this.audios, function (a) {
      if (a.playing && a.ducking > 0 && a.ducking < 100) duck = Math.min(duck, a.ducking / 100);
    });
    if (bg) bg.media.volume = clamp01(bg.volume * duck);
    var level = clamp01(this.level);
    each(this.audios, function (a) { if (a.media) a.media.volume = level; });
  };

  Player.prototype.playAudioObject = function (el) {
    var a = el.__murvelAudio;
    if (a) this.startAudio(a);
  };

  Player.prototype.startAudio = function (a) {
    var self = this;
    if (!a.media) {
      var url = mediaSource(a.src);
      if (!url) return;
      a.media = makeMedia(url);
      a.media.addEventListener("ended", function () { if (a.playing) self.stopAudio(a); });
    }
    if (a.pauses) {
      each(self.audios, function (o) { if (o !== a && o.playing) self.stopAudio(o); });
      var bg = self.bgAudio;
      if (bg && !bg.heldBy) {
        bg.heldBy = a;
        mediaPause(bg.media);
      }
    }
    try { a.media.currentTime = 0; } catch (e) { /* not seekable yet */ }
    a.playing = true;
    self.updateVolumes();
    self.audioControls(a);
    if (a.el.classList.contains("mvlaudiorefused")) {
      a.el.classList.remove("mvlaudiorefused");
      var svg = a.el.querySelector("svg");
      if (svg) svg.style.opacity = "";
    }
    mediaPlay(a.media, function () { self.refusedAudio(a); });
    self.watchAudio();
  };

  // The browser would not play the sound: the control shows its play symbol again, marked, and a
  // later click on it tries once more.
  Player.prototype.refusedAudio = function (a) {
    if (!a.playing) return;
    this.stopAudio(a);
    a.el.classList.add("mvlaudiorefused");
    var svg = a.el.querySelector("svg");
    if (svg) svg.style.opacity = "0.5";
  };

  Player.prototype.stopAudio = function (a) {
    a.playing = false;
    if (a.media) {
      mediaPause(a.media);
      try { a.media.currentTime = 0; } catch (e) { /* not seekable */ }
    }
    var bg = this.bgAudio;
    if (bg && bg.heldBy === a) {
      bg.heldBy = null;
      if (bg.on) mediaPlay(bg.media, function () { /* stays silent */ });
    }
    this.updateVolumes();
    this.audioControls(a);
  };

  // Play and stop symbols, the progress ring and the position while the sound plays.
  Player.prototype.audioControls = function (a) {
    var el = a.el, playing = a.playing;
    each(el.querySelectorAll(".mvlsvgaudioplay"), function (n) { n.style.display = playing ? "none" : "block"; });
    each(el.querySelectorAll(".mvlsvgaudiostop"), function (n) { n.style.display = playing ? "block" : "none"; });
    var t = playing && a.media ? num(a.media.currentTime, 0) : 0;
    var d = playing && a.media ? num(a.media.duration, 0) : 0;
    var part = d > 0 && isFinite(d) ? clamp01(t / d) : 0;
    each(el.querySelectorAll(".mvlsvgaudioprogress"), function (n) {
      n.style.strokeDashoffset = playing ? fmt(270.1 * (1 - part)) + "%" : "0";
    });
    each(el.querySelectorAll(".mvlsvgaudiopos"), function (n) { n.textContent = playing ? clock(t) : ""; });
  };

  Player.prototype.watchAudio = function () {
    var self = this;
    if (self.audioTask) return;
    self.audioTask = Ani.every(function () {
      var any = false;
      each(self.audios, function (a) {
        if (!a.playing) return;
        if (a.media && a.media.ended) { self.stopAudio(a); return; }
        any = true;
        self.audioControls(a);
      });
      if (!any) self.audioTask = null;
      return any;
    });
  };

  // ---- lightbox ----

  Player.prototype.lightbox = function (url, w, h) {
    var self = this;
    self.closeLightbox();
    var box = document.createElement("div");
    box.id = "mvllightbox";
    box.style.cssText = "position:fixed;left:0;top:0;width:100%;height:100%;z-index:99997;" +
      "background:rgba(0,0,0,0.7)";
    var close = document.createElement("div");
    close.textContent = "\u2715";
    close.style.cssText = "position:absolute;top:6px;right:6px;width:30px;height:30px;color:#FFFFFF;" +
      "font:36px/30px Arial,sans-serif;text-align:center;cursor:pointer";
    var body = document.createElement("div");
    body.id = "mvllightboxbody";
    body.style.cssText = "position:absolute";
    var frame = document.createElement("iframe");
    frame.id = "mvllightboxiframe";
    frame.setAttribute("allow", "autoplay; fullscreen");
    frame.setAttribute("allowfullscreen", "");
    frame.setAttribute("role", "application");
    frame.style.cssText = "width:100%;height:100%;border:none";
    frame.src = url;
    body.appendChild(frame);
    box.appendChild(close);
    box.appendChild(body);
    box.addEventListener("click", function () { self.closeLightbox(); });
    document.body.appendChild(box);
    self.lightboxEl = box;
    self.lightboxSize = { w: num(w, 0), h: num(h, 0) };
    self.layoutLightbox();
  };

  // The body fills the window less 40 pixels on each side, keeping the asked shape when one is given.
  Player.prototype.layoutLightbox = function () {
    var body = /** @type {HTMLElement} */ (this.lightboxEl && this.lightboxEl.querySelector("#mvllightboxbody"));
    if (!body) return;
    var win = windowSize();
    var aw = Math.max(0, win.w - 80), ah = Math.max(0, win.h - 80);
    var left = 40, top = 40, w = aw, h = ah, size = this.lightboxSize;
    if (size.h > 0 && size.w > 0 && aw > 0 && ah > 0) {
      if (aw / ah > size.w / size.h) {
        w = ah * size.w / size.h;
        left += (aw - w) / 2;
      } else {
        h = aw * size.h / size.w;
        top += (ah - h) / 2;
      }
    }
    body.style.left = fmt(left) + "px";
    body.style.top = fmt(top) + "px";
    body.style.width = fmt(w) + "px";
    body.style.height = fmt(h) + "px";
  };

  Player.prototype.closeLightbox = function () {
    var box = this.lightboxEl;
    this.lightboxEl = null;
    if (box && box.parentNode) box.parentNode.removeChild(box);
  };

  // ---- hover handlers ----

  // ---- hover and click steps ----
  // data-hover and data-click hold steps "trigger,name,value1,value2,duration,easing,colour" joined by
  // ";". The trigger is the id of the element whose hover or click plays them, empty for the object
  // itself, "*" for the whole page; the colour is "#RRGGBB/alpha" for the colour kinds.

  function readInteractive(text) {
    var steps = [];
    each(String(text || "").split(";"), function (t) {
      var f = t.split(",");
      if (f.length < 6 || !f[1]) return;
      steps.push({
        trigger: f[0], name: f[1].toLowerCase(), v1: num(f[2], 0), v2: num(f[3], 0),
        dur: Math.max(0, num(f[4], 0)), ease: f[5] || "", colour: f[6] || ""
      });
    });
    return steps;
  }

  function snapshot(st) { return { sx: st.sx, sy: st.sy, r: st.r, tx: st.tx, ty: st.ty, o: st.o }; }

  // Steps that add to where the object is; the others set a value.
  function relativeStep(name) {
    return name === "scale" || name === "scaleby" || name === "rotate" || name === "rotateby" || name === "moveby";
  }

  // The numbers a step leads to from the state s.
  function stepTarget(step, s) {
    var t = { sx: s.sx, sy: s.sy, r: s.r, tx: s.tx, ty: s.ty, o: s.o };
    switch (step.name) {
      case "fadein": t.o = 1; break;
      // Hidden by its opacity, so that the pointer still finds it and it stays until the pointer leaves.
      case "hide":
      case "fadeout": t.o = 0; break;
      case "opacity": t.o = clamp01(step.v1); break;
      case "scale": t.sx = s.sx * 1.05; t.sy = s.sy * 1.05; break;
      case "scaleby":
        t.sx = s.sx * (step.v1 || 1);
        t.sy = s.sy * (step.v2 || step.v1 || 1);
        break;
      case "rotate": t.r = s.r + 360; break;
      case "rotateby": t.r = s.r + step.v1; break;
      case "moveby": t.tx = s.tx + step.v1; t.ty = s.ty + step.v2; break;
    }
    return t;
  }

  function tweenState(el, seconds, ease, to) {
    var st = Css.state(el);
    if (el.__murvelHover) el.__murvelHover.cancel();
    var from = snapshot(st);
    el.__murvelHover = Ani.tween(seconds, Ease.get(ease || "Power1.easeOut"), function (e) {
      for (var k in to) if (Object.prototype.hasOwnProperty.call(from, k)) st[k] = lerp(from[k], to[k], e);
      Css.apply(st);
    }, function () { el.__murvelHover = null; });
  }

  // Shows, hides and colours at once; the returned function puts everything back.
  function applyLook(el, steps) {
    var undo = [];
    var st = Css.state(el);
    function set(node, name, value) {
      undo.push([node, name, node.getAttribute(name)]);
      if (value === null) node.removeAttribute(name); else node.setAttribute(name, value);
    }
    function setStyle(node, name, value) {
      undo.push([node.style, name, node.style[name], true]);
      node.style[name] = value;
    }
    var shown = st.shown, hidden = st.hidden;
    each(steps, function (step) {
      var c = step.colour.split("/"), colour = c[0], alpha = c.length > 1 ? c[1] : "1";
      if (step.name === "show") { st.shown = true; st.hidden = false; }
      else if (step.name === "fillcolor" && colour) {
        each(el.querySelectorAll(".mvlsvgpath"), function (n) {
          set(n, "fill", step.v1 === 0 ? "none" : colour);
          set(n, "fill-opacity", alpha);
        });
      } else if (step.name === "strokecolor" && colour) {
        each(el.querySelectorAll(".mvlsvgpath"), function (n) {
          set(n, "stroke", step.v1 === 0 ? "none" : colour);
          set(n, "stroke-opacity", alpha);
          if (step.v2 > 0) set(n, "stroke-width", String(step.v2));
          if (step.v1 === 2) set(n, "stroke-dasharray", 3 * step.v2 + "," + step.v2);
          else if (step.v1 === 3) set(n, "stroke-dasharray", "0," + 2 * step.v2);
        });
      } else if (step.name === "textcolor" && colour) {
        each(el.querySelectorAll("div, div *"), function (n) { setStyle(n, "color", colour); });
      }
    });
    Css.apply(st);
    return function () {
      for (var i = undo.length - 1; i >= 0; i--) {
        var u = undo[i];
        if (u[3]) u[0][u[1]] = u[2];
        else if (u[2] === null) u[0].removeAttribute(u[1]);
        else u[0].setAttribute(u[1], u[2]);
      }
      st.shown = shown;
      st.hidden = hidden;
      Css.apply(st);
    };
  }

  function longest(steps) {
    var d = 0, ease = "";
    each(steps, function (s) { if (s.dur >= d) { d = s.dur; ease = s.ease; } });
    return { dur: d, ease: ease };
  }

  Player.prototype.triggerOf = function (el, trigger) {
    if (!trigger) return el;
    if (trigger === "*") return document.body;
    return byId(trigger);
  };

  // The steps of one element grouped by the element that triggers them.
  Player.prototype.byTrigger = function (el, steps) {
    var self = this, groups = [];
    each(steps, function (step) {
      var t = self.triggerOf(el, step.trigger);
      if (!t) return;
      for (var i = 0; i < groups.length; i++) if (groups[i].trigger === t) { groups[i].steps.push(step); return; }
      groups.push({ trigger: t, steps: [step] });
    });
    return groups;
  };

  Player.prototype.setupInteractions = function () {
    var self = this;
    each(self.base.querySelectorAll(".mvlitem[data-hover]"), function (el) {
      each(self.byTrigger(el, readInteractive(el.getAttribute("data-hover"))), function (g) {
        self.bindHover(el, g.trigger, g.steps);
      });
    });
    each(self.base.querySelectorAll(".mvlitem[data-click]"), function (el) {
      each(self.byTrigger(el, readInteractive(el.getAttribute("data-click"))), function (g) {
        self.bindClick(el, g.trigger, g.steps);
      });
    });
  };

  // While the pointer is over the trigger the steps hold; leaving it brings the object back.
  Player.prototype.bindHover = function (el, trigger, steps) {
    var before = null, undoLook = null;
    var time = longest(steps);
    trigger.addEventListener("mouseenter", function () {
      if (before) return;
      var st = Css.state(el);
      before = snapshot(st);
      var to = before;
      each(steps, function (s) { to = stepTarget(s, to); });
      undoLook = applyLook(el, steps);
      tweenState(el, time.dur, time.ease, to);
    });
    trigger.addEventListener("mouseleave", function () {
      if (!before) return;
      var back = before;
      before = null;
      if (undoLook) undoLook();
      undoLook = null;
      tweenState(el, 0.2, "", back);
    });
  };

  // Each click plays the steps again: a turn or a move adds up, a value or a colour is set and, on the
  // next click, taken back.
  Player.prototype.bindClick = function (el, trigger, steps) {
    var on = false, before = null, undoLook = null;
    var time = longest(steps);
    if (!trigger.style.cursor) trigger.style.cursor = "pointer";
    trigger.addEventListener("click", function () {
      var st = Css.state(el);
      var now = snapshot(st);
      if (!on) before = now;
      on = !on;
      var to = now;
      each(steps, function (s) {
        if (relativeStep(s.name)) to = stepTarget(s, to);
        else if (on) to = stepTarget(s, to);
        else to.o = before.o;
      });
      if (on) undoLook = applyLook(el, steps);
      else if (undoLook) { undoLook(); undoLook = null; }
      tweenState(el, time.dur, time.ease, to);
    });
  };

  Player.prototype.animateTo = function (el, seconds, to) {
    if (!el || !to) return;
    var st = Css.state(el);
    if (el.__murvelHover) el.__murvelHover.cancel();
    var from = { sx: st.sx, sy: st.sy, o: st.o };
    var hasScale = to.scale !== undefined, hasOpacity = to.opacity !== undefined;
    var s = num(to.scale, st.scale), o = clamp01(num(to.opacity, st.opacity));
    el.__murvelHover = Ani.tween(Math.max(0, num(seconds, 0)), Ease.get("Power1.easeOut"), function (e) {
      if (hasScale) { st.sx = lerp(from.sx, s, e); st.sy = lerp(from.sy, s, e); }
      if (hasOpacity) st.o = lerp(from.o, o, e);
      Css.apply(st);
    }, function () { el.__murvelHover = null; });
  };

  // ---- the page's entry point ----

  function initMurvel(keys, loop, reserved, audioLevel) {
    // The third argument is reserved and has no meaning.
    var player = new Player(flag(keys), flag(loop), num(audioLevel, 1));
    function method(fn) {
      return function () { return player.call(fn, arguments); };
    }
    var api = {
      goto: method(function (n, animate) { this.navigate(this.frames.length ? this.slotOf(n) : null, animate !== false); }),
      prev: method(Player.prototype.prev),
      next: method(Player.prototype.next),
      play: method(function (n) { this.startPlaying(n); }),
      stop: method(function () { this.stopPlaying(); }),
      lightbox: method(Player.prototype.lightbox),
      animateTo: method(Player.prototype.animateTo)
    };
    if (byId("mvlbase") || document.readyState !== "loading") player.setup();
    else document.addEventListener("DOMContentLoaded", function () { player.setup(); });
    return api;
  }

  window.initMurvel = initMurvel;
})(window);
