/*
 * murvelType.js - text that is typed and numbers that count: the steps "typetext" and "counttext".
 *
 * Typed text is hidden until its step begins and then grows character by character over the text of
 * the object, keeping its markup. A count writes the numbers from value 1 to value 2, whole and with
 * the reader's digit grouping, into the first paragraph, list item or preformatted block of the
 * object. Without this file typed text appears whole and a count shows its last number.
 */
(function (window) {
  "use strict";
  var lib = window.murvelLib = window.murvelLib || /** @type {MurvelLib} */ ({});
  var Time = lib.Time;

  Time.define("typetext", {
    shows: true,
    prepare: function (item) {
      // Blank texts between the markup's elements are not typed.
      var nodes = Time.textNodes(item.el).filter(function (n) { return /\S/.test(n.data); });
      Time.saveTexts(item.st, nodes);
      var total = 0;
      for (var i = 0; i < nodes.length; i++) total += nodes[i].__murvelText.length;
      item.data.nodes = nodes;
      item.data.total = total;
      type(item, 0);
    },
    update: function (item, e) {
      type(item, Math.round(Time.lerp(Math.min(1, item.data.total), item.data.total, e)));
    }
  });

  // Shows the first n characters of the object's text.
  function type(item, n) {
    var nodes = item.data.nodes;
    for (var i = 0; i < nodes.length; i++) {
      var full = nodes[i].__murvelText;
      var part = Math.max(0, Math.min(full.length, n));
      if (nodes[i].data.length !== part) nodes[i].data = full.substring(0, part);
      n -= full.length;
    }
  }

  Time.define("counttext", {
    prepare: function (item) { Time.setCount(item, item.step.v1); },
    update: function (item, e) { Time.setCount(item, Time.lerp(item.step.v1, item.step.v2, e)); }
  });
})(window);
