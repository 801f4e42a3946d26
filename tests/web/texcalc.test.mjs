// The JavaScript module over the WebAssembly build, under node: the
// calculator, the converter and the layout through texcalc.js, positions in
// UTF-16 strings, refused input, and native memory given back on every path.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import initTexcalc, { TexcalcError } from '../../web/texcalc.js';

/** @type {Awaited<ReturnType<typeof initTexcalc>>} */
let texcalc;
before(async () => {
  texcalc = await initTexcalc();
});

/**
 * Runs `action` and checks that it fails (throws a TexcalcError, or what the
 * callback it was given threw) or succeeds as `fails` says, and that the
 * module's heap holds as many bytes after it as before, on either path.
 * @param {() => unknown} action @param {boolean} fails
 */
function assertFreed(action, fails) {
  const attempt = () => {
    try {
      action();
      return undefined;
    } catch (error) {
      return error;
    }
  };
  // The first call may make tables that live on; count from the second.
  const error = attempt();
  if (fails) assert.ok(error instanceof TexcalcError || error === CALLBACK_ERROR, `${error}`);
  else assert.equal(error, undefined);
  const before = texcalc.allocatedBytes();
  for (let i = 0; i < 3; ++i) attempt();
  assert.equal(texcalc.allocatedBytes(), before, 'bytes still allocated after the call');
}

/** What the callbacks of the freeing tests throw. */
const CALLBACK_ERROR = new Error('thrown by a callback');

/**
 * The value written after the last equals sign of an output line, without the
 * blanks around it, and without the braces the classic style writes around it
 * ('x^2 = {9} ' -> '9').
 * @param {string} text
 */
const resultOf = (text) => text.slice(text.lastIndexOf('=') + 1).replace(/[{}\s]/g, '');

/** A line that takes a good part of a second. */
const LONG_LINE = '\\sum_{k=1}^{9000}{\\sin{k}}=';

/** @param {string} text */
const status = (text) => (/** @type {any} */ error) =>
  error instanceof TexcalcError && error.status === text;

describe('calculate', () => {
  const cases = [
    ['1+2=', '3'],
    ['\\frac{1}{3}=', '0.3333333333'],
    ['2^{10}=', '1024'],
    ['\\sqrt{16}=', '4'],
    ['\\sin{30°}=', '0.5'],
  ];
  for (const [input, expected] of cases) {
    test(`${input} gives ${expected}`, () => {
      const { lines } = texcalc.calculate(input);
      assert.equal(lines.length, 1);
      assert.equal(lines[0].text, `${input} ${expected}`);
      assert.equal(lines[0].status, 'computed');
      assert.equal(lines[0].reason, null);
    });
  }

  test('the standard style is the default, and the classic style is there when asked for', () => {
    const text = 'x = 2\nx^2 + 1 =\n2y = 6';
    const standard = 'x = 2\nx^2 + 1 = 5\n2y = 6 \\quad\\Rightarrow\\quad y = 3';
    assert.equal(texcalc.calculate(text).text, standard);
    assert.equal(texcalc.calculate(text, { style: 'standard' }).text, standard);
    assert.equal(texcalc.calculate(text, { style: 'classic' }).text, 'x = 2\nx^2 + 1 = {5} \n{y} = 3');
    const calculator = new texcalc.Calculator();
    try {
      assert.equal(calculator.getOptions().style, 'standard');
      assert.equal(calculator.calculate(text).text, standard);
    } finally {
      calculator.close();
    }
  });

  test('lines see the definitions of other lines', () => {
    const result = texcalc.calculate('x = 2\nx^2 + 1 =');
    assert.equal(result.lines.length, 2);
    assert.equal(result.lines[0].status, 'as-typed');
    assert.equal(resultOf(result.lines[1].text), '5');
    assert.equal(result.text, result.lines.map((line) => line.text).join('\n'));
  });

  test('a name without a value is reported with its span', () => {
    const text = 'x = 2\ny + x =';
    const line = texcalc.calculate(text).lines.at(-1);
    assert.equal(line?.status, 'not-computed');
    assert.equal(line?.reason, 'undefined-name');
    assert.notEqual(line?.reasonText, '');
    assert.equal(text.slice(line?.reasonStart, line?.reasonEnd), 'y');
  });

  test('spans are indices into the JavaScript string past astral characters', () => {
    // 𝔸 is two UTF-16 units and four UTF-8 bytes; é is one unit and two bytes.
    const first = '\\text{𝔸é} = 1';
    const text = `${first}\r\nq + 1 =`;
    const lines = texcalc.calculate(text).lines;
    const last = lines.at(-1);
    assert.equal(last?.inputStart, first.length + 2);
    assert.equal(last?.inputEnd, text.length);
    assert.equal(text.slice(last?.reasonStart, last?.reasonEnd), 'q');
  });

  test('astral characters come back unchanged', () => {
    const text = '𝔸 + 😀';
    assert.equal(texcalc.calculate(text).lines[0].text.replace(/[{}]/g, ''), text);
  });

  test('a division by zero names its reason', () => {
    const line = texcalc.calculate('\\frac{1}{0}=').lines[0];
    assert.equal(line.status, 'not-computed');
    assert.equal(line.reason, 'division-by-zero');
  });

  test('options change how results are written', () => {
    const calculator = new texcalc.Calculator({ fractionDigits: 3 });
    try {
      assert.equal(resultOf(calculator.calculate('\\frac{2}{3}=').lines[0].text), '0.667');
      calculator.setOptions({ fractionDigits: 5 });
      assert.equal(resultOf(calculator.calculate('\\frac{2}{3}=').lines[0].text), '0.66667');
      assert.equal(calculator.getOptions().fractionDigits, 5);
    } finally {
      calculator.close();
    }
  });
});

describe('refused input', () => {
  test('a lone surrogate has no UTF-8 form and names its position', () => {
    const text = 'ab\ud800c=';
    assert.throws(() => texcalc.calculate(text), (/** @type {any} */ error) =>
      status('invalid-utf8')(error) && error.position === 2);
    assert.throws(() => texcalc.toTex('\udc00'), status('invalid-utf8'));
    assert.throws(() => texcalc.layout('x\ud83d', () => ({ width: 1, height: 1 })), status('invalid-utf8'));
  });

  test('a text that is not a string is a TypeError', () => {
    assert.throws(() => texcalc.calculate(/** @type {any} */ (42)), TypeError);
    assert.throws(() => texcalc.toTex(/** @type {any} */ (null)), TypeError);
  });

  /** @type {object[]} */
  const badOptions = [
    { fractionDigits: 1001 },
    { fractionDigits: -1 },
    { integrationSteps: 0 },
    { fractionDigits: 2.5 },
    { napierE: 1 },
    { style: 'fancy' },
    { noSuchOption: true },
    { toString: 1 },
  ];
  for (const options of badOptions) {
    test(`option ${JSON.stringify(options)} is refused and changes nothing`, () => {
      const calculator = new texcalc.Calculator();
      try {
        const before = calculator.getOptions();
        assert.throws(() => calculator.setOptions(/** @type {any} */ (options)), status('invalid-argument'));
        assert.deepEqual(calculator.getOptions(), before);
      } finally {
        calculator.close();
      }
    });
  }

  test('a closed calculator refuses every call', () => {
    const calculator = new texcalc.Calculator();
    calculator.close();
    calculator.close();
    assert.throws(() => calculator.calculate('1+2='), status('wrong-order'));
  });
});

describe('progress and stopping', () => {
  const long = Array.from({ length: 40 }, () => LONG_LINE).join('\n');

  test('returning true from the progress callback cancels the calculation', () => {
    const calculator = new texcalc.Calculator();
    try {
      let calls = 0;
      assert.throws(() => calculator.calculate(long, { onProgress: () => ++calls >= 2 }), status('cancelled'));
      assert.equal(calls, 2);
      assert.equal(resultOf(calculator.calculate('1+2=').text), '3', 'the calculator works after a cancel');
    } finally {
      calculator.close();
    }
  });

  test('an exception thrown by the progress callback comes out of calculate', () => {
    const calculator = new texcalc.Calculator();
    try {
      const thrown = new Error('stop here');
      assert.throws(() => calculator.calculate(long, { onProgress: () => { throw thrown; } }),
        (error) => error === thrown);
      assert.equal(resultOf(calculator.calculate('2+2=').text), '4');
    } finally {
      calculator.close();
    }
  });
});

describe('toTex', () => {
  const cases = [
    ['a/b', '\\frac{a}{b}'],
    ['√2', '\\sqrt{2}'],
    ['', ''],
  ];
  for (const [plain, tex] of cases) {
    test(`${JSON.stringify(plain)} becomes ${JSON.stringify(tex)}`, () => {
      assert.equal(texcalc.toTex(plain).trim(), tex);
    });
  }

  test('lines are converted one by one and joined by LF', () => {
    const lines = texcalc.toTex('a/b\r\nc/d').split('\n');
    assert.deepEqual(lines.map((line) => line.trim()), ['\\frac{a}{b}', '\\frac{c}{d}']);
  });

  test('astral characters pass through', () => {
    assert.ok(texcalc.toTex('𝔸/2').includes('𝔸'));
  });
});

describe('layout', () => {
  /** Every label measured as `width` x `height`. */
  const fixed = (/** @type {number} */ width, /** @type {number} */ height) => () => ({ width, height });

  test('a fraction: labels and bar where the measurements put them', () => {
    const layout = texcalc.layout('\\frac{1}{2}', fixed(8, 20));
    assert.deepEqual([layout.width, layout.height], [12, 50]);
    assert.deepEqual(layout.labels.map(({ text, x, y }) => [text, x, y]), [['1', 2, 5], ['2', 2, 30]]);
    assert.deepEqual(layout.rules, [{ x: 2, y: 27, length: 8 }]);
  });

  test('a root: the sign is a label of its own', () => {
    const layout = texcalc.layout('\\sqrt{x}', fixed(10, 20));
    assert.deepEqual([layout.width, layout.height], [20, 27]);
    assert.deepEqual(layout.labels.map(({ text, x, y }) => [text, x, y]), [['√', 0, 7], ['x', 10, 7]]);
    assert.deepEqual(layout.rules, [{ x: 8, y: 6, length: 12 }]);
  });

  test('the measuring function sees each label with its script depths', () => {
    /** @type {object[]} */
    const seen = [];
    texcalc.layout('x_{i}^{𝔸}\n\\alpha', (label) => {
      seen.push(label);
      return { width: 10, height: 20 };
    });
    assert.deepEqual(seen, [
      { text: 'x', superscriptDepth: 0, subscriptDepth: 0, line: 0, command: false },
      { text: 'i', superscriptDepth: 0, subscriptDepth: 1, line: 0, command: false },
      { text: '𝔸', superscriptDepth: 1, subscriptDepth: 0, line: 0, command: false },
      { text: 'alpha', superscriptDepth: 0, subscriptDepth: 0, line: 1, command: true },
    ]);
  });

  test('a text with nothing to lay out is an empty formula', () => {
    assert.deepEqual(texcalc.layout(' \n ', fixed(1, 1)), { width: 0, height: 0, labels: [], rules: [] });
  });

  test('an exception of the measuring function comes out of layout', () => {
    const thrown = new Error('no font');
    assert.throws(() => texcalc.layout('a+b', () => { throw thrown; }), (error) => error === thrown);
  });

  const badSizes = [{ width: NaN, height: 1 }, { width: 1, height: -1 }, { width: 2 ** 24, height: 1 }, {}];
  for (const size of badSizes) {
    test(`a measurement of ${JSON.stringify(size)} is refused`, () => {
      assert.throws(() => texcalc.layout('x', () => /** @type {any} */ (size)), TexcalcError);
    });
  }
});

describe('native memory', () => {
  const calls = {
    'a calculation': [() => texcalc.calculate('x = 2\nx^2 =\n\\frac{1}{0}=\n𝔸 ='), false],
    'a refused calculation': [() => texcalc.calculate('\ud800'), true],
    'refused options': [() => texcalc.calculate('1=', { fractionDigits: -5 }), true],
    'a cancelled calculation': [() => texcalc.calculate(LONG_LINE, { onProgress: () => true }), true],
    'a progress callback that throws': [() => texcalc.calculate(LONG_LINE, {
      onProgress: () => { throw CALLBACK_ERROR; } }), true],
    'a conversion': [() => texcalc.toTex('a/b + √2 + x^2'), false],
    'a refused conversion': [() => texcalc.toTex('\udfff'), true],
    'a layout': [() => texcalc.layout('\\frac{1}{\\sqrt{x_{i}^{2}}}', () => ({ width: 5, height: 9 })), false],
    'a layout whose measuring throws': [() => texcalc.layout('a', () => { throw CALLBACK_ERROR; }), true],
    'a refused measurement': [() => texcalc.layout('a', () => ({ width: -1, height: 0 })), true],
  };
  for (const [name, [action, fails]] of Object.entries(calls)) {
    test(`${name} gives back all it allocated`, () => assertFreed(
      /** @type {() => unknown} */ (action), /** @type {boolean} */ (fails)));
  }

  test('results read after the memory grew inside a call are right', async () => {
    // A fresh instance starts at its initial memory; this text makes it grow,
    // which replaces the views of the memory that the wrapper reads through.
    const fresh = await initTexcalc({ wasmModule: texcalc.wasmModule });
    const memory = () => /** @type {any} */ (fresh)._m.HEAPU8.length;
    const initial = memory();
    const plain = Array.from({ length: 40000 }, (_, i) => `a${i}/b + √${i}`).join('\n');
    const tex = fresh.toTex(plain).split('\n');
    assert.ok(memory() > initial, 'the memory grew');
    assert.equal(tex.length, 40000);
    assert.equal(tex[39999].trim(), '\\frac{a39999}{b}+ \\sqrt{39999}');
  });

  test('a calculator holds its memory until close()', () => {
    new texcalc.Calculator().close(); // lazily made tables stay; count from the second calculator
    const before = texcalc.allocatedBytes();
    const calculator = new texcalc.Calculator();
    calculator.calculate('x = 1\nx + 1 =', { onProgress: () => false });
    assert.ok(texcalc.allocatedBytes() > before);
    calculator.close();
    assert.equal(texcalc.allocatedBytes(), before);
  });
});
