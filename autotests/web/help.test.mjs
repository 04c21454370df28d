// The help viewer inside the page: opened by F1, the help button and the menu, beside a running
// test that it never blocks; its topics, links and history; and every address it hands on going
// through the program's link check to a new tab, the page itself never navigating away.

import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {controlOf, focusedName, launch, open, opened, pageDir, readPanel, scenarios, settle, windowOf} from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const plan = scenarios();
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const help = (page) => page.locator('.window.help');
const title = (page) => page.locator('.help-page h2').textContent();
const current = (page) => page.locator('.help-topics a[aria-current=page]').textContent();

// The page's folder with another help file in it.
function folderWithHelp(fixture) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ladoris-page-'));
  fs.cpSync(pageDir, dir, {recursive: true});
  fs.copyFileSync(path.join(here, 'fixtures', fixture), path.join(dir, 'Lovehelp.hlp'));
  return dir;
}

describe('the help viewer', () => {
  test('F1 in a test opens its topic beside it; the test goes on under it', async () => {
    const s = await open(browser);
    const {page} = s;
    try {
      const love = plan.quizzes[0];
      await controlOf(page, 'Form1', 'Button1').click();
      await settle(page);
      await controlOf(page, 'Form2', 'Button1').click();
      await controlOf(page, 'Form2', 'RxSpeedButton1').click();
      await help(page).waitFor();
      assert.equal(await help(page).evaluate((w) => w.inert || w.querySelector('.help-client').inert), false, 'no modal window blocks the help');
      assert.match(await title(page), /Любишь или любит/);
      assert.equal(await current(page), await title(page));
      // Its topic list is usable while the test is open.
      await page.locator('.help-topics a', {hasText: 'Главное окно'}).click();
      assert.equal(await title(page), 'Главное окно');
      // Back in the test, from the taskbar (the help window lies over it), the answers are where
      // they were.
      await page.locator('#taskbar button', {hasText: 'Любишь или любит'}).click();
      await controlOf(page, 'Form2', 'Button2').click();
      assert.equal(await readPanel(page, 'Form2', 1), love.prefix + '3');
      assert.equal(await readPanel(page, 'Form2', 2), 'Очки: 4');
      assert.ok(await help(page).isVisible());
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });

  test('links between topics, and Back and Forward through the pages seen', async () => {
    const s = await open(browser);
    const {page} = s;
    try {
      await page.keyboard.press('F1');
      await help(page).waitFor();
      assert.equal(await title(page), 'Главное окно');
      const back = page.locator('.help-buttons button').nth(0);
      const forward = page.locator('.help-buttons button').nth(1);
      assert.ok(await back.isDisabled());
      assert.ok(await forward.isDisabled());
      await page.locator('.help-page a', {hasText: 'Любишь или любит?'}).first().click();
      assert.match(await title(page), /Любишь или любит/);
      await page.locator('.help-page a', {hasText: 'главное окно'}).first().click();
      assert.equal(await title(page), 'Главное окно');
      await back.click();
      assert.match(await title(page), /Любишь или любит/);
      await back.click();
      assert.equal(await title(page), 'Главное окно');
      assert.ok(await back.isDisabled());
      assert.ok(await forward.isEnabled());
      await forward.click();
      assert.match(await title(page), /Любишь или любит/);
      // Escape closes the viewer and the main window has the keys again.
      await page.locator('.help-page').focus();
      await page.keyboard.press('Escape');
      await help(page).waitFor({state: 'hidden'});
      assert.equal(await focusedName(page), 'Form1.Button1');
      assert.equal(page.url(), s.server.url);
    } finally {
      await s.close();
    }
  });

  test('F1 in the About box opens nothing', async () => {
    const s = await open(browser);
    const {page} = s;
    try {
      await controlOf(page, 'Form1', 'N4').click();
      await controlOf(page, 'Form1', 'N6').click();
      await windowOf(page, 'Form5').waitFor();
      await page.keyboard.press('F1');
      await page.waitForTimeout(200);
      assert.equal(await help(page).count() === 0 || await help(page).isHidden(), true);
    } finally {
      await s.close();
    }
  });
});

describe('the link check', () => {
  test('checked addresses open in a new tab that cannot reach the page; others stay text', async () => {
    const s = await open(browser, {dir: folderWithHelp('links.hlp'), stubLinks: false, answerOutside: true});
    const {page, context} = s;
    try {
      const navigations = [];
      page.on('framenavigated', (f) => { if (f === page.mainFrame()) navigations.push(f.url()); });
      const popups = [];
      context.on('page', (p) => popups.push(p));
      await controlOf(page, 'Form1', 'N4').click();
      await controlOf(page, 'Form1', 'N8').click();
      await help(page).waitFor();
      const links = await page.locator('.help-page a').evaluateAll((as) => as.map((a) => a.textContent));
      assert.deepEqual(links, ['Главное окно', 'Сайт', 'почта'], 'the script and file addresses are no links');
      await page.locator('.help-page a', {hasText: 'Сайт'}).click();
      await page.locator('#taskbar button', {hasText: 'Ладорис'}).click();
      await controlOf(page, 'Form1', 'RxLabel3').click();
      await page.waitForTimeout(500);
      const urls = popups.map((p) => p.url());
      assert.deepEqual(urls.map((u) => u.replace(/\/$/, '')), ['https://www.example.org/help', plan.home]);
      for (const p of popups) assert.equal(await p.evaluate(() => window.opener), null, 'noopener');
      assert.deepEqual(navigations, [], 'the page never navigated away');
      assert.equal(page.url(), s.server.url);
      assert.deepEqual(s.outside.map((u) => u.replace(/\/$/, '')), ['https://www.example.org/help', plan.home],
                       'only the two tabs asked for anything outside the folder');
    } finally {
      await s.close();
    }
  });
});
