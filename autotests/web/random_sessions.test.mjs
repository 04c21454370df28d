// Seeded random sessions on the page: the user model (in the page, session.cpp) draws every act a
// user, a reader and the window manager can take, Playwright plays it with real input (a mouse
// press where the control is on screen, a key to whatever has the focus, a reader's press on the
// element, the caption's and the taskbar's buttons, a drag of the caption), and after every act
// the windows are read back from the DOM and compared with the model. A failure names its seed and run and lists the
// last acts; LADORIS_SEED=N replays that seed alone.

import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {launch, open, pageDir} from './harness.mjs';

const sessionDir = process.env.LADORIS_SESSION_PAGE || path.join(pageDir, '../session');
const seeds = process.env.LADORIS_SEED ? [+process.env.LADORIS_SEED] : [1, 2, 3, 4];
const actsPerSeed = +(process.env.LADORIS_ACTS || 500);

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const call = (page, fn, ...args) => page.evaluate(([f, a]) => {
  const r = Module['_' + f](...a);
  return typeof r === 'number' && f !== 'session_terminated' ? UTF8ToString(r) : r;
}, [fn, args]);

// Where on the page a press on the element lands: its centre, if the element's window is the
// topmost one there (a blocked window included: the press then goes to the page beneath it).
async function pressPoint(page, selector) {
  return page.evaluate((sel) => {
    const e = document.querySelector(sel);
    if (!e) return null;
    const win = e.closest('.window');
    if (!win || win.hidden || win.classList.contains('minimised')) return null;
    const r = e.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) return null;
    const x = r.left + r.width / 2, y = r.top + r.height / 2;
    let top = null;
    for (const w of document.querySelectorAll('.window')) {
      if (w.hidden || w.classList.contains('minimised')) continue;
      const b = w.getBoundingClientRect();
      if (x >= b.left && x < b.right && y >= b.top && y < b.bottom && (!top || +w.style.zIndex > +top.style.zIndex)) top = w;
    }
    const open = document.querySelector('.popup:not([hidden])');
    if (open && !open.contains(e)) {
      const p = open.getBoundingClientRect();
      if (x >= p.left && x < p.right && y >= p.top && y < p.bottom) return null;
    }
    return top === win ? {x, y} : null;
  }, selector);
}

const control = (form, name) => `.window[data-form-name="${form}"] [data-name="${name}"]`;

async function press(page, selector) {
  const at = await pressPoint(page, selector);
  if (!at) return false;
  await page.mouse.click(at.x, at.y);
  return true;
}

const focusIn = (page, form) => page.evaluate((f) => {
  const w = document.querySelector(`.window[data-form-name="${f}"]`);
  return !!w && w.contains(document.activeElement);
}, form);

const keys = {F1: 'F1', Enter: 'Enter', Escape: 'Escape', Space: 'Space', Tab: 'Tab', ShiftTab: 'Shift+Tab'};

// Plays the act on the page; false where the user could not do it from where things stand.
async function perform(page, a) {
  switch (a.act) {
    case 'Click': return press(page, control(a.form, a.control));
    case 'Menu': {
      const item = await page.$(control(a.form, a.control));
      if (!item) return false;
      const root = await item.evaluate((e) => e.closest('.popup').previousElementSibling.dataset.name);
      if (!await press(page, control(a.form, root))) return false;
      if (await pressPoint(page, control(a.form, a.control))) return press(page, control(a.form, a.control));
      // The menu did not open (the window is blocked): the press on its bar was all there was.
      return page.evaluate(() => !document.querySelector('.popup:not([hidden])'));
    }
    case 'CloseBox': return press(page, `.window[data-form-name="${a.form}"] .caption .close`);
    case 'Minimise': return press(page, `.window[data-form-name="${a.form}"] .caption .minimise`);
    case 'CloseHelp': return press(page, '.window.help .caption .close');
    case 'Hover': {
      const at = await pressPoint(page, control(a.form, a.control));
      if (!at) return false;
      await page.mouse.move(at.x, at.y);
      return true;
    }
    case 'Move': {
      // A short drag of the caption, back and forth, so that the windows keep their places.
      const at = await pressPoint(page, `.window[data-form-name="${a.form}"] .caption .title`);
      if (!at) return false;
      await page.mouse.move(at.x, at.y);
      await page.mouse.down();
      await page.mouse.move(at.x + 12, at.y + 8, {steps: 2});
      await page.mouse.move(at.x, at.y, {steps: 2});
      await page.mouse.up();
      return true;
    }
    case 'Leave':
      await page.mouse.move(1, 1);
      return true;
    case 'Activate': {
      const tab = await page.evaluate((f) => {
        for (const b of document.querySelectorAll('#taskbar button'))
          if (b.textContent === document.querySelector(`.window[data-form-name="${f}"] .caption .title`)?.textContent) return true;
        return false;
      }, a.form);
      if (tab) {
        const title = await page.$eval(`.window[data-form-name="${a.form}"] .caption .title`, (t) => t.textContent);
        await page.locator('#taskbar button', {hasText: title}).first().click();
        return true;
      }
      return press(page, `.window[data-form-name="${a.form}"] .caption .title`);
    }
    case 'Access':
      // A reader presses the element itself, wherever it is, without moving the pointer or focus.
      return page.evaluate((sel) => {
        const e = document.querySelector(sel);
        if (!e) return false;
        e.click();
        return true;
      }, control(a.form, a.control));
    case 'Digit':
      if (!await focusIn(page, a.form)) return false;
      await page.keyboard.press(a.control);
      return true;
    default:
      if (!keys[a.act] || !await focusIn(page, a.form)) return false;
      await page.keyboard.press(keys[a.act]);
      return true;
  }
}

async function play(seed) {
  let run = 0;
  let s = await open(browser, {dir: sessionDir, stubLinks: false});
  const history = [];
  try {
    await call(s.page, 'session_begin', seed, run);
    for (let step = 0; step < actsPerSeed; ++step) {
      const a = JSON.parse(await call(s.page, 'session_next'));
      const done = await perform(s.page, a);
      history.push(`${step + 1}: ${a.text}${done ? '' : ' (not possible there)'}`);
      let diff = await call(s.page, 'session_check', done ? 1 : 0);
      if (!diff && done && a.twice && !await call(s.page, 'session_terminated')) {
        const second = await call(s.page, 'session_second');
        if (second) {
          const b = JSON.parse(second);
          const twice = await perform(s.page, b);
          history.push(`   second press: ${b.text}${twice ? '' : ' (not possible there)'}`);
          diff = await call(s.page, 'session_check', twice ? 1 : 0);
        }
      }
      if (diff) assert.fail(`seed ${seed}, run ${run + 1}, act ${step + 1}\nlast acts:\n${history.slice(-25).join('\n')}\n${diff}`);
      if (await call(s.page, 'session_terminated')) {
        // The program ended: the page says so, and the user starts it again.
        await s.page.waitForFunction(() => document.body.dataset.state === 'ended');
        assert.equal(await s.page.locator('.window:not([hidden])').count(), 0, 'no window left after the end');
        await s.page.locator('#ended button').click();
        await s.page.waitForFunction(() => document.body.dataset.state === 'running');
        await call(s.page, 'session_begin', seed, ++run);
      }
    }
    assert.deepEqual(s.errors, []);
  } finally {
    await s.close();
  }
}

for (const seed of seeds) test(`seed ${seed}: the page shows what the model says after every act`, () => play(seed));
