"use strict";
// What the player asks of the page rather than of the game, in Debian's
// Chromium: a game controller (a virtual one, standing in for the Gamepad
// API's navigator.getGamepads), pause, sound off and full screen. Run by
// ctest one test at a time (web.browser.NAME); every wait is for a state
// of the page or of the game's clock, never a time.
//   node --test --test-name-pattern=NAME play.test.js   (DIST and REPLAY set)
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const test = require("node:test");
const { open, snapshot, until, finishGame, nativeTrace } = require("./harness");
const { decodePng, decodeBmp, colourBox, drawnNear } = require("./images");

const Buttons = { south: 0, start: 9, up: 12, down: 13, left: 14, right: 15 };
// The launcher's art as the game shows it, by its picture's resource number.
const launcherArt = (picture) =>
  decodeBmp(fs.readFileSync(path.resolve(__dirname, `../../../resources/launcher_${picture}.bmp`)));

// Pads the page reads through navigator.getGamepads, in the standard
// mapping; the test plugs them in, presses their buttons and moves their
// left sticks.
const virtualPads = (page) => page.evaluateOnNewDocument(() => {
  const pads = [null, null, null, null];
  Object.defineProperty(Navigator.prototype, "getGamepads", {
    configurable: true,
    value: () => pads.map((pad, index) => pad && {
      index, connected: true, mapping: "standard", id: "virtual pad",
      buttons: pad.buttons.map((pressed) => ({ pressed, touched: pressed, value: pressed ? 1 : 0 })),
      axes: pad.axes.slice(),
    }),
  });
  window.pads = {
    plug: (index) => {
      pads[index] = { buttons: new Array(17).fill(false), axes: [0, 0, 0, 0] };
      window.dispatchEvent(new Event("gamepadconnected"));
    },
    unplug: (index) => { pads[index] = null; },
    button: (index, button, pressed) => { pads[index].buttons[button] = pressed; },
    axis: (index, axis, value) => { pads[index].axes[axis] = value; },
  };
});

const button = (page, index, which, pressed) =>
  page.evaluate((i, b, p) => window.pads.button(i, b, p), index, Buttons[which], pressed);

// Two animation frames of the page: it has read the pads since.
const framesPass = (page) =>
  page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

// The game's state once its clock has gone `ms` beyond `t`.
async function after(page, t, ms) {
  await until(page, (at) => KavrelPage.snapshot().t >= at, t + ms);
  return snapshot(page);
}

// The game so far as the page records it (Page ▸ Download recording).
const recording = (page) => page.evaluate(() => Module.UTF8ToString(Module._kavrel_recording()));

// The player's input lines of a recording, the time let pass left out.
const inputLines = (text) => text.split("\n")
  .filter((line) => line && !line.startsWith("#") && !/^(advance|frame|dump)\b/.test(line));

// The recording replayed by the driver: the state it dumps at its end
// must be the one the page wrote beside it.
function replaysToItsSnapshot(text) {
  const dumps = nativeTrace(text).filter((event) => event.event === "dump");
  const written = text.split("\n").filter((line) => line.startsWith("#= ")).map((line) => line.slice(3));
  assert.ok(dumps.length >= 1, "the replay dumps the state");
  assert.deepStrictEqual(dumps[dumps.length - 1], JSON.parse(written[written.length - 1]));
}

test("pad_steps_and_repeats", async (t) => {
  const { page } = await open(t, "", { before: virtualPads });
  await page.evaluate(() => window.pads.plug(0));
  const start = (await snapshot(page)).launcher;
  const step = start.width / 2;
  // A press of the d-pad steps as an arrow key does.
  await button(page, 0, "left", true);
  await until(page, (left) => KavrelPage.snapshot().launcher.left < left, start.left);
  await button(page, 0, "left", false);
  // Held, it repeats: more steps than presses.
  const tapped = (await snapshot(page)).launcher.left;
  await button(page, 0, "right", true);
  await until(page, (left, s) => KavrelPage.snapshot().launcher.left >= left + 3 * s, tapped, step);
  await button(page, 0, "right", false);
  // Let go, it stops: a second of the game's time on, no step more.
  const released = await after(page, (await snapshot(page)).t, 1000);
  const later = await after(page, released.t, 1000);
  assert.strictEqual(later.launcher.left, released.launcher.left, "no step after the d-pad is let go");
  // The left stick, pushed past its dead zone, steps too.
  await page.evaluate(() => window.pads.axis(0, 0, -0.9));
  await until(page, (left) => KavrelPage.snapshot().launcher.left < left, later.launcher.left);
  await page.evaluate(() => window.pads.axis(0, 0, 0));
  // The recording is the keyboard's: arrow keys only, one per step.
  const text = await recording(page);
  const lines = inputLines(text);
  const now = (await snapshot(page)).launcher.left;
  const net = lines.filter((line) => line === "keydown 39").length - lines.filter((line) => line === "keydown 37").length;
  assert.deepStrictEqual(lines.filter((line) => line !== "keydown 37" && line !== "keydown 39").filter(
    (line) => !line.startsWith("resize ")), [], "nothing but the arrows' key downs");
  assert.ok(lines.filter((line) => line === "keydown 39").length > 1, "the held right repeated");
  assert.strictEqual(now, start.left + net * step);
  replaysToItsSnapshot(text);
});

test("pad_fires_pauses_answers", async (t) => {
  const { page } = await open(t, "", { before: virtualPads });
  await page.evaluate(() => window.pads.plug(0));
  // The south button fires as Enter does.
  await button(page, 0, "south", true);
  await until(page, () => KavrelPage.snapshot().state.ShotsFired === 1);
  await button(page, 0, "south", false);
  // Start pauses and resumes, as P does.
  await button(page, 0, "start", true);
  await until(page, () => KavrelPage.paused);
  await button(page, 0, "start", false);
  await framesPass(page);
  await button(page, 0, "start", true);
  await until(page, () => !KavrelPage.paused);
  await button(page, 0, "start", false);
  // A message box: the south button presses its focused button.
  await page.keyboard.press("F1");
  await page.waitForSelector("#layers .msgbox", { timeout: 0 });
  await button(page, 0, "south", true);
  await until(page, () => !document.querySelector("#layers .msgbox"));
  await button(page, 0, "south", false);
  const lines = inputLines(await recording(page));
  assert.deepStrictEqual(lines.filter((line) => !line.startsWith("resize ")).slice(0, 2), ["keydown 13", "keypress 13"],
    "the south button is Enter's key down and key press");
});

// Presses and lets go of a pad's button until the focused element is the
// one named `name` (a widget's data-name): the d-pad moving the focus.
async function padFocus(page, which, name) {
  const focusedName = () => page.evaluate(() => document.activeElement && document.activeElement.dataset.name);
  for (let tries = 0; tries < 8 && (await focusedName()) !== name; ++tries) {
    await button(page, 0, which, true);
    await framesPass(page);
    await button(page, 0, which, false);
    await framesPass(page);
  }
  assert.strictEqual(await focusedName(), name, `the d-pad brought the focus to ${name}`);
}

async function padPress(page) {
  await button(page, 0, "south", true);
  await framesPass(page);
  await button(page, 0, "south", false);
  await framesPass(page);
}

test("pad_small_windows", async (t) => {
  const { page } = await finishGame(t, { before: virtualPads });
  await page.evaluate(() => window.pads.plug(0));
  // The game over: the d-pad brings the focus to Save, the south button
  // presses it.
  await padFocus(page, "down", "CmdSave");
  await padPress(page);
  const box = await page.waitForSelector("#layers .overlay input.widget", { timeout: 0 });
  await box.type("Pad Ace");
  await until(page, () => KavrelPage.snapshot().modal && KavrelPage.snapshot().modal.text === "Pad Ace");
  // In the name window the d-pad moves on to its button.
  await padFocus(page, "right", "Command1");
  await padPress(page);
  await until(page, () => KavrelPage.snapshot().modal && KavrelPage.snapshot().modal.form === "FrmScores");
  const rows = (await snapshot(page)).modal.rows.map((row) => row.caption);
  assert.ok(rows[0].includes("Pad Ace"), `the table's first row: ${rows[0]}`);
  await padFocus(page, "right", "Command1");
  await padPress(page);
  await until(page, () => KavrelPage.snapshot().modal === null && !document.querySelector("#layers .overlay"));
});

test("pad_plugged_mid_game", async (t) => {
  const { page } = await open(t, "", { before: virtualPads });
  const start = await snapshot(page);
  // Two pads plugged in during play: the second steers.
  await page.evaluate(() => window.pads.plug(0));
  await page.evaluate(() => window.pads.plug(1));
  await button(page, 1, "right", true);
  await until(page, (left) => KavrelPage.snapshot().launcher.left > left, start.launcher.left);
  // Pulled out while held: its key comes up, the repeat stops.
  await page.evaluate(() => window.pads.unplug(1));
  const gone = await after(page, (await snapshot(page)).t, 1000);
  const later = await after(page, gone.t, 1000);
  assert.strictEqual(later.launcher.left, gone.launcher.left, "no step after the pad is pulled out");
  // The one left steers on.
  await button(page, 0, "left", true);
  await until(page, (left) => KavrelPage.snapshot().launcher.left < left, later.launcher.left);
  await button(page, 0, "left", false);
});

test("pause_stops_the_clock", async (t) => {
  const { page } = await open(t);
  await page.keyboard.press("Enter");
  await until(page, () => KavrelPage.snapshot().state.ShotFlying);
  await page.keyboard.press("p");
  await until(page, () => KavrelPage.paused);
  const held = await snapshot(page);
  assert.strictEqual(await page.$eval("#game .paused-notice", (notice) => notice.hidden ? "" : notice.textContent),
    "Paused — press P");
  // The field stays drawn, the notice's white letters over it.
  const shot = decodePng(Buffer.from(await page.screenshot({ type: "png" })));
  const at = { x: Math.round(held.launcher.left / 15), y: 20 + Math.round(held.launcher.top / 15) };
  assert.ok(drawnNear(shot, at, launcherArt(held.launcher.picture), 1), "the launcher is drawn under the pause");
  const notice = await page.$eval("#game .paused-notice", (element) => {
    const box = element.getBoundingClientRect();
    return { x: Math.ceil(box.left), y: Math.ceil(box.top), width: Math.floor(box.width), height: Math.floor(box.height) };
  });
  assert.ok(colourBox(shot, notice, [255, 255, 255]), "the notice shows in white");
  // Three seconds of the page's time: the game's clock, the targets and the
  // shot stand; keys wait.
  const since = await page.evaluate(() => performance.now());
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("Enter");
  await until(page, (from) => performance.now() > from + 3000, since);
  assert.deepStrictEqual(await snapshot(page), held);
  const pauseItem = "#game .menubar .items button[aria-checked=true]";
  assert.ok(await page.$$eval(pauseItem, (items) => items.some((item) => item.textContent.startsWith("Pause"))),
    "Control ▸ Pause is checked");
  await page.keyboard.press("p");
  await until(page, () => !KavrelPage.paused);
  const going = await after(page, held.t, 200);
  assert.ok(going.shot.top !== held.shot.top || !going.state.ShotFlying, "the shot goes on");
  // The keys pressed while paused were not taken; no trace of the pause in
  // the recording: it replays to the same state.
  const text = await recording(page);
  assert.deepStrictEqual(inputLines(text).filter((line) => !line.startsWith("resize ")), ["keydown 13", "keypress 13"]);
  assert.ok(!/pause/i.test(text), "the recording says nothing of the pause");
  replaysToItsSnapshot(text);
});

test("pause_on_blur_and_hidden", async (t) => {
  const { page } = await open(t);
  await page.evaluate(() => window.dispatchEvent(new Event("blur")));
  await until(page, () => KavrelPage.paused);
  // Only the player resumes: Control ▸ Pause.
  await page.click("#game .menubar .menu:first-child .title");
  const items = await page.$$("#game .menubar .menu:first-child .items button");
  const captions = await Promise.all(items.map((item) => item.evaluate((button) => button.textContent)));
  await items[captions.findIndex((caption) => caption.startsWith("Pause"))].click();
  await until(page, () => !KavrelPage.paused);
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await until(page, () => KavrelPage.paused);
  await page.evaluate(() => { delete document.hidden; });
  await page.keyboard.press("p");
  await until(page, () => !KavrelPage.paused);
  // A message box is no play: losing the focus then pauses nothing.
  await page.keyboard.press("F1");
  await page.waitForSelector("#layers .msgbox", { timeout: 0 });
  assert.strictEqual(await page.evaluate(() => {
    window.dispatchEvent(new Event("blur"));
    return KavrelPage.paused;
  }), false);
});

// Enter fires; the shot asks for its sound and flies out.
async function fire(page) {
  const before = await page.evaluate(() => KavrelPage.soundsRequested.length);
  await page.keyboard.press("Enter");
  await until(page, (n) => KavrelPage.soundsRequested.length > n && !KavrelPage.snapshot().state.ShotFlying, before);
}

test("mute_remembered", async (t) => {
  const flags = ["--autoplay-policy=no-user-gesture-required"];
  const { page, base } = await open(t, "", { flags });
  await page.keyboard.press("m");
  await until(page, () => !KavrelPage.soundOn);
  await fire(page);
  assert.ok(await page.evaluate(() => KavrelPage.soundsRequested.length) >= 1, "the game asked for its sound");
  assert.strictEqual(await page.evaluate(() => window.soundStarts), 0, "muted, no Web Audio source starts");
  // Remembered after a reload.
  await page.goto(base);
  await page.waitForFunction(() => typeof KavrelPage !== "undefined" && KavrelPage.scene.forms.length > 0, { timeout: 0 });
  assert.strictEqual(await page.evaluate(() => KavrelPage.soundOn), false);
  await fire(page);
  assert.strictEqual(await page.evaluate(() => window.soundStarts), 0);
  await page.keyboard.press("m");
  await until(page, () => KavrelPage.soundOn);
  await fire(page);
  await until(page, () => window.soundStarts >= 1);
  // A browser that refuses the page its storage: muting works all the same.
  const refuse = (refused) => refused.evaluateOnNewDocument(() => {
    Object.defineProperty(window, "localStorage", {
      get() { throw new DOMException("The page has no storage", "SecurityError"); },
    });
  });
  const { page: refusing } = await open(t, "", { flags, before: refuse });
  await refusing.keyboard.press("m");
  await until(refusing, () => !KavrelPage.soundOn);
  await fire(refusing);
  assert.strictEqual(await refusing.evaluate(() => window.soundStarts), 0);
});

test("full_screen", async (t) => {
  const screen = { width: 1024, height: 768 };
  const { page } = await open(t, "", {
    windowed: true,
    flags: ["--window-size=634,432", `--screen-info={${screen.width}x${screen.height}}`],
  });
  await until(page, () => KavrelPage.snapshot().form.scaleWidth === innerWidth * 15);
  const windowed = await snapshot(page);
  const fromBottom = (state) => state.form.scaleHeight - state.launcher.top;
  await page.keyboard.press("F11");
  // The game's own resize handler places the launcher for the screen.
  await until(page, (w) => document.fullscreenElement && KavrelPage.snapshot().form.scaleWidth === w * 15, screen.width);
  const full = await snapshot(page);
  assert.strictEqual(full.form.scaleHeight, (screen.height - 20) * 15);
  assert.strictEqual(fromBottom(full), fromBottom(windowed), "the launcher stands as far above the bottom");
  await until(page, () => {
    const canvas = document.querySelector("#game .client canvas").getBoundingClientRect();
    return canvas.width === innerWidth && canvas.height === innerHeight - 20;
  });
  // Leaving gives the window back its size.
  await page.keyboard.press("F11");
  await until(page, (w) => !document.fullscreenElement && KavrelPage.snapshot().form.scaleWidth === w,
    windowed.form.scaleWidth);
  const back = await snapshot(page);
  assert.strictEqual(back.form.scaleHeight, windowed.form.scaleHeight);
  assert.strictEqual(fromBottom(back), fromBottom(windowed));
});
