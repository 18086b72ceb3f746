"use strict";
// The browser version's speed beside the minimal canvas page
// (bench/web/minimal), in Debian's Chromium, headless, driven by the
// puppeteer-core the browser tests pin (tests/web/browser):
//   - navigation to the first painted frame: from the start of navigation to
//     the animation frame after the page first draws on a canvas it shows;
//   - the renderer's CPU per second of play: time on the cores of the
//     renderer processes (the Chrome DevTools Protocol's
//     SystemInfo.getProcessInfo) and the page's main-thread task time
//     (Performance.getMetrics TaskDuration) over the same seconds;
//   - frame steps per second: the game's virtual clock (10 ms a step), the
//     minimal page's own count.
// Each page in a fresh browser and profile, taken in turn, rounds times;
// medians printed. Benchmarks, not tests: nothing fails on a missed goal.
//
//   node bench/web/page_speed.js [--rounds N] [--seconds S] [--settle S] [--unlimited-frames]
//     [--other DIR[,DIR...]]
// after bash scripts/build-web (dist/web/ and build-web/bench/web/minimal/page/);
// --other takes other builds of the game's page in turn with them (other1, other2, ...);
// --settle waits that many seconds after the first frame before measuring
// (1: the figures then include the browser compiling the core's hot
// functions again in the background, which goes on for some seconds).
const path = require("path");
const { serve, launch } = require("../../tests/web/browser/harness");

const Root = path.resolve(__dirname, "../..");
const Pages = {
  game: { folder: path.join(Root, "dist/web"), steps: () => KavrelPage.snapshot().t / 10 },
  minimal: { folder: path.join(Root, "build-web/bench/web/minimal/page"), steps: () => window.minimalSteps },
};

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at < 0 ? fallback : process.argv[at + 1];
}

// The first drawing on a canvas of the document, and the animation frame
// after it: the frame that shows it has been made.
function watchFirstPaint() {
  const Context = CanvasRenderingContext2D.prototype;
  for (const name of ["fillRect", "drawImage", "putImageData", "fillText"]) {
    const draw = Context[name];
    Context[name] = function (...args) {
      if (window.firstDrawn === undefined && this.canvas.isConnected) {
        window.firstDrawn = performance.now();
        requestAnimationFrame(() => { window.firstPaintedFrame = performance.now(); });
      }
      return draw.apply(this, args);
    };
  }
}

async function rendererCpu(session) {
  const { processInfo } = await session.send("SystemInfo.getProcessInfo");
  return processInfo.filter((process) => process.type === "renderer").reduce((sum, process) => sum + process.cpuTime, 0);
}

async function taskDuration(page) {
  const { metrics } = await page._client().send("Performance.getMetrics");
  return metrics.find((metric) => metric.name === "TaskDuration").value;
}

async function measure(name, seconds, settle, flags) {
  const server = await serve(Pages[name].folder);
  const browser = await launch(flags);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 634, height: 432 });
    await page.evaluateOnNewDocument(watchFirstPaint);
    await page._client().send("Performance.enable");
    const session = await browser.target().createCDPSession();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.firstPaintedFrame !== undefined, { timeout: 0, polling: 50 });
    const firstPaint = await page.evaluate(() => window.firstPaintedFrame);
    await new Promise((resolve) => setTimeout(resolve, settle * 1000));
    const steps = Pages[name].steps;
    const before = { cpu: await rendererCpu(session), task: await taskDuration(page), steps: await page.evaluate(steps),
      at: Date.now() };
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const after = { cpu: await rendererCpu(session), task: await taskDuration(page), steps: await page.evaluate(steps),
      at: Date.now() };
    const elapsed = (after.at - before.at) / 1000;
    return {
      firstPaint,
      cpu: (1000 * (after.cpu - before.cpu)) / elapsed,
      task: (1000 * (after.task - before.task)) / elapsed,
      steps: (after.steps - before.steps) / elapsed,
    };
  } finally {
    await browser.close();
    server.close();
  }
}

const median = (values) => {
  const sorted = values.slice().sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function main() {
  const rounds = Number(option("--rounds", 5));
  const seconds = Number(option("--seconds", 10));
  const settle = Number(option("--settle", 1));
  const other = option("--other", null);
  if (other) {
    for (const [index, folder] of other.split(",").entries())
      Pages["other" + (index + 1)] = { folder: path.resolve(folder), steps: Pages.game.steps };
  }
  const flags = process.argv.includes("--unlimited-frames") ? ["--disable-frame-rate-limit", "--disable-gpu-vsync"] : [];
  const runs = Object.fromEntries(Object.keys(Pages).map((name) => [name, []]));
  for (let round = 1; round <= rounds; ++round) {
    for (const name of Object.keys(runs)) {
      const run = await measure(name, seconds, settle, flags);
      runs[name].push(run);
      console.log(`round ${round} ${name}: first painted frame ${run.firstPaint.toFixed(0)} ms, renderer CPU ` +
        `${run.cpu.toFixed(1)} ms/s, main-thread tasks ${run.task.toFixed(1)} ms/s, ${run.steps.toFixed(1)} steps/s`);
    }
  }
  const figures = [["first painted frame (ms)", "firstPaint"], ["renderer CPU (ms per s)", "cpu"],
    ["main-thread tasks (ms per s)", "task"], ["frame steps per s", "steps"]];
  console.log(`\nmedians of ${rounds} rounds, ${seconds} s each after ${settle} s${flags.length ? ", frames unlimited" : ""}`);
  const names = Object.keys(runs);
  console.log(`${"figure".padEnd(30)} ${names.map((name) => name.padStart(9)).join(" ")}   ratio to minimal`);
  for (const [label, key] of figures) {
    const medians = names.map((name) => median(runs[name].map((run) => run[key])));
    const minimal = medians[names.indexOf("minimal")];
    console.log(`${label.padEnd(30)} ${medians.map((value) => value.toFixed(1).padStart(9)).join(" ")}   ` +
      medians.filter((_, index) => names[index] !== "minimal").map((value) => (value / minimal).toFixed(2)).join(" "));
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
