// Screenshots for the C++ tests from one headless Chromium: each line on standard input is a JSON request
// {"file", "width", "height", "out"}; each answer on standard output is "ok" or "error: why". A browser start
// costs seconds, so a test program asks this one instead of starting Chromium for every picture.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const readline = require("node:readline");
const { need } = require("./need");
const puppeteer = need("puppeteer-core");

const CHROMIUM = process.env.ZB_CHROMIUM || "/usr/bin/chromium";
// The flags of the tests' own command-line screenshots, so that both give the same pictures.
const FLAGS = ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--force-device-scale-factor=1"];

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zb-shots-"));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, args: FLAGS, userDataDir: profile, timeout: 60000
  });
  const page = await browser.newPage();
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    if (!line.trim()) continue;
    try {
      const r = JSON.parse(line);
      await page.setViewport({ width: r.width, height: r.height, deviceScaleFactor: 1 });
      await page.goto("file://" + r.file, { waitUntil: "load", timeout: 60000 });
      await page.screenshot({ path: r.out, clip: { x: 0, y: 0, width: r.width, height: r.height } });
      process.stdout.write("ok\n");
    } catch (e) {
      process.stdout.write("error: " + String(e && e.message || e).replace(/\s+/g, " ") + "\n");
    }
  }
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

main().catch((e) => {
  process.stdout.write("error: " + String(e && e.message || e).replace(/\s+/g, " ") + "\n");
  process.exit(1);
});
