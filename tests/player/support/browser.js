// Debian's Chromium, headless, driven by puppeteer-core; pages are served from their staged folder on
// the loopback address, and every request and console error is recorded.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const http = require("node:http");
const url = require("node:url");
const { need } = require("./need");
const puppeteer = need("puppeteer-core");

const CHROMIUM = process.env.ZB_CHROMIUM || "/usr/bin/chromium";
const FLAGS = ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--font-render-hinting=none"];
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".png": "image/png", ".jpg": "image/jpeg",
  ".svg": "image/svg+xml", ".mp3": "audio/mpeg" };

// Where screenshots are kept to look at: the build folder, beside the C++ test output.
const SHOTS = process.env.ZB_PLAYER_SHOTS || path.resolve(__dirname, "..", "..", "..", "build", "player-tests");

// Installed before any script of the page runs: animation frames and performance.now follow a clock
// that the test moves with window.__clock.advance(ms).
const CLOCK = `(() => {
  let now = 1000, queue = [], id = 1;
  window.requestAnimationFrame = (cb) => { queue.push({ id: id, cb }); return id++; };
  window.cancelAnimationFrame = (n) => { queue = queue.filter((e) => e.id !== n); };
  Object.defineProperty(performance, "now", { value: () => now, configurable: true });
  window.__clock = {
    advance(ms, step) {
      step = step || 1000 / 60;
      while (ms > 1e-9) {
        const d = Math.min(step, ms);
        now += d; ms -= d;
        const due = queue; queue = [];
        for (const e of due) e.cb(now);
      }
    }
  };
})();`;

function serve(dir) {
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      const rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
      const file = path.join(dir, rel);
      if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
      res.end(fs.readFileSync(file));
    });
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

// Starts the browser. When it truly cannot start (not installed, or it fails twice), the error says so
// with cannotStart set, and the tests skip; any later failure is a failure.
async function launch() {
  if (!fs.existsSync(CHROMIUM)) {
    throw Object.assign(new Error(`${CHROMIUM} is not installed (scripts/setup installs chromium)`), { cannotStart: true });
  }
  let last = null;
  for (let attempt = 0; attempt < 2; attempt++) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "player-chromium-"));
    try {
      const browser = await puppeteer.launch({
        executablePath: CHROMIUM, headless: true, args: FLAGS, userDataDir: profile, timeout: 60000
      });
      return {
        browser,
        async close() {
          await browser.close();
          fs.rmSync(profile, { recursive: true, force: true });
        }
      };
    } catch (e) {
      last = e;
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
  const first = String((last && last.message) || last).split("\n")[0];
  throw Object.assign(new Error(`${CHROMIUM} does not start: ${first}`), { cannotStart: true, cause: last });
}

// Opens a staged folder's page at the given window size, on the test's clock: served on the loopback
// address, or with disk set straight from the folder as a reader opens a downloaded page; with touch set
// on a touch screen. A script given as init runs in every document of the page before the document's own.
async function open(browser, dir, file, width, height, { disk = false, init = null, touch = false } = {}) {
  const server = disk ? null : await serve(dir);
  const base = disk ? url.pathToFileURL(dir).href + "/" : `http://127.0.0.1:${server.address().port}/`;
  const page = await browser.newPage();
  const errors = [], requests = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("requestfailed", (r) => errors.push("failed: " + r.url()));
  page.on("response", (r) => { if (r.status() >= 400) errors.push(r.status() + ": " + r.url()); });
  page.on("request", (r) => requests.push(r.url()));
  await page.setViewport({ width, height, hasTouch: touch });
  await page.evaluateOnNewDocument(CLOCK);
  if (init) await page.evaluateOnNewDocument(init);
  await page.goto(base + file, { waitUntil: "load" });
  return {
    page, errors, requests, base,
    advance: (ms) => page.evaluate((n) => window.__clock.advance(n), ms),
    async shot(name) {
      fs.mkdirSync(SHOTS, { recursive: true });
      const buf = await page.screenshot({ type: "png" });
      fs.writeFileSync(path.join(SHOTS, name + ".png"), buf);
      return buf;
    },
    async close() {
      if (this.closed) return;
      this.closed = true;
      await page.close();
      if (!server) return;
      // The browser keeps its connections open; they go with the server.
      const closed = new Promise((r) => server.close(r));
      server.closeAllConnections();
      await closed;
    }
  };
}

// The browser, or null when Chromium truly cannot start: the test is then skipped and says why. Any other
// failure to start fails the test.
async function launchOrSkip(t) {
  try {
    return await launch();
  } catch (e) {
    if (!e.cannotStart) throw e;
    const why = "Chromium cannot start: " + e.message;
    process.stderr.write(why + "\n");
    t.skip(why);
    return null;
  }
}

// The centre of the element with the id, in the page's pixels.
function centre(page, id) {
  return page.evaluate((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, id);
}

// The number of the frame whose thumbnail the player marks active, or null.
function activeFrame(page) {
  return page.evaluate(() => {
    const t = document.querySelector("#mvlthumbs .mvlactive");
    return t ? Number(t.id.replace("mvlthumb", "")) : null;
  });
}

module.exports = { launch, launchOrSkip, open, serve, centre, activeFrame, CLOCK, CHROMIUM, SHOTS };
