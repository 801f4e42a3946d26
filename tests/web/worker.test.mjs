// The calculation worker under node (a worker thread holding its own instance
// of the module): results, progress, and a cancel that stops a long
// calculation at once and leaves the worker ready for the next one.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import initTexcalc from '../../web/texcalc.js';
import { CalculationWorker } from '../../web/calculation-worker.js';

/** A worksheet that takes seconds: every line sums thousands of sines. */
const LONG = Array.from({ length: 200 }, (_, i) => `\\sum_{k=1}^{9000}{\\sin{k+${i}}}=`).join('\n');

/** @type {CalculationWorker} */
let worker;
before(async () => {
  const texcalc = await initTexcalc();
  worker = new CalculationWorker({ wasmModule: texcalc.wasmModule });
});
after(() => worker.close());

test('a calculation in the worker gives the lines with their status', async () => {
  const calculation = await worker.calculate('x = 3\nx^2 =\ny =', { fractionDigits: 4 });
  assert.match(calculation.lines[1].text, /^x\^2 = \{?9\}? ?$/);
  assert.equal(calculation.lines.at(-1)?.reason, 'undefined-name');
});

test('cancel stops a long calculation at once; the next one runs', async () => {
  let progress = 0;
  const running = worker.calculate(LONG, {}, { onProgress: () => { ++progress; } });
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.ok(worker.busy);
  const cancelledAt = performance.now();
  worker.cancel();
  await assert.rejects(running, (/** @type {any} */ error) => error.status === 'cancelled');
  assert.ok(performance.now() - cancelledAt < 100, 'the promise rejects without waiting for the worker');
  assert.ok(progress > 0, 'progress was reported while it ran');
  assert.ok(!worker.busy);
  const next = await worker.calculate('1+2=');
  assert.match(next.text, /^1\+2= 3 ?$/);
});

test('a new calculation replaces the one still running', async () => {
  const first = worker.calculate(LONG);
  const second = worker.calculate('2+3=');
  await assert.rejects(first, (/** @type {any} */ error) => error.status === 'cancelled');
  assert.match((await second).text, /^2\+3= 5 ?$/);
});

test('errors of the library reach the caller as TexcalcError', async () => {
  await assert.rejects(worker.calculate('1=', { fractionDigits: -1 }),
    (/** @type {any} */ error) => error.name === 'TexcalcError' && error.status === 'invalid-argument');
  await assert.rejects(worker.calculate('\ud800'),
    (/** @type {any} */ error) => error.status === 'invalid-utf8' && error.position === 0);
});

test('a worker that cannot start rejects the calculation and is not left busy', async () => {
  const broken = new CalculationWorker({ workerUrl: new URL('./no-such-worker.js', import.meta.url) });
  try {
    await assert.rejects(broken.calculate('1+2='));
    assert.ok(!broken.busy);
  } finally {
    broken.close();
  }
});

test('a worker that dies while calculating rejects the calculation', async () => {
  const dying = new CalculationWorker({ workerUrl: new URL('./fixtures/dying-worker.js', import.meta.url) });
  try {
    await assert.rejects(dying.calculate('1+2='),
      (/** @type {any} */ error) => error.status === 'internal' && /died/.test(error.message));
    assert.ok(!dying.busy);
  } finally {
    dying.close();
  }
});
