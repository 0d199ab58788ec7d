// The page in headless Chromium against the native program.
//   node tests/web/run.js SITE_DIR NATIVE_VIBE DATA_DIR
// A table of end-to-end key scripts (those of tests/e2e) is played by the
// native headless build and by the page with the virtual clock; every
// snapshot must be the same, pixel for pixel (the canvas at that moment)
// and as text. Then: a reload keeps a file the session saved; a lesson plays
// to its end; the keyboard of the page reaches the program and Quit leaves
// the ended screen. Prints `N passed, N failed`; exit 77 when it cannot run.
'use strict';
const fs = require('fs');
const path = require('path');
const { skip, launch, serve, runNative, readPng, writePng, pagePoll } = require('./lib');
// VIBE_WEB_SHOTS=DIR keeps every canvas snapshot there as PNG, the native
// one beside it where they differ (to look at).
const shots = process.env.VIBE_WEB_SHOTS;
// Where a case differs, both sides of each differing snapshot are kept here.
let kept = null;
function keepDiffering(name, nativeDir, canvas, pageText) {
  kept = kept || fs.mkdtempSync(path.join(require('os').tmpdir(), 'vibe-web-differ-'));
  fs.copyFileSync(path.join(nativeDir, `S-${name}.png`), path.join(kept, `${name}.native.png`));
  fs.copyFileSync(path.join(nativeDir, `S-${name}.txt`), path.join(kept, `${name}.native.txt`));
  if (canvas) writePng(path.join(kept, `${name}.page.png`), 640, 480, canvas);
  if (pageText) fs.writeFileSync(path.join(kept, `${name}.page.txt`), pageText);
}

const [site, vibe, data] = process.argv.slice(2).map(p => p && path.resolve(p));
if (!site || !vibe || !data) {
  console.error('usage: run.js SITE_DIR NATIVE_VIBE DATA_DIR');
  process.exit(2);
}
for (const f of ['index.html', 'vibe.js', 'vibe.wasm', 'vibe.data'])
  if (!fs.existsSync(path.join(site, f))) skip(`no ${f} in ${site} (make web builds the page)`);

let passed = 0, failed = 0;
function check(what, ok, detail = '') {
  if (ok) passed++, console.log('ok   - ' + what);
  else failed++, console.log('FAIL - ' + what + (detail ? ': ' + detail : ''));
}

// The key scripts of tests/e2e (help.sh, investigations.sh, lessons.sh).
const quit = '<Alt+X> <Right> <Enter>';
const choose = '<Esc> <Esc> <Right> <Right> <Enter> <Enter> <Enter> <Down> <Enter> <Esc> <Esc>';
let everyTwoSeconds = '';
for (let i = 1; i <= 120; i++) everyTwoSeconds += ` <wait 2000> <Alt+F10> <snap s${i}>`;
const cases = [
  { name: 'help_ru', what: 'help in Russian: the bar, the pull-downs, a variant picture',
    keys: `<Esc> <F1> <snap bar> <Esc>
<Right> <Right> <Enter> <F1> <snap eigens> <Esc> <Esc>
<Right> <Enter> <F1> <snap harmonics> <Esc> <Esc>
<Right> <Enter> <F1> <snap dynamics> <Esc> <Esc>
<Left> <Left> <Left> <Left> <Enter> <Down> <Enter> <Down> <Down> <Enter> <Ctrl+F1> <snap var7>
<F1> <snap onhelp> <Esc> <snap after_box> <Esc> <Down> <F1> <snap item> <Esc> <Esc> <Esc>
${quit}` },
  { name: 'help_en', what: 'English: the menu, help, Ctrl+F1',
    keys: `<snap menu> <Esc> <Esc> <F1> <snap bar> <Esc> <Ctrl+F1> <snap picture> <F1> <snap onhelp> <Esc> <Esc>
${quit}` },
  { name: 'eigens', what: 'an Eigens run, its picture saved and restored',
    keys: `${choose}
<Right> <Right> <Enter> r <Enter> <snap ran>
g <Enter> <snap picture> <Esc>
s <Enter> pic.scr <Enter> <snap saved> <Esc>
<Right> <Right> <Right> r <Enter> pic.scr <Enter> <snap restored> <Esc>
<Enter> pic.scr <Enter> <snap restored2> <Esc>
<Esc> ${quit}` },
  { name: 'lesson1_en', what: 'lesson 1 in English, a snapshot every two seconds', demo: 'lesson1_en',
    keys: everyTwoSeconds },
];

// Scripts only the page can play: what needs a process says that a browser
// has none, in the session's language.
const webOnly = [
  { name: 'shell_en', keys: `<Esc> <Esc> <Alt+S> <Enter> o <Enter> <snap shell> <Enter> <Esc> ${quit}`,
    snap: 'shell', says: ['OS Shell', 'There is no OS shell in a web browser.'],
    ended: 'Session ended - reload the page to start again' },
  { name: 'shell_ru',
    keys: `<Esc> <Alt+S> <Enter> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Enter> <snap shell>
<Enter> <Esc> ${quit}`,
    snap: 'shell', says: ['Команда ДОС', 'В веб-браузере нет командной оболочки.'],
    ended: 'Сеанс завершён - перезагрузите страницу, чтобы начать снова' },
];

function snapNames(dir) {
  return fs.readdirSync(dir).filter(f => /^S-.*\.png$/.test(f)).map(f => f.slice(2, -4)).sort();
}

// The page's canvas copy of a snapshot, as RGBA bytes.
async function canvasSnap(page, name) {
  const b64 = await page.evaluate(n => {
    const d = vibePage.snaps[n];
    if (!d) return null;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  }, name);
  return b64 === null ? null : Buffer.from(b64, 'base64');
}

async function pageFile(page, file) {
  const b64 = await page.evaluate(f => {
    try {
      const d = Module.FS.readFile(f);
      let s = '';
      for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      return btoa(s);
    } catch (e) { return null; }
  }, file);
  return b64 === null ? null : Buffer.from(b64, 'base64');
}

// The canvas (640 x 480) against a native snapshot: a picture fills it, a
// text screen (640 x 400) sits in its middle with black above and below.
function comparePixels(canvas, png) {
  const top = (480 - png.height) / 2;
  for (let y = 0; y < 480; y++)
    for (let x = 0; x < 640; x++) {
      const c = (y * 640 + x) * 4, inside = y >= top && y < top + png.height;
      const n = ((y - top) * 640 + x) * 4;
      for (let k = 0; k < 3; k++) {
        const want = inside ? png.rgba[n + k] : 0;
        if (canvas[c + k] !== want) return `first difference at x ${x}, y ${y}`;
      }
    }
  return null;
}

async function playCase(context, base, c) {
  const native = runNative(vibe, data, c.keys, c.demo ? [path.join(data, c.demo + '.dem')] : []);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => { if (!/ExitStatus|exit\(/.test(String(e.message))) errors.push(e.message); });
  await page.goto(`${base}/index.html?keys=/case/${c.name}${c.demo ? '&demo=' + c.demo : ''}`);
  const done = await pagePoll(page, () => vibePage.finished, null, 240);
  check(`${c.name}: the page plays the script to its end`, done);
  check(`${c.name}: the same exit status as native (${native.status})`,
        done && await page.evaluate(() => vibePage.status) === native.status);
  const names = snapNames(native.dir);
  let same = 0, text = 0;
  const differ = [];
  for (const n of names) {
    const canvas = await canvasSnap(page, n);
    const png = readPng(fs.readFileSync(path.join(native.dir, `S-${n}.png`)));
    const why = canvas ? comparePixels(canvas, png) : 'no canvas snapshot';
    if (why) differ.push(`${n} (${why})`);
    else same++;
    if (shots && canvas) {
      fs.mkdirSync(shots, { recursive: true });
      writePng(path.join(shots, `${c.name}-${n}.png`), 640, 480, canvas);
      if (why) fs.copyFileSync(path.join(native.dir, `S-${n}.png`), path.join(shots, `${c.name}-${n}.native.png`));
    }
    const pageText = await pageFile(page, `/tmp/snap-${n}.txt`);
    const textSame = pageText && pageText.equals(fs.readFileSync(path.join(native.dir, `S-${n}.txt`)));
    if (textSame) text++;
    if (why || !textSame) keepDiffering(`${c.name}-${n}`, native.dir, canvas, pageText);
  }
  check(`${c.name}: ${names.length} snapshots, canvas pixels equal the native PNGs`,
        names.length > 0 && same === names.length, differ.slice(0, 3).join('; '));
  check(`${c.name}: text snapshots equal`, names.length > 0 && text === names.length,
        `${text} of ${names.length}`);
  check(`${c.name}: no error in the page`, errors.length === 0, errors.slice(0, 2).join('; '));
  return { page, native, names };
}

async function main() {
  const extra = {};
  for (const c of [...cases, ...webOnly]) extra['/case/' + c.name] = Buffer.from(c.keys + '\n');
  const srv = await serve(site, extra);
  const { context, close } = await launch();
  const table = [];
  try {
    for (const c of cases) {
      const before = failed;
      const { page, native, names } = await playCase(context, srv.base, c);
      table.push(`${c.name.padEnd(12)} ${String(names.length).padStart(4)} snapshots  ${failed === before ? 'same' : 'DIFFER'}`);
      if (c.name === 'eigens') await reloadKeepsFile(page, srv.base, native.dir);
      if (c.name === 'lesson1_en') {
        const end = await pageFile(page, '/tmp/snap-end.txt');
        const endText = end ? end.toString('utf8') : '';
        check('lesson 1: ends on the main bar', endText.includes('Study Linear Vibrations'));
        check('lesson 1: the demo mark gone at the end', end && !endText.includes('!DEMO'));
        check('lesson 1: the end screen equals native',
              end && end.equals(fs.readFileSync(path.join(native.dir, 'S-end.txt'))));
      }
      await page.close();
      fs.rmSync(native.dir, { recursive: true, force: true });
    }
    for (const c of webOnly) await playWebOnly(context, srv.base, c);
    await uploadAndReload(context, srv.base);
    await linksAndSound(context, srv.base);
    await mouseQuit(context, srv.base);
    await keyboardAndQuit(context, srv.base);
  } finally {
    await close();
    srv.close();
  }
  console.log('\nsnapshot table (native headless vs the page, virtual clock):\n' + table.join('\n'));
  if (kept) console.log(`\nthe differing snapshots, both sides: ${kept}`);
  console.log(`\n${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

// The screen image the Eigens session saved is in the browser's storage:
// after a reload the page still has it, byte for byte as native wrote it.
async function reloadKeepsFile(page, base, nativeDir) {
  await pagePoll(page, () => vibePage.syncing === 0 && !vibePage.syncAgain, null, 30);
  await page.goto(`${base}/index.html?lang=en`);
  await pagePoll(page, () => vibePage.frames > 0, null, 30);
  const kept = await pageFile(page, '/home/web/pic.scr');
  check('reload: the saved screen image is still there', kept !== null);
  check('reload: ... with the bytes native wrote', kept && kept.equals(fs.readFileSync(path.join(nativeDir, 'pic.scr'))));
  const listed = await page.evaluate(() => document.getElementById('file-list').textContent);
  check('reload: the Files panel lists it', listed.includes('pic.scr'), listed);
}

async function playWebOnly(context, base, c) {
  const page = await context.newPage();
  await page.goto(`${base}/index.html?keys=/case/${c.name}`);
  const done = await pagePoll(page, () => vibePage.finished, null, 60);
  const shot = await pageFile(page, `/tmp/snap-${c.snap}.txt`);
  const text = shot ? shot.toString('utf8') : '';
  check(`${c.name}: the session ends normally`, done && await page.evaluate(() => vibePage.status) === 0);
  for (const t of c.says) check(`${c.name}: the screen says "${t}"`, text.includes(t));
  const ended = await page.evaluate(() => vibePage.endedText);
  check(`${c.name}: after Quit the page says "${c.ended}"`, ended === c.ended, ended);
  await page.close();
}

// A file uploaded through the Files panel is in the working directory, and
// still there after a reload.
async function uploadAndReload(context, base) {
  const page = await context.newPage();
  await page.goto(`${base}/index.html?lang=en`);
  await pagePoll(page, () => vibePage.frames > 0, null, 30);
  const bytes = fs.readFileSync(path.join(data, 'TwoMass.VAR'));
  await page.setInputFiles('#upload', { name: 'Teacher.VAR', mimeType: 'text/plain', buffer: bytes });
  await pagePoll(page, () => vibePage.syncing === 0 && !vibePage.syncAgain &&
                       document.getElementById('file-list').textContent.includes('Teacher.VAR'), null, 30);
  await page.reload();
  await pagePoll(page, () => vibePage.frames > 0, null, 30);
  const kept = await pageFile(page, '/home/web/Teacher.VAR');
  check('upload: the file is in the working directory after a reload', kept && kept.equals(bytes));
  await page.close();
}

// A link per shipped lesson, in the page's language; with the sound switch
// on, the signal tune of a finished Eigens run goes to WebAudio (and none
// before it is switched on).
async function linksAndSound(context, base) {
  const page = await context.newPage();
  await page.goto(`${base}/index.html?lang=en`);
  await pagePoll(page, () => vibePage.frames > 2 && vibePage.keys.length === 0, null, 30);
  const links = await page.evaluate(() => [...document.querySelectorAll('#lessons a')].map(a => a.getAttribute('href')));
  const shipped = fs.readdirSync(data).filter(f => /^lesson\d+_en\.dem$/.test(f)).map(f => '?demo=' + f.slice(0, -4));
  check(`lessons: a link for each of the ${shipped.length} shipped lessons`,
        JSON.stringify(links.slice().sort()) === JSON.stringify(shipped.sort()), links.join(' '));
  await page.waitForTimeout(2500);  // the title screen
  const run = async () => {
    for (const k of ['Escape', 'Escape', 'Escape', 'Alt+P', 'Enter', 'Enter', 'Enter', 'ArrowDown', 'Enter', 'Escape',
                     'Escape', 'ArrowRight', 'ArrowRight', 'Enter', 'r', 'Enter']) {
      await page.keyboard.press(k);
      await page.waitForTimeout(120);
    }
    await page.waitForTimeout(2500);
  };
  await run();
  check('sound: silent until switched on', !(await page.evaluate(() => vibePage.tonesPlayed)));
  await page.click('#sound');
  await page.keyboard.press('Escape');
  await run();
  const tones = await page.evaluate(() => vibePage.tonesPlayed || 0);
  check('sound: a finished run plays its tune through WebAudio once switched on', tones > 0, `${tones} tones`);
  await page.close();
}

// A click on the main bar's Quit (row 2, columns 72-75; the mouse counts
// 8 x 8 cells, the text screen sits 40 pixels below the top of the 640 x 480
// canvas) moves the bar there: Enter opens the exit window, Yes ends.
async function mouseQuit(context, base) {
  const page = await context.newPage();
  await page.goto(`${base}/index.html?lang=en`);
  await pagePoll(page, () => vibePage.frames > 2 && vibePage.keys.length === 0, null, 30);
  await page.waitForTimeout(2500);  // the title screen
  await page.keyboard.press('Escape');  // the problem choice closes; the bar stays English
  await page.waitForTimeout(200);
  const box = await page.locator('#screen').boundingBox();
  const sx = box.width / 640, sy = box.height / 480;
  await page.mouse.click(box.x + (73 * 8 + 4) * sx, box.y + (40 + 2 * 16 + 8) * sy);
  await page.waitForTimeout(300);
  if (shots) await page.screenshot({ path: path.join(shots, 'mouse-click.png') });
  for (const k of ['Enter', 'ArrowRight', 'Enter']) {
    await page.keyboard.press(k);
    await page.waitForTimeout(200);
  }
  check('mouse: a click on Quit, Enter, Yes ends the session', await pagePoll(page, () => vibePage.finished, null, 20));
  await page.close();
}

// Real keys through the page's keyboard handler: the language switch at
// start, Alt+X and the exit window, then the ended screen.
async function keyboardAndQuit(context, base) {
  const page = await context.newPage();
  await page.goto(`${base}/index.html?lang=en`);
  const menu = await pagePoll(page, () => vibePage.frames > 2 && vibePage.keys.length === 0, null, 30);
  check('keyboard: the page starts and takes the start keys', menu);
  await page.waitForTimeout(300);
  await page.keyboard.press('Escape');
  // Alt+X with a Russian layout: the key X types "ч" (sent through CDP, as
  // the browser's own key tables know no Cyrillic).
  const cdp = await context.newCDPSession(page);
  for (const type of ['keyDown', 'keyUp'])
    await cdp.send('Input.dispatchKeyEvent', { type, modifiers: 1, key: 'ч', code: 'KeyX', text: type === 'keyDown' ? 'ч' : '',
                                               windowsVirtualKeyCode: 88 });
  await page.waitForTimeout(300);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  const ended = await pagePoll(page, () => vibePage.finished, null, 30);
  check('keyboard: Alt+X in a Russian layout, Yes ends the session', ended);
  await page.close();
}

main().catch(e => {
  console.error(e);
  console.log(`\n${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
