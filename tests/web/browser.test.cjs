// The web build in a real headless browser, served with its online services by zuno-server
// from one origin: the page loads without a console error and opens on the start menu, a tap on
// "Start" leads to the name entry, a name typed into it is stored and leads to play, taps read
// the mascot's introduction, a touch drag from the hand onto a free cell places the block, the
// stored name survives a reload and leads straight to play, the bot's words get definitions from
// the server, its finished game reaches the leaderboard and the usage events are delivered, and
// screenshots of a phone and a desktop viewport are kept. At device scales 1, 2 and 3, in software
// and in WebGL, the frame fills the canvas and a tap on "Start" lands where it is drawn. After a
// first visit the page reloads from its service worker and starts and plays with the server gone.
// It prints the figures of the page's weight and speed: the bytes of a first and a second visit,
// the time to the first frame on throttled "4G" and "slow 4G", and the frame rate of bot play in
// software at scale 3.
//
//   node browser.test.cjs --site build-web/site --server zuno-server --out DIR --modules DIR/node_modules
//                         [--frames SECONDS]
//
// --frames sets how long the bot plays for the frame rate (5 s by default); --only site,page,...
// runs some of the parts alone; --precompressed yes also prints the loading figures as a server
// that hands out the site's .br copies would give them (the test's own small static server).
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
const frameSeconds = Number(argument("frames", "5"));
const { chromium } = require(path.join(modules, "playwright-core"));

// zuno-server on a free loopback port, serving the page's folder and the API over plain HTTP,
// with a database of its own. Resolves with the process and its address once it listens.
function startServer(folder, work, listen = "127.0.0.1:0") {
  return startServerOn(folder, path.join(work, "leaderboard.sqlite3"), listen, "server.log");
}

function stopServer(server) {
  return endServer(server, "SIGTERM");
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
  const context = await launchProfile(path.join(work, "chromium-instant-name"));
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
  let server = null;
  let browser = null;
  try {
    server = await startServer(site, work);
    browser = await launchBrowser();
    const url = `http://${server.address}/`;
    const only = argument("only", "site,page,daily,scales,feel,insets,loading,offline,update,name").split(",");
    const visited = only.includes("update") ? await firstVisitForUpdate(browser, url) : null;
    if (only.includes("site")) checkSite();
    if (only.includes("page")) await runPage(browser, url);
    if (only.includes("daily")) await checkDaily(browser, url);
    if (only.includes("scales")) await checkScales(browser, url);
    if (only.includes("feel")) await checkFeel(browser, url);
    if (only.includes("insets")) await checkInsets(browser, url);
    if (only.includes("loading")) await measureLoading(browser, url);
    if (argument("precompressed", "") === "yes") await measurePrecompressed(browser);
    // The offline start stops the server; it comes back on the same address for what follows.
    if (only.includes("offline")) server = await checkOffline(browser, server, work);
    if (visited) server = await checkUpdate(visited, server, work);
    if (only.includes("name")) await checkInstantName(url, work);
  } finally {
    if (browser) await browser.close();
    await stopServer(server);
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// The daily game on a fresh phone: "Daily" beside Start leads (through the name entry) to the
// day's game, which reaches that day's board on the server, not the all-time one; the result it
// shares lands on the browser's clipboard.
async function checkDaily(browser, url) {
  const context = await browser.newContext({ ...Phone, permissions: ["clipboard-read", "clipboard-write"] });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.goto(url);
    await waitForState(page, (s) => s.scene === "Start", "the start menu");
    await tapButton(page, cdp, "Daily");
    await waitForState(page, (s) => s.scene === "Name", "the name entry after Daily", 10000);
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === "zuno-text-entry", null, {
      timeout: 10000,
    });
    const name = "Daisy " + (Date.now() % 100000);
    await page.keyboard.type(name, { delay: 20 });
    await page.keyboard.press("Enter");
    const started = await waitForState(page, (s) => s.scene === "Main" && s.daily !== undefined, "the daily game", 20000);
    const today = new Date().toISOString().slice(0, 10);
    check(started.daily === today && started.practice === false, `Daily deals today's game in UTC (${started.daily})`);
    await page.evaluate(() => Module.zunoAutoplay());
    await waitForState(page, (s) => s.score > 0, "a daily score above 0", 30000);
    await page.evaluate(() => Module.zunoSubmitScore());
    const sent = await waitForState(page, (s) => s.submissions > 0 && !s.submissionPending, "the daily submission", 20000).catch(
      (e) => console.log(String(e))
    );
    const board = async (game) => {
      const answer = await fetch(`${url}leaderboards/load-scores.php?amt=50&p=0&game=${game}`);
      return answer.ok ? (await answer.json()).scores : [];
    };
    const row = (await board(`zuno-daily-${started.daily}`)).find((r) => r.name === name);
    check(
      sent !== undefined && row !== undefined && Number(row.score) === sent.submittedScore,
      `the daily game is on that day's board (${sent && sent.submittedScore} points: ${JSON.stringify(row)})`
    );
    check(!(await board("zuno")).some((r) => r.name === name), "and not on the all-time board");

    await page.evaluate(() => Module.zunoShare());
    const state = await page.evaluate(() => Module.zunoState());
    const copied = await page.evaluate(() => navigator.clipboard.readText()).catch((e) => String(e));
    check(
      typeof state.share === "string" && state.share.includes(started.daily) && copied === state.share,
      `Share puts the day's result on the clipboard (${JSON.stringify(copied)})`
    );
  } finally {
    await context.close();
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

async function launchBrowser() {
  const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !asRoot,
    args: [
      "--headless",
      // WebGL on the CPU, so both of the game's renderers can be tried without a GPU.
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// A browser with a profile of its own on disk, kept across its restarts: a phone held upright
// with touch, for the checks that close the game and open it again.
async function launchProfile(profile) {
  const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !asRoot,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
    viewport: { width: 390, height: 844 },
    hasTouch: true,
  });
}

// A phone held upright: 390 x 844 CSS pixels at device scale 3, with touch.
const Phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true };

// The site's own files: hashed names from index.html, brotli and gzip copies beside them, the
// manifest and the service worker. Bytes are fixed by the build, so their totals are checked.
function checkSite() {
  const html = fs.readFileSync(path.join(site, "index.html"), "utf8");
  const list = /var zunoFiles = (\{.*?\});/.exec(html);
  check(list !== null, "index.html names the page's files");
  if (!list) return;
  const files = JSON.parse(list[1]);
  for (const key of ["index.js", "index.wasm", "index.data", "fallback.ttf"]) {
    const name = files[key] && files[key].name;
    const hashed = typeof name === "string" && /\.[0-9a-f]{12}\./.test(name) && fs.existsSync(path.join(site, name));
    check(hashed, `${key} is served under a content-hashed name (${name})`);
  }
  const missing = fs
    .readdirSync(site)
    .filter((f) => !f.endsWith(".br") && !f.endsWith(".gz") && !f.endsWith(".png"))
    .filter((f) => !fs.existsSync(path.join(site, f + ".br")) || !fs.existsSync(path.join(site, f + ".gz")));
  check(missing.length === 0, `every text and binary file has a .br and a .gz copy (${missing.join(", ") || "all"})`);
  const first = ["index.html", files["index.js"].name, files["index.wasm"].name, files["index.data"].name];
  const brotli = first.reduce((sum, f) => sum + fs.statSync(path.join(site, f + ".br")).size, 0);
  console.log(`figure: a first visit's files in brotli: ${(brotli / 1e6).toFixed(3)} MB (${first.join(", ")})`);
  check(brotli <= 1.5e6, `the first visit's files are at most 1.5 MB in brotli (${brotli} bytes)`);
  const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
  check(
    manifest.name === "Zuno" && manifest.display === "standalone" && manifest.orientation === "portrait" &&
      /^#[0-9a-f]{6}$/.test(manifest.theme_color) && manifest.icons.some((i) => i.sizes === "512x512"),
    "the manifest names the game, its icons and theme colour, standalone and upright"
  );
}

// The page itself: loading, touch, storage and the online services, on a phone at scale 3.
async function runPage(browser, url) {
  const context = await browser.newContext(Phone);
  const page = await context.newPage();
  const errors = [];
  const log = fs.createWriteStream(path.join(out, "console.log"));
  page.on("console", (m) => {
    log.write(`${m.type()}: ${m.text()}\n`);
    if (m.type() === "error" && !expectedError(m)) errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));

  await page.goto(url);
  // The loading screen is the page's bar in the game's sky, not emscripten's grey status line.
  const loadingShown = await page.evaluate(() => {
    const bar = document.querySelector("#loading .fill");
    return bar !== null && getComputedStyle(bar).backgroundImage.includes("gradient") && !document.getElementById("status");
  });
  const menu = await waitForState(page, (s) => s.scene === "Start", "the start menu");
  check(loadingShown, "the page shows its progress bar while it loads");
  const barGone = await page.evaluate(() => document.getElementById("loading") === null && Module.zunoLoad.loaded === Module.zunoLoad.total);
  check(barGone, "the bar counts every byte and goes with the first frame");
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
  await waitForState(page, (s) => s.move && !s.mascotTalking, "a block in the hand");
  check(taps > 0, `taps read the mascot's introduction (${taps} taps)`);
  const moving = await page.evaluate(() => Module.zunoState().drifting);
  check(moving > 0, `the background's bubbles drift (${moving})`);
  // The hand's block slides in; let it come to rest before the drag and the screenshot.
  await page.waitForTimeout(1500);
  const before = await waitForState(page, (s) => s.move, "a block in the hand");
  await page.screenshot({ path: path.join(out, "phone-390x844.png") });
  await checkDrag(page, cdp, before);

  for (const [w, h] of [[320, 480], [844, 390], [1280, 720]]) {
    await page.setViewportSize({ width: w, height: h });
    await page.waitForTimeout(1000);
    await page.screenshot({ path: path.join(out, `play-${w}x${h}.png`) });
  }

  // A few more moves, so that the game reloaded is well under way; once the next block is in
  // the hand the game is kept.
  await page.evaluate(() => Module.zunoAutoplay());
  // The game is kept once its turn is over (the next block dealt); then its copy to IndexedDB
  // must be done before the reload.
  let kept = null;
  for (let tries = 0; tries < 200 && kept === null; tries++) {
    await waitForState(page, (s) => s.moves >= 4 && s.keptMoves === s.moves && !s.mascotTalking, "a few moves kept", 60000);
    await page.waitForFunction(() => Module.zunoProfile && !Module.zunoProfile.saving && !Module.zunoProfile.again);
    const now = await page.evaluate(() => Module.zunoState());
    if (now.keptMoves === now.moves) kept = now;
  }
  check(kept !== null, "the game is kept after its turns");
  await page.reload();
  const reloaded = await waitForState(page, (s) => s.scene === "Start", "the start menu after the reload").catch(() => null);
  check(reloaded !== null && reloaded.playerName === name, `the player name survives a reload (${reloaded && reloaded.playerName})`);
  check(reloaded !== null && reloaded.buttons.some((b) => b.text === "New game"), 'a game in progress offers "New game" beside Start');
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(out, "desktop-1280x720-start.png") });
  const again = await startGame(page, cdp);
  check(again.scene === "Main", `with a stored name "Start" leads straight to play (${again.scene})`);
  // Start continues the game: the same board, score and moves, with the block in the hand.
  const resumed = await waitForState(page, (s) => s.scene === "Main" && s.move, "the game taken up");
  check(
    kept !== null && JSON.stringify(resumed.board) === JSON.stringify(kept.board) && resumed.score === kept.score && resumed.moves === kept.moves,
    `a reload in the middle of a game finds the same board (moves ${kept && kept.moves} -> ${resumed.moves}, score ${kept && kept.score} -> ${resumed.score})`
  );
  await page.waitForTimeout(3000);
  const quiet = await page.evaluate(() => Module.zunoState());
  check(!quiet.mascotTalking, "the introduction, once read, is not shown again after a reload");

  await checkOnline(page, url, name);

  // A name in another script is drawn with the font fetched for it, only once a name needs it.
  const fallbackBefore = await fetchedFallback(page);
  check(!fallbackBefore, "the font for other scripts is not part of the first download");
  check(errors.length === 0, `no console error${errors.length ? ": " + errors.join(" | ") : ""}`);
  await context.close();
}

async function fetchedFallback(page) {
  return page.evaluate(() => performance.getEntriesByType("resource").some((e) => /fallback\.[0-9a-f]+\.ttf/.test(e.name)));
}

async function checkDrag(page, cdp, before) {
  await touchDrag(cdp, await toCss(page, before, before.move.grab), await toCss(page, before, before.move.drop));
  const after = await waitForState(page, (s) => s.moves > before.moves, "the move count to rise", 10000).catch((e) => {
    console.log(String(e));
    return null;
  });
  check(after !== null, "a touch drag places the block (moves went up)");
  check(after !== null && JSON.stringify(after.board) !== JSON.stringify(before.board), "the board changed");
  return after;
}

// A player who asked for less motion, on a phone that vibrates: the bubbles stand still, a
// refused drop and a word's explosion buzz, and a name in another script is drawn with the font
// fetched for it then.
async function checkFeel(browser, url) {
  const context = await browser.newContext({ ...Phone, reducedMotion: "reduce" });
  await context.addInitScript(() => {
    window.zunoBuzzes = [];
    Object.defineProperty(Navigator.prototype, "vibrate", {
      configurable: true,
      value: (ms) => {
        window.zunoBuzzes.push(ms);
        return true;
      },
    });
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(url);
  await startGame(page, cdp);
  const name = "\u041d\u0438\u043a\u0430 \u0417";
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === "zuno-text-entry", null, {
    timeout: 10000,
  });
  await page.keyboard.type(name, { delay: 10 });
  const font = await page
    .waitForFunction(() => Module.FS.analyzePath("/fonts/fallback.ttf").exists, null, { timeout: 10000 })
    .then(() => true, () => false);
  check(font && (await fetchedFallback(page)), "the font for other scripts is fetched once a name needs it");
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(out, "name-entry-cyrillic.png") });
  await page.keyboard.press("Enter");
  const playing = await waitForState(page, (s) => s.scene === "Main", "the play scene");
  check(playing.playerName === name, `a name in Cyrillic is stored (${playing.playerName})`);
  await waitForState(page, (s) => s.mascotTalking, "the mascot's introduction", 10000).catch(() => null);
  await readMascot(page, cdp);
  await page.waitForTimeout(1500);
  const first = await waitForState(page, (s) => s.move && !s.mascotTalking, "a block in the hand");
  check(first.drifting === 0, `with reduced motion the bubbles stand still (${first.drifting} drifting)`);
  await checkDrag(page, cdp, first);
  // The next block dropped where the first now lies is refused.
  // The mascot may have more to say after the first move; the hand deals once it is read. A
  // word's explosion and a busy machine can hold the deal back for a while.
  let second = null;
  for (let i = 0; i < 120 && !second; i++) {
    await readMascot(page, cdp);
    await page.waitForTimeout(500);
    const s = await page.evaluate(() => Module.zunoState());
    // A block dealt lies in the hand, where the first one was picked up.
    const inHand = s.move && Math.hypot(s.move.grab[0] - first.move.grab[0], s.move.grab[1] - first.move.grab[1]) < s.screen[0] / 4;
    if (inHand && s.moves > first.moves && !s.mascotTalking) second = s;
  }
  if (!second) throw new Error("no next block in the hand");
  // Let it come to rest in the hand. A message the mascot brings up meanwhile takes the press
  // (it is read first), so the drag is tried again after reading it, a few times at most.
  let refused = [];
  let still = -1;
  for (let attempt = 0; attempt < 3; attempt++) {
    await page.waitForTimeout(1500);
    await readMascot(page, cdp);
    second = await page.evaluate(() => Module.zunoState());
    await page.evaluate(() => (window.zunoBuzzes.length = 0));
    await touchDrag(cdp, await toCss(page, second, second.move.grab), await toCss(page, second, first.move.drop));
    await page.waitForTimeout(800);
    refused = await page.evaluate(() => window.zunoBuzzes.slice());
    still = await page.evaluate(() => Module.zunoState().moves);
    if (refused.length > 0 || still !== second.moves) break;
  }
  check(still === second.moves && refused.length === 1, `a refused drop buzzes once (${refused}; moves ${still})`);
  await page.evaluate(() => {
    window.zunoBuzzes.length = 0;
    Module.zunoAutoplay();
  });
  // A game's first word may take a dozen moves: wait for its buzz, then see that a word scored.
  await page.waitForFunction(() => window.zunoBuzzes.length > 0, null, { timeout: 60000 }).catch(() => null);
  const boom = await page.evaluate(() => window.zunoBuzzes.slice());
  // The tiles explode as the points are counted: the score follows the buzz by a moment.
  const scored = await waitForState(page, (s) => s.score > 0, "a word's points", 5000).then(
    () => true,
    () => false
  );
  check(
    scored && boom.length > 0 && boom.every((ms) => ms > 0 && ms <= 100),
    `an exploding word buzzes shortly (${boom}; ${scored ? "a word scored" : "no word yet"})`
  );
  await page.screenshot({ path: path.join(out, "phone-390x844-cyrillic.png") });
  await context.close();
}

// With a notch and a home bar, upright and on its side: the game learns the insets in its own
// pixels and keeps every control on screen inside them.
async function checkInsets(browser, url) {
  const context = await browser.newContext(Phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const cases = [
    ["upright", 390, 844, { top: 47, bottom: 34, left: 0, right: 0 }],
    ["on its side", 844, 390, { top: 0, bottom: 21, left: 47, right: 47 }],
  ];
  let loaded = false;
  for (const [label, w, h, insets] of cases) {
    await page.setViewportSize({ width: w, height: h });
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    if (!loaded) {
      await page.goto(url);
      loaded = true;
    }
    await waitForState(page, (s) => s.scene === "Start", "the start menu");
    await page.waitForTimeout(1200);
    const state = await page.evaluate(() => Module.zunoState());
    const k = state.screen[0] / w;
    const want = [insets.left, insets.top, insets.right, insets.bottom].map((v) => v * k);
    const told = state.insets.every((v, i) => Math.abs(v - want[i]) <= 1);
    check(told, `${label}: the game has the safe-area insets in its pixels (${state.insets.map(Math.round)})`);
    const [sw, sh] = state.screen;
    // Against the page's own insets, so a game that was not told them fails here too.
    const [l, t, r, b] = want;
    const onScreen = state.buttons.filter((x) => x.at[0] > 0 && x.at[0] < sw && x.at[1] > 0 && x.at[1] < sh);
    const outside = onScreen.filter(
      (x) =>
        x.at[0] - x.size[0] / 2 < l - 0.5 ||
        x.at[0] + x.size[0] / 2 > sw - r + 0.5 ||
        x.at[1] - x.size[1] / 2 < t - 0.5 ||
        x.at[1] + x.size[1] / 2 > sh - b + 0.5
    );
    check(
      onScreen.length > 0 && outside.length === 0,
      `${label}: every control lies inside the safe area (${outside.map((x) => x.text).join(", ") || onScreen.length + " controls"})`
    );
    await page.screenshot({ path: path.join(out, `start-${w}x${h}-insets.png`) });
  }
  await context.close();
}

// A copy of the site as a later build would make it: the script under a new hashed name, and the
// service worker with a new version that keeps it.
function newerSite(work) {
  const folder = path.join(work, "site-newer");
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder);
  for (const f of fs.readdirSync(site)) if (!f.endsWith(".br") && !f.endsWith(".gz")) fs.copyFileSync(path.join(site, f), path.join(folder, f));
  const html = fs.readFileSync(path.join(folder, "index.html"), "utf8");
  const files = JSON.parse(/var zunoFiles = (\{.*?\});/.exec(html)[1]);
  const older = files["index.js"].name;
  const newer = older.replace(/\.[0-9a-f]{12}\./, ".0123456789ab.");
  fs.renameSync(path.join(folder, older), path.join(folder, newer));
  fs.writeFileSync(path.join(folder, "index.html"), html.split(older).join(newer));
  const worker = fs.readFileSync(path.join(folder, "sw.js"), "utf8");
  const version = /const VERSION = "([0-9a-f]+)";/.exec(worker)[1];
  fs.writeFileSync(
    path.join(folder, "sw.js"),
    worker.split(older).join(newer).replace(`const VERSION = "${version}"`, 'const VERSION = "0000000000000001"')
  );
  return { folder, older, newer, version };
}

// A visit after a new build was put up runs the new build, and the service worker replaces the
// kept files with the new ones: offline, the new build starts.
// The first visit is made early: the browser checks a kept service worker for a newer one no
// sooner than about a minute after its last check, and the other parts run in between.
async function firstVisitForUpdate(browser, url) {
  const context = await browser.newContext(Phone);
  const page = await context.newPage();
  await page.goto(url);
  await waitForState(page, (s) => s.scene === "Start", "the start menu");
  await page.evaluate(() => Module.zunoServiceWorker);
  await workerReady(page);
  return { context, page };
}

async function checkUpdate(visited, server, work) {
  const url = `http://${server.address}/`;
  const { context, page } = visited;
  const next = newerSite(work);
  await stopServer(server);
  server = await startServer(next.folder, work, server.address);
  const ran = (p) => p.evaluate(() => performance.getEntriesByType("resource").map((e) => e.name.replace(/^.*\//, "")));
  try {
    await page.goto(url);
    await waitForState(page, (s) => s.scene === "Start", "the start menu of the new build");
    const loaded = await ran(page);
    check(loaded.includes(next.newer) && !loaded.includes(next.older), `the next visit runs the new build (${next.newer})`);
    let caches = [];
    for (let i = 0; i < 450; i++) {
      caches = await page.evaluate(() => caches.keys());
      if (caches.length === 1 && caches[0] === "zuno-0000000000000001") break;
      await page.waitForTimeout(200);
    }
    check(
      caches.length === 1 && caches[0] === "zuno-0000000000000001",
      `the new service worker keeps the new files and drops the old (${caches})`
    );
    await stopServer(server);
    await context.setOffline(true);
    await page.reload();
    const offline = await waitForState(page, (s) => s.scene === "Start", "the new build's start menu offline", 30000).catch(() => null);
    const loadedOffline = await ran(page);
    check(offline !== null && loadedOffline.includes(next.newer), "offline, the kept new build starts");
  } finally {
    await context.setOffline(false);
    await context.close();
  }
  return startServer(site, work, server.address);
}

// The colours at two points on either side of a button's caption, in a screenshot of the page:
// the button's deep orange where the game says the button is.
async function buttonDrawnAt(page, state, caption) {
  const button = state.buttons.find((b) => b.text === caption);
  const png = await page.screenshot({ type: "png" });
  const points = [-0.38, 0.38].map((f) => [
    (button.at[0] + f * button.size[0]) / state.screen[0],
    button.at[1] / state.screen[1],
  ]);
  const samples = await page.evaluate(
    async ({ data, points }) => {
      const image = new Image();
      image.src = "data:image/png;base64," + data;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.width;
      canvas.height = image.height;
      const ctx = canvas.getContext("2d");
      ctx.drawImage(image, 0, 0);
      return points.map(([x, y]) =>
        Array.from(ctx.getImageData(Math.round(x * image.width), Math.round(y * image.height), 1, 1).data.slice(0, 3))
      );
    },
    { data: png.toString("base64"), points }
  );
  const orange = samples.every(([r, g, b]) => r > 120 && r > g + 60 && b < 90);
  return { orange, samples };
}

// At each device scale, in software and in WebGL: the frame has the canvas's size (full density
// in WebGL, at most the software budget in software), the Start button is drawn where the game
// says it is, and a tap there leads on.
async function checkScales(browser, url) {
  const budget = 0.6e6;
  for (const renderer of ["software", "opengles2"]) {
    for (const scale of [1, 2, 3]) {
      const context = await browser.newContext({ ...Phone, deviceScaleFactor: scale });
      const page = await context.newPage();
      const drawing = [];
      page.on("console", (m) => {
        if (m.text().startsWith("Drawing with")) drawing.push(m.text());
      });
      const what = `${renderer} at scale ${scale}`;
      try {
        await page.goto(`${url}?renderer=${renderer}`);
        await waitForState(page, (s) => s.scene === "Start", `the start menu in ${what}`);
        await page.waitForTimeout(1200);
        const state = await page.evaluate(() => Module.zunoState());
        const css = [390, 844];
        const soft = Math.min(scale, Math.max(1, Math.sqrt(budget / (css[0] * css[1]))));
        const want = renderer === "software" ? soft : scale;
        const sized =
          Math.abs(state.screen[0] - css[0] * want) <= 2 && Math.abs(state.screen[1] - css[1] * want) <= 2;
        check(drawing.includes(`Drawing with ${renderer}`), `${what}: SDL draws with ${renderer} (${drawing})`);
        check(sized, `${what}: the frame is ${Math.round(css[0] * want)}x${Math.round(css[1] * want)} (${state.screen})`);
        const drawn = await buttonDrawnAt(page, state, "Start");
        check(drawn.orange, `${what}: "Start" is drawn where the game places it (${JSON.stringify(drawn.samples)})`);
        if (scale === 3) await page.screenshot({ path: path.join(out, `phone-390x844-${renderer}-x3.png`) });
        const cdp = await context.newCDPSession(page);
        const next = await startGame(page, cdp).catch(() => null);
        check(next !== null && next.scene === "Name", `${what}: a tap on "Start" opens the name entry (${next && next.scene})`);
      } catch (e) {
        check(false, `${what}: ${e.message}`);
      }
      await context.close();
    }
  }
}

// Bytes and times of loading, each from one run: a first visit's bytes over the network, the
// time to the first frame on throttled "4G" and "slow 4G", a second visit's bytes once the
// service worker keeps the files, and the frame rate of bot play in software at scale 3.
async function measureLoading(browser, url, play = true) {
  const networks = [
    ["4G", 9e6, 60],
    ["slow 4G", 1.6e6, 150],
  ];
  for (const [label, bits, latency] of networks) {
    const context = await browser.newContext(Phone);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false,
      latency,
      downloadThroughput: bits / 8,
      uploadThroughput: bits / 8,
    });
    // The service worker's own copies, made after the game is up, are not part of the start.
    const bytes = countBytes(context, false);
    await page.goto(url);
    if (label === "slow 4G" && play) {
      await page.waitForTimeout(2500);
      await page.screenshot({ path: path.join(out, "phone-390x844-loading.png") });
    }
    await waitForState(page, (s) => s.scene === "Start", `the start menu on ${label}`, 120000);
    const at = await page.evaluate(() => Module.zunoFirstFrameAt);
    console.log(`figure: interactive on "${label}" (${bits / 1e6} Mbit/s, ${latency} ms): ${(at / 1000).toFixed(2)} s`);
    if (label === "4G") {
      // What the page fetched for its start, without the service worker's copies made after it.
      console.log(`figure: first visit transferred: ${((await bytes.total()) / 1e6).toFixed(3)} MB`);
    }
    await context.close();
  }

  // A first visit at full speed, then the second once the service worker holds the files.
  const context = await browser.newContext({ ...Phone, deviceScaleFactor: Number(argument("frame-scale", "3")) });
  const page = await context.newPage();
  await page.goto(url);
  await waitForState(page, (s) => s.scene === "Start", "the start menu");
  const kept = await page.evaluate(() => (Module.zunoServiceWorker ? Module.zunoServiceWorker : false));
  check(kept === true, "the page installs its service worker");
  await workerReady(page);
  const bytes = countBytes(context);
  await page.goto(url);
  await waitForState(page, (s) => s.scene === "Start", "the start menu on the second visit");
  await page.waitForTimeout(1000);
  const second = await bytes.total();
  const fromWorker = await page.evaluate(() => navigator.serviceWorker.controller !== null);
  check(fromWorker, "the second visit is served by the service worker");
  console.log(`figure: second visit transferred: ${(second / 1e3).toFixed(1)} KB (${bytes.names().join(", ")})`);
  check(second <= 50e3, `a second visit moves at most 50 KB (${second} bytes)`);
  if (!play) {
    await context.close();
    return;
  }

  // Frames of bot play in software at scale 3.
  const cdp = await context.newCDPSession(page);
  await startGame(page, cdp);
  await typeName(page, "Frames");
  await page.keyboard.press("Enter");
  await waitForState(page, (s) => s.scene === "Main", "the play scene");
  await waitForState(page, (s) => s.mascotTalking, "the mascot's introduction", 10000).catch(() => null);
  await readMascot(page, cdp);
  const state = await page.evaluate(() => Module.zunoState());
  console.log(`frame rate measured at ${state.screen[0]}x${state.screen[1]} pixels`);
  await measureFrames(page, frameSeconds);
  await context.close();
}

// Whether the page's service worker is active within 20 s (a page without one never gets there).
async function workerReady(page) {
  return page.evaluate(() =>
    Promise.race([navigator.serviceWorker.ready.then(() => true), new Promise((r) => setTimeout(() => r(false), 20000))])
  );
}

async function typeName(page, name) {
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === "zuno-text-entry", null, {
    timeout: 10000,
  });
  await page.keyboard.type(name, { delay: 10 });
  await page.keyboard.press("Enter");
}

// A small static server for the site alone: the brotli or gzip copy where the browser takes it,
// long-lived caching for the hashed names, revalidation for the rest. For the figures only; the
// game's own server is what the test runs against.
function startPrecompressedServer() {
  const http = require("http");
  const types = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".ttf": "font/ttf", ".png": "image/png",
    ".webmanifest": "application/manifest+json",
  };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(site, path.basename(name));
    if (path.basename(name) !== name || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    const accepts = String(req.headers["accept-encoding"] || "");
    let body = file, encoding = null;
    for (const [token, suffix] of [["br", ".br"], ["gzip", ".gz"]])
      if (!encoding && accepts.includes(token) && fs.existsSync(file + suffix)) [body, encoding] = [file + suffix, token];
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", Vary: "Accept-Encoding" };
    if (encoding) headers["Content-Encoding"] = encoding;
    headers["Cache-Control"] = /\.[0-9a-f]{12}\./.test(name) ? "public, max-age=31536000, immutable" : "no-cache";
    headers["Content-Length"] = fs.statSync(body).size;
    res.writeHead(200, headers);
    fs.createReadStream(body).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function measurePrecompressed(browser) {
  const server = await startPrecompressedServer();
  const url = `http://127.0.0.1:${server.address().port}/`;
  console.log("with the site's .br copies served (the test's own static server):");
  try {
    await measureLoading(browser, url, false);
  } finally {
    await new Promise((r) => server.close(r));
  }
}

// Bytes over the network from now on, for every request of the context and its service worker
// (headers and the body as sent); an answer the service worker gives from its own cache, or the
// browser from its memory, costs nothing.
function countBytes(context, withWorker = true) {
  const sizes = [];
  const names = [];
  const listener = (request) => {
    const url = request.url();
    if (!url.startsWith("http")) return;
    sizes.push(
      (async () => {
        const response = await request.response();
        if (!response || response.fromServiceWorker()) return 0;
        if (request.serviceWorker() && !withWorker) return 0;
        const size = await request.sizes();
        names.push(url.replace(/^.*\//, "/") + (request.serviceWorker() ? " (worker)" : ""));
        return size.responseBodySize + size.responseHeadersSize;
      })().catch(() => 0)
    );
  };
  context.on("requestfinished", listener);
  return {
    names: () => names,
    total: async () => {
      context.off("requestfinished", listener);
      return (await Promise.all(sizes)).reduce((a, b) => a + b, 0);
    },
  };
}

// After a first visit the server goes away: the page still starts from its service worker, the
// game plays, and the start menu says the leaderboard is offline. The server then comes back on
// the same address.
async function checkOffline(browser, server, work) {
  const url = `http://${server.address}/`;
  const context = await browser.newContext(Phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(url);
  await startGame(page, cdp);
  await typeName(page, "Offline");
  await waitForState(page, (s) => s.scene === "Main", "the play scene");
  await page.evaluate(() => Module.zunoServiceWorker);
  await workerReady(page);
  await page.waitForFunction(() => Module.zunoProfile && !Module.zunoProfile.saving && !Module.zunoProfile.again);

  await stopServer(server);
  await context.setOffline(true);
  let started = null;
  try {
    await page.reload();
    started = await waitForState(page, (s) => s.scene === "Start", "the start menu with no network", 30000).catch(() => null);
    check(started !== null, "with no network the game starts from its kept files");
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(out, "phone-390x844-offline.png") });
    if (started) {
      const next = await startGame(page, cdp);
      check(next.scene === "Main", `offline, "Start" leads to play (${next.scene})`);
      await readMascot(page, cdp);
      await page.waitForTimeout(1500);
      const before = await waitForState(page, (s) => s.move && !s.mascotTalking, "a block in the hand");
      await checkDrag(page, cdp, before);
    }
  } finally {
    await context.setOffline(false);
    await context.close();
  }
  return startServer(site, work, server.address);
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
  // A server started again on the same address adds to its log.
  child.stderr.pipe(fs.createWriteStream(path.join(out, logName), { flags: "a" }));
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
  return endServer(server, "SIGKILL");
}

function endServer(server, signal) {
  if (!server || server.child.exitCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    server.child.removeAllListeners("exit");
    server.child.on("exit", () => resolve());
    server.child.kill(signal);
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
    context = await launchProfile(profile);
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
    context = await launchProfile(profile);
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
