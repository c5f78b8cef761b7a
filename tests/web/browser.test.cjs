// The web build in a real headless browser: the page loads without a console error, the play
// scene shows, a touch drag from the hand onto a free cell places the block, a stored player
// name survives a reload, and screenshots of a phone and a desktop viewport are kept.
//
//   node browser.test.cjs --site build-web --out DIR --modules DIR/node_modules [--frames SECONDS]
//
// --frames also lets the bot play for that long and prints the page's frame times.
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");

function argument(name, fallback) {
  const i = process.argv.indexOf("--" + name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const site = path.resolve(argument("site", "build-web"));
const out = path.resolve(argument("out", "web-test-output"));
const modules = path.resolve(argument("modules", path.join(__dirname, "node_modules")));
const frameSeconds = Number(argument("frames", "0"));
const { chromium } = require(path.join(modules, "playwright-core"));

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// A static server for the page's folder, on loopback only.
function serve(folder) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    const name = url.pathname === "/" ? "/index.html" : decodeURIComponent(url.pathname);
    const file = path.resolve(folder, "." + name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function findChromium() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) {
      // not this name
    }
  }
  throw new Error("no chromium on PATH; scripts/setup-web installs it");
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failures += 1;
}

// Polls the page until `predicate(state)` holds for the game's state, or the time runs out.
async function waitForState(page, predicate, what, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  let state = null;
  while (Date.now() < deadline) {
    state = await page.evaluate(() => (typeof Module !== "undefined" && Module.zunoState ? Module.zunoState() : null));
    if (state && predicate(state)) return state;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(state)}`);
}

// A touch drag through the browser's own input pipeline, in CSS pixels.
async function touchDrag(cdp, from, to, steps = 20) {
  const point = (p) => [{ x: p[0], y: p[1], id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    const p = [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
    await new Promise((r) => setTimeout(r, 16));
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// The game's screen points are drawable pixels; the page's events are CSS pixels.
async function toCss(page, state, p) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  return [box.x + (p[0] * box.w) / state.screen[0], box.y + (p[1] * box.h) / state.screen[1]];
}

// Lets the bot play and prints the page's frame times (animation frame to animation frame).
async function measureFrames(page, seconds) {
  await page.evaluate(() => Module.zunoAutoplay());
  const before = await page.evaluate(() => Module.zunoState().moves);
  const deltas = await page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        const times = [];
        let last = performance.now();
        const end = last + ms;
        const frame = (now) => {
          times.push(now - last);
          last = now;
          if (now < end) requestAnimationFrame(frame);
          else resolve(times);
        };
        requestAnimationFrame(frame);
      }),
    seconds * 1000
  );
  const after = await page.evaluate(() => Module.zunoState().moves);
  deltas.sort((a, b) => a - b);
  const mean = deltas.reduce((a, b) => a + b, 0) / deltas.length;
  const at = (q) => deltas[Math.min(deltas.length - 1, Math.floor(q * deltas.length))].toFixed(1);
  console.log(
    `frames over ${seconds} s of bot play: ${deltas.length} (${(1000 / mean).toFixed(1)} a second), ` +
      `median ${at(0.5)} ms, 95th ${at(0.95)} ms, 99th ${at(0.99)} ms, longest ${at(1)} ms; ` +
      `the bot made ${after - before} moves`
  );
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  if (!fs.existsSync(path.join(site, "index.html"))) throw new Error(`no web build in ${site}; run make web`);
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zuno-chromium-"));
  const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !asRoot,
    args: [
      "--headless",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
    viewport: { width: 390, height: 844 },
    hasTouch: true,
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    const log = fs.createWriteStream(path.join(out, "console.log"));
    page.on("console", (m) => {
      log.write(`${m.type()}: ${m.text()}\n`);
      if (m.type() === "error") errors.push(m.text());
    });
    page.on("pageerror", (e) => errors.push(String(e)));

    await page.goto(url);
    await waitForState(page, (s) => s.scene === "Main" && Array.isArray(s.board) && s.move, "the play scene");
    check(true, "the play scene shows");
    const firstFrameMs = await page.evaluate(() => Module.zunoFirstFrameAt);
    console.log(`first frame drawn ${Math.round(firstFrameMs)} ms after the page started loading`);
    // The hand's block slides in; let it come to rest before the drag and the screenshot.
    await page.waitForTimeout(1500);
    const resting = await waitForState(page, (s) => s.move, "a block in the hand");
    await page.screenshot({ path: path.join(out, "phone-390x844.png") });

    const cdp = await context.newCDPSession(page);
    await touchDrag(cdp, await toCss(page, resting, resting.move.grab), await toCss(page, resting, resting.move.drop));
    const after = await waitForState(page, (s) => s.moves > resting.moves, "the move count to rise", 10000).catch(
      (e) => {
        console.log(String(e));
        return null;
      }
    );
    check(after !== null, "a touch drag places the block (moves went up)");
    check(after !== null && JSON.stringify(after.board) !== JSON.stringify(resting.board), "the board changed");
    if (after) console.log(`board after the drag:\n  ${after.board.join("\n  ")}`);

    await page.setViewportSize({ width: 1280, height: 720 });
    await page.waitForTimeout(1000);
    await page.screenshot({ path: path.join(out, "desktop-1280x720.png") });

    // A stored name must come back from the browser's storage after a reload.
    const name = "Ada \u00e9\u00e8 " + Date.now();
    await page.evaluate((n) => Module.zunoSetPlayerName(n), name);
    await page.waitForFunction(() => Module.zunoProfile && !Module.zunoProfile.saving && !Module.zunoProfile.again);
    await page.reload();
    const reloaded = await waitForState(page, (s) => s.scene === "Main", "the play scene after the reload").catch(() => null);
    check(reloaded !== null && reloaded.playerName === name, `the player name survives a reload (${reloaded && reloaded.playerName})`);

    if (frameSeconds > 0) await measureFrames(page, frameSeconds);

    // Without a GPU the game draws in software; SDL's WebGL renderer must work as well.
    const drawing = [];
    page.on("console", (m) => {
      if (m.text().startsWith("Drawing with")) drawing.push(m.text());
    });
    await page.goto(url + "?renderer=opengles2");
    const webgl = await waitForState(page, (s) => s.scene === "Main" && s.move, "the play scene in WebGL").catch(() => null);
    check(webgl !== null && drawing.includes("Drawing with opengles2"), `the play scene shows in WebGL (${drawing})`);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(out, "desktop-1280x720-webgl.png") });

    check(errors.length === 0, `no console error${errors.length ? ": " + errors.join(" | ") : ""}`);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main()
  .catch((e) => {
    console.log(`FAILED: ${e && e.stack ? e.stack : e}`);
    failures += 1;
  })
  .then(() => process.exit(failures ? 1 : 0));
