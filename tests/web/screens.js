// Screenshots of the page as a user meets it, for people to look at:
//   node tests/web/screens.js SITE_DIR OUT_DIR
// The menu at start (English), help on the main bar (F1), the current
// problem's picture (Ctrl+F1), an Eigens run's picture, and lesson 1 a few
// seconds in. Real keys, the real clock.
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, serve, pagePoll } = require('./lib');

const [site, out] = process.argv.slice(2).map(p => p && path.resolve(p));
if (!site || !out) {
  console.error('usage: screens.js SITE_DIR OUT_DIR');
  process.exit(2);
}

async function keys(page, list, pause = 250) {
  for (const k of list) {
    await page.keyboard.press(k);
    await page.waitForTimeout(pause);
  }
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const srv = await serve(site);
  const { context, close } = await launch();
  try {
    const page = await context.newPage();
    const shot = async name => {
      await page.waitForTimeout(400);
      await page.screenshot({ path: path.join(out, name + '.png') });
      console.log(path.join(out, name + '.png'));
    };
    await page.goto(`${srv.base}/index.html`);
    await shot('start');
    await page.click('#start-en');
    await pagePoll(page, () => vibePage.frames > 2 && vibePage.keys.length === 0, null, 30);
    await page.waitForTimeout(2500);  // the title screen's two seconds
    await shot('menu');
    await keys(page, ['Escape', 'F1']);
    await shot('help');
    await keys(page, ['Escape', 'Control+F1']);
    await shot('ctrl_f1');
    // Problem -> Mechanic Problems -> Two Pendulums with Spring; Eigens, Run, Graphics.
    await keys(page, ['Escape', 'Escape', 'Escape', 'Alt+P', 'Enter', 'Enter', 'Enter', 'ArrowDown', 'Enter',
                      'Escape', 'Escape', 'ArrowRight', 'ArrowRight', 'Enter', 'r', 'Enter']);
    await page.waitForTimeout(3000);
    await keys(page, ['g', 'Enter']);
    await page.waitForTimeout(1500);
    await shot('eigens_picture');
    await page.goto(`${srv.base}/index.html?demo=lesson1_en`);
    await page.waitForTimeout(12000);
    await shot('lesson1');
  } finally {
    await close();
    srv.close();
  }
}
main().catch(e => { console.error(e); process.exit(1); });
