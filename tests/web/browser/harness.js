"use strict";
// What every browser test shares: a copy of dist/web served on the
// loopback, and Debian's Chromium started headless with a fresh profile,
// driven by puppeteer-core; the page opened there, its state read and waited
// for.
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const assert = require("assert");
const { execFileSync } = require("child_process");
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
// The native driver.
const Replay = process.env.KAVREL_REPLAY;
const Scenarios = path.resolve(__dirname, "../../replay");
const DesignViewport = { width: 634, height: 412 + 20 };

// A copy of dist/web served on the loopback for one test, with `files`
// (name: text) beside the page: dist/web stays as the build made it.
async function site(t, files = {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "kavrel-site-"));
  fs.cpSync(Dist, folder, { recursive: true });
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), text);
  const server = await serve(folder);
  t.after(() => {
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });
  return `http://127.0.0.1:${server.address().port}/`;
}

// The page at `query` (with options.files served beside it) in a fresh
// browser, Web Audio starts counted.
async function open(t, query = "", options = {}) {
  const base = await site(t, options.files);
  const browser = await launch(options.flags || [], options.windowed);
  t.after(() => browser.close());
  const page = await openPage(t, browser, base + query, options);
  return { page, base, browser };
}

async function windowPage(browser) {
  const known = new Set(browser.targets());
  const session = await browser.target().createCDPSession();
  await session.send("Target.createTarget", { url: "about:blank", newWindow: true });
  await session.detach();
  const target = await browser.waitForTarget((candidate) => candidate.type() === "page" && !known.has(candidate),
    { timeout: 0 });
  return target.page();
}

// Another page of `browser` at `url`; with options.window in a window of
// its own, so that it is shown (and gets animation frames) beside the others.
async function openPage(t, browser, url, options = {}) {
  const page = options.window ? await windowPage(browser) : await browser.newPage();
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
  await page.goto(url);
  // The game shown and its sounds ready (unless the test holds them back).
  await page.waitForFunction(
    (sound) => typeof KavrelPage !== "undefined" && KavrelPage.scene.forms.length > 0 && (!sound || KavrelPage.soundReady),
    { timeout: 0 }, options.soundHeld === undefined);
  t.after(() => assert.deepStrictEqual(problems, [], "the page raised errors"));
  return page;
}

const snapshot = (page) => page.evaluate(() => KavrelPage.snapshot());

async function until(page, predicate, ...args) {
  await page.waitForFunction(predicate, { timeout: 0, polling: 50 }, ...args);
}

// A scenario's text, optionally cut before its first line `cutAt`, to serve
// beside the page for ?play=.
function scriptText(name, cutAt) {
  let lines = fs.readFileSync(path.join(Scenarios, name + ".txt"), "utf8").split("\n");
  if (cutAt) lines = lines.slice(0, lines.findIndex((line) => line === cutAt));
  return lines.join("\n") + "\n";
}

// The page playing tests/replay/whole_game.txt up to its save: the game
// over, the player's to go on.
const FinishedGame = "?play=finished.txt&speed=8";

async function atTheSave(page) {
  await until(page, () => !KavrelPage.playing);
  await page.waitForSelector('#game button.widget[data-name="CmdSave"]', { visible: true, timeout: 0 });
}

async function finishGame(t, options = {}) {
  const opened = await open(t, FinishedGame,
    { ...options, files: { "finished.txt": scriptText("whole_game", "button CmdSave") } });
  await atTheSave(opened.page);
  return opened;
}

// The native driver's trace of `script` (JSON Lines parsed), with the
// page's wave files and starter table as its own.
function nativeTrace(script) {
  const appDir = fs.mkdtempSync(path.join(os.tmpdir(), "kavrel-native-"));
  try {
    for (const name of ["Mystery0.wav", "Mystery1.wav", "score.dat"])
      fs.copyFileSync(path.join(Dist, name), path.join(appDir, name));
    const trace = execFileSync(Replay, ["--app-dir", appDir], { input: script, encoding: "utf8" });
    return trace.split("\n").filter((line) => line).map((line) => JSON.parse(line));
  } finally {
    fs.rmSync(appDir, { recursive: true, force: true });
  }
}

module.exports = {
  serve, launch, open, openPage, snapshot, until, scriptText, FinishedGame, atTheSave, finishGame, nativeTrace,
  Dist, Replay, Scenarios, DesignViewport,
};

