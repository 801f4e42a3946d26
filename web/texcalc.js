// @ts-check
/**
 * texcalc for JavaScript: the calculator, the text-to-TeX converter and the
 * label layout of the WebAssembly build, over the handle interface
 * (texcalc2.h).
 *
 *     import initTexcalc from './texcalc.js';
 *     const texcalc = await initTexcalc();
 *     texcalc.calculate('x = 2\nx^2 =').lines[1].text;   // 'x^2 = 4'
 *     texcalc.toTex('a/b');                             // '\\frac{a}{b}'
 *
 * Strings are JavaScript strings (UTF-16); they cross into the module as
 * UTF-8, and every position the library reports (spans) comes back as an
 * index into the JavaScript string. Native memory is released on every path:
 * a `Calculator` holds a handle until `close()`; every other call frees what
 * it allocated before it returns or throws. Failures throw `TexcalcError`.
 */
import createTexcalcModule from './wasm/texcalc-wasm.mjs';

/** Status names, indexed by texcalc_status. */
const STATUS_NAMES = [
  'ok', 'null-argument', 'invalid-utf8', 'invalid-argument', 'out-of-range',
  'out-of-memory', 'cancelled', 'wrong-order', 'empty', 'callback', 'internal',
];
/** Line status names, indexed by texcalc_line_status. */
const LINE_STATUS_NAMES = ['computed', 'as-typed', 'not-computed', 'approximate', 'limit'];
/** Reason names, indexed by texcalc_reason; 0 is no reason (null). */
const REASON_NAMES = [
  null, 'not-computable', 'undefined-name', 'division-by-zero', 'domain',
  'too-many-terms', 'too-deep', 'table-full', 'unknown-command', 'unbalanced',
  'cancelled', 'too-long',
];
const RULE_NAMES = ['rectangle', 'trapezoid', 'simpson'];
const STYLE_NAMES = ['standard', 'classic'];

// Struct sizes and offsets on wasm32; web/abi_check.c asserts them at build time.
const OPTIONS_SIZE = 72;
const LINE_SIZE = 36;
const LABEL_SIZE = 40;
/** texcalc_status of a text with nothing to lay out. */
const EMPTY = 8;

/**
 * @typedef {object} CalculatorOptions
 * @property {number} [fractionDigits]   digits after the point, 0..1000; 0 writes every digit (10)
 * @property {number} [largeExponent]    |v| >= 10^N is written with a power of ten (15)
 * @property {number} [smallExponent]    |v| < 10^-N is written with a power of ten (10)
 * @property {boolean} [napierE]         the letter e is Napier's constant (true)
 * @property {boolean} [keepDefinitions] definitions whose value was used stay (true)
 * @property {'rectangle'|'trapezoid'|'simpson'} [integrationRule] ('simpson')
 * @property {number} [integrationSteps] subintervals of an integral, at least 1 (1000)
 * @property {boolean} [markApproximate] approximate results carry the style's marker (true)
 * @property {'standard'|'classic'} [style] how results are written: 'standard' keeps the typed text and
 *   writes the results after it; 'classic' writes the line back as the DLL_zodezod functions do ('standard')
 */

/**
 * Called while a calculation runs, at least every 50 ms of work; returning
 * true stops the calculation, which then throws a TexcalcError 'cancelled'.
 * @callback ProgressCallback
 * @param {number} done
 * @param {number} total
 * @returns {boolean|void}
 */

/**
 * @typedef {object} Line
 * @property {string} text          the output line
 * @property {'computed'|'as-typed'|'not-computed'|'approximate'|'limit'} status
 * @property {string|null} reason   why a result mark got no value ('undefined-name', ...)
 * @property {string} reasonText    a short English reason, '' when there is none
 * @property {number} inputStart    span of the worksheet line it came from (string indices)
 * @property {number} inputEnd
 * @property {number} reasonStart   span of the input the reason concerns
 * @property {number} reasonEnd
 */

/**
 * @typedef {object} Calculation
 * @property {string} text              the output lines joined by LF
 * @property {Line[]} lines
 * @property {boolean} selfSubstitution a name was substituted into its own definition
 */

/**
 * @typedef {object} Label
 * @property {string} text
 * @property {number} superscriptDepth
 * @property {number} subscriptDepth
 * @property {number} line      line of the formula, from 0
 * @property {boolean} command  a command: its text is the name without the
 *                              backslash, or the symbol of \sqrt \sum \int \times
 * @property {number} width     as placed (\sqrt, \sum and \int grow)
 * @property {number} height
 * @property {number} x         top-left corner
 * @property {number} y
 */

/**
 * @typedef {object} Rule a fraction bar or a root overline
 * @property {number} x
 * @property {number} y
 * @property {number} length
 */

/**
 * @typedef {object} Layout
 * @property {number} width
 * @property {number} height
 * @property {Label[]} labels
 * @property {Rule[]} rules
 */

/**
 * Measures one label for the layout: its width and height in the caller's
 * units, the baseline lying at height / 2 from the top.
 * @callback MeasureFunction
 * @param {{text: string, superscriptDepth: number, subscriptDepth: number, line: number, command: boolean}} label
 * @returns {{width: number, height: number}}
 */

/**
 * The error of every failed call, after KaTeX's ParseError: `status` names
 * the library's status ('invalid-utf8', 'cancelled', ...), `code` is its
 * number, and `position` (with `length`) is the index into the input string
 * where the fault lies, when one is known.
 */
export class TexcalcError extends Error {
  /**
   * @param {string} message
   * @param {number} code texcalc_status
   * @param {{position?: number, length?: number, cause?: unknown}} [where]
   */
  constructor(message, code, where = {}) {
    super(message, where.cause === undefined ? undefined : { cause: where.cause });
    this.name = 'TexcalcError';
    /** @type {number} */
    this.code = code;
    /** @type {string} */
    this.status = STATUS_NAMES[code] ?? 'unknown';
    /** @type {number|undefined} */
    this.position = where.position;
    /** @type {number|undefined} */
    this.length = where.length;
    this.rawMessage = message;
  }
}

/**
 * The index of the first lone surrogate in `text`, or -1. Such a string has
 * no UTF-8 form; it is refused instead of being silently replaced.
 * @param {string} text
 */
function loneSurrogateIndex(text) {
  for (let i = 0; i < text.length; ++i) {
    const unit = text.charCodeAt(i);
    if (unit < 0xd800 || unit > 0xdfff) continue;
    const next = text.charCodeAt(i + 1);
    if (unit <= 0xdbff && next >= 0xdc00 && next <= 0xdfff) {
      ++i;
      continue;
    }
    return i;
  }
  return -1;
}

/**
 * Maps byte offsets of the UTF-8 form of `text` to indices into `text`. An
 * offset inside a character maps to that character's index.
 * @param {string} text
 * @param {number} byteLength
 */
function byteToIndexMap(text, byteLength) {
  const map = new Uint32Array(byteLength + 1);
  let byte = 0;
  for (let i = 0; i < text.length; ++i) {
    const point = /** @type {number} */ (text.codePointAt(i));
    const bytes = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    for (let k = 0; k < bytes; ++k) map[byte + k] = i;
    byte += bytes;
    if (point >= 0x10000) ++i;
  }
  map[byteLength] = text.length;
  return map;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

/**
 * Loads the WebAssembly module and resolves to the library's functions,
 * after sql.js's initSqlJs.
 * @param {object} [config]
 * @param {URL|string} [config.wasmUrl]   where texcalc-wasm.wasm is (default: web/wasm/ beside this file)
 * @param {BufferSource} [config.wasmBinary]        its bytes, when the caller has them
 * @param {WebAssembly.Module} [config.wasmModule]  or the compiled module (workers share it)
 */
export default async function initTexcalc(config = {}) {
  const compiled = config.wasmModule ?? (await compileWasm(config));
  /** @type {(reason: unknown) => void} */
  let fail = () => {};
  const failed = new Promise((_, reject) => { fail = reject; });
  /** @type {any} */
  const module = await Promise.race([failed, createTexcalcModule({
    /** @param {WebAssembly.Imports} imports @param {(i: WebAssembly.Instance, m: WebAssembly.Module) => void} done */
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled), fail);
      return {};
    },
  })]);
  return new Texcalc(module, compiled);
}

/**
 * Compiles the .wasm file: from the file system under node, by fetch elsewhere.
 * @param {{wasmUrl?: URL|string, wasmBinary?: BufferSource}} config
 * @returns {Promise<WebAssembly.Module>}
 */
async function compileWasm(config) {
  if (config.wasmBinary) return WebAssembly.compile(config.wasmBinary);
  const url = new URL(config.wasmUrl ?? './wasm/texcalc-wasm.wasm', import.meta.url);
  if (url.protocol === 'file:') {
    const fs = await import('node:fs/promises');
    return WebAssembly.compile(await fs.readFile(url));
  }
  const response = fetch(url, { credentials: 'same-origin' });
  if (WebAssembly.compileStreaming) {
    try {
      return await WebAssembly.compileStreaming(response);
    } catch {
      // A server that does not send application/wasm: compile the bytes instead.
    }
  }
  const fetched = await response;
  if (!fetched.ok) throw new Error(`texcalc: cannot load ${url}: ${fetched.status}`);
  return WebAssembly.compile(await fetched.arrayBuffer());
}

/** The library as loaded: one WebAssembly instance and its memory. */
class Texcalc {
  /** @param {any} module @param {WebAssembly.Module} compiled */
  constructor(module, compiled) {
    this._m = module;
    /** The compiled module, to hand to a worker so it need not compile again. */
    this.wasmModule = compiled;
    /** The library's version, "MAJOR.MINOR.PATCH". */
    this.version = this._readCString(module._texcalc_version());
    const library = this;
    /** Calculators of this instance: `new texcalc.Calculator(options)`. */
    this.Calculator = class extends Calculator {
      /** @param {CalculatorOptions} [options] */
      constructor(options) {
        super(library, options);
      }
    };
  }

  /**
   * Calculates a worksheet with a calculator made for this one call.
   * @param {string} text lines separated by LF, CRLF or CR
   * @param {CalculatorOptions & {onProgress?: ProgressCallback}} [options]
   * @returns {Calculation}
   */
  calculate(text, options = {}) {
    const { onProgress, ...calculatorOptions } = options;
    const calculator = new this.Calculator(calculatorOptions);
    try {
      return calculator.calculate(text, { onProgress });
    } finally {
      calculator.close();
    }
  }

  /**
   * Converts plain text (a/b, x^2 +1, √2, sin x, Σ i=1 n i^2) to TeX, line by line.
   * @param {string} text
   * @returns {string}
   */
  toTex(text) {
    const m = this._m;
    const input = this._encode(text);
    const out = m._malloc(8);
    try {
      this._check(m._texcalc_to_tex(input.pointer, input.length, out, out + 4), input);
      const tex = this._u32(out);
      try {
        return this._readText(tex, this._u32(out + 4));
      } finally {
        m._texcalc_free(tex);
      }
    } finally {
      m._free(out);
      m._free(input.pointer);
    }
  }

  /**
   * Lays out a TeX formula: splits it into labels, asks `measure` for the
   * size of each, and places every label and rule line. A text with nothing
   * to lay out gives an empty formula of size 0 x 0. An exception thrown by
   * `measure` propagates after the layout is freed.
   * @param {string} tex
   * @param {MeasureFunction} measure
   * @returns {Layout}
   */
  layout(tex, measure) {
    const m = this._m;
    const input = this._encode(tex);
    const scratch = m._malloc(LABEL_SIZE + 8);
    let handle = 0;
    try {
      this._check(m._texcalc_layout_create(input.pointer, input.length, scratch), input);
      handle = this._u32(scratch);
      const count = this._count(m._texcalc_layout_label_count, handle, scratch);
      for (let i = 0; i < count; ++i) this._measureLabel(handle, i, scratch, measure);
      const status = m._texcalc_layout_construct(handle, scratch, scratch + 4);
      if (status === EMPTY) return { width: 0, height: 0, labels: [], rules: [] };
      this._check(status);
      const width = this._i32(scratch);
      const height = this._i32(scratch + 4);
      const labels = [];
      for (let i = 0; i < count; ++i) labels.push(this._readLabel(handle, i, scratch));
      const rules = [];
      const ruleCount = this._count(m._texcalc_layout_rule_count, handle, scratch);
      for (let i = 0; i < ruleCount; ++i) {
        this._check(m._texcalc_layout_rule(handle, i, scratch));
        rules.push({ x: this._i32(scratch), y: this._i32(scratch + 4), length: this._i32(scratch + 8) });
      }
      return { width, height, labels, rules };
    } finally {
      m._texcalc_layout_free(handle);
      m._free(scratch);
      m._free(input.pointer);
    }
  }

  /**
   * Bytes of the module's heap in use, for finding leaks.
   * @returns {number}
   */
  allocatedBytes() {
    const info = this._m._malloc(40);
    try {
      this._m._mallinfo(info);
      return this._i32(info + 28); // uordblks: bytes in allocated chunks
    } finally {
      this._m._free(info);
    }
  }

  /**
   * @param {number} handle @param {number} index @param {number} scratch
   * @param {MeasureFunction} measure
   */
  _measureLabel(handle, index, scratch, measure) {
    const label = this._readLabel(handle, index, scratch);
    const size = measure({
      text: label.text,
      superscriptDepth: label.superscriptDepth,
      subscriptDepth: label.subscriptDepth,
      line: label.line,
      command: label.command,
    });
    const width = Math.round(Number(size?.width));
    const height = Math.round(Number(size?.height));
    if (!Number.isFinite(width) || !Number.isFinite(height)) {
      throw new TexcalcError(`texcalc: the size measured for label ${index} is not a number`, 3);
    }
    this._check(this._m._texcalc_layout_set_size(handle, index, width, height));
  }

  /** @param {number} handle @param {number} index @param {number} at @returns {Label} */
  _readLabel(handle, index, at) {
    this._check(this._m._texcalc_layout_label(handle, index, at));
    return {
      text: this._readText(this._u32(at), this._u32(at + 4)),
      superscriptDepth: this._i32(at + 8),
      subscriptDepth: this._i32(at + 12),
      line: this._i32(at + 16),
      command: this._i32(at + 20) !== 0,
      width: this._i32(at + 24),
      height: this._i32(at + 28),
      x: this._i32(at + 32),
      y: this._i32(at + 36),
    };
  }

  /** @param {Function} countFunction @param {number} handle @param {number} scratch */
  _count(countFunction, handle, scratch) {
    this._check(countFunction(handle, scratch));
    return this._u32(scratch);
  }

  /**
   * Copies `text` into the module's memory as UTF-8; the caller frees `pointer`.
   * @param {string} text
   * @returns {{pointer: number, length: number, text: string}}
   */
  _encode(text) {
    if (typeof text !== 'string') throw new TypeError('texcalc: the text must be a string');
    const lone = loneSurrogateIndex(text);
    if (lone >= 0) {
      throw new TexcalcError(
        `texcalc: the text has a lone surrogate at position ${lone} and has no UTF-8 form`, 2,
        { position: lone, length: 1 });
    }
    const capacity = text.length * 3 + 1;
    const pointer = this._m._malloc(capacity);
    if (pointer === 0) throw new TexcalcError('texcalc: out of memory', 5);
    const { written } = encoder.encodeInto(text, this._m.HEAPU8.subarray(pointer, pointer + capacity));
    return { pointer, length: /** @type {number} */ (written), text };
  }

  /**
   * Throws the TexcalcError of a failed status. For invalid UTF-8 and the
   * like the whole input is the position.
   * @param {number} status
   * @param {{text: string}} [input]
   */
  _check(status, input) {
    if (status === 0) return;
    const message = `texcalc: ${this._readCString(this._m._texcalc_status_text(status))}`;
    throw new TexcalcError(message, status,
      input && status === 2 ? { position: 0, length: input.text.length } : {});
  }

  /** @param {number} pointer @param {number} length */
  _readText(pointer, length) {
    return length === 0 ? '' : decoder.decode(this._m.HEAPU8.subarray(pointer, pointer + length));
  }

  /** @param {number} pointer */
  _readCString(pointer) {
    const heap = this._m.HEAPU8;
    let end = pointer;
    while (heap[end] !== 0) ++end;
    return decoder.decode(heap.subarray(pointer, end));
  }

  /** @param {number} at */
  _u32(at) {
    return this._m.HEAPU32[at >>> 2];
  }

  /** @param {number} at */
  _i32(at) {
    return this._m.HEAP32[at >>> 2];
  }
}

/**
 * A calculator with its options, holding native memory until `close()`;
 * after sql.js's Database. Made through `texcalc.Calculator`.
 */
class Calculator {
  /** @param {Texcalc} library @param {CalculatorOptions} [options] */
  constructor(library, options = {}) {
    this._lib = library;
    const m = library._m;
    const out = m._malloc(4);
    try {
      library._check(m._texcalc_calculator_create(out));
      /** @type {number} the native handle; 0 once closed */
      this._handle = library._u32(out);
    } finally {
      m._free(out);
    }
    /** @type {ProgressCallback|undefined} */
    this._onProgress = undefined;
    /** @type {unknown} what the progress callback threw, rethrown after the stop */
    this._progressError = undefined;
    this._progress = 0;
    try {
      this.setOptions(options);
    } catch (error) {
      this.close();
      throw error;
    }
  }

  /**
   * Changes the options named in `options`; the others keep their values.
   * An unknown name or a value outside its range throws 'invalid-argument'
   * and changes nothing.
   * @param {CalculatorOptions} options
   */
  setOptions(options) {
    const m = this._lib._m;
    const at = m._malloc(OPTIONS_SIZE);
    try {
      this._lib._check(m._texcalc_calculator_get_options(this._live(), at));
      for (const [name, value] of Object.entries(options)) writeOption(m.HEAP32, at, name, value);
      this._lib._check(m._texcalc_calculator_set_options(this._handle, at));
    } finally {
      m._free(at);
    }
  }

  /** @returns {Required<CalculatorOptions>} the current options */
  getOptions() {
    const m = this._lib._m;
    const at = m._malloc(OPTIONS_SIZE);
    try {
      this._lib._check(m._texcalc_calculator_get_options(this._live(), at));
      return readOptions(m.HEAP32, at);
    } finally {
      m._free(at);
    }
  }

  /**
   * Calculates a whole worksheet; its lines see each other's definitions.
   * @param {string} text lines separated by LF, CRLF or CR
   * @param {{onProgress?: ProgressCallback}} [options]
   * @returns {Calculation}
   */
  calculate(text, { onProgress } = {}) {
    const lib = this._lib;
    const m = lib._m;
    const handle = this._live();
    const input = lib._encode(text);
    try {
      this._setProgress(onProgress);
      const status = m._texcalc_calculate(handle, input.pointer, input.length);
      if (this._progressError !== undefined) {
        const error = this._progressError;
        this._progressError = undefined;
        throw error;
      }
      lib._check(status, input);
      return this._readCalculation(handle, input);
    } finally {
      this._setProgress(undefined);
      m._free(input.pointer);
    }
  }

  /** Frees the calculator; later calls throw. Closing twice does nothing. */
  close() {
    const m = this._lib._m;
    if (this._handle !== 0) m._texcalc_calculator_free(this._handle);
    this._handle = 0;
    if (this._progress !== 0) m.removeFunction(this._progress);
    this._progress = 0;
  }

  _live() {
    if (this._handle === 0) throw new TexcalcError('texcalc: the calculator is closed', 7);
    return this._handle;
  }

  /**
   * Installs the progress callback for one calculation. The native callback is
   * made once per calculator; an exception inside it is kept and stops the
   * calculation, since it must not unwind through the library.
   * @param {ProgressCallback|undefined} onProgress
   */
  _setProgress(onProgress) {
    const m = this._lib._m;
    if (onProgress && this._progress === 0) {
      this._progress = m.addFunction(
        /** @param {number} _user @param {bigint} done @param {bigint} total */
        (_user, done, total) => {
          try {
            return this._onProgress?.(Number(done), Number(total)) ? 1 : 0;
          } catch (error) {
            this._progressError = error;
            return 1;
          }
        }, 'iijj');
    }
    const installed = this._onProgress !== undefined;
    this._onProgress = onProgress;
    if (installed === (onProgress !== undefined) || this._handle === 0) return;
    const callback = onProgress ? this._progress : 0;
    this._lib._check(m._texcalc_calculator_set_progress(this._handle, callback, 0));
  }

  /** @param {number} handle @param {{text: string, length: number}} input @returns {Calculation} */
  _readCalculation(handle, input) {
    const lib = this._lib;
    const m = lib._m;
    const scratch = m._malloc(LINE_SIZE);
    try {
      lib._check(m._texcalc_calculator_result(handle, scratch, scratch + 4));
      const text = lib._readText(lib._u32(scratch), lib._u32(scratch + 4));
      lib._check(m._texcalc_calculator_self_substitution(handle, scratch));
      const selfSubstitution = lib._i32(scratch) !== 0;
      lib._check(m._texcalc_calculator_line_count(handle, scratch));
      const count = lib._u32(scratch);
      const toIndex = byteToIndexMap(input.text, input.length);
      /** @param {number} byte */
      const index = (byte) => toIndex[Math.min(byte, input.length)];
      const lines = [];
      for (let i = 0; i < count; ++i) {
        lib._check(m._texcalc_calculator_line(handle, i, scratch));
        const reasonText = lib._readCString(lib._u32(scratch + 24));
        lines.push({
          text: lib._readText(lib._u32(scratch), lib._u32(scratch + 4)),
          status: /** @type {Line['status']} */ (nameOf(LINE_STATUS_NAMES, lib._i32(scratch + 16), 'not-computed')),
          reason: nameOf(REASON_NAMES, lib._i32(scratch + 20), 'not-computable'),
          reasonText,
          inputStart: index(lib._u32(scratch + 8)),
          inputEnd: index(lib._u32(scratch + 12)),
          reasonStart: index(lib._u32(scratch + 28)),
          reasonEnd: index(lib._u32(scratch + 32)),
        });
      }
      return { text, lines, selfSubstitution };
    } finally {
      m._free(scratch);
    }
  }
}

/**
 * The name of a value of a C enum; `unknown` for a value this wrapper does
 * not know (a newer library).
 * @param {(string|null)[]} names @param {number} value @param {string} unknown
 */
function nameOf(names, value, unknown) {
  return value >= 0 && value < names.length ? names[value] : unknown;
}

/**
 * Field of each option in texcalc_options, in 32-bit words, and its kind: a
 * flag, an integer, or one of the names of an enum.
 * @type {Record<string, [number, 'boolean' | 'number' | string[]]>}
 */
const OPTION_FIELDS = {
  fractionDigits: [1, 'number'],
  largeExponent: [2, 'number'],
  smallExponent: [3, 'number'],
  napierE: [4, 'boolean'],
  keepDefinitions: [5, 'boolean'],
  integrationRule: [6, RULE_NAMES],
  integrationSteps: [7, 'number'],
  markApproximate: [8, 'boolean'],
  style: [9, STYLE_NAMES],
};

/**
 * Writes one option into a texcalc_options struct at `at`.
 * @param {Int32Array} heap @param {number} at @param {string} name @param {unknown} value
 */
function writeOption(heap, at, name, value) {
  if (!Object.hasOwn(OPTION_FIELDS, name)) throw new TexcalcError(`texcalc: unknown option ${name}`, 3);
  const [word, kind] = OPTION_FIELDS[name];
  let number;
  if (kind === 'boolean') {
    if (typeof value !== 'boolean') throw new TexcalcError(`texcalc: option ${name} must be true or false`, 3);
    number = value ? 1 : 0;
  } else if (kind === 'number') {
    if (!Number.isInteger(value) || Math.abs(/** @type {number} */ (value)) > 0x7fffffff) {
      throw new TexcalcError(`texcalc: option ${name} must be an integer`, 3);
    }
    number = /** @type {number} */ (value);
  } else {
    number = kind.indexOf(/** @type {string} */ (value));
    if (number < 0) throw new TexcalcError(`texcalc: option ${name} must be one of ${kind.join(', ')}`, 3);
  }
  heap[(at >>> 2) + word] = number;
}

/** @param {Int32Array} heap @param {number} at @returns {Required<CalculatorOptions>} */
function readOptions(heap, at) {
  const word = (/** @type {number} */ i) => heap[(at >>> 2) + i];
  return {
    fractionDigits: word(1),
    largeExponent: word(2),
    smallExponent: word(3),
    napierE: word(4) !== 0,
    keepDefinitions: word(5) !== 0,
    integrationRule: /** @type {any} */ (RULE_NAMES[word(6)]),
    integrationSteps: word(7),
    markApproximate: word(8) !== 0,
    style: /** @type {any} */ (STYLE_NAMES[word(9)]),
  };
}

