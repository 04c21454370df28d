// The page's figures for bench/run, one line each: its weight, raw and gzipped; start-up in
// headless Chromium to the main window's first paint against a bare page of one window-sized
// element in the same fonts, in pairs run alternately, bare page first; and answers, from the
// click until the page has been painted again, over whole runs of the three tests.
//   node bench/web/web.mjs PAGE_FOLDER PAIRS RUNS

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import {launch, scenarios} from '../../autotests/web/harness.mjs';
import {serve} from '../../autotests/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [pageDir, pairs = 30, runs = 10] = [process.argv[2], +process.argv[3], +process.argv[4]];
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; };
const p99 = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.max(0, Math.ceil(0.99 * s.length) - 1)]; };

// When the watched window is first on screen: the frame after it was shown has been painted.
function watchFirstPaint(selector) {
  window.__painted = null;
  new MutationObserver((_, observer) => {
    const w = document.querySelector(selector);
    if (!w || w.hidden) return;
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => { window.__painted = performance.now(); }, 0));
  }).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['hidden']});
}

async function startup(browser, url, selector) {
  const context = await browser.newContext({viewport: {width: 1000, height: 720}});
  const page = await context.newPage();
  await page.addInitScript(watchFirstPaint, selector);
  await page.goto(url);
  await page.waitForFunction(() => window.__painted !== null, null, {timeout: 30000});
  const ms = await page.evaluate(() => window.__painted);
  await context.close();
  return ms;
}

const browser = await launch();
const server = await serve(pageDir, {extra: {'/bare/': here}});
const gzipped = await serve(pageDir, {gzip: true});

// The weight: what the start-up fetched, and the whole folder.
const context = await browser.newContext();
const page = await context.newPage();
const fetched = new Set();
page.on('request', (r) => fetched.add(new URL(r.url()).pathname));
await page.goto(server.url);
await page.waitForFunction(() => document.body.dataset.state === 'running');
await context.close();
let raw = 0, gz = 0, allRaw = 0, allGz = 0;
const files = (dir) => fs.readdirSync(dir, {withFileTypes: true}).flatMap((e) =>
  e.isDirectory() ? files(path.join(dir, e.name)) : [path.join(dir, e.name)]);
for (const file of files(pageDir)) {
  const bytes = fs.readFileSync(file);
  const z = zlib.gzipSync(bytes, {level: 9}).length;
  allRaw += bytes.length;
  allGz += z;
  const rel = '/' + path.relative(pageDir, file).split(path.sep).join('/');
  if (fetched.has(rel) || (rel === '/index.html' && fetched.has('/'))) { raw += bytes.length; gz += z; }
}
console.log(`weight at start-up KiB: ${(raw / 1024).toFixed(1)} raw, ${(gz / 1024).toFixed(1)} gzip, ${fetched.size} files`);
console.log(`weight of the folder KiB: ${(allRaw / 1024).toFixed(1)} raw, ${(allGz / 1024).toFixed(1)} gzip`);

// Start-up, pairs alternating, bare page first; warmed once, unmeasured.
await startup(browser, server.url + 'bare/bare.html', '#window');
await startup(browser, server.url, '.window[data-form-name="Form1"]');
const bare = [], program = [], ratios = [], zipped = [];
for (let i = 0; i < pairs; ++i) {
  const b = await startup(browser, server.url + 'bare/bare.html', '#window');
  const p = await startup(browser, server.url, '.window[data-form-name="Form1"]');
  bare.push(b), program.push(p), ratios.push(p / b);
  zipped.push(await startup(browser, gzipped.url, '.window[data-form-name="Form1"]'));
}
console.log(`start-up to first paint ms: bare ${median(bare).toFixed(1)}, program ${median(program).toFixed(1)}, ` +
            `ratio ${median(ratios).toFixed(3)}, served gzipped ${median(zipped).toFixed(1)}`);

// Answers: every press of whole runs, from the click to the next frame painted.
const answers = await browser.newContext({viewport: {width: 1000, height: 720}});
const ap = await answers.newPage();
await ap.addInitScript(() => {
  window.__answers = [];
  document.addEventListener('click', (e) => {
    const t0 = e.timeStamp;
    requestAnimationFrame(() => setTimeout(() => window.__answers.push(performance.now() - t0), 0));
  }, true);
});
await ap.goto(server.url);
await ap.waitForFunction(() => document.body.dataset.state === 'running');
await ap.waitForTimeout(600);
const plan = scenarios();
const samples = {};
for (let r = 0; r < runs; ++r) {
  for (const quiz of plan.quizzes) {
    await ap.click(`.window[data-form-name="Form1"] [data-name="${quiz.opening}"]`);
    await ap.waitForTimeout(600);
    await ap.evaluate(() => { window.__answers = []; });
    const run = quiz.runs[r % quiz.runs.length];
    for (const press of run.presses) {
      await ap.click(`.window[data-form-name="${quiz.form}"] [data-name="${press}"]`);
      await ap.waitForFunction((n) => window.__answers.length >= n, run.presses.indexOf(press) + 1);
    }
    const got = await ap.evaluate(() => window.__answers.slice());
    (samples[quiz.form + ' questions'] ||= []).push(...got.slice(0, -1));
    (samples[quiz.form + ' result'] ||= []).push(got[got.length - 1]);
    await ap.click(`.window[data-form-name="${quiz.form}"] [data-name="${quiz.exitTest}"]`);
    await ap.waitForTimeout(600);
  }
}
for (const [what, v] of Object.entries(samples))
  console.log(`${what}: n ${v.length}, median ms ${median(v).toFixed(3)}, p99 ms ${p99(v).toFixed(3)}`);
await answers.close();
await server.close();
await gzipped.close();
await browser.close();
