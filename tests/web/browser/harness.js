"use strict";
// What every browser test shares: dist/web served on the loopback, and
// Debian's Chromium started headless with a fresh profile, driven by
// puppeteer-core; the page opened there, its state read and waited for.
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const assert = require("assert");
const puppeteer = require("puppeteer-core");

const Types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
  ".woff2": "font/woff2", ".wav": "audio/wav", ".dat": "application/octet-stream", ".txt": "text/plain",
};

// Serves `folder` on 127.0.0.1 at a free port.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": Types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const ChromiumFlags = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--no-first-run", "--mute-audio"];

// `windowed`: the page takes the browser window's own size (and follows it
// to full screen) instead of an emulated one.
async function launch(extraFlags = [], windowed = false) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kavrel-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ChromiumFlags.concat(extraFlags),
    protocolTimeout: 600000,
    ...(windowed ? { defaultViewport: null } : {}),
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

const Dist = process.env.KAVREL_WEB_DIST;
const Scenarios = path.resolve(__dirname, "../../replay");
const DesignViewport = { width: 634, height: 412 + 20 };

// The page at `query` in a fresh browser, Web Audio starts counted.
async function open(t, query = "", options = {}) {
  const server = await serve(Dist);
  const browser = await launch(options.flags || [], options.windowed);
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.evaluateOnNewDocument(() => {
    window.soundStarts = 0;
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.soundStarts += 1;
      return start.apply(this, args);
    };
  });
  if (options.before) await options.before(page);
  if (options.touch) await page.emulate(options.touch);
  else if (!options.windowed) await page.setViewport({ ...DesignViewport, deviceScaleFactor: options.ratio || 1 });
  const base = `http://127.0.0.1:${server.address().port}/`;
  await page.goto(base + query);
  await page.waitForFunction(() => typeof KavrelPage !== "undefined" && KavrelPage.scene.forms.length > 0,
    { timeout: 0 });
  t.after(() => assert.deepStrictEqual(problems, [], "the page raised errors"));
  return { page, base };
}

const snapshot = (page) => page.evaluate(() => KavrelPage.snapshot());

async function until(page, predicate, ...args) {
  await page.waitForFunction(predicate, { timeout: 0, polling: 50 }, ...args);
}

// A scenario served beside the page, optionally cut before its first line
// matching `cutAt`, for ?play=.
function serveScript(name, cutAt) {
  let lines = fs.readFileSync(path.join(Scenarios, name + ".txt"), "utf8").split("\n");
  if (cutAt) lines = lines.slice(0, lines.findIndex((line) => line === cutAt));
  const served = `test-${name}${cutAt ? "-cut" : ""}.txt`;
  fs.writeFileSync(path.join(Dist, served), lines.join("\n") + "\n");
  return served;
}

// The page playing tests/replay/whole_game.txt up to its save: the game
// over, the player's to go on.
async function finishGame(t, options) {
  const script = serveScript("whole_game", "button CmdSave");
  const opened = await open(t, `?play=${script}&speed=8`, options);
  await until(opened.page, () => !KavrelPage.playing);
  await opened.page.waitForSelector('#game button.widget[data-name="CmdSave"]', { visible: true, timeout: 0 });
  return opened;
}

module.exports = { serve, launch, open, snapshot, until, serveScript, finishGame, Dist, Scenarios, DesignViewport };

