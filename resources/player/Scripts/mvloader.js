/*
 * mvloader.js - the player in one script tag, for hosts that can include only one script.
 *
 * It loads the other player scripts from its own folder, one after the other in the page's order
 * (a helper that is not there is passed over), and stands in for initMurvel until murvel.js has come:
 * the object it returns queues the calls made meanwhile and hands them on once the player runs.
 */
(function (window) {
  "use strict";
  var document = window.document;
  if (window.initMurvel) return;

  var me = /** @type {HTMLScriptElement} */ (document.currentScript);
  if (!me) {
    var scripts = document.getElementsByTagName("script");
    me = scripts[scripts.length - 1];
  }
  var src = me && me.src ? me.src : "";
  var folder = src.replace(/[?#].*$/, "").replace(/[^/]*$/, "");
  var names = ["murvelAni.js", "murvelCss.js", "murvelTime.js", "murvelEase.js", "murvelSvg.js",
    "murvelType.js", "murvel.js"];

  var args = null, real = null, queue = [];
  var methods = ["goto", "prev", "next", "play", "stop", "lightbox", "animateTo"];
  var standIn = {};
  methods.forEach(function (m) {
    standIn[m] = function () {
      if (real) return real[m].apply(real, arguments);
      queue.push([m, Array.prototype.slice.call(arguments)]);
    };
  });

  function stub(keys, loop, reserved, audioLevel) {
    args = [keys, loop, reserved, audioLevel];
    start();
    return standIn;
  }
  window.initMurvel = stub;

  var loaded = false;
  function start() {
    if (!loaded || !args || real) return;
    var init = window.initMurvel;
    if (typeof init !== "function" || init === stub) return;
    real = init.apply(window, args);
    for (var i = 0; i < queue.length; i++) real[queue[i][0]].apply(real, queue[i][1]);
    queue = [];
  }

  function load(i) {
    if (i >= names.length) {
      loaded = true;
      start();
      return;
    }
    var s = document.createElement("script");
    s.src = folder + names[i];
    s.onload = s.onerror = function () { load(i + 1); };
    (document.head || document.documentElement).appendChild(s);
  }
  load(0);
})(window);
