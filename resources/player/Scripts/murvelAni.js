/*
 * murvelAni.js - the player's clock: one animation-frame loop that drives every tween and timer.
 *
 * Nothing in the player uses timeouts: steps, moves between frames, the stay of autoplay and the audio
 * display all run from this loop, so that one clock decides what the page shows at any moment.
 */
(function (window) {
  "use strict";
  var lib = window.murvelLib = window.murvelLib || /** @type {MurvelLib} */ ({});

  // Tasks in the order they were added. A removed task is only marked dead and left in place; the list
  // is compacted in one pass later, so that many tasks ending in one frame cost linear work.
  var tasks = [];
  var live = 0, dead = 0;
  var scheduled = false, running = false;

  function now() {
    var p = window.performance;
    return (p && p.now ? p.now() : Date.now()) / 1000;
  }

  function request(fn) {
    if (window.requestAnimationFrame) window.requestAnimationFrame(fn);
    else window.setTimeout(fn, 16);
  }

  function schedule() {
    if (scheduled || !live) return;
    scheduled = true;
    request(frame);
  }

  function compact() {
    if (!dead) return;
    var n = 0;
    for (var i = 0; i < tasks.length; i++) if (!tasks[i].dead) tasks[n++] = tasks[i];
    tasks.length = n;
    dead = 0;
  }

  function frame() {
    scheduled = false;
    var t = now();
    // Tasks added while this frame runs wait for the next one; they already had their first tick.
    var count = tasks.length;
    running = true;
    for (var i = 0; i < count; i++) {
      var task = tasks[i];
      if (task.dead) continue;
      var more;
      try {
        more = task.tick(t);
      } catch (e) {
        more = false;
        if (window.console && window.console.error) window.console.error(e);
      }
      if (more === false) remove(task);
    }
    running = false;
    compact();
    schedule();
  }

  function remove(task) {
    if (task.dead !== false) return;
    task.dead = true;
    live--;
    dead++;
  }

  // A task is an object with tick(seconds) that returns false when it is done. Its first tick runs at
  // once, so that a start state is on the page before the next paint.
  function add(task) {
    // A task stands in the list once: one that runs already goes on as it is, one that ended leaves its
    // old place first (in the running frame, where the list must keep its order, for a placeholder).
    if (task.dead === false) return task;
    if (task.dead === true) {
      if (!running) compact();
      else for (var i = 0; i < tasks.length; i++) if (tasks[i] === task) tasks[i] = { dead: true, tick: null };
    }
    task.dead = false;
    live++;
    tasks.push(task);
    if (task.tick(now()) === false) remove(task);
    else schedule();
    return task;
  }

  // Runs update(e) with the eased progress e from 0 to 1 over the given seconds, then done().
  function tween(seconds, ease, update, done) {
    var start = now();
    var finished = false;
    var task = {
      tick: function (t) {
        var p = seconds > 0 ? (t - start) / seconds : 1;
        if (p >= 1) {
          finish();
          return false;
        }
        update(ease ? ease(Math.max(0, p)) : Math.max(0, p), Math.max(0, p));
        return true;
      }
    };
    function finish() {
      if (finished) return;
      finished = true;
      remove(task);
      update(1, 1);
      if (done) done();
    }
    add(task);
    return {
      cancel: function () { finished = true; remove(task); },
      finish: finish,
      get running() { return !finished; }
    };
  }

  // Calls fn once the given seconds have passed on the player's clock, never before the next frame:
  // a chain of timers that are all due at once still goes one frame at a time.
  function after(seconds, fn) {
    var due = now() + Math.max(0, seconds);
    var cancelled = false, first = true;
    var task = {
      tick: function (t) {
        if (cancelled) return false;
        if (first) { first = false; return true; }
        if (t < due) return true;
        fn();
        return false;
      }
    };
    add(task);
    return { cancel: function () { cancelled = true; remove(task); } };
  }

  // A task that runs as long as its function returns true.
  function every(fn) {
    var task = { tick: function (t) { return fn(t) !== false; } };
    add(task);
    return { cancel: function () { remove(task); } };
  }

  lib.Ani = { now: now, add: add, remove: remove, tween: tween, after: after, every: every };
})(window);
