// The tests' npm packages, with a plain word of what to do when they are not installed.
"use strict";

function need(name) {
  try {
    return require(name);
  } catch (e) {
    if (e.code === "MODULE_NOT_FOUND" && String(e.message).includes(`'${name}'`)) {
      throw new Error(`the npm package ${name} is not installed: run scripts/setup (npm ci in tests/player)`);
    }
    throw e;
  }
}

module.exports = { need };
