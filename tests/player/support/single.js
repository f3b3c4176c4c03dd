// The single-file form of a page: the player scripts inline in one script element, each without its
// leading comment, as the page writer packs them.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { SCRIPTS } = require("./page");

// A file's lines less its leading lines that have a "*" among their first three characters.
function stripped(name) {
  const lines = fs.readFileSync(path.join(SCRIPTS, name), "utf8").split(/\r?\n/);
  if (lines.length && lines[lines.length - 1] === "") lines.pop();
  while (lines.length && lines[0].trim().slice(0, 3).includes("*")) lines.shift();
  return lines.map((l) => l + "\r\n").join("") + "\r\n";
}

// Replaces the page's player script tags with one inline script holding the same files.
function singleFile(html) {
  const tag = /<script src="js\/(murvel\w*\.js)" type="text\/javascript"><\/script>\r?\n?/g;
  const names = [];
  let m;
  while ((m = tag.exec(html))) names.push(m[1]);
  let first = true;
  return html.replace(tag, () => {
    if (!first) return "";
    first = false;
    return "<script>\r\n" + names.map(stripped).join("") + "</script>\n";
  });
}

module.exports = { stripped, singleFile };
