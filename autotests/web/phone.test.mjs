// The page on a phone: a 360 px wide screen, touch only. Every window is drawn smaller to fit it
// whole and works by taps. And at any size, every text fits the control that shows it and reads
// at a contrast a person can read.

import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {controlOf, launch, open, readPanel, scenarios, settle, windowOf} from './harness.mjs';

const plan = scenarios();
const phone = {width: 360, height: 640};
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

async function fitsOnTheScreen(page, locator) {
  const box = await locator.boundingBox();
  assert.ok(box, 'on screen');
  const bar = await page.locator('#taskbar').boundingBox();
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= phone.width + 0.5 && box.y + box.height <= bar.y + 0.5,
            `the window ${JSON.stringify(box)} lies within the screen`);
}

test('on a phone every window fits the screen and a whole test runs by taps', async () => {
  const s = await open(browser, {viewport: phone, touch: true});
  const {page} = s;
  try {
    await fitsOnTheScreen(page, windowOf(page, 'Form1'));
    const sex = plan.quizzes.find((q) => q.form === 'Form3');
    const run = sex.runs[0];
    await controlOf(page, 'Form1', sex.opening).tap();
    await windowOf(page, 'Form3').waitFor();
    await fitsOnTheScreen(page, windowOf(page, 'Form3'));
    await settle(page);
    for (const press of run.presses) await controlOf(page, 'Form3', press).tap();
    assert.equal(await readPanel(page, 'Form3', 2), 'Очки: ' + run.total);
    assert.ok(await controlOf(page, 'Form3', 'Result').isVisible());
    await controlOf(page, 'Form3', 'RxSpeedButton1').tap();
    await fitsOnTheScreen(page, page.locator('.window.help'));
    await page.locator('.window.help .close').tap();
    await controlOf(page, 'Form3', sex.exitTest).tap();
    await windowOf(page, 'Form1').waitFor();
    await settle(page);
    await controlOf(page, 'Form1', 'N4').tap();
    await controlOf(page, 'Form1', 'N6').tap();
    await fitsOnTheScreen(page, windowOf(page, 'Form5'));
    await settle(page);
    await controlOf(page, 'Form5', 'Button1').tap();
    await settle(page);
    await controlOf(page, 'Form1', 'Button4').tap();
    await page.waitForFunction(() => document.body.dataset.state === 'ended');
    const ended = await page.locator('#ended').boundingBox();
    assert.ok(ended.x >= 0 && ended.x + ended.width <= phone.width, 'the closing page fits too');
    assert.deepEqual(s.errors, []);
  } finally {
    await s.close();
  }
});

test('every text fits its control and reads at a contrast a person can read, in every window', async () => {
  const s = await open(browser);
  const {page} = s;
  // Each text's colour against what lies behind it, by the WCAG formula: 4.5:1 at least, 3:1 for
  // large text.
  const faint = () => page.evaluate(() => {
    const rgb = (c) => c.slice(c.indexOf('(') + 1, c.indexOf(')')).split(',').map(Number);
    const lum = (c) => {
      const [r, g, b] = c.map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const behind = (e) => {
      for (let n = e; n; n = n.parentElement) {
        const c = getComputedStyle(n).backgroundColor;
        const v = rgb(c);
        if (c.startsWith('rgb(') || (v.length === 4 && v[3] > 0.9)) return v.slice(0, 3);
      }
      return [255, 255, 255];
    };
    const out = [];
    const selector = '.label, .button, .status-panel, .row, .memo, .menu-root, .caption .title, .help-page, .help-topics a';
    for (const w of document.querySelectorAll('.window:not([hidden])')) {
      for (const e of w.querySelectorAll(selector)) {
        if (!e.offsetParent || !(e.value || e.textContent).trim()) continue;
        const style = getComputedStyle(e);
        const a = lum(rgb(style.color)), b = lum(behind(e));
        const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
        const size = parseFloat(style.fontSize), bold = +style.fontWeight >= 700;
        const needed = size >= 24 || (bold && size >= 18.66) ? 3 : 4.5;
        if (ratio < needed)
          out.push(`${w.dataset.formName || 'help'}.${e.dataset.name || e.className}: ${ratio.toFixed(2)}:1 (${style.color})`);
      }
    }
    return out;
  });
  const cut = () => page.evaluate(() => {
    const out = [];
    for (const w of document.querySelectorAll('.window:not([hidden])')) {
      for (const e of w.querySelectorAll('.label, .button, .status-panel, .row, .menu-root, .caption .title')) {
        if (!e.offsetParent || !e.textContent) continue;
        if (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)
          out.push(`${w.dataset.formName || 'help'}.${e.dataset.name || e.className}: ${e.scrollWidth}×${e.scrollHeight} ` +
                   `in ${e.clientWidth}×${e.clientHeight}`);
      }
    }
    return out;
  });
  try {
    const problems = await cut();
    const low = await faint();
    for (const quiz of plan.quizzes) {
      await controlOf(page, 'Form1', quiz.opening).click();
      await windowOf(page, quiz.form).waitFor();
      await settle(page);
      for (const press of quiz.runs[1].presses) {
        await controlOf(page, quiz.form, press).click();
        problems.push(...await cut());
      }
      low.push(...await faint());
      await controlOf(page, quiz.form, quiz.exitTest).click();
      await settle(page);
    }
    await controlOf(page, 'Form1', 'N4').click();
    await controlOf(page, 'Form1', 'N6').click();
    problems.push(...await cut());
    low.push(...await faint());
    await page.keyboard.press('Escape');
    await page.keyboard.press('F1');
    await page.locator('.window.help').waitFor();
    low.push(...await faint());
    assert.deepEqual([...new Set(problems)], []);
    assert.deepEqual([...new Set(low)], [], 'every text reads at 4.5:1');
  } finally {
    await s.close();
  }
});
