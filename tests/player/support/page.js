// Opens a player page in jsdom the way a browser opens an exported folder: the page beside a "js"
// folder with the player scripts, loaded in the page's order, on a clock that only the test moves.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { need } = require("./need");
const { JSDOM, ResourceLoader, VirtualConsole } = need("jsdom");

const ROOT = path.resolve(__dirname, "..", "..", "..");
const SCRIPTS = path.join(ROOT, "resources", "player", "Scripts");
const FIXTURES = path.join(__dirname, "..", "fixtures");
const ICONS = path.join(ROOT, "resources", "player", "Icons");
const PAGE_ORDER = ["murvelAni.js", "murvelCss.js", "murvelTime.js", "murvelEase.js", "murvelSvg.js",
  "murvelType.js", "murvel.js"];
const ALL_SCRIPTS = PAGE_ORDER.concat(["mvloader.js"]);

// A clock for requestAnimationFrame and performance.now that moves only when the test says so.
class FakeClock {
  constructor() {
    this.now = 1000;
    this.queue = [];
    this.nextId = 1;
  }
  install(window) {
    const clock = this;
    window.requestAnimationFrame = (cb) => {
      const id = clock.nextId++;
      clock.queue.push({ id, cb });
      return id;
    };
    window.cancelAnimationFrame = (id) => {
      clock.queue = clock.queue.filter((e) => e.id !== id);
    };
    Object.defineProperty(window.performance, "now", { value: () => clock.now, configurable: true });
  }
  // One animation frame at the current time.
  frame() {
    const due = this.queue;
    this.queue = [];
    for (const e of due) e.cb(this.now);
  }
  // Moves the clock on by ms in frames of at most stepMs, running each frame.
  advance(ms, stepMs = 1000 / 60) {
    let left = ms;
    while (left > 1e-9) {
      const d = Math.min(stepMs, left);
      this.now += d;
      left -= d;
      this.frame();
    }
  }
  seconds(s, stepMs) { this.advance(s * 1000, stepMs); }
}

// Serves the staged folder under one address; every other address is recorded and answered with
// nothing, so a test can tell that the page asked for nothing outside its folder.
class FolderLoader extends ResourceLoader {
  constructor(dir, base, outside) {
    super();
    this.dir = dir;
    this.base = base;
    this.outside = outside;
  }
  fetch(url, options) {
    if (url.startsWith(this.base)) {
      const rel = decodeURIComponent(url.slice(this.base.length).split(/[?#]/)[0]);
      const file = path.join(this.dir, rel);
      if (file.startsWith(this.dir) && fs.existsSync(file) && fs.statSync(file).isFile()) {
        const p = Promise.resolve(fs.readFileSync(file));
        p.abort = () => {};
        return p;
      }
      const p = Promise.reject(new Error("not found: " + rel));
      p.abort = () => {};
      return p;
    }
    this.outside.push(url);
    return null;
  }
}

// Copies a fixture page (and its folder of the same name, if any) with the player scripts beside it.
function stage(name, { edit, omit = [], scripts = ALL_SCRIPTS } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "player-"));
  let html = fs.readFileSync(path.join(FIXTURES, name + ".html"), "utf8");
  if (edit) html = edit(html);
  fs.writeFileSync(path.join(dir, name + ".html"), html);
  const assets = path.join(FIXTURES, name);
  if (fs.existsSync(assets)) fs.cpSync(assets, path.join(dir, name), { recursive: true });
  // The icons go where the packaging puts them.
  fs.mkdirSync(path.join(dir, name), { recursive: true });
  fs.copyFileSync(path.join(ICONS, "favicon.png"), path.join(dir, name, "favicon.png"));
  fs.copyFileSync(path.join(ICONS, "favicon.ico"), path.join(dir, "favicon.ico"));
  fs.mkdirSync(path.join(dir, "js"));
  for (const s of scripts) {
    if (!omit.includes(s)) fs.copyFileSync(path.join(SCRIPTS, s), path.join(dir, "js", s));
  }
  return { dir, html, file: path.join(dir, name + ".html") };
}

async function openPage(name, opts = {}) {
  const { width = 800, height = 600, online = false } = opts;
  const staged = stage(name, opts);
  const clock = new FakeClock();
  const outside = [];
  const errors = [];
  const base = online ? "http://player.test/" : "file://" + staged.dir + "/";
  const virtualConsole = new VirtualConsole();
  virtualConsole.on("jsdomError", (e) => errors.push(String(e.message || e) + (e.detail ? " " + e.detail : "")));
  virtualConsole.on("error", (...a) => errors.push(a.map(String).join(" ")));
  const dom = new JSDOM(staged.html, {
    url: base + name + ".html",
    runScripts: "dangerously",
    resources: new FolderLoader(staged.dir, base, outside),
    virtualConsole,
    beforeParse(window) {
      clock.install(window);
      Object.defineProperty(window, "innerWidth", { value: width, configurable: true, writable: true });
      Object.defineProperty(window, "innerHeight", { value: height, configurable: true, writable: true });
      if (opts.beforeParse) opts.beforeParse(window);
    }
  });
  const window = dom.window;
  await new Promise((resolve) => {
    if (window.document.readyState === "complete") resolve();
    else window.addEventListener("load", () => resolve());
  });
  if (opts.waitFor) {
    // Scripts that a page adds load one after the other; a busy machine may take its time.
    const until = Date.now() + 30000;
    while (Date.now() < until && !opts.waitFor(window)) await new Promise((r) => setTimeout(r, 5));
  }
  const page = {
    dom, window, document: window.document, clock, errors, outside, dir: staged.dir,
    get murvel() { return window.murvel; },
    el: (id) => window.document.getElementById(id),
    // The frame number whose thumbnail is marked as current.
    activeThumb() {
      const t = window.document.querySelector("#mvlthumbs .mvlactive");
      return t ? Number(t.id.replace("mvlthumb", "")) : null;
    },
    key(key) {
      const e = new window.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
      window.document.body.dispatchEvent(e);
      return e;
    },
    resize(w, h) {
      window.innerWidth = w;
      window.innerHeight = h;
      window.dispatchEvent(new window.Event("resize"));
    },
    close() {
      window.close();
      fs.rmSync(staged.dir, { recursive: true, force: true });
    }
  };
  return page;
}

// The player's libraries alone, in a bare window, for tests of their parts.
function loadLibrary(files = PAGE_ORDER.filter((f) => f !== "murvel.js")) {
  const dom = new JSDOM("<!doctype html><body></body>", { runScripts: "outside-only" });
  const clock = new FakeClock();
  clock.install(dom.window);
  for (const f of files) dom.window.eval(fs.readFileSync(path.join(SCRIPTS, f), "utf8"));
  return { window: dom.window, lib: dom.window.murvelLib, clock, document: dom.window.document };
}

module.exports = { openPage, stage, loadLibrary, FakeClock, SCRIPTS, FIXTURES, ROOT, PAGE_ORDER, ALL_SCRIPTS };
