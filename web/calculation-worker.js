// @ts-check
/**
 * Long calculations off the main thread, with cancel.
 *
 * A calculation runs in a worker that holds its own instance of the library.
 * Cancelling terminates that worker and starts a fresh one, handed the
 * already compiled WebAssembly module so that it is ready within
 * milliseconds. Terminating is the one cancel that needs nothing from the
 * page: a flag in a SharedArrayBuffer, polled by the progress callback,
 * would also stop the calculation, but shared memory exists only on pages
 * served cross-origin isolated (COOP/COEP headers), which a plain static file
 * server does not do; and the worker's module memory is its own, so the main
 * thread cannot call texcalc_calculator_cancel on it.
 *
 *     const worker = new CalculationWorker();
 *     const result = await worker.calculate('1+2=', {}, { onProgress });
 *     worker.cancel();   // the pending calculate() rejects with 'cancelled'
 *     worker.close();
 */
import { TexcalcError } from './texcalc.js';

const CANCELLED = 6;
const INTERNAL = 10;

/**
 * @typedef {import('./texcalc.js').Calculation} Calculation
 * @typedef {import('./texcalc.js').CalculatorOptions} CalculatorOptions
 */

/**
 * @typedef {object} Pending
 * @property {number} id
 * @property {(value: Calculation) => void} resolve
 * @property {(reason: unknown) => void} reject
 * @property {((done: number, total: number) => void)|undefined} onProgress
 */

export class CalculationWorker {
  /**
   * @param {object} [config]
   * @param {URL|string} [config.workerUrl] the worker script (default: texcalc-worker.js beside this file)
   * @param {WebAssembly.Module} [config.wasmModule] a compiled module to start the worker with
   */
  constructor(config = {}) {
    this._url = new URL(config.workerUrl ?? './texcalc-worker.js', import.meta.url);
    /** @type {WebAssembly.Module|undefined} */
    this._wasmModule = config.wasmModule;
    /** @type {Pending|undefined} */
    this._pending = undefined;
    this._nextId = 1;
    this._closed = false;
    /** @type {Promise<any>} the worker, once it has loaded the library */
    this._ready = this._spawn();
    this._ready.catch(() => {}); // a failed start is reported by calculate()
  }

  /**
   * Calculates `text` in the worker. A calculation still running is cancelled
   * first: its promise rejects with TexcalcError 'cancelled'.
   * @param {string} text
   * @param {CalculatorOptions} [options]
   * @param {{onProgress?: (done: number, total: number) => void}} [callbacks]
   * @returns {Promise<Calculation>}
   */
  async calculate(text, options = {}, { onProgress } = {}) {
    if (this._closed) throw new TexcalcError('texcalc: the worker is closed', 7);
    if (this._pending) this.cancel();
    const id = this._nextId++;
    const result = new Promise((resolve, reject) => {
      this._pending = { id, resolve, reject, onProgress };
    });
    let worker;
    try {
      worker = await this._ready;
    } catch (error) {
      // The worker could not load the library: no calculation is running.
      if (this._pending?.id === id) this._pending = undefined;
      throw error;
    }
    if (this._pending?.id === id) worker.postMessage({ type: 'calculate', id, text, options });
    return result;
  }

  /** True while a calculation is running. */
  get busy() {
    return this._pending !== undefined;
  }

  /**
   * Stops the running calculation, if any: its promise rejects with
   * TexcalcError 'cancelled', and a fresh worker takes the old one's place.
   */
  cancel() {
    const pending = this._pending;
    if (!pending) return;
    this._pending = undefined;
    this._replaceWorker();
    pending.reject(new TexcalcError('texcalc: cancelled', CANCELLED));
  }

  /** Stops the worker; a running calculation rejects with 'cancelled'. */
  close() {
    this._closed = true;
    if (this._pending) this.cancel();
    else this._ready.then((worker) => worker.terminate(), () => {});
  }

  /** Terminates the worker and, unless closed, starts a fresh one in its place. */
  _replaceWorker() {
    this._ready.then((worker) => worker.terminate(), () => {});
    if (this._closed) return;
    this._ready = this._spawn();
    this._ready.catch(() => {});
  }

  /** Starts a worker and resolves to it once it has loaded the library. */
  async _spawn() {
    const worker = await createWorker(this._url);
    return new Promise((resolve, reject) => {
      let ready = false;
      onMessage(worker, (message) => {
        if (message.type === 'ready') {
          ready = true;
          this._wasmModule ??= message.wasmModule;
          resolve(worker);
        } else if (!ready) {
          reject(toError(message.error));
        } else {
          this._deliver(message);
        }
      });
      onFailure(worker, (error) => {
        if (!ready) reject(error);
        else this._fail(error);
      });
      worker.postMessage({ type: 'init', wasmModule: this._wasmModule });
    });
  }

  /**
   * The worker died while calculating (an uncaught error, out of memory):
   * the calculation rejects, and a fresh worker takes its place.
   * @param {unknown} error
   */
  _fail(error) {
    const pending = this._pending;
    if (!pending) return;
    this._pending = undefined;
    this._replaceWorker();
    pending.reject(new TexcalcError(`texcalc: the worker failed: ${describeFailure(error)}`, INTERNAL));
  }

  /** @param {any} message */
  _deliver(message) {
    const pending = this._pending;
    if (!pending || pending.id !== message.id) return;
    if (message.type === 'progress') {
      pending.onProgress?.(message.done, message.total);
      return;
    }
    this._pending = undefined;
    if (message.type === 'result') pending.resolve(message.calculation);
    else pending.reject(toError(message.error));
  }
}

/** @param {{message: string, code: number, position?: number, length?: number}} error */
function toError(error) {
  return new TexcalcError(error.message, error.code, { position: error.position, length: error.length });
}

/**
 * A module worker in a browser, a worker thread under node.
 * @param {URL} url
 */
async function createWorker(url) {
  if (typeof Worker === 'function') return new Worker(url, { type: 'module' });
  const { Worker: NodeWorker } = await import('node:worker_threads');
  return new NodeWorker(url);
}

/**
 * Calls `handler` when the worker's script fails to load or throws.
 * @param {any} worker
 * @param {(error: unknown) => void} handler
 */
function onFailure(worker, handler) {
  if (typeof worker.on === 'function') worker.on('error', handler);
  else worker.addEventListener('error', (/** @type {ErrorEvent} */ event) => handler(event.message || 'the worker script failed'));
}

/** @param {unknown} error */
function describeFailure(error) {
  return String(/** @type {any} */ (error)?.message ?? error);
}

/**
 * @param {any} worker
 * @param {(message: any) => void} handler
 */
function onMessage(worker, handler) {
  if (typeof worker.on === 'function') worker.on('message', handler);
  else worker.addEventListener('message', (/** @type {MessageEvent} */ event) => handler(event.data));
}
