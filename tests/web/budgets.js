// The page's budgets, measured on this machine:
//   node tests/web/budgets.js SITE_DIR NATIVE_VIBE DATA_DIR
// download (the four files gzipped) <= 700 KB; first frame <= 300 ms after
// navigation; key to frame on the screen <= 20 ms (the worst of a series of
// menu moves); a 10^5-point Eigens batch run in the page <= 3 x the native
// run of the same command on one thread, side by side (the better of 3 each).
// Prints a table; exit 1 when a budget is exceeded, 77 when it cannot run.
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const { skip, launch, serve, pagePoll } = require('./lib');

const [site, vibe, data] = process.argv.slice(2).map(p => p && path.resolve(p));
if (!site || !vibe || !data) {
  console.error('usage: budgets.js SITE_DIR NATIVE_VIBE DATA_DIR');
  process.exit(2);
}
const files = ['index.html', 'vibe.js', 'vibe.wasm', 'vibe.data'];
for (const f of files) if (!fs.existsSync(path.join(site, f))) skip(`no ${f} in ${site} (make web builds the page)`);

// One thread on both sides: the page has one (no threads in its build),
// and natively the sweep would spread over the cores (shown beside it).
const batch = ['--batch=eigens', '--range=1:4:100000', '--jobs=1'];
const rows = [];
let over = 0;
function row(what, value, unit, limit, detail = '') {
  const ok = value <= limit;
  if (!ok) over++;
  rows.push(`| ${what} | ${value.toFixed(unit === 'KB' ? 0 : 1)} ${unit} | ≤ ${limit} ${unit} | ${ok ? 'ok' : 'OVER'} | ${detail} |`);
}

function nativeBatchMs(args = batch) {
  const out = path.join(fs.mkdtempSync('/tmp/vibe-web-batch-'), 'b.csv');
  const t0 = process.hrtime.bigint();
  const r = spawnSync(vibe, ['--data=' + data, ...args, '--out=' + out]);
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  if (r.status !== 0) throw new Error('native batch failed: ' + r.stderr);
  const bytes = fs.readFileSync(out);
  fs.rmSync(path.dirname(out), { recursive: true, force: true });
  return { ms, sha: crypto.createHash('sha256').update(bytes).digest('hex') };
}

async function pageBatch(context, base) {
  const page = await context.newPage();
  const args = encodeURIComponent(JSON.stringify([...batch, '--out=/tmp/b.csv']));
  await page.goto(`${base}/index.html?args=${args}`);
  const done = await pagePoll(page, () => vibePage.finished, null, 120);
  if (!done) throw new Error('the batch run in the page did not end');
  const r = await page.evaluate(async () => {
    const digest = await crypto.subtle.digest('SHA-256', Module.FS.readFile('/tmp/b.csv'));
    const sha = Array.from(new Uint8Array(digest), b => b.toString(16).padStart(2, '0')).join('');
    return { ms: vibePage.endedAt - vibePage.started, status: vibePage.status, sha };
  });
  await page.close();
  return r;
}

async function main() {
  let gz = 0;
  for (const f of files) gz += zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  row('download, gzipped', gz / 1024, 'KB', 700, files.join(' + '));

  const srv = await serve(site);
  const { context, close } = await launch();
  try {
    // First frame: a fresh page each time (nothing cached: the server says no-store).
    const firsts = [];
    for (let i = 0; i < 5; i++) {
      const page = await context.newPage();
      await page.goto(`${srv.base}/index.html?lang=ru`);
      firsts.push(await pagePoll(page, () => vibePage.firstFrame, null, 30));
      await page.close();
    }
    firsts.sort((a, b) => a - b);
    row('first frame after navigation', firsts[2], 'ms', 300, `median of 5: ${firsts.map(v => v.toFixed(0)).join(', ')}`);

    // Key to frame: Down and Up in the problem choice, one key at a time.
    const page = await context.newPage();
    await page.goto(`${srv.base}/index.html?lang=ru`);
    // Past the title screen: the problem choice waits for keys.
    await pagePoll(page, () => vibePage.frames > 2, null, 30);
    await page.waitForTimeout(3000);
    await page.evaluate(() => { vibePage.keyFrames = []; });
    for (let i = 0; i < 20; i++) {
      await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
      await pagePoll(page, n => vibePage.keyFrames.length > n, i, 5);
      await page.waitForTimeout(60);
    }
    const k = (await page.evaluate(() => vibePage.keyFrames)).slice().sort((a, b) => a - b);
    row('key to frame (worst of 20)', k[k.length - 1], 'ms', 20,
        `median ${k[Math.floor(k.length / 2)].toFixed(1)} ms, ${k.length} frames`);
    if (process.env.VIBE_WEB_VERBOSE) console.log(k.map(v => v.toFixed(1)).join(' '), '\ndrawn:', (await page.evaluate(() => vibePage.keyDrawn)).map(v => v.toFixed(1)).join(' '));
    await page.close();

    // The batch run, native and in the page side by side.
    let nat = Infinity, web = Infinity, threads = Infinity, same = true;
    for (let i = 0; i < 3; i++) {
      threads = Math.min(threads, nativeBatchMs(batch.slice(0, -1)).ms);
      const n = nativeBatchMs();
      const w = await pageBatch(context, srv.base);
      if (w.status !== 0 || w.sha !== n.sha) same = false;
      nat = Math.min(nat, n.ms);
      web = Math.min(web, w.ms);
    }
    row('10^5-point Eigens batch, page / native (one thread each)', web / nat, '×', 3,
        `page ${web.toFixed(0)} ms, native ${nat.toFixed(0)} ms (${threads.toFixed(0)} ms on all cores)` +
        (same ? ', the same CSV bytes' : ', CSV DIFFERS'));
    if (!same) over++;
  } finally {
    await close();
    srv.close();
  }
  console.log('| budget | measured | limit | | detail |\n|---|---|---|---|---|\n' + rows.join('\n'));
  process.exit(over ? 1 : 0);
}

main().catch(e => {
  console.error(e);
  process.exit(1);
});
