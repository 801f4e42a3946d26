// @ts-check
/**
 * The worker side of CalculationWorker (calculation-worker.js): loads the
 * library once, keeps one calculator, and answers calculation requests with
 * progress messages and the result. It runs as a browser module worker or as
 * a node worker thread.
 *
 * Messages in:  {type: 'init', wasmModule?}, {type: 'calculate', id, text, options}
 * Messages out: {type: 'ready', wasmModule}, {type: 'progress', id, done, total},
 *               {type: 'result', id, calculation}, {type: 'error', id, error}
 */
import initTexcalc from './texcalc.js';

/** @type {any} the channel to the page: the worker scope, or node's parent port */
const port = typeof process === 'object' && process.versions?.node
  ? (await import('node:worker_threads')).parentPort
  : globalThis;

/** Progress is posted at most this often, in milliseconds. */
const PROGRESS_INTERVAL = 50;

/** @type {any} */
let calculator;

/** @param {(message: any) => void} handler */
function listen(handler) {
  if (typeof port.on === 'function') port.on('message', handler);
  else port.addEventListener('message', (/** @type {MessageEvent} */ event) => handler(event.data));
}

/** @param {unknown} error */
function describe(error) {
  const e = /** @type {any} */ (error);
  return { message: String(e?.message ?? e), code: e?.code ?? 10, position: e?.position, length: e?.length };
}

/** @param {{id: number, text: string, options: object}} request */
function calculate({ id, text, options }) {
  let last = 0;
  try {
    calculator.setOptions(options ?? {});
    const calculation = calculator.calculate(text, {
      onProgress(/** @type {number} */ done, /** @type {number} */ total) {
        const now = Date.now();
        if (now - last >= PROGRESS_INTERVAL) {
          last = now;
          port.postMessage({ type: 'progress', id, done, total });
        }
      },
    });
    port.postMessage({ type: 'result', id, calculation });
  } catch (error) {
    port.postMessage({ type: 'error', id, error: describe(error) });
  }
}

listen(async (message) => {
  if (message.type === 'init') {
    try {
      const texcalc = await initTexcalc({ wasmModule: message.wasmModule });
      calculator = new texcalc.Calculator();
      port.postMessage({ type: 'ready', wasmModule: texcalc.wasmModule });
    } catch (error) {
      port.postMessage({ type: 'error', id: 0, error: describe(error) });
    }
  } else if (message.type === 'calculate') {
    calculate(message);
  }
});
