// The linter of the player scripts: the recommended rules, for scripts that run in the browser as they are
// (no modules, no build step). Run from the source root: tests/player/node_modules/.bin/eslint -c
// tests/player/eslint.config.js resources/player/Scripts
"use strict";
const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  {
    files: ["resources/player/Scripts/*.js"],
    languageOptions: {
      ecmaVersion: 2015,
      sourceType: "script",
      globals: { ...globals.browser },
    },
    rules: {
      ...js.configs.recommended.rules,
      // Without an optional catch binding (newer than the scripts' language level) a catch names its error.
      "no-unused-vars": ["error", { caughtErrors: "none" }],
    },
  },
];
