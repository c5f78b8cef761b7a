// The web build in a real headless browser, served with its online services by zuno-server
// from one origin: the page loads without a console error and opens on the start menu, a tap on
// "Start" leads to the name entry, a name typed into it is stored and leads to play, taps read
// the mascot's introduction, a touch drag from the hand onto a free cell places the block, the
// stored name survives a reload and leads straight to play, the bot's words get definitions from
// the server, its finished game reaches the leaderboard and the usage events are delivered, and
// screenshots of a phone and a desktop viewport are kept.
//
//   node browser.test.cjs --site build-web --server zuno-server --out DIR --modules DIR/node_modules
//                         [--frames SECONDS]
//
// --frames also lets the bot play for that long and prints the page's frame times.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync, spawn } = require("child_process");

function argument(name, fallback) {
  const i = process.argv.indexOf("--" + name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const site = path.resolve(argument("site", "build-web"));
const serverBinary = path.resolve(argument("server", "build/bin/zuno-server"));
const out = path.resolve(argument("out", "web-test-output"));
const modules = path.resolve(argument("modules", path.join(__dirname, "node_modules")));
const frameSeconds = Number(argument("frames", "0"));
const { chromium } = require(path.join(modules, "playwright-core"));

// zuno-server on a free loopback port, serving the page's folder and the API over plain HTTP,
// with a database of its own. Resolves with the process and its address once it listens.
function startServer(folder, work) {
  const database = path.join(work, "leaderboard.sqlite3");
  const child = spawn(
    serverBinary,
    ["--static", folder, "--plain-http", "--listen", "127.0.0.1:0", "--database", "sqlite:" + database, "--quiet"],
    { stdio: ["ignore", "ignore", "pipe"] }
  );
  const log = fs.createWriteStream(path.join(out, "server.log"));
  child.stderr.pipe(log);
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("zuno-server did not start within 10 s")), 10000);
    child.on("error", (e) => reject(new Error(`cannot start ${serverBinary}: ${e.message}`)));
    child.on("exit", (code) => reject(new Error(`zuno-server exited with ${code}; see ${path.join(out, "server.log")}`)));
    // Its first line on stderr names the address it listens on.
    child.stderr.on("data", (chunk) => {
      text += chunk;
      const line = text.split("\n").find((l) => l.includes('"listening"'));
      if (!line) return;
      clearTimeout(timer);
      resolve({ child, address: JSON.parse(line).listening });
    });
  });
}

function stopServer(server) {
  if (!server || server.child.exitCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    server.child.removeAllListeners("exit");
    server.child.on("exit", () => resolve());
    server.child.kill("SIGTERM");
  });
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

// A tap on the button with this caption, where the game's state says it is.
async function tapButton(page, cdp, caption) {
  const state = await waitForState(
    page,
    (s) => Array.isArray(s.buttons) && s.buttons.some((b) => b.text === caption),
    `a "${caption}" button`
  );
  const at = await toCss(page, state, state.buttons.find((b) => b.text === caption).at);
  await touchTap(cdp, at);
}

async function touchTap(cdp, at) {
  const point = [{ x: at[0], y: at[1], id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
  await new Promise((r) => setTimeout(r, 50));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// Reads the mascot's messages through as a player does: a tap finishes the typing, the next
// goes on. Resolves with the number of taps it took.
async function readMascot(page, cdp) {
  let taps = 0;
  for (; taps < 80; taps++) {
    const state = await page.evaluate(() => Module.zunoState());
    if (!state.mascotTalking) break;
    await touchTap(cdp, await toCss(page, state, [state.screen[0] / 2, state.screen[1] / 2]));
    await page.waitForTimeout(250);
  }
  return taps;
}

// From the start menu on: a tap on "Start", then whatever scene comes first after it.
async function startGame(page, cdp) {
  await waitForState(page, (s) => s.scene === "Start", "the start menu");
  await tapButton(page, cdp, "Start");
  return waitForState(page, (s) => s.scene !== "Start" && s.scene !== "", "the scene after the start menu");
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

// A name typed the instant the entry appears: a fresh profile, a tap on "Start", and typing
// from the first frame the name entry is the scene, without waiting for any focus; a tap beside
// the field halfway leaves it listening. Every letter must reach the stored name.
async function checkInstantName(url, work) {
  const context = await launchBrowser(path.join(work, "chromium-instant-name"));
  try {
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    await page.goto(url);
    await startGame(page, cdp);
    const entry = await waitForState(page, (s) => s.scene === "Name", "the name entry", 10000);
    await page.keyboard.type("Kill", { delay: 15 });
    await touchTap(cdp, await toCss(page, entry, [entry.screen[0] / 2, entry.screen[1] - 20]));
    await page.keyboard.type(" Test", { delay: 15 });
    await page.keyboard.press("Enter");
    const playing = await waitForState(page, (s) => s.scene === "Main", "the play scene after the name", 10000).catch(
      () => null
    );
    check(
      playing !== null && playing.playerName === "Kill Test",
      `a name typed the instant the entry appears is stored whole (${playing && playing.playerName})`
    );
  } finally {
    await context.close();
  }
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  if (!fs.existsSync(path.join(site, "index.html"))) throw new Error(`no web build in ${site}; run make web`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "zuno-web-test-"));
  const profile = path.join(work, "chromium");
  let server = null;
  let context = null;
  try {
    server = await startServer(site, work);
    context = await launchBrowser(profile);
    await runPage(context, `http://${server.address}/`);
    await checkInstantName(`http://${server.address}/`, work);
  } finally {
    if (context) await context.close();
    await stopServer(server);
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// A console error the game expects: the dictionary answers 404 for a word it does not know,
// and the browser reports every failed load.
function expectedError(message) {
  const where = message.location ? message.location().url : "";
  return where.includes("/api/v2/entries/") && /status of 404/.test(message.text());
}

// Lets the bot play and checks that the page's own server took part: a word's definition came
// back, the game's submission is on the leaderboard with the rank the server gave it, and the
// usage events arrived. A whole game takes minutes, so the page submits the score the bot has
// reached as a finished game does.
async function checkOnline(page, url, name) {
  const before = await waitForState(page, (s) => s.scene === "Main" && s.move, "the play scene");
  await page.evaluate(() => Module.zunoAutoplay());
  const defined = await waitForState(page, (s) => s.definition && s.definition !== before.definition, "a definition", 30000).catch(
    (e) => console.log(String(e))
  );
  check(defined !== undefined, `a word's definition arrives from the server (${defined && defined.definition})`);

  await waitForState(page, (s) => s.score > 0, "a score above 0", 20000);
  await page.evaluate(() => Module.zunoSubmitScore());
  const ranked = await waitForState(
    page,
    (s) => s.submissions > 0 && !s.submissionPending,
    "the submission and its rank lookup",
    20000
  ).catch((e) => console.log(String(e)));
  check(ranked !== undefined && ranked.rank === 1, `the server ranks the submitted game first (${ranked && ranked.rank})`);
  const answer = await fetch(`${url}leaderboards/load-scores.php?amt=50&p=0&game=zuno`);
  const board = answer.ok ? await answer.json() : { scores: [] };
  const row = board.scores.find((r) => r.name === name);
  check(
    ranked !== undefined && row !== undefined && Number(row.score) === ranked.submittedScore,
    `the leaderboard holds the game (${ranked && ranked.submittedScore} points: ${JSON.stringify(row)})`
  );

  const delivered = await waitForState(page, (s) => s.analyticsDelivered > 0, "the usage events", 10000).catch((e) =>
    console.log(String(e))
  );
  check(delivered !== undefined, `the usage events are posted to the server (${delivered && delivered.analyticsDelivered} bytes)`);
}

async function launchBrowser(profile) {
  const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
  return chromium.launchPersistentContext(profile, {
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
}

// The page itself: loading, touch, storage, the online services and both renderers.
async function runPage(context, url) {
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  const log = fs.createWriteStream(path.join(out, "console.log"));
  page.on("console", (m) => {
    log.write(`${m.type()}: ${m.text()}\n`);
    if (m.type() === "error" && !expectedError(m)) errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));

  await page.goto(url);
  const menu = await waitForState(page, (s) => s.scene === "Start", "the start menu");
  check(true, "the first scene reaches the start menu");
  check(!menu.buttons.some((b) => b.text === "Quit"), "a page that cannot close its tab offers no Quit");
  const firstFrameMs = await page.evaluate(() => Module.zunoFirstFrameAt);
  console.log(`first frame drawn ${Math.round(firstFrameMs)} ms after the page started loading`);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(out, "phone-390x844-start.png") });

  // A first visit asks for a name: typed into the page's own text box, as a phone's keyboard
  // types, and Enter goes on to play.
  const cdp = await context.newCDPSession(page);
  const afterStart = await startGame(page, cdp);
  check(afterStart.scene === "Name", `a first game asks for a name (${afterStart.scene})`);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === "zuno-text-entry", null, {
    timeout: 10000,
  });
  const name = "Ada \u00e9\u00e8 " + (Date.now() % 100000);
  // A slip mended with Backspace must delete one character, not two.
  await page.keyboard.type(name + "x", { delay: 20 });
  await page.keyboard.press("Backspace");
  await page.keyboard.press("Enter");
  const playing = await waitForState(page, (s) => s.scene === "Main", "the play scene after the name");
  check(playing.playerName === name, `the typed name is stored (${playing.playerName})`);

  await waitForState(page, (s) => s.mascotTalking, "the mascot's introduction", 10000).catch((e) => console.log(String(e)));
  const taps = await readMascot(page, cdp);
  const resting = await waitForState(page, (s) => s.move && !s.mascotTalking, "a block in the hand");
  check(taps > 0, `taps read the mascot's introduction (${taps} taps)`);
  // The hand's block slides in; let it come to rest before the drag and the screenshot.
  await page.waitForTimeout(1500);
  const before = await waitForState(page, (s) => s.move, "a block in the hand");
  await page.screenshot({ path: path.join(out, "phone-390x844.png") });

  await touchDrag(cdp, await toCss(page, before, before.move.grab), await toCss(page, before, before.move.drop));
  const after = await waitForState(page, (s) => s.moves > before.moves, "the move count to rise", 10000).catch(
    (e) => {
      console.log(String(e));
      return null;
    }
  );
  check(after !== null, "a touch drag places the block (moves went up)");
  check(after !== null && JSON.stringify(after.board) !== JSON.stringify(before.board), "the board changed");
  if (after) console.log(`board after the drag:\n  ${after.board.join("\n  ")}`);

  await page.setViewportSize({ width: 1280, height: 720 });
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(out, "desktop-1280x720.png") });

  // The name and the tutorial marks must come back from the browser's storage after a reload.
  await page.waitForFunction(() => Module.zunoProfile && !Module.zunoProfile.saving && !Module.zunoProfile.again);
  await page.reload();
  const reloaded = await waitForState(page, (s) => s.scene === "Start", "the start menu after the reload").catch(() => null);
  check(reloaded !== null && reloaded.playerName === name, `the player name survives a reload (${reloaded && reloaded.playerName})`);
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(out, "desktop-1280x720-start.png") });
  const again = await startGame(page, cdp);
  check(again.scene === "Main", `with a stored name "Start" leads straight to play (${again.scene})`);
  await page.waitForTimeout(3000);
  const quiet = await page.evaluate(() => Module.zunoState());
  check(!quiet.mascotTalking, "the introduction, once read, is not shown again after a reload");

  if (frameSeconds > 0) await measureFrames(page, frameSeconds);
  await checkOnline(page, url, name);

  // Without a GPU the game draws in software; SDL's WebGL renderer must work as well.
  const drawing = [];
  page.on("console", (m) => {
    if (m.text().startsWith("Drawing with")) drawing.push(m.text());
  });
  await page.goto(url + "?renderer=opengles2");
  await startGame(page, await context.newCDPSession(page)).catch(() => null);
  const webgl = await waitForState(page, (s) => s.scene === "Main" && s.move, "the play scene in WebGL").catch(() => null);
  check(webgl !== null && drawing.includes("Drawing with opengles2"), `the play scene shows in WebGL (${drawing})`);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(out, "desktop-1280x720-webgl.png") });

  check(errors.length === 0, `no console error${errors.length ? ": " + errors.join(" | ") : ""}`);
}

// ---- A submission made while the server was down arrives after it is back ----
// Self-contained: a server, database and browser profile of its own. The page's server is killed
// mid-game, the finished game is submitted into the void and the game is closed; the server starts
// again on the same address with the same database and the game is opened again. The kept
// submission must reach the board with nothing done by the player, so it came from the profile.
function startServerOn(folder, database, listen, logName) {
  const child = spawn(
    serverBinary,
    ["--static", folder, "--plain-http", "--listen", listen, "--database", "sqlite:" + database, "--quiet"],
    { stdio: ["ignore", "ignore", "pipe"] }
  );
  child.stderr.pipe(fs.createWriteStream(path.join(out, logName)));
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("zuno-server did not start within 10 s")), 10000);
    child.on("error", (e) => reject(new Error(`cannot start ${serverBinary}: ${e.message}`)));
    child.on("exit", (code) => reject(new Error(`zuno-server exited with ${code}; see ${path.join(out, logName)}`)));
    child.stderr.on("data", (chunk) => {
      text += chunk;
      const line = text.split("\n").find((l) => l.includes('"listening"'));
      if (!line) return;
      clearTimeout(timer);
      resolve({ child, address: JSON.parse(line).listening });
    });
  });
}

function killServer(server) {
  if (!server || server.child.exitCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    server.child.removeAllListeners("exit");
    server.child.on("exit", () => resolve());
    server.child.kill("SIGKILL");
  });
}

async function boardRow(url, name) {
  const answer = await fetch(`${url}leaderboards/load-scores.php?amt=50&p=0&game=zuno`).catch(() => null);
  const board = answer && answer.ok ? await answer.json() : { scores: [] };
  return board.scores.find((r) => r.name === name);
}

async function submissionWhileServerDown() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "zuno-web-down-"));
  const database = path.join(work, "leaderboard.sqlite3");
  const profile = path.join(work, "chromium");
  let server = null;
  let context = null;
  try {
    server = await startServerOn(site, database, "127.0.0.1:0", "server-down-first.log");
    const address = server.address;
    const url = `http://${address}/`;
    context = await launchBrowser(profile);
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(url);
    const cdp = await context.newCDPSession(page);
    const name = "Down " + (Date.now() % 100000);
    if ((await startGame(page, cdp)).scene === "Name") {
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === "zuno-text-entry", null, {
        timeout: 10000,
      });
      await page.keyboard.type(name, { delay: 20 });
      await page.keyboard.press("Enter");
    }
    await waitForState(page, (s) => s.scene === "Main", "the play scene");
    await waitForState(page, (s) => s.mascotTalking, "the mascot's introduction", 10000).catch(() => null);
    await readMascot(page, cdp);
    await page.evaluate(() => Module.zunoAutoplay());
    await waitForState(page, (s) => s.score > 0, "a score above 0", 30000);

    await killServer(server);
    server = null;
    await page.evaluate(() => Module.zunoSubmitScore());
    const sent = await waitForState(page, (s) => s.submissions > 0 && !s.submissionPending, "the submission to fail", 20000);
    await page.waitForFunction(() => Module.zunoProfile && !Module.zunoProfile.saving && !Module.zunoProfile.again);
    // The player closes the game while the server is still down.
    await context.close();
    context = null;

    server = await startServerOn(site, database, address, "server-down-second.log");
    check((await boardRow(url, name)) === undefined, "the server that came back holds no row of the game yet");
    context = await launchBrowser(profile);
    const again = context.pages()[0] || (await context.newPage());
    await again.goto(url);
    await waitForState(again, (s) => s.scene === "Start", "the start menu of the reopened game");
    let row;
    for (const deadline = Date.now() + 20000; !row && Date.now() < deadline; ) {
      await again.waitForTimeout(250);
      row = await boardRow(url, name);
    }
    check(
      row !== undefined && Number(row.score) === sent.submittedScore,
      `a submission made while the server was down arrives after it is back (${sent.submittedScore} points: ${JSON.stringify(row)})`
    );
  } finally {
    if (context) await context.close();
    await killServer(server);
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main()
  .catch((e) => {
    console.log(`FAILED: ${e && e.stack ? e.stack : e}`);
    failures += 1;
  })
  .then(() =>
    submissionWhileServerDown().catch((e) => {
      console.log(`FAILED: ${e && e.stack ? e.stack : e}`);
      failures += 1;
    })
  )
  .then(() => process.exit(failures ? 1 : 0));
