// The browser test: the page in headless Chromium at a phone's screen (780x360 CSS pixels at 3
// device pixels each, so 2340x1080), driven with injected touches. It taps through the menu to
// F0, holds the gas pedal with one finger while another taps boost, checks that the vehicle moves
// and that the page neither scrolls nor zooms, keeps the gas held until the run is won (about a
// minute of play), waits for the store's copy to IndexedDB, reloads, and checks that the paid
// gold is still there, and again after a browser restart. It also turns the phone upright to see
// the rotate prompt, and prints the first-frame time and the frame costs (beside the desktop's
// accelerated frame of F0 when web-test.sh could measure it).
// As an installed web app: it checks the manifest and its icons, waits for the service worker to
// keep the page, then cuts the network (Chromium's offline emulation, and the test's server
// refusing every request) and reloads, so the whole run above is played offline; then it serves
// a rebuilt page (a changed page stamped with a new version by web-site.sh) and checks that the
// visit after the one that finds it runs the new build alone, with the gold still there.
// Screenshots go to <page folder>/test/. Exit status 0 when every check passes.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const pageDir = path.resolve(process.argv[2] || 'build/web');
const outDir = path.join(pageDir, 'test');
const root = path.resolve(__dirname, '..', '..');
const chromium = process.env.TT_CHROMIUM || '/usr/bin/chromium';
const phone = { width: 780, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page's files over HTTP on 127.0.0.1 (IndexedDB needs an origin; file:// has none, and a
// service worker runs only there or on HTTPS). `served.dir` is the folder served; while
// `served.offline` is set every request is cut off and counted, as with no network at all.
const served = { dir: pageDir, offline: false, refused: 0 };
function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
    '.png': 'image/png' };
  const server = http.createServer((req, res) => {
    if (served.offline) {
      served.refused++;
      req.socket.destroy();
      return;
    }
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = path.join(served.dir, name);
    if (!file.startsWith(served.dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch(profile) {
  const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required',
    `--user-data-dir=${profile}`];
  // Chromium refuses to start its sandbox as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, args, headless: true, defaultViewport: phone,
    protocolTimeout: 300000 });
}

// What the service worker says (a failed install) goes into the page's console file too.
function watchWorkers(browser, logs) {
  browser.on('targetcreated', async (target) => {
    if (target.type() !== 'service_worker') return;
    const worker = await target.worker().catch(() => null);
    if (worker) worker.on('console', (m) => logs.push('service worker: ' + m.text()));
  });
}

async function openPage(browser, url, logs) {
  watchWorkers(browser, logs);
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport(phone);
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  return page;
}

async function waitFor(page, what, fn, arg, timeoutMs = 30000) {
  try {
    await page.waitForFunction(fn, { timeout: timeoutMs, polling: 50 }, arg);
    return true;
  } catch (e) {
    check(false, what + ' (timed out)');
    return false;
  }
}

const report = (page) => page.evaluate(() => JSON.parse(Module.ccall('tt_report', 'string')));
// Where a button or pedal is, in CSS pixels; null while it is not shown.
async function pointOf(page, name) {
  const text = await page.evaluate((n) => Module.ccall('tt_point', 'string', ['string'], [n]), name);
  if (!text) return null;
  const [fx, fy] = text.split(',').map(Number);
  return { x: fx * phone.width, y: fy * phone.height };
}

// Fingers: CDP takes every finger that is down in each event; one missing from the list is lifted.
class Fingers {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  points() { return [...this.down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id })); }
  async press(id, p) {
    this.down.set(id, p);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  async move(id, p) {
    this.down.set(id, p);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }
  async lift(id) {
    this.down.delete(id);
    if (this.down.size === 0) {
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else {
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
    }
  }
  async tap(p) {
    await this.press(9, p);
    await sleep(80);
    await this.lift(9);
  }
}

async function tapButton(page, fingers, name) {
  if (!(await waitFor(page, `button ${name} shown`,
    (n) => Module.ccall('tt_point', 'string', ['string'], [n]) !== '', name))) return false;
  await sleep(300);  // panels slide in; a tap mid-slide lands beside the button
  const p = await pointOf(page, name);
  await fingers.tap(p);
  return true;
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.floor(v.length / 2)] : NaN;
}

// The median work of the last frames, once as the page runs and once waiting for each frame's
// drawing to be done (what a desktop's accelerated renderer pays at its buffer swap), and the
// frame rate the page holds.
async function frameFigures(page, label) {
  const sample = async (finish) => page.evaluate(async (f) => {
    Module.ttFrames.finish = f;
    const start = Module.ttFrames.count, t = performance.now();
    await new Promise((r) => setTimeout(r, 1000));
    const n = Module.ttFrames.count - start;
    Module.ttFrames.finish = false;
    return { work: Module.ttFrames.work.slice(-n), fps: n / ((performance.now() - t) / 1000) };
  }, finish);
  const plain = await sample(false), drawn = await sample(true);
  const finished = median(drawn.work);
  console.log(`figure: ${label} at 2340x1080: frame work median ${median(plain.work).toFixed(2)} ms` +
    ` (${plain.fps.toFixed(0)} frames/s); with its drawing finished ${finished.toFixed(2)} ms` +
    ` (${drawn.fps.toFixed(0)} frames/s)${desktopComparison(finished)}`);
}

// The desktop's accelerated frame of F0 at the same size (bench_level, measured by web-test.sh).
const desktopFrameMs = Number(process.env.TT_DESKTOP_FRAME_MS) || 0;
function desktopComparison(ms) {
  if (!desktopFrameMs) return '; the desktop figure was not measured';
  return `; desktop accelerated ${desktopFrameMs.toFixed(2)} ms, ${(ms / desktopFrameMs).toFixed(2)}x`;
}

// F0 driving from its first frame (--hold gas) with each renderer the page can be made to use,
// so that both figures are printed whichever the page picks by itself; checks that the address
// does choose the renderer.
async function rendererFigures(browser, url, logs) {
  for (const renderer of ['software', 'accelerated']) {
    const page = await browser.newPage();
    await page.setViewport(phone);
    page.on('console', (m) => logs.push(m.text()));
    await page.goto(`${url}?scene=F0&hold=gas&renderer=${renderer}`, { waitUntil: 'load', timeout: 60000 });
    if (await waitFor(page, `first frame with the ${renderer} renderer`,
      () => Module.ttFrames && Module.ttFrames.first > 0)) {
      await sleep(1500);
      const canvas2d = await page.evaluate(() => !!Module.ttCanvas2d);
      check(canvas2d === (renderer === 'software'), `?renderer=${renderer} draws with it`);
      await frameFigures(page, `F0 (driving, ${renderer} renderer)`);
      await page.screenshot({ path: path.join(outDir, `F0-${renderer}-2340x1080.png`) });
    }
    await page.close();
  }
}

// A browser whose language is German: the page's first start speaks it.
async function languageCheck(browser, url, logs) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.on('console', (m) => logs.push(m.text()));
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'language', { get: () => 'de-DE' });
    Object.defineProperty(navigator, 'languages', { get: () => ['de-DE', 'de'] });
  });
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  if (await waitFor(page, 'first frame in German', () => Module.ttFrames && Module.ttFrames.first > 0)) {
    const ui = (await report(page)).ui;
    check(ui.language === 'de' && ui.texts.Label === 'SPIELEN',
      `navigator.language de: the menu speaks German (${ui.language}, ${ui.texts.Label})`);
  }
  await page.close();
}

// A PNG's width and height, from its header.
function pngSize(file) {
  const b = fs.readFileSync(file);
  return b.toString('latin1', 1, 4) === 'PNG' ? [b.readUInt32BE(16), b.readUInt32BE(20)] : null;
}

// The manifest as Chromium reads it (no parse errors), the fields a home screen uses, and icons
// from 48 to 512 pixels that are PNGs of the sizes they claim.
async function checkManifest(page) {
  const cdp = await page.createCDPSession();
  const read = await cdp.send('Page.getAppManifest');
  check(read.errors.length === 0, `the manifest reads without errors (${JSON.stringify(read.errors)})`);
  const m = JSON.parse(read.data || '{}');
  check(m.name === 'Torque Trails' && !!m.short_name && m.display === 'fullscreen' &&
    m.orientation === 'landscape' && /^#[0-9a-f]{6}$/i.test(m.theme_color || '') &&
    /^#[0-9a-f]{6}$/i.test(m.background_color || ''),
    `the manifest names the game, full screen, landscape, with its colours (${m.short_name}, ` +
    `${m.display}, ${m.orientation}, ${m.theme_color}, ${m.background_color})`);
  const sizes = [];
  for (const icon of m.icons || []) {
    const [w, h] = icon.sizes.split('x').map(Number);
    const real = pngSize(path.join(served.dir, icon.src));
    check(real && real[0] === w && real[1] === h, `icon ${icon.src} is a ${icon.sizes} PNG`);
    sizes.push(w);
  }
  check(Math.min(...sizes) <= 48 && Math.max(...sizes) >= 512 && sizes.includes(192),
    `icons from 48 to 512 pixels (${sizes.join(', ')})`);
  await cdp.detach();
}

// The service worker has kept every file of the build, and Chromium finds nothing that stops
// the page from being installed.
async function checkOfflineCopy(page) {
  const kept = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    while (reg.active.state !== 'activated') await new Promise((r) => setTimeout(r, 50));
    const names = (await caches.keys()).filter((n) => n.startsWith('torque-trails-'));
    const files = names.length ? (await (await caches.open(names[0])).keys()).map((r) => r.url) : [];
    return { names, files };
  });
  check(kept.names.length === 1 && ['.html', '.js', '.wasm', '.data', '.webmanifest', '.png']
    .every((ext) => kept.files.some((u) => u.endsWith(ext))),
    `the service worker keeps the page's files in one cache (${kept.names.join(', ')}: ` +
    `${kept.files.length} files)`);
  const cdp = await page.createCDPSession();
  const installable = await cdp.send('Page.getInstallabilityErrors').catch(() => null);
  if (installable) {
    const errors = installable.installabilityErrors.map((e) => e.errorId);
    check(errors.length === 0, `Chromium finds the page installable (${errors.join(', ') || 'no errors'})`);
  }
  await cdp.detach();
  return kept.names[0];
}

async function setOffline(page, offline) {
  served.offline = offline;
  await page.setOfflineMode(offline);
}

// A rebuilt page: the same files with a changed page, stamped with its own version as
// web-build.sh stamps a build. Returns its folder.
function rebuiltPage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tt-web-rebuilt-'));
  fs.cpSync(pageDir, dir, { recursive: true, filter: (f) => !f.startsWith(outDir) });
  const html = path.join(dir, 'torque-trails.html');
  fs.writeFileSync(html, fs.readFileSync(html, 'utf8')
    .replace('<head>', '<head>\n<meta name="tt-rebuilt" content="yes">'));
  require('child_process').execFileSync(path.join(root, 'tools', 'web', 'web-site.sh'), [dir]);
  return dir;
}

// A host caught mid-upload: a new service worker whose version the files do not hash to (one
// file already of another build). Returns its folder.
function halfUploadedPage(from) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tt-web-half-'));
  fs.cpSync(from, dir, { recursive: true });
  fs.appendFileSync(path.join(dir, 'torque-trails.js'), '\n// another build\n');
  const sw = path.join(dir, 'sw.js');
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = '[0-9a-f]+'/,
    "const VERSION = '0123456789abcdef'"));
  return dir;
}

// Asks the browser to look for a new service worker and waits for what becomes of it.
const updateOutcome = (page) => page.evaluate(async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  const found = new Promise((resolve) => reg.addEventListener('updatefound', () => resolve(reg.installing), { once: true }));
  await reg.update().catch(() => {});
  const worker = await found;
  while (worker.state === 'installing') await new Promise((r) => setTimeout(r, 50));
  return { state: worker.state, caches: (await caches.keys()).filter((n) => n.startsWith('torque-trails-')) };
});

// EXPORT on the end-of-run panel downloads the best as a run file; IMPORT opens the file picker,
// and the file picked there races as the friend's ghost.
async function runFileRoundTrip(page, fingers) {
  await page.evaluate(() => {
    window.ttDownloads = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      const name = this.download;
      if (name) {
        fetch(this.href).then((r) => r.arrayBuffer())
          .then((b) => window.ttDownloads.push({ name, bytes: Array.from(new Uint8Array(b)) }));
        return;
      }
      click.call(this);
    };
  });
  await tapButton(page, fingers, 'ExportRun');
  const got = await waitFor(page, 'the run file downloaded', () => window.ttDownloads.length > 0);
  const file = got ? await page.evaluate(() => window.ttDownloads[0]) : null;
  check(file && /^F0-Jeep-[0-9]+\.[0-9]{2}\.ttrun$/.test(file.name) && file.bytes.length > 1000 &&
    file.bytes.length < 40 * 1024, `EXPORT downloads the run file (${file && file.name}, ` +
    `${file && file.bytes.length} bytes)`);
  if (!file) return;
  const saved = path.join(outDir, file.name);
  fs.writeFileSync(saved, Buffer.from(file.bytes));
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 20000 }),
    tapButton(page, fingers, 'ImportRun')]);
  await chooser.accept([saved]);
  const imported = await waitFor(page, 'the picked run file imported',
    () => { const b = JSON.parse(Module.ccall('tt_report', 'string')).best; return b && b.importedGhost; });
  check(imported, 'IMPORT opens the file picker and the picked run becomes the friend\'s ghost');
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/torque-trails.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tt-web-profile-'));
  const logs = [];
  let browser = await launch(profile);
  try {
    let page = await openPage(browser, url, logs);
    const cdp = await page.createCDPSession();
    const fingers = new Fingers(cdp);
    if (!(await waitFor(page, 'first frame drawn', () => Module.ttFrames && Module.ttFrames.first > 0))) throw new Error('no frame');
    const first = await page.evaluate(() => Module.ttFrames.first);
    // Left to itself on an emulated GPU (SwiftShader here) the page draws with SDL's software
    // renderer on a 2D canvas, which costs less there than WebGL.
    const chosen = await page.evaluate(() => (Module.ttCanvas2d ? 'software' : 'accelerated'));
    const gpuLine = logs.find((l) => l.includes('render: the page\'s WebGL is drawn by')) || '';
    console.log(`renderer: ${chosen}${gpuLine ? ' (' + gpuLine.replace(/^.*render: /, '') + ')' : ''}`);
    check(chosen === 'software' && /swiftshader/i.test(gpuLine),
      'on SwiftShader the page picks the software renderer');
    console.log(`figure: first frame ${(first / 1000).toFixed(2)} s after the page was asked for`);

    // Installed: the manifest and the offline copy; then the network goes and the page reloads.
    await checkManifest(page);
    const firstBuild = await checkOfflineCopy(page);
    await setOffline(page, true);
    await page.reload({ waitUntil: 'load', timeout: 60000 });
    if (!(await waitFor(page, 'first frame offline', () => Module.ttFrames && Module.ttFrames.first > 0))) throw new Error('offline');
    check(await page.evaluate(() => !!navigator.serviceWorker.controller),
      'offline, the page comes from its service worker');
    await page.screenshot({ path: path.join(outDir, 'offline-first-frame-2340x1080.png') });
    const startGold = (await report(page)).store.GoldCount || 0;

    await sleep(2500);
    await page.screenshot({ path: path.join(outDir, 'menu-2340x1080.png') });
    await frameFigures(page, 'menu');

    const silent = await page.evaluate(() => window.ttAudioContexts.map((c) => c.state));
    for (const name of ['OpenMotoSelectPanel', 'Play', 'OpenForestPanel', 'F0'])
      if (!(await tapButton(page, fingers, name))) throw new Error('menu');
    const sounding = await page.evaluate(() => window.ttAudioContexts.map((c) => c.state));
    // Headless Chromium may let a page's sound start before any gesture, so only the outcome
    // is checked: after the taps every audio context the game made is playing.
    check(sounding.length > 0 && sounding.every((s) => s === 'running'),
      `sound plays after the first touches (${silent.join(',') || 'none'} -> ${sounding.join(',')})`);
    if (!(await waitFor(page, 'F0 loaded', () => JSON.parse(Module.ccall('tt_report', 'string')).run.scene === 'F0'))) throw new Error('F0');
    await sleep(500);
    await frameFigures(page, 'F0 (standing at the start)');
    const gas = await pointOf(page, 'Gas');
    const boost = await pointOf(page, 'Boost');
    check(gas && boost, 'gas and boost pedals shown');
    const before = (await report(page)).vehicle.x;

    await fingers.press(0, gas);
    await sleep(200);
    const held = await report(page);
    check(held.signals['GasOnTouch.GasOn'] === true, 'one finger on the gas holds it');
    await fingers.press(1, boost);
    await sleep(150);
    // A second finger sliding on the screen, as a pinch would, must not zoom the page.
    await fingers.move(1, { x: boost.x - 40, y: boost.y - 30 });
    await sleep(100);
    const both = await report(page);
    await fingers.lift(1);
    await sleep(300);
    const after = await report(page);
    check(both.signals['GasOnTouch.GasOn'] === true && after.signals['GasOnTouch.GasOn'] === true,
      'gas stays held while another finger taps boost');
    console.log(`vehicle x: ${before.toFixed(2)} -> ${after.vehicle.x.toFixed(2)}`);
    check(after.vehicle.x > before + 1, 'the vehicle moves forward');
    // Driving, as the desktop's figure is taken: the camera and the backdrop move every frame.
    await frameFigures(page, 'F0 (driving)');
    const view = await page.evaluate(() => ({ sx: scrollX, sy: scrollY,
      scale: visualViewport ? visualViewport.scale : 1 }));
    check(view.sx === 0 && view.sy === 0 && view.scale === 1,
      `the page neither scrolls nor zooms (${JSON.stringify(view)})`);
    await page.screenshot({ path: path.join(outDir, 'F0-2340x1080.png') });

    const runStart = Date.now();
    const done = await waitFor(page, 'the run is decided',
      () => JSON.parse(Module.ccall('tt_report', 'string')).run.panelShown, null, 240000);
    await fingers.lift(0);
    const end = await report(page);
    console.log(`run: ${end.run.MissionStatusText} after ${((Date.now() - runStart) / 1000).toFixed(0)} s;` +
      ` gold ${startGold} -> ${end.store.GoldCount || 0}`);
    await page.screenshot({ path: path.join(outDir, 'F0-end-2340x1080.png') });
    const paid = end.store.GoldCount || 0;
    check(done && paid > startGold, 'the run paid gold');
    await waitFor(page, 'the store copied to IndexedDB',
      () => Module.ttStorage.saves > 0 && !Module.ttStorage.pending);
    // Each commit copies the folder whole: a log that grew with every set of the run would be
    // copied again and again (megabytes by the finish). What may stay is a few pages of progress
    // and the won run's ghost (some 36 bytes a sample).
    const saved = await page.evaluate(() => FS.readdir('/progress').filter((n) => n[0] !== '.')
      .reduce((sum, n) => sum + FS.stat('/progress/' + n).size, 0));
    const ghostSamples = (end.best && end.best.ghostSamples) || 0;
    check(saved < 64 * 1024 + 48 * ghostSamples,
      `the saved folder stays a few pages and the ghost after a whole run (${saved} bytes, ` +
      `${ghostSamples} ghost samples)`);
    // After the size above, which the friend's run would add to.
    await runFileRoundTrip(page, fingers);

    // The phone turned upright: the game asks to be turned back.
    await page.setViewport({ ...phone, width: phone.height, height: phone.width });
    await sleep(300);
    const prompt = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    check(prompt === 'flex', 'upright, the page asks to turn the phone');
    await page.screenshot({ path: path.join(outDir, 'portrait-1080x2340.png') });
    await page.setViewport(phone);

    // Reload, then start the browser again on the same profile: the gold is still there.
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'first frame after reload', () => Module.ttFrames && Module.ttFrames.first > 0);
    const reloaded = (await report(page)).store.GoldCount || 0;
    check(reloaded === paid, `the gold survives a reload (${reloaded})`);
    console.log(`offline: ${served.refused} requests to the server were cut off`);

    // Back online with a rebuilt page: the visit that finds it still runs the build it started
    // with and installs the new one beside it; the next visit (here after a browser restart) runs
    // the new one alone, on the same saved progress.
    await setOffline(page, false);
    served.dir = rebuiltPage();
    await page.reload({ waitUntil: 'load', timeout: 60000 });
    await waitFor(page, 'first frame after the rebuild', () => Module.ttFrames && Module.ttFrames.first > 0);
    check(!(await page.evaluate(() => !!document.querySelector('meta[name=tt-rebuilt]'))),
      'the visit that finds a new build keeps to the one it started with');
    await waitFor(page, 'the new build installed', async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return reg && reg.waiting && reg.waiting.state === 'installed';
    }, null, 60000);
    await browser.close();
    browser = await launch(profile);
    page = await openPage(browser, url, logs);
    await waitFor(page, 'first frame after restart', () => Module.ttFrames && Module.ttFrames.first > 0);
    const restarted = (await report(page)).store.GoldCount || 0;
    check(restarted === paid, `the gold survives a browser restart and a new build (${restarted})`);
    const now = await page.evaluate(async () => ({
      rebuilt: !!document.querySelector('meta[name=tt-rebuilt]'),
      caches: (await caches.keys()).filter((n) => n.startsWith('torque-trails-')),
    }));
    check(now.rebuilt && now.caches.length === 1 && now.caches[0] !== firstBuild,
      `the next visit runs the new build, its cache alone (${firstBuild} -> ${now.caches.join(', ')})`);
    const rebuilt = served.dir;
    served.dir = halfUploadedPage(rebuilt);
    const half = await updateOutcome(page);
    check(half.state === 'redundant' && half.caches.join() === now.caches.join(),
      `a build whose files do not hash to its version is refused, the one in use kept (${half.state}, ${half.caches.join(', ')})`);
    fs.rmSync(rebuilt, { recursive: true, force: true });
    await rendererFigures(browser, url, logs);
    await languageCheck(browser, url, logs);
  } catch (e) {
    check(false, 'test ran to its end: ' + e.message);
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    if (served.dir !== pageDir) fs.rmSync(served.dir, { recursive: true, force: true });
    fs.writeFileSync(path.join(outDir, 'console.txt'), logs.join('\n') + '\n');
  }
  if (failures.length) {
    console.log(`web-test: ${failures.length} check(s) failed; the page's console is in ${outDir}/console.txt`);
    process.exit(1);
  }
  console.log('web-test: passed');
}

main();
