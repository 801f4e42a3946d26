// The playground in headless Chromium (the system's browser, driven by
// puppeteer-core), served from web/ by a plain static file server: results
// appear as one types, follow a changed definition, a long calculation can be
// cancelled, the canvas has ink where the layout put labels, and the page fits
// a phone. Screenshots go to web/screenshots/ (or $TEXCALC_SCREENSHOTS).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';

import puppeteer from 'puppeteer-core';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const SCREENSHOTS = process.env.TEXCALC_SCREENSHOTS ?? `${ROOT}web/screenshots`;
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
/** Longest wait for the page to react, in milliseconds. */
const WAIT = 15000;

/** @type {import('node:child_process').ChildProcess} */
let server;
/** @type {string} */
let origin;
/** @type {import('puppeteer-core').Browser} */
let browser;
/** @type {import('puppeteer-core').Page} */
let page;
/** @type {string[]} */
const pageErrors = [];
/** @type {string[]} every URL the page asked for */
const requests = [];

/**
 * Serves web/ the way the README says, on a free port, and resolves to its origin.
 * @returns {Promise<string>}
 */
function startServer() {
  server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', 'web', '0'],
    { cwd: ROOT, stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    let output = '';
    server.stdout?.on('data', (chunk) => {
      output += chunk;
      const port = /port (\d+)/.exec(output);
      if (port) resolve(`http://127.0.0.1:${port[1]}`);
    });
    server.on('exit', (code) => reject(new Error(`http.server exited with ${code}: ${output}`)));
  });
}

before(async () => {
  mkdirSync(SCREENSHOTS, { recursive: true });
  origin = await startServer();
  browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    // A container's small /dev/shm would crash it; root cannot use its sandbox.
    args: ['--disable-dev-shm-usage', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  page.on('request', (request) => requests.push(request.url()));
  page.on('console', (message) => {
    if (message.type() === 'error') pageErrors.push(message.text());
  });
  await page.setViewport({ width: 1200, height: 900 });
  await page.goto(`${origin}/index.html`);
  await page.waitForSelector('body[data-ready]', { timeout: WAIT });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

/** Replaces the worksheet by typing `text` into it, as a user would. @param {string} text */
async function typeWorksheet(text) {
  await page.click('#worksheet');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.type('#worksheet', text);
}

/** Sets the worksheet at once (for texts too long to type) and reports the input. @param {string} text */
async function setWorksheet(text) {
  await page.$eval('#worksheet', (element, value) => {
    const area = /** @type {HTMLTextAreaElement} */ (element);
    area.value = value;
    area.dispatchEvent(new Event('input', { bubbles: true }));
  }, text);
}

/**
 * Waits until the output of result row `row` (from 0) matches `pattern`;
 * braces and the blanks around the output are left out.
 * @param {number} row @param {RegExp} pattern
 */
async function waitForRow(row, pattern) {
  await page.waitForFunction((index, source) => {
    const item = document.querySelectorAll('#results li')[index];
    const output = [...(item?.querySelectorAll('.output') ?? [])].map((part) => part.textContent).join(' ');
    return new RegExp(source).test(output.replace(/[{}]/g, '').trim());
  }, { timeout: WAIT }, row, pattern.source);
}

describe('the worksheet', () => {
  test('the example worksheet is calculated on load', async () => {
    await waitForRow(1, /^x\^2 \+ 1 = 5$/);
    assert.match(await page.$eval('#version', (element) => element.textContent ?? ''), /^texcalc \d+\.\d+\.\d+$/);
    await page.screenshot({ path: `${SCREENSHOTS}/playground-desktop.png`, fullPage: true });
  });

  test('typed lines get their results, and a changed definition changes them', async () => {
    await typeWorksheet('a = 3\nb = a + 1\nb^2 =');
    await waitForRow(2, /^b\^2 = 16$/);
    // Change a's definition in place: the 3 on the first line becomes 5.
    await page.$eval('#worksheet', (element) => {
      /** @type {HTMLTextAreaElement} */ (element).setSelectionRange(4, 5);
    });
    await page.keyboard.type('5');
    await waitForRow(2, /^b\^2 = 36$/);
  });

  test('a line without a value shows its reason beside it', async () => {
    await typeWorksheet('c + 1 =\n2 + 2 =');
    await waitForRow(1, /^2 \+ 2 = 4$/);
    const reason = await page.$eval('#results li:first-child .reason', (element) => ({
      text: element.textContent, kind: /** @type {HTMLElement} */ (element).dataset.reason,
    }));
    assert.equal(reason.kind, 'undefined-name');
    assert.ok(reason.text);
    await page.click('#results li:first-child .reason');
    const selected = await page.$eval('#worksheet', (element) => {
      const area = /** @type {HTMLTextAreaElement} */ (element);
      return area.value.slice(area.selectionStart, area.selectionEnd);
    });
    assert.equal(selected, 'c');
  });

  test('a long calculation shows progress and can be cancelled', async () => {
    const long = Array.from({ length: 300 }, (_, i) => `\\sum_{k=1}^{9000}{\\sin{k+${i}}}=`).join('\n');
    await setWorksheet(long);
    await page.waitForSelector('#calc-progress:not([hidden])', { timeout: WAIT });
    await page.waitForFunction(() => /** @type {HTMLProgressElement} */ (
      document.getElementById('calc-progress')).value > 0, { timeout: WAIT });
    await page.screenshot({ path: `${SCREENSHOTS}/playground-calculating.png` });
    await page.click('#cancel');
    await page.waitForSelector('#calc-status[data-state="cancelled"]', { timeout: 1000 });
    assert.ok(await page.$eval('#cancel', (button) => /** @type {HTMLButtonElement} */ (button).disabled));
    assert.ok(await page.$eval('#calc-progress', (bar) => /** @type {HTMLElement} */ (bar).hidden));
    // The worker that replaced the cancelled one calculates the next text.
    await typeWorksheet('6 * 7 =');
    await waitForRow(0, /^6 \* 7 = 42$/);
  });
});

describe('plain text to TeX', () => {
  test('the typed text is converted and drawn by the layout and by KaTeX', async () => {
    await page.click('#plain', { clickCount: 3 });
    await page.type('#plain', 'a/b + x^2 + √2');
    await page.waitForFunction(() => document.getElementById('tex')?.textContent?.includes('\\frac{a}{b}'),
      { timeout: WAIT });
    await page.waitForFunction(() => (document.getElementById('layout-canvas')?.dataset.labels ?? '')
      .length > 2, { timeout: WAIT });
    assert.ok(await page.$('#katex-output .katex'), 'KaTeX rendered the TeX');
    assert.equal(await page.$('#katex-output .katex-error'), null);
    await page.screenshot({ path: `${SCREENSHOTS}/playground-formula.png`, fullPage: true });
  });

  test('the canvas has ink inside every label the layout placed, and little elsewhere', async () => {
    const ink = await page.$eval('#layout-canvas', (element) => {
      const canvas = /** @type {HTMLCanvasElement} */ (element);
      const labels = JSON.parse(canvas.dataset.labels ?? '[]');
      const margin = Number(canvas.dataset.margin);
      const scale = canvas.width / canvas.clientWidth;
      const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
      const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
      const inked = (/** @type {number} */ x, /** @type {number} */ y) =>
        data[(Math.floor(y) * canvas.width + Math.floor(x)) * 4 + 3] > 64;
      /** @param {{x: number, y: number, width: number, height: number}} box */
      const inkIn = (box) => {
        let count = 0;
        for (let y = (box.y + margin) * scale; y < (box.y + box.height + margin) * scale; ++y) {
          for (let x = (box.x + margin) * scale; x < (box.x + box.width + margin) * scale; ++x) {
            if (inked(x, y)) ++count;
          }
        }
        return count;
      };
      let total = 0;
      for (let y = 0; y < canvas.height; ++y) for (let x = 0; x < canvas.width; ++x) if (inked(x, y)) ++total;
      const perLabel = labels.map(inkIn);
      // Glyphs may overhang their advance box a little (italics, the root sign).
      const grown = labels.map((/** @type {any} */ b) => ({ x: b.x - 2, y: b.y - 2, width: b.width + 4, height: b.height + 4 }));
      let inside = 0;
      for (let y = 0; y < canvas.height; ++y) {
        for (let x = 0; x < canvas.width; ++x) {
          if (!inked(x, y)) continue;
          const cx = x / scale - margin;
          const cy = y / scale - margin;
          if (grown.some((/** @type {any} */ b) => cx >= b.x && cx < b.x + b.width && cy >= b.y && cy < b.y + b.height)) ++inside;
        }
      }
      return { perLabel, total, inside };
    });
    assert.ok(ink.perLabel.length >= 5, `labels: ${ink.perLabel.length}`);
    ink.perLabel.forEach((/** @type {number} */ count, /** @type {number} */ index) => assert.ok(count > 0, `label ${index} has no ink`));
    // Outside the labels only the fraction bar and the root's overline are drawn.
    assert.ok(ink.inside / ink.total > 0.8, `ink inside labels: ${ink.inside} of ${ink.total}`);
  });
});

describe('on a phone-sized screen', () => {
  test('the page fits the width and stacks its parts', async () => {
    await page.setViewport({ width: 375, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.reload();
    await page.waitForSelector('body[data-ready]', { timeout: WAIT });
    await waitForRow(1, /^x\^2 \+ 1 = 5$/);
    const widths = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      worksheet: document.getElementById('worksheet')?.getBoundingClientRect().width ?? 0,
      results: document.getElementById('results')?.getBoundingClientRect().top ?? 0,
      editorBottom: document.getElementById('worksheet')?.getBoundingClientRect().bottom ?? 0,
    }));
    assert.ok(widths.page <= 375, `the page is ${widths.page} px wide`);
    assert.ok(widths.worksheet > 300, 'the editor takes the width');
    assert.ok(widths.results >= widths.editorBottom, 'results stand below the editor');
    await page.screenshot({ path: `${SCREENSHOTS}/playground-phone.png`, fullPage: true });
  });
});

test('the page logged no errors', () => {
  assert.deepEqual(pageErrors, []);
});

test('the page asked for nothing beyond its own server, so it works offline', () => {
  assert.ok(requests.some((url) => url.endsWith('/wasm/texcalc-wasm.wasm')));
  assert.ok(requests.some((url) => url.includes('/vendor/katex/fonts/')), 'KaTeX fonts come from web/');
  assert.deepEqual(requests.filter((url) => !url.startsWith(`${origin}/`) && !url.startsWith('data:')), []);
});
