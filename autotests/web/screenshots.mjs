// Pictures of the page as a user brings it about, for a person to look at:
//   node autotests/web/screenshots.mjs OUT_FOLDER
// the main window, a question of each test, a result, the help viewer, and a phone's view.

import fs from 'node:fs';
import path from 'node:path';
import {controlOf, launch, open, scenarios, settle, windowOf} from './harness.mjs';

const out = path.resolve(process.argv[2] || 'web-screenshots');
fs.mkdirSync(out, {recursive: true});
const plan = scenarios();
const browser = await launch();
const shot = (page, name) => page.screenshot({path: path.join(out, name + '.png')});

let s = await open(browser, {viewport: {width: 800, height: 600}});
let page = s.page;
await shot(page, 'main-window');
for (const quiz of plan.quizzes) {
  await controlOf(page, 'Form1', quiz.opening).click();
  await windowOf(page, quiz.form).waitFor();
  await settle(page);
  const run = quiz.runs[2];
  for (const press of run.presses.slice(0, 3)) await controlOf(page, quiz.form, press).click();
  await shot(page, 'question-' + quiz.form);
  if (quiz.form === 'Form3') {
    for (const press of run.presses.slice(3)) await controlOf(page, quiz.form, press).click();
    await shot(page, 'result-' + quiz.form);
  }
  await controlOf(page, quiz.form, quiz.exitTest).click();
  await settle(page);
}
await page.keyboard.press('F1');
await page.locator('.window.help').waitFor();
await shot(page, 'help-viewer');
await s.close();

s = await open(browser, {viewport: {width: 360, height: 640}, touch: true});
page = s.page;
await shot(page, 'phone-main-window');
await controlOf(page, 'Form1', 'Button1').tap();
await settle(page);
await shot(page, 'phone-question');
await s.close();
await browser.close();
console.log('pictures in ' + out);
