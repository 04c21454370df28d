// The page as the browser gives it to a screen reader, read from Chromium's own accessibility
// tree: every control's role, name, description and value are the neutral layer's reading of it
// (the same readings the desktop backends give), menus have menu roles, windows are named by
// their captions and the modal one is modal, and the status panels are a polite live region
// that tells each change once.

import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {controlOf, launch, open, scenarios, settle, windowOf} from './harness.mjs';

const plan = scenarios();
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// The browser's roles for the neutral ones.
const roles = {button: ['button'], link: ['link'], text: ['textbox'], statusbar: ['status'], picture: ['image', 'img'],
               dialog: ['dialog'], window: ['region', 'dialog'], grouping: ['group', 'none', 'generic', 'presentation']};

const prop = (node, name) => (node.properties || []).find((p) => p.name === name)?.value.value;

// The reader's view of each control of a window, by its data-name: role, name, description,
// value, and the states that matter here.
async function readerView(page, form) {
  const cdp = await page.context().newCDPSession(page);
  const {root} = await cdp.send('DOM.getDocument', {depth: -1});
  const selector = `.window[data-form-name="${form}"]`;
  const {nodeIds} = await cdp.send('DOM.querySelectorAll', {nodeId: root.nodeId, selector: `${selector}, ${selector} [data-name]`});
  const view = {};
  for (const nodeId of nodeIds) {
    const {node} = await cdp.send('DOM.describeNode', {nodeId});
    const attrs = {};
    for (let i = 0; i < (node.attributes || []).length; i += 2) attrs[node.attributes[i]] = node.attributes[i + 1];
    const {nodes} = await cdp.send('Accessibility.getPartialAXTree', {nodeId, fetchRelatives: false});
    const ax = nodes[0];
    const key = attrs['data-form-name'] ? '' : attrs['data-name'];
    view[key] = {
      role: ax.role?.value, name: ax.name?.value ?? '', description: ax.description?.value ?? '',
      value: ax.value?.value ?? null, readonly: prop(ax, 'readonly'), modal: prop(ax, 'modal'),
      live: prop(ax, 'live'), atomic: prop(ax, 'atomic'), ignored: ax.ignored,
    };
  }
  await cdp.detach();
  return view;
}

function compare(form, view) {
  const problems = [];
  for (const [name, r] of Object.entries(plan.readings[form])) {
    if (name.includes('.') || r.role === 'label' || (r.role === 'grouping' && !r.name)) continue;
    const got = view[name];
    if (!got) { problems.push(`${form}.${name}: not in the page`); continue; }
    if (got.ignored) continue;  // not on screen now (the result panel before the end): nothing to read
    // A picture that the table names nothing is decoration, which readers pass over.
    if (r.role === 'picture' && !r.name) {
      if (!['none', 'presentation'].includes(got.role)) problems.push(`${form}.${name}: unnamed picture read as ${got.role}`);
      continue;
    }
    if (!roles[r.role].includes(got.role)) problems.push(`${form}.${name}: role ${got.role}, expected ${r.role}`);
    if (got.name !== r.name) problems.push(`${form}.${name}: name "${got.name}", expected "${r.name}"`);
    if (got.description !== r.description)
      problems.push(`${form}.${name}: description "${got.description}", expected "${r.description}"`);
    if (r.value !== null && (got.value ?? '') !== r.value) problems.push(`${form}.${name}: value "${got.value}", expected "${r.value}"`);
    if (r.role === 'text' && got.readonly !== true) problems.push(`${form}.${name}: not read-only`);
  }
  return problems;
}

describe('what a reader gets', () => {
  test('every control of every window reads as the neutral layer says', async () => {
    const s = await open(browser);
    const {page} = s;
    try {
      const problems = compare('Form1', await readerView(page, 'Form1'));
      for (const quiz of plan.quizzes) {
        await controlOf(page, 'Form1', quiz.opening).click();
        await windowOf(page, quiz.form).waitFor();
        const view = await readerView(page, quiz.form);
        problems.push(...compare(quiz.form, view));
        if (view[''].modal !== true) problems.push(quiz.form + ' is not modal to a reader');
        await settle(page);
        await controlOf(page, quiz.form, quiz.exitTest).click();
        await settle(page);
      }
      await controlOf(page, 'Form1', 'N4').click();
      await controlOf(page, 'Form1', 'N6').click();
      await windowOf(page, 'Form5').waitFor();
      problems.push(...compare('Form5', await readerView(page, 'Form5')));
      assert.deepEqual(problems, []);
    } finally {
      await s.close();
    }
  });

  test('the menus are a menu bar of menus and menu items, with their mnemonics', async () => {
    const s = await open(browser);
    const {page} = s;
    try {
      await controlOf(page, 'Form1', 'N1').click();
      const snapshot = await windowOf(page, 'Form1').locator('.menubar').ariaSnapshot();
      assert.match(snapshot, /menubar/);
      assert.match(snapshot, /menuitem "Меню" \[expanded\]/);
      assert.match(snapshot, /menu:?\s*\n?\s*- menuitem "Тест \\?"Любишь или любит\?\\?""/);
      assert.match(snapshot, /menuitem "Выход"/);
      assert.equal(await controlOf(page, 'Form1', 'N1').getAttribute('aria-keyshortcuts'), 'Alt+М');
      assert.equal(await controlOf(page, 'Form1', 'N3').locator('u').textContent(), 'ы');
    } finally {
      await s.close();
    }
  });

  test('the status panels are a polite live region, and each answer changes each panel once', async () => {
    const s = await open(browser);
    const {page} = s;
    try {
      await controlOf(page, 'Form1', 'Button1').click();
      await settle(page);
      const view = await readerView(page, 'Form2');
      assert.equal(view.StatusBar1.role, 'status');
      assert.equal(view.StatusBar1.live, 'polite');
      assert.equal(view.StatusBar1.atomic, false, 'only the panel that changed is told');
      const descriptions = await windowOf(page, 'Form2').locator('.status-panel').evaluateAll(
        (ps) => ps.map((p) => p.getAttribute('aria-description')));
      assert.deepEqual(descriptions, [0, 1, 2].map((i) => plan.readings.Form2['StatusBar1.' + i].description));
      // Every change of a panel's text, as the live region reports it to a reader.
      await page.evaluate(() => {
        window.__told = [];
        const panels = document.querySelectorAll('.window[data-form-name=Form2] .status-panel');
        panels.forEach((p, i) => new MutationObserver((ms) => ms.forEach(() => window.__told.push(i)))
          .observe(p, {childList: true, characterData: true, subtree: true}));
      });
      const told = async () => page.evaluate(() => window.__told.splice(0).sort());
      await controlOf(page, 'Form2', 'Button1').click();
      assert.deepEqual(await told(), [1, 2], 'the first answer: the question number and the score');
      await controlOf(page, 'Form2', 'Button1').click();
      assert.deepEqual(await told(), [1, 2]);
      await controlOf(page, 'Form2', 'Button7').click();  // restart: back to question 1, score kept
      assert.deepEqual(await told(), [1], 'a restart tells the question number only; the score has not changed');
      await controlOf(page, 'Form2', 'Button7').click();
      assert.deepEqual(await told(), [], 'nothing changed, nothing is told');
    } finally {
      await s.close();
    }
  });

  test('the help viewer is a named dialog with its topics as navigation', async () => {
    const s = await open(browser);
    const {page} = s;
    try {
      await page.keyboard.press('F1');
      const help = page.locator('.window.help');
      await help.waitFor();
      const snapshot = await help.ariaSnapshot();
      assert.match(snapshot, /dialog "Справка — Ладорис: тесты о любви\."/);
      assert.match(snapshot, /navigation "Разделы справки"/);
      assert.match(snapshot, /link "Главное окно"/);
      assert.match(snapshot, /button "Назад" \[disabled\]/);
    } finally {
      await s.close();
    }
  });
});
