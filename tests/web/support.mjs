// What the browser tests share: the built page served by web/serve.mjs, Debian's Chromium through
// playwright-core (headless, touch emulation, software WebGL 2), and a page script that replaces the
// display's frames and clock by a virtual one the test advances.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../web/serve.mjs';

const repo = fileURLToPath(new URL('../..', import.meta.url));
export const out = `${repo}/build/web/out`;
const { chromium } = await import(`${repo}/web/node_modules/playwright-core/index.mjs`);

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('Chromium is not on PATH: run scripts/setup');
}

// A server on the build and a browser; close() ends both.
export async function launch() {
  assert.ok(existsSync(`${out}/runtoss.wasm`), 'no browser build: run scripts/build-web');
  const server = await startServer(out, 0);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required'],
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    browser,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// A phone-sized page that collects console errors and page errors in `problems`.
export async function phonePage(browser, options = {}) {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 },
    hasTouch: true,
    isMobile: true,
    ...options,
  });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
  page.on('pageerror', (e) => problems.push(String(e)));
  return { context, page, problems };
}

export const waitFor = (page, fn, arg, timeout = 60000) => page.waitForFunction(fn, arg, { timeout, polling: 100 });
// The game's code runs (window.runtoss answers from then on).
export const running = (page) => waitFor(page, () => window.Module && Module.calledRun && window.runtoss);
export const started = (page) => waitFor(page, () => window.Module && Module.calledRun && window.runtoss.frames() > 0);

// Installed before the page's scripts: animation frames run only when the test calls
// window.virtualDisplay.frames(n), each `1000 / hz` virtual milliseconds after the last, and
// performance.now() reads the virtual clock.
export function virtualDisplay(hz) {
  let now = 0;
  let waiting = [];
  window.requestAnimationFrame = (callback) => waiting.push(callback);
  window.cancelAnimationFrame = () => {};
  performance.now = () => now;
  window.virtualDisplay = {
    frames(n) {
      for (let i = 0; i < n; ++i) {
        now += 1000 / hz;
        const due = waiting;
        waiting = [];
        for (const callback of due) callback(now);
      }
    },
  };
}
