// The page in Debian's Chromium, headless, driven by playwright-core: served from its folder by a
// plain static server on loopback, every request outside that server refused and written down.

import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const pageDir = path.resolve(process.env.LADORIS_PAGE || path.join(here, '../../build-web/page'));

function chromiumPath() {
  if (process.env.LADORIS_CHROMIUM) return process.env.LADORIS_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  } catch {
    return '/usr/bin/chromium';
  }
}

// Without the background services' flags Chromium keeps trying hosts a closed network refuses;
// without HttpsUpgrades off it would open an http address the program hands over as https.
const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-features=Translate,MediaRouter,HttpsUpgrades',
  '--font-render-hinting=none'];

// Chromium's sandbox does not start as root; for anyone else it stays on.
export async function launch() {
  const root = process.getuid?.() === 0;
  return chromium.launch({executablePath: chromiumPath(), args: flags, chromiumSandbox: !root});
}

// The page opened and started: its main window on screen and the program taking input.
export async function open(browser, {viewport = {width: 1000, height: 720}, touch = false, dir = pageDir,
                                     gzip = false, stubLinks = true, answerOutside = false} = {}) {
  const server = await serve(dir, {gzip});
  const context = await browser.newContext({
    viewport, hasTouch: touch, isMobile: touch, deviceScaleFactor: 1, serviceWorkers: 'block', locale: 'ru-RU',
  });
  const outside = [];
  await context.route((url) => !url.href.startsWith(server.url), (route) => {
    outside.push(route.request().url());
    // The tabs the link test opens get a page of their own; nothing else is let out.
    if (answerOutside) route.fulfill({contentType: 'text/html', body: '<title>outside</title>'});
    else route.abort();
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  // The addresses the program hands over are written down here, instead of opening tabs; the
  // link-check test lets them through.
  if (stubLinks) {
    await page.addInitScript(() => {
      window.__opened = [];
      window.addEventListener('DOMContentLoaded', () => {
        const real = window.Ui && window.Ui.openUrl;
        if (real) window.Ui.openUrl = (address) => window.__opened.push(address);
      });
    });
  }
  await page.goto(server.url);
  await page.waitForFunction(() => document.body.dataset.state === 'running', null, {timeout: 30000});
  // As a person does, the first press comes a while after the main window appeared.
  await settle(page);
  return {page, context, server, outside, errors, async close() { await context.close(); await server.close(); }};
}

// A window of the program by its form's name, and a control of it.
export const windowOf = (page, form) => page.locator(`.window[data-form-name="${form}"]`);
export const controlOf = (page, form, name) => windowOf(page, form).locator(`[data-name="${name}"]`);

// A press on a window that has only just begun to take input counts as the end of a double click
// and is refused; a person's next press comes later than that.
export const settle = (page) => page.waitForTimeout(550);

export async function readPanel(page, form, index) {
  return windowOf(page, form).locator('.status-panel').nth(index).textContent();
}

export async function textOf(page, form, name) {
  return controlOf(page, form, name).evaluate((e) => (e.tagName === 'TEXTAREA' || e.tagName === 'INPUT' ? e.value : e.textContent));
}

export async function focusedName(page) {
  return page.evaluate(() => {
    const a = document.activeElement;
    const w = a && a.closest && a.closest('.window');
    if (!w) return null;
    return (w.dataset.formName || 'help') + '.' + (a === w ? '' : a.dataset.name || a.className);
  });
}

export async function opened(page) { return page.evaluate(() => window.__opened.slice()); }

// The shared expectations, worked out from the content tables by the program's own user model
// (scenarios.cpp, built for Node.js beside the tests).
export function scenarios() {
  const tool = process.env.LADORIS_SCENARIOS || path.join(here, '../../build-web/bin/web_scenarios.js');
  return JSON.parse(execFileSync(process.execPath, ['--no-experimental-fetch', tool], {encoding: 'utf8'}));
}

// A key as a Russian keyboard layout sends it: the letter typed, and the key's place on the
// keyboard (KeyV for "м"). Alt is held when asked.
const places = {'м': 'KeyV', 'о': 'KeyJ', 'ы': 'KeyS', 'т': 'KeyN', 'в': 'KeyD', 'л': 'KeyK'};
export async function pressRussian(page, letter, {alt = false} = {}) {
  const cdp = await page.context().newCDPSession(page);
  const code = places[letter];
  const common = {key: letter, code, modifiers: alt ? 1 : 0, windowsVirtualKeyCode: code.charCodeAt(3)};
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', ...common, text: alt ? undefined : letter});
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
  await cdp.detach();
}
