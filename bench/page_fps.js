// The player page's frame rate with many animated objects, in Debian's headless Chromium.
//
//   node bench/page_fps.js [--build build] [--counts 2000,500] [--runs 5] [--seconds 3]
//                          [--compare GITREF] [--floor] [--shots] [--trace] [--width 1280] [--height 720]
//
// For each count, build/bench/page_fps_project writes a project whose second frame holds that many shapes
// with entry, move and emphasis steps, and build/bin/MurvelCmd exports it as a page. The page gets the
// player scripts of this source tree (so that a changed script needs no rebuild); with --compare, a copy of
// the page gets those of GITREF too, and the two are played in turn, run after run, so that both see the
// same load of the machine. A run opens the page, goes to the second frame and records, over the given
// seconds of play (less the first 0.3), the frames per second from the animation-frame timestamps, the
// longest frame, the player's script time per frame (its animation-frame callbacks, timed in the page)
// and the browser's style and layout time per frame (its performance metrics). The medians of the runs
// come last. --shots first checks that the variants show the same pixels at moments of the animation, on
// a clock the script moves; --trace adds a run of each variant that records the browser's trace and
// prints where the renderer's main thread spends a frame. --floor adds the browser's floor: the style
// values the tree's player wrote in each frame of a run, recorded and then written again, frame after
// frame, by a bare loop in the same page without the player, which shows what the browser's own work
// for those changes costs. A benchmark: it prints figures and fails only when it cannot measure.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");

const ROOT = path.resolve(__dirname, "..");
const browserSupport = require(path.join(ROOT, "tests", "player", "support", "browser.js"));
const SCRIPTS = path.join(ROOT, "resources", "player", "Scripts");
const SETTLE = 0.3;

function options(argv) {
  const o = { build: path.join(ROOT, "build"), counts: [2000, 500], runs: 5, seconds: 3, compare: null, floor: false, shots: false,
    trace: false, width: 1280, height: 720 };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i], v = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === "--build") o.build = path.resolve(v());
    else if (a === "--counts") o.counts = v().split(",").map(Number);
    else if (a === "--runs") o.runs = Number(v());
    else if (a === "--seconds") o.seconds = Number(v());
    else if (a === "--compare") o.compare = v();
    else if (a === "--shots") o.shots = true;
    else if (a === "--floor") o.floor = true;
    else if (a === "--trace") o.trace = true;
    else if (a === "--width") o.width = Number(v());
    else if (a === "--height") o.height = Number(v());
    else throw new Error(`unknown option ${a} (see the head of bench/page_fps.js)`);
  }
  if (!o.counts.every((n) => Number.isInteger(n) && n > 0)) throw new Error("--counts takes positive whole numbers");
  if (!(o.runs >= 1) || !(o.seconds > SETTLE)) throw new Error(`--runs must be 1 or more, --seconds more than ${SETTLE}`);
  return o;
}

// The page of a project with `count` animated shapes, exported by the console compiler into dir.
function exportPage(o, dir, count) {
  fs.mkdirSync(dir, { recursive: true });
  const project = path.join(dir, `shapes${count}.zorbx`);
  const page = path.join(dir, "page", "page.html");
  execFileSync(path.join(o.build, "bench", "page_fps_project"), [project, String(count)], { stdio: ["ignore", "inherit", "ignore"] });
  execFileSync(path.join(o.build, "bin", "MurvelCmd"), [project, page], { stdio: ["ignore", "ignore", "inherit"] });
  return path.dirname(page);
}

// A copy of the page folder with the player scripts that `read(name)` gives in place of the exported ones.
function variant(pageDir, dir, read) {
  fs.cpSync(pageDir, dir, { recursive: true });
  for (const name of fs.readdirSync(path.join(dir, "js"))) fs.writeFileSync(path.join(dir, "js", name), read(name));
  return dir;
}

// Installed before the page's scripts: times the player's animation-frame callbacks and, while on,
// records every frame's timestamp.
const PROBE = `(() => {
  const raf = window.requestAnimationFrame.bind(window);
  const m = window.__fps = { on: false, stamps: [], script: [] };
  window.requestAnimationFrame = (cb) => raf((ts) => {
    const t0 = performance.now();
    try { cb(ts); } finally { if (m.on) m.script.push({ at: t0, ms: performance.now() - t0 }); }
  });
  m.start = () => {
    m.on = true; m.stamps = []; m.script = [];
    const loop = (ts) => { if (m.on) { m.stamps.push(ts); raf(loop); } };
    raf(loop);
  };
  m.stop = () => { m.on = false; return { stamps: m.stamps, script: m.script }; };
})();`;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function median(list) {
  const s = list.slice().sort((a, b) => a - b);
  if (!s.length) return NaN;
  const h = s.length >> 1;
  return s.length % 2 ? s[h] : (s[h - 1] + s[h]) / 2;
}

async function metrics(client) {
  const out = {};
  for (const m of (await client.send("Performance.getMetrics")).metrics) out[m.name] = m.value;
  return out;
}

// The renderer main thread's time per frame by trace event, each event without the events inside it.
function mainThreadTime(trace, frames) {
  const events = JSON.parse(Buffer.from(trace).toString("utf8")).traceEvents || [];
  const main = new Set();
  for (const e of events) if (e.name === "thread_name" && e.args && e.args.name === "CrRendererMain") main.add(e.pid + ":" + e.tid);
  const spans = events.filter((e) => e.ph === "X" && e.dur && main.has(e.pid + ":" + e.tid))
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const self = {}, open = [];
  for (const e of spans) {
    while (open.length && open[open.length - 1].ts + open[open.length - 1].dur <= e.ts) open.pop();
    if (open.length) self[open[open.length - 1].name] -= e.dur;
    self[e.name] = (self[e.name] || 0) + e.dur;
    open.push(e);
  }
  return Object.entries(self).map(([name, us]) => ({ name, ms: us / 1000 / frames })).sort((a, b) => b.ms - a.ms);
}

const TRACE_CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "blink", "cc", "toplevel", "v8.execute"];

// One run: the page's second frame played for o.seconds.
async function play(browser, dir, o, trace = false) {
  const server = await browserSupport.serve(dir);
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  try {
    await page.setViewport({ width: o.width, height: o.height });
    await page.evaluateOnNewDocument(PROBE);
    await page.goto(`http://127.0.0.1:${server.address().port}/page.html`, { waitUntil: "load" });
    await page.waitForFunction(() => window.murvel && document.getElementById("mvlbase").style.display === "block",
      { timeout: 60000 });
    // A few frames of the still first frame, so that the page's own start is over.
    await page.evaluate(() => new Promise((r) => { let n = 10; const f = () => (--n ? requestAnimationFrame(f) : r()); requestAnimationFrame(f); }));
    const client = await page.target().createCDPSession();
    await client.send("Performance.enable");
    const startMs = await page.evaluate(() => {
      window.__fps.start();
      const t0 = performance.now();
      window.murvel.goto(1, false);
      window.__fps.begin = t0;
      return performance.now() - t0;
    });
    await sleep(SETTLE * 1000);
    if (trace) await page.tracing.start({ categories: TRACE_CATEGORIES });
    const m0 = await metrics(client);
    const from = await page.evaluate(() => performance.now());
    await sleep((o.seconds - SETTLE) * 1000);
    const m1 = await metrics(client);
    const traced = trace ? await page.tracing.stop() : null;
    const rec = await page.evaluate(() => window.__fps.stop());
    if (errors.length) throw new Error("the page failed: " + errors.join("; "));
    const stamps = rec.stamps.filter((t) => t >= from);
    if (stamps.length < 3) throw new Error("the page drew fewer than three frames");
    const frames = stamps.length - 1;
    let longest = 0;
    for (let i = 1; i < stamps.length; i++) longest = Math.max(longest, stamps[i] - stamps[i - 1]);
    const script = rec.script.filter((s) => s.at >= from).map((s) => s.ms);
    const per = (name) => (m1[name] - m0[name]) * 1000 / frames;
    return {
      fps: frames * 1000 / (stamps[stamps.length - 1] - stamps[0]),
      longest,
      startMs,
      scriptMs: script.reduce((a, b) => a + b, 0) / Math.max(1, script.length),
      styleMs: per("RecalcStyleDuration"),
      layoutMs: per("LayoutDuration"),
      taskMs: per("TaskDuration"),
      mainThread: traced ? mainThreadTime(traced, frames) : null
    };
  } finally {
    await page.close();
    const closed = new Promise((r) => server.close(r));
    server.closeAllConnections();
    await closed;
  }
}

// What the player writes, frame by frame: every element under the page's base with the inline values it
// has when the play starts, then per animation frame the values that changed. Only the properties the
// player writes are followed.
const WRITTEN = ["transform", "opacity", "visibility", "display", "strokeDasharray", "strokeDashoffset", "strokeWidth"];
const RECORD = `(() => {
  const props = ${JSON.stringify(WRITTEN)};
  const els = [document.getElementById("mvlbase"), ...document.querySelectorAll("#mvlbase *")];
  const seen = els.map((e) => props.map((p) => (e.style ? e.style[p] : "")));
  window.__record = { start: els.map((e) => e.getAttribute("style")), frames: [] };
  const loop = () => {
    const changes = [];
    els.forEach((e, i) => props.forEach((p, k) => {
      const v = e.style ? e.style[p] : "";
      if (v !== seen[i][k]) { seen[i][k] = v; changes.push(i, k, v); }
    }));
    window.__record.frames.push(changes);
    if (window.__record.on) requestAnimationFrame(loop);
  };
  window.__record.on = true;
  requestAnimationFrame(loop);
})()`;

async function recordWrites(browser, dir, o) {
  const server = await browserSupport.serve(dir);
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: o.width, height: o.height });
    await page.goto(`http://127.0.0.1:${server.address().port}/page.html`, { waitUntil: "load" });
    await page.waitForFunction(() => window.murvel && document.getElementById("mvlbase").style.display === "block",
      { timeout: 60000 });
    // The first recorded frame is the one the step's first tick wrote in.
    await page.evaluate((record) => { window.murvel.goto(1, false); (0, eval)(record); }, RECORD);
    await sleep(o.seconds * 1000);
    return await page.evaluate(() => { window.__record.on = false; return window.__record; });
  } finally {
    await page.close();
    const closed = new Promise((r) => server.close(r));
    server.closeAllConnections();
    await closed;
  }
}

// The page with the player set up as usual but without its animation: goto() lets the player go to the
// frame and write its first tick, then stops the player's animation frames, puts the recorded start on
// the page and writes the recorded changes again with a bare loop, one recorded frame per animation
// frame, from the start once it has played them all.
function floorPage(pageDir, dir, record) {
  fs.cpSync(pageDir, dir, { recursive: true });
  const file = path.join(dir, "page.html");
  const gate = `<script>
(() => {
  const raf = window.requestAnimationFrame.bind(window);
  const floor = window.__floor = { on: false, raf };
  window.requestAnimationFrame = (cb) => raf((ts) => { if (!floor.on) cb(ts); });
})();
</script>
`;
  const replay = `<script>
(() => {
  const rec = ${JSON.stringify(record)}, props = ${JSON.stringify(WRITTEN)};
  const goto = window.murvel.goto.bind(window.murvel);
  window.murvel.goto = (n, animate) => {
    goto(n, animate);
    window.__floor.on = true;
    const els = [document.getElementById("mvlbase"), ...document.querySelectorAll("#mvlbase *")];
    els.forEach((e, i) => { if (rec.start[i] === null) e.removeAttribute("style"); else e.setAttribute("style", rec.start[i]); });
    let k = 0;
    const loop = () => {
      const c = rec.frames[k++ % rec.frames.length];
      for (let j = 0; j < c.length; j += 3) els[c[j]].style[props[c[j + 1]]] = c[j + 2];
      window.__floor.raf(loop);
    };
    window.__floor.raf(loop);
  };
})();
</script>
`;
  let html = fs.readFileSync(file, "utf8");
  const first = html.indexOf("<script src=\"js/");
  const init = html.indexOf("</script>", html.indexOf("initMurvel(", first)) + "</script>".length;
  if (first < 0 || init < first) throw new Error("the exported page has no player scripts where they are looked for");
  html = html.slice(0, first) + gate + html.slice(first, init) + "\n" + replay + html.slice(init);
  fs.writeFileSync(file, html);
  return dir;
}

// The same moments of the animation in every variant, on the harness's clock; the pictures must match.
async function sameShots(browser, variants, o) {
  const moments = [0, 0.5, 1.5, 2.5, 3.5, 5];
  const pictures = [];
  for (const v of variants) {
    const p = await browserSupport.open(browser, v.dir, "page.html", o.width, o.height);
    try {
      await p.page.evaluate(() => window.murvel.goto(1, false));
      const shots = [];
      let at = 0;
      for (const t of moments) {
        await p.advance((t - at) * 1000);
        at = t;
        shots.push(await p.page.screenshot({ type: "png" }));
      }
      pictures.push(shots);
    } finally {
      await p.close();
    }
  }
  const { decode } = require(path.join(ROOT, "tests", "player", "support", "png.js"));
  let same = true;
  for (let k = 1; k < pictures.length; k++) {
    moments.forEach((t, i) => {
      if (pictures[0][i].equals(pictures[k][i])) return;
      const a = decode(pictures[0][i]), b = decode(pictures[k][i]);
      let off = 0;
      for (let j = 0; j < a.data.length; j += 4) {
        if (a.data[j] !== b.data[j] || a.data[j + 1] !== b.data[j + 1] || a.data[j + 2] !== b.data[j + 2]) off++;
      }
      if (!off) return;
      same = false;
      console.log(`  at ${t} s ${variants[k].name} differs from ${variants[0].name} in ${off} pixels`);
    });
  }
  console.log(same ? `  the variants show the same pixels at ${moments.join(", ")} s` : "  the variants differ");
}

const f1 = (v) => v.toFixed(1).padStart(7);

async function main() {
  const o = options(process.argv.slice(2));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "page-fps-"));
  const { browser, close } = await browserSupport.launch();
  try {
    const rows = [];
    for (const count of o.counts) {
      const pageDir = exportPage(o, path.join(work, String(count)), count);
      const variants = [];
      if (o.compare) {
        const old = (name) => execFileSync("git", ["-C", ROOT, "show", `${o.compare}:resources/player/Scripts/${name}`]);
        variants.push({ name: o.compare, dir: variant(pageDir, path.join(work, `${count}-old`), old) });
      }
      const tree = (name) => fs.readFileSync(path.join(SCRIPTS, name));
      variants.push({ name: "tree", dir: variant(pageDir, path.join(work, `${count}-tree`), tree) });
      console.log(`${count} objects, ${o.width} x ${o.height}, ${o.seconds} s of play`);
      if (o.shots) await sameShots(browser, variants, o);
      if (o.floor) {
        const record = await recordWrites(browser, variants[variants.length - 1].dir, o);
        const writes = record.frames.reduce((a, c) => a + c.length / 3, 0) / Math.max(1, record.frames.length);
        console.log(`  floor: ${record.frames.length} frames of the tree's player recorded, ${writes.toFixed(0)} values written a frame`);
        variants.push({ name: "floor", dir: floorPage(pageDir, path.join(work, `${count}-floor`), record) });
      }
      const results = variants.map(() => []);
      console.log("  run  variant        fps  longest ms  start ms  script ms  style ms  layout ms  main-thread ms (per frame)");
      for (let r = 0; r < o.runs; r++) {
        for (let v = 0; v < variants.length; v++) {
          // Turn about, so that neither variant always goes first.
          const k = r % 2 ? variants.length - 1 - v : v;
          const x = await play(browser, variants[k].dir, o);
          results[k].push(x);
          console.log(`  ${String(r + 1).padStart(3)}  ${variants[k].name.padEnd(10).slice(0, 10)}${f1(x.fps)}${f1(x.longest)}     ` +
            `${f1(x.startMs)}   ${f1(x.scriptMs)}   ${f1(x.styleMs)}    ${f1(x.layoutMs)}    ${f1(x.taskMs)}`);
        }
      }
      // Traced runs are slower: they come after the timed ones and count in no median.
      for (const v of (o.trace ? variants : [])) {
        const x = await play(browser, v.dir, o, true);
        console.log(`  ${v.name}, traced (${x.fps.toFixed(1)} fps): the renderer's main thread per frame, in ms`);
        for (const t of x.mainThread.slice(0, 8)) console.log(`    ${t.ms.toFixed(2).padStart(7)}  ${t.name}`);
      }
      variants.forEach((v, k) => {
        const m = (key) => median(results[k].map((x) => x[key]));
        rows.push(`${String(count).padStart(6)}  ${v.name.padEnd(10).slice(0, 10)}${f1(m("fps"))}${f1(m("longest"))}     ` +
          `${f1(m("startMs"))}   ${f1(m("scriptMs"))}   ${f1(m("styleMs"))}    ${f1(m("layoutMs"))}    ${f1(m("taskMs"))}`);
      });
    }
    console.log(`\nmedians of ${o.runs} runs`);
    console.log("objects  variant        fps  longest ms  start ms  script ms  style ms  layout ms  main-thread ms (per frame)");
    for (const r of rows) console.log(r);
  } finally {
    await close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error("page_fps: " + (e && e.stack || e));
  process.exit(1);
});
