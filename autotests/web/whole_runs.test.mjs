// Whole runs of each test on the page, by mouse and by keyboard: opened from the main window,
// answered to the end, the total and the result read off the page, and the way back.

import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {controlOf, focusedName, launch, open, readPanel, scenarios, settle, textOf, windowOf} from './harness.mjs';

const plan = scenarios();
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

async function expectEnd(page, quiz, run) {
  assert.equal(await readPanel(page, quiz.form, 1), quiz.prefix + quiz.questions);
  assert.equal(await readPanel(page, quiz.form, 2), 'Очки: ' + run.total);
  assert.equal(await textOf(page, quiz.form, 'Memo1'), run.memo1);
  if (quiz.form === 'Form2') assert.equal(await textOf(page, quiz.form, 'Memo2'), run.result);
  if (quiz.form === 'Form3') {
    assert.equal(await textOf(page, quiz.form, 'Result'), run.result);
    assert.ok(await controlOf(page, quiz.form, 'Panel1').isVisible(), 'the result panel covers the options');
  }
  for (const a of quiz.answers) assert.ok(await controlOf(page, quiz.form, a).isDisabled(), a + ' disabled at the end');
  // The result is navy, as on the desktop.
  const color = await controlOf(page, quiz.form, 'Memo1').evaluate((e) => getComputedStyle(e).color);
  assert.equal(color, 'rgb(0, 0, 128)');
}

for (const quiz of plan.quizzes) {
  describe(quiz.form, () => {
    for (const run of quiz.runs) {
      test(`by mouse: ${run.name} gives ${run.total}`, async () => {
        const s = await open(browser);
        const {page} = s;
        try {
          await controlOf(page, 'Form1', quiz.opening).click();
          await assert.doesNotReject(windowOf(page, quiz.form).waitFor({state: 'visible'}));
          assert.ok(await windowOf(page, 'Form1').isHidden(), 'the main window hides while a test runs');
          assert.equal(await textOf(page, quiz.form, 'Memo1'), quiz.first);
          assert.equal(await readPanel(page, quiz.form, 0), 'Всего вопросов: ' + quiz.questions);
          await settle(page);
          for (let i = 0; i < run.presses.length; ++i) {
            await controlOf(page, quiz.form, run.presses[i]).click();
            assert.equal(await readPanel(page, quiz.form, 1), run.panel1[i], 'panel 1 after press ' + (i + 1));
            assert.equal(await readPanel(page, quiz.form, 2), run.panel2[i], 'panel 2 after press ' + (i + 1));
            if (run.questions[i]) assert.equal(await textOf(page, quiz.form, 'Memo1'), run.questions[i]);
          }
          await expectEnd(page, quiz, run);
          await controlOf(page, quiz.form, quiz.exitTest).click();
          await windowOf(page, 'Form1').waitFor({state: 'visible'});
          assert.ok(await windowOf(page, quiz.form).isHidden());
          assert.deepEqual(s.errors, []);
        } finally {
          await s.close();
        }
      });
    }

    test('by keyboard: opened with Tab and Enter, answered with the digit keys and Enter', async () => {
      const run = quiz.runs[quiz.runs.length - 1];
      const s = await open(browser);
      const {page} = s;
      try {
        // The main window opens with the focus on its first button; Tab walks to the one wanted.
        assert.equal(await focusedName(page), 'Form1.Button1');
        const steps = +quiz.opening.slice(-1) - 1;
        for (let i = 0; i < steps; ++i) await page.keyboard.press('Tab');
        assert.equal(await focusedName(page), 'Form1.' + quiz.opening);
        await page.keyboard.press('Enter');
        await windowOf(page, quiz.form).waitFor({state: 'visible'});
        assert.equal(await focusedName(page), quiz.form + '.' + quiz.answers[0], 'the first answer has the focus');
        for (let i = 0; i < run.presses.length; ++i) {
          // Every other answer by its digit, the rest by walking the focus to it and pressing Enter.
          if (i % 2 === 0) {
            await page.keyboard.press(quiz.keys[run.presses[i]]);
          } else {
            let guard = 0;
            while (await focusedName(page) !== quiz.form + '.' + run.presses[i] && guard++ < 20) await page.keyboard.press('Tab');
            await page.keyboard.press('Enter');
          }
          assert.equal(await readPanel(page, quiz.form, 2), run.panel2[i], 'panel 2 after press ' + (i + 1));
        }
        await expectEnd(page, quiz, run);
        // The answers are gone: the focus is on the result, where one key too many presses nothing.
        assert.equal(await focusedName(page), quiz.form + '.' + quiz.resultBox, 'the result has the focus');
        await page.keyboard.press('Space');
        assert.equal(await readPanel(page, quiz.form, 2), run.panel2[run.presses.length - 1], 'Space on the result');
        assert.ok(await windowOf(page, quiz.form).isVisible(), 'the test is still open after Space on the result');
        while (await focusedName(page) !== quiz.form + '.' + quiz.restart) await page.keyboard.press('Tab');
        await page.keyboard.press('Space');
        assert.equal(await textOf(page, quiz.form, 'Memo1'), quiz.first, 'restarted');
        assert.equal(await focusedName(page), quiz.form + '.' + quiz.answers[0]);
        assert.deepEqual(s.errors, []);
      } finally {
        await s.close();
      }
    });
  });
}
