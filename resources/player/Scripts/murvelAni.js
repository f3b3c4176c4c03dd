/*
 * murvelAni.js - the player's clock: one animation-frame loop that drives every tween and timer.
 *
 * Nothing in the player uses timeouts: steps, moves between frames, the stay of autoplay and the audio
 * display all run from this loop, so that one clock decides what the page shows at any moment.
 */
(function (window) {
  "use strict";
  var lib = window.murvelLib = window.murvelLib || /** @type {MurvelLib} */ ({});

  var tasks = [];
  var scheduled = false;

  function now() {
    var p = window.performance;
    return (p && p.now ? p.now() : Date.now()) / 1000;
  }

  function request(fn) {
    if (window.requestAnimationFrame) window.requestAnimationFrame(fn);
    else window.setTimeout(fn, 16);
  }

  function schedule() {
    if (scheduled || !tasks.length) return;
    scheduled = true;
    request(frame);
  }

  function frame() {
    scheduled = false;
    var t = now();
    // Tasks added while this frame runs wait for the next one; they already had their first tick.
    var list = tasks.slice();
    for (var i = 0; i < list.length; i++) {
      var task = list[i];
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
    schedule();
  }

  function remove(task) {
    task.dead = true;
    var i = tasks.indexOf(task);
    if (i >= 0) tasks.splice(i, 1);
  }

  // A task is an object with tick(seconds) that returns false when it is done. Its first tick runs at
  // once, so that a start state is on the page before the next paint.
  function add(task) {
    task.dead = false;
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
