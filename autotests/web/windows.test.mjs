// The windows as a user meets them on the page: the keys and where the focus goes, the modal
// About box, the menus by mouse and by their mnemonics, the links' colours and tooltips,
// minimising to the taskbar, and the two ways the program ends.

import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {controlOf, focusedName, launch, open, opened, pressRussian, readPanel, scenarios, settle, textOf, windowOf}
  from './harness.mjs';

const plan = scenarios();
const home = plan.home;
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

async function withPage(body, options) {
  const s = await open(browser, options);
  try {
    await body(s.page, s);
    assert.deepEqual(s.errors, [], 'the page reported no error');
    assert.deepEqual(s.outside, [], 'the page asked for nothing outside its folder');
  } finally {
    await s.close();
  }
}

const menu = async (page, form, root, item) => {
  await controlOf(page, form, root).click();
  await controlOf(page, form, item).click();
};

describe('keys and focus', () => {
  // Each row: the keys pressed in the main window, where the focus ends, what was opened.
  const rows = [
    {name: 'Tab walks the buttons, then the links', keys: ['Tab', 'Tab', 'Tab', 'Tab'], focus: 'Form1.RxLabel3'},
    {name: 'Tab wraps from the last link to the first button', keys: Array(8).fill('Tab'), focus: 'Form1.Button1'},
    {name: 'Shift+Tab goes back from the first button to the last link', keys: ['Shift+Tab'], focus: 'Form1.RxLabel6'},
    {name: 'Enter on a link opens its address and leaves the focus on it',
     keys: ['Shift+Tab', 'Enter'], focus: 'Form1.RxLabel6', opened: [home + '/']},
    {name: 'Space on a link opens it too', keys: ['Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Space'], focus: 'Form1.RxLabel4',
     opened: [home + '/psyhology/']},
    {name: 'a digit means nothing in the main window', keys: ['1', '2'], focus: 'Form1.Button1'},
    {name: 'Escape means nothing in the main window', keys: ['Escape'], focus: 'Form1.Button1'},
  ];
  for (const row of rows) {
    test(row.name, () => withPage(async (page) => {
      for (const k of row.keys) await page.keyboard.press(k);
      assert.equal(await focusedName(page), row.focus);
      assert.deepEqual(await opened(page), row.opened || []);
      assert.ok(await windowOf(page, 'Form1').isVisible());
    }));
  }

  test('the focused control is drawn as focused, and only that one', () => withPage(async (page) => {
    const button = controlOf(page, 'Form1', 'Button1');
    const focused = await button.screenshot();
    await page.keyboard.press('Tab');
    const rest = await button.screenshot();
    assert.notDeepEqual(focused, rest, 'the focus shows on the button');
    assert.equal(await controlOf(page, 'Form1', 'Button2').evaluate((e) => getComputedStyle(e).outlineStyle), 'dotted');
  }));

  test('a click leaves the focus on a button, never on a link', () => withPage(async (page) => {
    await controlOf(page, 'Form1', 'Button4').focus();
    await page.keyboard.press('Tab');  // the focus on RxLabel3, by the keyboard
    await controlOf(page, 'Form1', 'RxLabel5').click();
    assert.equal(await focusedName(page), 'Form1.RxLabel3');
    assert.deepEqual(await opened(page), [home + '/hiro']);
  }));

  test('in a test, digits answer, Tab skips the disabled options, F1 opens its topic', () => withPage(async (page) => {
    const sex = plan.quizzes.find((q) => q.form === 'Form3');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await windowOf(page, 'Form3').waitFor();
    assert.equal(await focusedName(page), 'Form3.Button1');
    // Question 1 has three options: Tab goes from В straight to the exit button.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), 'Form3.' + sex.exitTest);
    await page.keyboard.press('4');  // no option Г on question 1
    assert.equal(await readPanel(page, 'Form3', 1), sex.prefix + '1');
    await page.keyboard.press('2');
    assert.equal(await readPanel(page, 'Form3', 1), sex.prefix + '2');
    await page.keyboard.press('F1');
    await page.locator('.window.help').waitFor();
    assert.match(await page.locator('.help-page h2').textContent(), /./);
    assert.equal(await page.locator('.help-topics a[aria-current=page]').count(), 1);
    assert.equal(page.url().endsWith('/'), true, 'the page stayed where it was');
  }));
});

describe('modality', () => {
  test('the About box takes all the input while it is open, and gives the focus back', () => withPage(async (page) => {
    await page.keyboard.press('Tab');  // Button2 has the focus in the main window
    await menu(page, 'Form1', 'N4', 'N6');
    const about = windowOf(page, 'Form5');
    await about.waitFor();
    assert.equal(await about.getAttribute('role'), 'dialog');
    assert.equal(await about.getAttribute('aria-modal'), 'true');
    assert.equal(await about.locator('.box').count(), 0, 'no close box on the About box');
    assert.equal(await windowOf(page, 'Form1').locator('.client').evaluate((c) => c.inert), true);
    assert.equal(await focusedName(page), 'Form5.Button1');
    await settle(page);
    // A press on the blocked main window opens nothing and keeps the About box in front.
    await controlOf(page, 'Form1', 'Button1').click({force: true});
    assert.ok(await windowOf(page, 'Form2').isHidden());
    assert.ok(await about.isVisible());
    // Keys go to the About box: Tab walks its button and links, Escape presses "ОК".
    await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), 'Form5.RxLabel2');
    await page.keyboard.press('Enter');
    assert.deepEqual(await opened(page), [home + '/psyhology/ladoris.html']);
    assert.ok(await about.isVisible(), 'a link leaves the box open');
    await page.keyboard.press('Escape');
    await about.waitFor({state: 'hidden'});
    assert.equal(await windowOf(page, 'Form1').locator('.client').evaluate((c) => c.inert), false);
    assert.equal(await focusedName(page), 'Form1.Button2');
  }));

  test('a test hides the main window and its close box brings it back', () => withPage(async (page) => {
    await controlOf(page, 'Form1', 'Button1').click();
    const test = windowOf(page, 'Form2');
    await test.waitFor();
    assert.equal(await test.getAttribute('aria-modal'), 'true');
    assert.ok(await windowOf(page, 'Form1').isHidden());
    await settle(page);
    await test.locator('.caption .close').click();
    await windowOf(page, 'Form1').waitFor();
    assert.ok(await test.isHidden());
    assert.equal(await focusedName(page), 'Form1.Button1');
  }));

  test('a test opened again starts afresh at question 1', () => withPage(async (page) => {
    const love = plan.quizzes[0];
    await controlOf(page, 'Form1', 'Button1').click();
    await settle(page);
    await controlOf(page, 'Form2', 'Button2').click();
    await controlOf(page, 'Form2', 'Button2').click();
    assert.equal(await readPanel(page, 'Form2', 2), 'Очки: 3');
    await controlOf(page, 'Form2', love.exitTest).click();
    await settle(page);
    await menu(page, 'Form1', 'N1', 'N11');
    await windowOf(page, 'Form2').waitFor();
    assert.equal(await textOf(page, 'Form2', 'Memo1'), love.first);
    assert.equal(await readPanel(page, 'Form2', 1), love.prefix + '1');
  }));
});

describe('menus', () => {
  test('Alt with the mnemonic opens a menu; the arrows and Enter choose in it', () => withPage(async (page) => {
    await pressRussian(page, 'м', {alt: true});
    assert.equal(await controlOf(page, 'Form1', 'N1').getAttribute('aria-expanded'), 'true');
    assert.equal(await focusedName(page), 'Form1.N11');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focusedName(page), 'Form1.N21');
    await page.keyboard.press('Enter');
    await windowOf(page, 'Form3').waitFor();
    assert.equal(await focusedName(page), 'Form3.Button1');
  }));

  test('the mnemonic works from the key of the letter on a Latin layout too', () => withPage(async (page) => {
    await page.keyboard.press('Alt+KeyV');  // М on the Russian layout
    assert.equal(await controlOf(page, 'Form1', 'N1').getAttribute('aria-expanded'), 'true');
    await page.keyboard.press('Escape');
    assert.equal(await controlOf(page, 'Form1', 'N1').getAttribute('aria-expanded'), 'false');
    assert.equal(await focusedName(page), 'Form1.Button1', 'Escape gives the focus back');
  }));

  test('a letter inside the open menu chooses its item; its pictures are shown', () => withPage(async (page) => {
    await page.keyboard.press('F10');
    await page.keyboard.press('ArrowRight');
    assert.equal(await controlOf(page, 'Form1', 'N4').getAttribute('aria-expanded'), 'true');
    const pictures = await windowOf(page, 'Form1').locator('[data-name=N8] img, [data-name=N5] img').evaluateAll(
      (imgs) => imgs.map((i) => i.complete && i.naturalWidth > 0));
    assert.deepEqual(pictures, [true, true]);
    await pressRussian(page, 'о');
    await windowOf(page, 'Form5').waitFor();
  }));

  test('"Справка по программе" opens the help at its contents', () => withPage(async (page) => {
    await menu(page, 'Form1', 'N4', 'N8');
    await page.locator('.window.help').waitFor();
    assert.equal(await page.locator('.help-page h2').textContent(), 'Содержание');
  }));
});

describe('links, tooltips, logo, taskbar', () => {
  test('a link turns blue under the mouse and navy again off it, with its address as a tooltip', () => withPage(async (page) => {
    const link = controlOf(page, 'Form1', 'RxLabel4');
    const colour = () => link.evaluate((e) => getComputedStyle(e).color);
    assert.equal(await colour(), 'rgb(0, 0, 128)');
    await link.hover();
    assert.equal(await colour(), 'rgb(0, 0, 255)');
    assert.equal(await link.evaluate((e) => getComputedStyle(e).cursor), 'pointer');
    await page.locator('.tooltip').waitFor({state: 'visible'});
    assert.equal(await page.locator('.tooltip').textContent(), home + '/psyhology/');
    await page.mouse.move(5, 5);
    assert.equal(await colour(), 'rgb(0, 0, 128)');
    assert.ok(await page.locator('.tooltip').isHidden());
  }));

  test('the logo is animated', () => withPage(async (page) => {
    const logo = controlOf(page, 'Form1', 'RxGIFAnimator1');
    const shots = new Set();
    for (let i = 0; i < 6; ++i) {
      shots.add((await logo.screenshot()).toString('base64'));
      await page.waitForTimeout(130);
    }
    assert.ok(shots.size > 1, 'the logo changes from frame to frame');
  }));

  test('a window is moved by its caption, and keeps some of it on the page', () => withPage(async (page) => {
    const win = windowOf(page, 'Form1');
    const before = await win.boundingBox();
    const title = await win.locator('.caption .title').boundingBox();
    await page.mouse.move(title.x + 20, title.y + 5);
    await page.mouse.down();
    await page.mouse.move(title.x + 20 - 100, title.y + 5 + 60, {steps: 5});
    await page.mouse.up();
    const after = await win.boundingBox();
    assert.deepEqual([after.x - before.x, after.y - before.y], [-100, 60]);
    await page.mouse.move(title.x + 20 - 100, title.y + 65);
    await page.mouse.down();
    await page.mouse.move(-2000, -2000, {steps: 3});
    await page.mouse.up();
    const off = await win.boundingBox();
    assert.ok(off.x + off.width >= 40 && off.y >= 0, 'a piece of the caption is left to take it by');
    assert.equal(await focusedName(page), 'Form1.Button1', 'moving it left the focus where it was');
  }));

  test('the minimise box puts a window on the taskbar, and its button brings it back', () => withPage(async (page) => {
    await windowOf(page, 'Form1').locator('.caption .minimise').click();
    assert.ok(await windowOf(page, 'Form1').isHidden());
    const tab = page.locator('#taskbar button', {hasText: 'Ладорис'});
    await tab.click();
    await windowOf(page, 'Form1').waitFor();
    assert.equal(await focusedName(page), 'Form1.Button1');
  }));
});

describe('what the page keeps, and the end of the program', () => {
  test('"Выход" ends it; the page says so and starts it again', () => withPage(async (page) => {
    // A whole test first, and its help: the page keeps nothing of it anywhere.
    await controlOf(page, 'Form1', 'Button3').click();
    await settle(page);
    for (let i = 0; i < 23; ++i) await controlOf(page, 'Form4', 'Button1').click();
    await page.keyboard.press('F1');
    await page.locator('.window.help .close').click();
    await page.locator('#taskbar button').first().click();
    await controlOf(page, 'Form4', 'Button3').click();
    await settle(page);
    const kept = await page.evaluate(async () => ({
      cookie: document.cookie, local: localStorage.length, session: sessionStorage.length,
      databases: (await indexedDB.databases()).length, caches: (await caches.keys()).length,
    }));
    assert.deepEqual(kept, {cookie: '', local: 0, session: 0, databases: 0, caches: 0});
    await controlOf(page, 'Form1', 'Button4').click();
    await page.waitForFunction(() => document.body.dataset.state === 'ended');
    assert.equal(await page.locator('#ended h1').textContent(), 'Программа завершена');
    assert.ok(await page.locator('.window:not([hidden])').count() === 0, 'no window is left');
    assert.equal(await page.locator('#ended button').evaluate((b) => b === document.activeElement), true);
    await page.locator('#ended button').click();
    await page.waitForFunction(() => document.body.dataset.state === 'running');
    await windowOf(page, 'Form1').waitFor();
  }));

  test('"Выход из программы" in a test ends it without the main window coming back', () => withPage(async (page) => {
    const drive = plan.quizzes.find((q) => q.form === 'Form4');
    await controlOf(page, 'Form1', 'Button3').click();
    await settle(page);
    const seen = [];
    await page.exposeFunction('__mainShown', () => seen.push(true));
    await page.evaluate(() => new MutationObserver(() => {
      if (!document.querySelector('.window[data-form-name=Form1]').hidden) window.__mainShown();
    }).observe(document.querySelector('.window[data-form-name=Form1]'), {attributes: true}));
    await controlOf(page, 'Form4', drive.exitProgram).click();
    await page.waitForFunction(() => document.body.dataset.state === 'ended');
    assert.deepEqual(seen, []);
  }));
});
