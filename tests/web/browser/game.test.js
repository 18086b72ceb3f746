"use strict";
// The game in Debian's Chromium, as a player meets it: what the page draws,
// what keys, clicks and touches do, what is heard (Web Audio starts
// counted), what is kept after a reload, what the native driver makes of
// what the page gives and refuses. Run by ctest one test at a time
// (web.browser.NAME); every wait is for a state of the page, never a time.
//   KAVREL_WEB_DIST=dist/web KAVREL_REPLAY=build/kavrel-replay \
//     node --test --test-name-pattern=NAME game.test.js
const assert = require("assert");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { isDeepStrictEqual } = require("util");
const test = require("node:test");
const {
  open, openPage, snapshot, until, scriptText, FinishedGame, atTheSave, finishGame, nativeTrace, Dist, Replay, Scenarios,
} = require("./harness");
const { decodePng, decodeBmp, find, same, colourBox, drawnNear } = require("./images");

const Source = path.resolve(__dirname, "../../..");

async function screenshot(page) {
  return decodePng(Buffer.from(await page.screenshot({ type: "png" })));
}

// The page paints at its next animation frame, and the game may place the
// launcher again as the page settles its size, so the state and a picture
// are taken together until `seen` holds of them, or a minute has gone (a
// failure).
async function screenshotShowing(page, seen) {
  const giveUp = Date.now() + 60000;
  let state = await snapshot(page);
  let shot = await screenshot(page);
  while (!seen(shot, state) && Date.now() < giveUp) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    state = await snapshot(page);
    shot = await screenshot(page);
  }
  return { shot, state };
}

function nativeDumps(name) {
  return fs.readFileSync(path.join(Scenarios, name + ".expected.jsonl"), "utf8").split("\n")
    .filter((line) => line.includes('"event":"dump"')).map((line) => JSON.parse(line));
}

function nativeSounds(name) {
  return fs.readFileSync(path.join(Scenarios, name + ".expected.jsonl"), "utf8").split("\n")
    .filter((line) => line.includes('"event":"sound"')).length;
}

// Where the browser holds sound back until a key or touch, the page's note
// saying so stands over the field's bottom corner, and may hide part of the
// launcher: the pictures of the start screen are taken where sound plays at
// once.
const SoundAtOnce = ["--autoplay-policy=no-user-gesture-required"];

const launcherArt = decodeBmp(fs.readFileSync(path.join(Source, "resources/launcher_101.bmp")));
const twipsToPixels = (twips) => Math.round(twips / 15);

test("start_screen", async (t) => {
  const { page } = await open(t, "", { flags: SoundAtOnce });
  // The launcher's own art, pixel for pixel, where the game puts it below
  // the 20-pixel menu bar.
  const launcherAt = (state) => ({ x: twipsToPixels(state.launcher.left), y: 20 + twipsToPixels(state.launcher.top) });
  const { shot, state } = await screenshotShowing(page, (picture, now) => {
    return drawnNear(picture, launcherAt(now), launcherArt, 1) !== null;
  });
  const at = launcherAt(state);
  // Centred on the window's outer width, as at the native start (the page
  // has no side borders).
  assert.strictEqual(state.launcher.left, state.form.width / 2 - state.launcher.width / 2);
  assert.deepStrictEqual(state.labels.Lblstage, ["Ready", "Ready", "Stage : 1"]);
  assert.ok(drawnNear(shot, at, launcherArt, 1), `the launcher is not drawn at ${JSON.stringify(at)}`);
  // The native face's start screen at the same size: each label's text
  // stands as far from the launcher there as here.
  const native = decodePng(fs.readFileSync(path.join(Source, "docs/start-screen.png")));
  const nativeLauncher = find(native, launcherArt);
  assert.ok(nativeLauncher, "the native screenshot shows the launcher");
  const labels = await page.evaluate(() => KavrelPage.scene.forms[0].items.filter((item) => item.kind === "label"));
  for (const label of labels) {
    const colour = [1, 3, 5].map((i) => parseInt(label.fore.slice(i, i + 2), 16));
    const [x, y, w, h] = label.box;
    const webBox = colourBox(shot, { x, y: y + 20, width: w, height: h }, colour);
    const nx = nativeLauncher.x - at.x, ny = nativeLauncher.y - at.y;
    const nativeBox = colourBox(native, { x: x + nx, y: y + 20 + ny, width: w, height: h }, colour);
    assert.ok(webBox && nativeBox, `"${label.text}" is drawn on both`);
    // The score label (AutoSize) as well: both faces measure its caption in
    // the same serif.
    for (const side of ["left", "top", "bottom"]) {
      const offset = side === "left" ? nx : ny;
      assert.ok(Math.abs(webBox[side] - (nativeBox[side] - offset)) <= 3,
        `"${label.text}" ${side}: ${webBox[side]} here, ${nativeBox[side] - offset} natively`);
    }
  }
});

test("crisp_at_twice_the_pixels", async (t) => {
  const { page } = await open(t, "", { ratio: 2, flags: SoundAtOnce });
  const launcherAt = (state) => ({
    x: 2 * twipsToPixels(state.launcher.left),
    y: 2 * (20 + twipsToPixels(state.launcher.top)),
  });
  const { shot, state } = await screenshotShowing(page, (picture, now) => {
    return drawnNear(picture, launcherAt(now), launcherArt, 2) !== null;
  });
  const at = launcherAt(state);
  assert.ok(drawnNear(shot, at, launcherArt, 2), "the launcher is drawn with hard pixel edges at twice the size");
});

// The page draws again only where something changed; what it shows must be
// what drawing the whole window gives, at whole and at fractional device
// pixel ratios: no trail left where a target or the shot was.
for (const ratio of [1, 1.5]) {
  test(`changed_areas_drawn_whole_at_${ratio}`, async (t) => {
    const { page } = await open(t, "", { ratio, flags: SoundAtOnce });
    const start = await snapshot(page);
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("Enter");
    await page.keyboard.press("ArrowLeft");
    await until(page, (t0) => KavrelPage.snapshot().t > t0 + 1000, start.t);
    await page.keyboard.press("p");
    await until(page, () => KavrelPage.paused);
    const differing = await page.evaluate(async () => {
      const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
      await frame();
      const canvas = document.querySelector("#game canvas");
      const pixels = () => canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      const shown = pixels();
      window.dispatchEvent(new Event("resize"));
      const whole = pixels();
      let count = 0;
      for (let i = 0; i < whole.length; ++i) if (whole[i] !== shown[i]) ++count;
      return count;
    });
    assert.strictEqual(differing, 0, "the window as shown is the window drawn whole");
  });
}

test("arrows_step", async (t) => {
  const { page } = await open(t);
  const start = (await snapshot(page)).launcher;
  await page.keyboard.press("ArrowLeft");
  await until(page, (left) => KavrelPage.snapshot().launcher.left < left, start.left);
  assert.strictEqual((await snapshot(page)).launcher.left, start.left - start.width / 2);
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  await until(page, (left) => KavrelPage.snapshot().launcher.left > left, start.left);
  const moved = await snapshot(page);
  assert.strictEqual(moved.launcher.left, start.left + start.width / 2);
  await until(page, (x) => KavrelPage.scene.forms[0].items.some((item) => item.box[0] === x), twipsToPixels(moved.launcher.left));
  const shot = await screenshot(page);
  assert.ok(same(shot, twipsToPixels(moved.launcher.left), 20 + twipsToPixels(moved.launcher.top), launcherArt, 1),
    "the launcher is drawn where it stepped");
});

test("enter_and_click_fire", async (t) => {
  const { page } = await open(t, "", { flags: ["--autoplay-policy=user-gesture-required"] });
  // Where the browser holds sound back until a gesture, the page says so.
  if (await page.evaluate(() => KavrelPage.soundState !== "running"))
    assert.match(await page.$eval("#notes", (notes) => notes.textContent), /Sound starts with your first key/);
  await page.keyboard.press("ArrowLeft");
  await until(page, () => !document.getElementById("sound-note"));
  // Enter fires: the firing sound first; each sound the game asks for (a
  // hit's too) starts one Web Audio source.
  await page.keyboard.press("Enter");
  await until(page, () => KavrelPage.soundsRequested.length >= 1 && !KavrelPage.snapshot().state.ShotFlying);
  const afterEnter = await page.evaluate(() => KavrelPage.soundsRequested);
  assert.strictEqual(afterEnter[0], "Mystery1.wav");
  await until(page, (count) => window.soundStarts === count, afterEnter.length);
  // Mouse mode from the Control menu, then a click fires.
  await page.click("#game .menubar .menu:first-child .title");
  const item = await page.waitForSelector("#game .menubar .menu:first-child .items button:not([hidden])");
  await item.click();
  await until(page, () => KavrelPage.snapshot().menu.mnuMouse);
  await page.mouse.move(200, 300);
  await page.mouse.click(200, 300);
  await until(page, (before) => KavrelPage.soundsRequested.length > before && !KavrelPage.snapshot().state.ShotFlying,
    afterEnter.length);
  const afterClick = await page.evaluate(() => KavrelPage.soundsRequested);
  assert.strictEqual(afterClick[afterEnter.length], "Mystery1.wav");
  await until(page, (count) => window.soundStarts === count, afterClick.length);
  assert.strictEqual(await page.evaluate(() => window.soundStarts), afterClick.length, "one start for each sound");
});

// The sounds are made ready after the first frame: a shot fired before
// then is heard as soon as they are, once.
test("sound_asked_for_early", async (t) => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const { page } = await open(t, "", {
    flags: SoundAtOnce,
    soundHeld: true,
    before: async (opening) => {
      await opening.setRequestInterception(true);
      opening.on("request", (request) => {
        if (request.url().endsWith(".wav")) held.then(() => request.continue());
        else request.continue();
      });
    },
  });
  await page.keyboard.press("Enter");
  await until(page, () => KavrelPage.soundsRequested.length >= 1);
  // Paused, the game asks for nothing more (a hit may have come already:
  // the latest sound asked for is the one heard, as a new one cuts the old).
  await page.keyboard.press("p");
  await until(page, () => KavrelPage.paused);
  assert.strictEqual(await page.evaluate(() => window.soundStarts), 0, "nothing to play yet");
  release();
  // Ready means the waiting sound has been started.
  await until(page, () => KavrelPage.soundReady);
  assert.strictEqual(await page.evaluate(() => window.soundStarts), 1, "the sound asked for early is heard once");
});

test("whole_game", async (t) => {
  const { page, base } = await open(t, "?play=whole_game.txt&speed=8",
    { files: { "whole_game.txt": scriptText("whole_game") }, flags: ["--autoplay-policy=no-user-gesture-required"] });
  await until(page, () => !KavrelPage.playing);
  // Every state the native driver printed for this script, here too; every
  // firing and hit heard once.
  assert.deepStrictEqual(await page.evaluate(() => KavrelPage.dumps), nativeDumps("whole_game"));
  assert.strictEqual(await page.evaluate(() => window.soundStarts), nativeSounds("whole_game"));
  const expected = [...fs.readFileSync(path.join(Scenarios, "whole_game.expected-score.dat"))];
  // The table saved is kept after a reload.
  await page.goto(base);
  await page.waitForFunction(() => typeof KavrelPage !== "undefined" && KavrelPage.scene.forms.length > 0, { timeout: 0 });
  assert.deepStrictEqual(await page.evaluate(() => [...Module.FS.readFile("/app/score.dat")]), expected);
});

const SaveOk = '#layers .overlay button.widget[data-name="Command1"]';

// Save, the name typed in the name window, its OK not yet pressed.
async function typeName(page, name) {
  await page.click('#game button.widget[data-name="CmdSave"]');
  const box = await page.waitForSelector("#layers .overlay input.widget", { timeout: 0 });
  await box.type(name);
  await until(page, (typed) => KavrelPage.snapshot().modal && KavrelPage.snapshot().modal.text === typed, name);
}

async function saveAs(page, name) {
  await typeName(page, name);
  await page.click(SaveOk);
}

test("save_name_reload", async (t) => {
  const { page, base } = await finishGame(t);
  // What the page draws is the game as it stands after a whole game, the
  // words of its labels too.
  const { labels, drawn } = await page.evaluate(() => ({
    labels: KavrelPage.snapshot().labels,
    drawn: KavrelPage.scene.forms[0].items.filter((item) => item.kind === "label").map((item) => item.text),
  }));
  for (const caption of [labels.LblScore.caption, ...labels.Lblstage])
    assert.ok(drawn.includes(caption), `"${caption}" drawn among ${JSON.stringify(drawn)}`);
  await saveAs(page, "Web Ace");
  await until(page, () => KavrelPage.snapshot().modal && KavrelPage.snapshot().modal.form === "FrmScores");
  const rows = (await snapshot(page)).modal.rows.map((row) => row.caption);
  assert.ok(rows[0].includes("Web Ace") && rows[0].includes("5325"), `the table's first row: ${rows[0]}`);
  await page.click('#layers .overlay button.widget[data-name="Command1"]');
  await until(page, () => KavrelPage.snapshot().modal === null && !document.querySelector("#layers .overlay"));
  await page.goto(base);
  await page.waitForFunction(() => typeof KavrelPage !== "undefined" && KavrelPage.scene.forms.length > 0, { timeout: 0 });
  const table = await page.evaluate(() => [...Module.FS.readFile("/app/score.dat")]);
  assert.strictEqual(Buffer.from(table.slice(0, 10)).toString("latin1"), "Web Ace   ");
  assert.strictEqual(Buffer.from(table.slice(10, 14)).readInt32LE(0), 5325);
});

test("help_and_about", async (t) => {
  const { page } = await open(t);
  await page.keyboard.press("F1");
  await page.waitForSelector("#layers .msgbox", { timeout: 0 });
  assert.match(await page.$eval("#layers .msgbox .text", (text) => text.textContent), /Steer the launcher/);
  await page.keyboard.press("Enter");
  await until(page, () => !document.querySelector("#layers .msgbox"));
  await page.click("#game .menubar .menu:nth-child(2) .title");
  const items = await page.$$("#game .menubar .menu:nth-child(2) .items button:not([hidden])");
  await items[items.length - 1].click();
  await page.waitForSelector("#layers .msgbox", { timeout: 0 });
  const about = await page.$eval("#layers .msgbox", (box) => box.textContent);
  assert.match(about, /Kavrel/);
  await page.click("#layers .msgbox .buttons button");
  await until(page, () => !document.querySelector("#layers .msgbox"));
});

test("touch", async (t) => {
  const phone = { viewport: { width: 390, height: 700, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" };
  const { page } = await open(t, "", { touch: phone });
  await until(page, () => KavrelPage.snapshot().form.scaleWidth === 390 * 15);
  await page.touchscreen.tap(100, 400);
  await until(page, () => KavrelPage.snapshot().menu.mnuMouse && KavrelPage.snapshot().state.ShotsFired === 1);
  const launcher = (await snapshot(page)).launcher;
  assert.ok(Math.abs(launcher.left + launcher.width / 2 - 100 * 15) <= launcher.width,
    `the launcher follows the finger: its centre at ${launcher.left + launcher.width / 2} twips`);
  const scrolls = await page.evaluate(() => document.scrollingElement.scrollHeight > innerHeight ||
    document.scrollingElement.scrollWidth > innerWidth);
  assert.strictEqual(scrolls, false, "the page does not scroll");
});

test("storage_refused", async (t) => {
  const refuse = (page) => page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, "localStorage", {
      get() { throw new DOMException("The page has no storage", "SecurityError"); },
    });
  });
  const { page } = await finishGame(t, { before: refuse });
  assert.match(await page.$eval("#notes", (notes) => notes.textContent), /refuses this page its storage \(SecurityError\)/);
  await saveAs(page, "Nobody");
  // The game says its save failed; the page says why; the game goes on.
  await page.waitForSelector("#layers .msgbox", { timeout: 0 });
  await page.click("#layers .msgbox .buttons button");
  assert.match(await page.$eval("#notes", (notes) => notes.textContent), /Scores cannot be kept/);
});

test("two_tabs_save", async (t) => {
  // Two windows of one browser (tabs in one window would leave the one
  // behind without frames). Each reports on a channel when the page asks
  // for the table's Web Lock (the test's own hold aside), and presses the
  // name window's OK when told to on another.
  const instrument = (page, tab) => page.evaluateOnNewDocument((name, ok) => {
    const request = LockManager.prototype.request;
    const asks = new BroadcastChannel("kavrel-test-lock-asks");
    LockManager.prototype.request = function (...args) {
      if (args[0] === "kavrel.score.dat" && !window.testHolding) asks.postMessage(name);
      return request.apply(this, args);
    };
    new BroadcastChannel("kavrel-test-save").onmessage = () => document.querySelector(ok).click();
  }, tab, SaveOk);
  const { page: first, browser } = await finishGame(t, { window: true, before: (page) => instrument(page, "first") });
  const second = await openPage(t, browser, new URL(FinishedGame, first.url()).href,
    { window: true, before: (page) => instrument(page, "second") });
  await atTheSave(second);
  // Both tabs finished with the table as it was, and have their names typed.
  await typeName(first, "First Tab");
  await typeName(second, "Second Tab");
  // With the lock held, both press OK at once; the lock is let go once both
  // tabs have asked for it, so their saves overlap: each must take in the
  // other's record before putting in its own.
  await first.evaluate(() => new Promise((held) => {
    const asked = new Set();
    const asks = new BroadcastChannel("kavrel-test-lock-asks");
    window.testHolding = true;
    navigator.locks.request("kavrel.score.dat", () => new Promise((release) => {
      asks.onmessage = (event) => {
        asked.add(event.data);
        if (asked.size === 2) release();
      };
      new BroadcastChannel("kavrel-test-save").postMessage("save");
      held();
    }));
    window.testHolding = false;
  }));
  for (const page of [first, second])
    await until(page, () => KavrelPage.snapshot().modal && KavrelPage.snapshot().modal.form === "FrmScores");
  // The table kept holds both, each once, with the game's score.
  const stored = Buffer.from(await first.evaluate(() => localStorage.getItem("kavrel.score.dat")), "base64");
  const records = [];
  for (let at = 0; at + 14 <= stored.length; at += 14)
    records.push([stored.subarray(at, at + 10).toString("latin1").trimEnd(), stored.readInt32LE(at + 10)]);
  for (const name of ["First Tab", "Second Tab"])
    assert.deepStrictEqual(records.filter((record) => record[0] === name), [[name, 5325]],
      `${name} in the table kept: ${JSON.stringify(records)}`);
});

// Downloads of `browser` go into a folder of the test's; each download's
// file, once whole.
async function downloadsOf(t, browser) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "kavrel-downloads-"));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true });
  const names = new Map();
  const waiting = new Map();
  session.on("Browser.downloadWillBegin", (event) => names.set(event.guid, event.suggestedFilename));
  session.on("Browser.downloadProgress", (event) => {
    if (event.state !== "completed") return;
    const file = path.join(folder, names.get(event.guid));
    const wake = waiting.get(names.get(event.guid));
    if (wake) wake(file);
  });
  return (name) => new Promise((resolve) => waiting.set(name, resolve));
}

test("recording_replays_natively", async (t) => {
  const { page, browser } = await open(t);
  const downloaded = await downloadsOf(t, browser);
  // Steps, then shots until one hits (or ten have flown): a shot has flown
  // once its sound was asked for and it is gone.
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowRight");
  for (let shots = 1; shots <= 10; ++shots) {
    await page.keyboard.press("Enter");
    await until(page, (count) => KavrelPage.soundsRequested.filter((file) => file === "Mystery1.wav").length >= count &&
      !KavrelPage.snapshot().state.ShotFlying, shots);
    if ((await snapshot(page)).state.HitCount > 0) break;
  }
  // The page's state as the recording is taken, in the same task.
  await page.evaluate(() => {
    const item = document.querySelector("#game .menubar .page-menu .items button");
    item.addEventListener("click", () => { window.stateAtDownload = KavrelPage.snapshot(); });
  });
  await page.click("#game .menubar .page-menu .title");
  const file = downloaded("kavrel-recording.txt");
  await page.click("#game .menubar .page-menu .items button");
  const recording = fs.readFileSync(await file, "utf8");
  const state = await page.evaluate(() => window.stateAtDownload);
  assert.match(recording, /^keypress 13$/m, "the recording holds a shot");
  // The recording closes with that state, and the native driver playing it
  // comes to the same.
  const lines = recording.trimEnd().split("\n");
  assert.strictEqual(lines[lines.length - 1], "# end of recording");
  assert.deepStrictEqual(JSON.parse(lines[lines.length - 2].replace(/^#= /, "")), state);
  const dumps = nativeTrace(recording).filter((event) => event.event === "dump");
  assert.deepStrictEqual(dumps[dumps.length - 1], state);
});

// The text of the message box the page shows, once it shows one.
async function messageShown(page) {
  await page.waitForSelector("#layers .msgbox", { timeout: 0 });
  return page.$eval("#layers .msgbox .text", (text) => text.textContent);
}

async function closeMessage(page) {
  await page.click("#layers .msgbox .buttons button");
  await until(page, () => !document.querySelector("#layers .msgbox"));
}

// The launcher steps left: the game plays.
async function stepsLeft(page) {
  const left = (await snapshot(page)).launcher.left;
  await page.keyboard.press("ArrowLeft");
  await until(page, (before) => KavrelPage.snapshot().launcher.left < before, left);
}

async function pickFile(page, menuItem, file) {
  await page.click("#game .menubar .page-menu .title");
  const items = await page.$$("#game .menubar .page-menu .items button");
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 0 }), items[menuItem].click()]);
  await chooser.accept([file]);
}

const PageMenu = { watchRecording: 1, loadScores: 3 };

test("damaged_files_refused", async (t) => {
  const lines = scriptText("whole_game").split("\n");
  const damaged = lines.slice(0, 30).concat(["keydown 99999"], lines.slice(30)).join("\n");
  // The native driver's refusal of the same text.
  const refusal = (() => {
    try {
      execFileSync(Replay, ["--app-dir", Dist], { input: damaged, encoding: "utf8", stdio: "pipe" });
    } catch (error) {
      assert.strictEqual(error.status, 2);
      return error.stderr.trim();
    }
    assert.fail("the native driver took the damaged recording");
  })();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "kavrel-offered-"));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  const damagedFile = path.join(folder, "damaged.txt");
  fs.writeFileSync(damagedFile, damaged);

  // Opened with the page, then picked: refused in the native driver's
  // words, and the game plays on without it.
  const { page } = await open(t, "?play=damaged.txt", { files: { "damaged.txt": damaged } });
  assert.strictEqual(await messageShown(page), `damaged.txt: ${refusal}\n\nThe game starts without it.`);
  await closeMessage(page);
  await stepsLeft(page);
  await pickFile(page, PageMenu.watchRecording, damagedFile);
  await page.waitForFunction(() => typeof KavrelPage !== "undefined" && KavrelPage.scene.forms.length > 0, { timeout: 0 });
  assert.strictEqual(await messageShown(page), `damaged.txt: ${refusal}\n\nThe game starts without it.`);
  await closeMessage(page);
  await stepsLeft(page);

  // A table taken in, then one too long for the game to read: refused with
  // what the native game says of it as its own table, the table kept.
  const table = path.join(Scenarios, "whole_game.expected-score.dat");
  await pickFile(page, PageMenu.loadScores, table);
  const stored = () => page.evaluate(() => [localStorage.getItem("kavrel.score.dat"), [...Module.FS.readFile("/app/score.dat")]]);
  await until(page, (expected) => localStorage.getItem("kavrel.score.dat") === expected,
    fs.readFileSync(table).toString("base64"));
  const kept = await stored();
  const tooLong = path.join(folder, "score.dat");
  fs.writeFileSync(tooLong, Buffer.alloc(32768 * 14, 0x41));
  const nativeApp = fs.mkdtempSync(path.join(os.tmpdir(), "kavrel-native-"));
  t.after(() => fs.rmSync(nativeApp, { recursive: true, force: true }));
  for (const name of ["Mystery0.wav", "Mystery1.wav"]) fs.copyFileSync(path.join(Dist, name), path.join(nativeApp, name));
  fs.copyFileSync(tooLong, path.join(nativeApp, "score.dat"));
  const nativeSays = execFileSync(Replay, ["--app-dir", nativeApp], { input: scriptText("whole_game"), encoding: "utf8" })
    .split("\n").filter((line) => line.includes('"event":"msgbox"')).map((line) => JSON.parse(line).text);
  assert.ok(nativeSays.length > 0, "the native game says something of the table");
  await pickFile(page, PageMenu.loadScores, tooLong);
  await until(page, (before) => document.querySelector("#layers .msgbox") ||
    localStorage.getItem("kavrel.score.dat") !== before, kept[0]);
  assert.ok(isDeepStrictEqual(await stored(), kept), "the table kept is the one taken in before");
  assert.strictEqual(await messageShown(page), `${nativeSays[0]}\n\nThe table is kept as it was.`);
  await closeMessage(page);
  await stepsLeft(page);
});
