// Times the WebAssembly build under node, through texcalc.js as a host calls
// it: `1+2=` alone, and two worksheets of 100 lines, the same texts as the
// native benchmarks BM_HandleOnePlusTwo, BM_HandleChainedDefinitions/100 and
// BM_HandleLinesWithoutDefinitions/100 (bench/worksheet_bench.cpp), so the
// two can be set side by side.
//   node bench/web/texcalc_bench.mjs
import initTexcalc from '../../web/texcalc.js';

/** x_{1} = 1, x_{2} = x_{1} + 1, ... and a last line asking for x_{lines}. @param {number} lines */
function chainedWorksheet(lines) {
  const text = ['x_{1} = 1'];
  for (let i = 2; i <= lines; ++i) text.push(`x_{${i}} = x_{${i - 1}} + 1`);
  text.push(`x_{${lines}} =`);
  return text.join('\n');
}

/** 1 + 1 =, 2 + 1 =, ... each line on its own. @param {number} lines */
function independentLines(lines) {
  return Array.from({ length: lines }, (_, i) => `${i + 1} + 1 =\n`).join('');
}

/**
 * The median time of `action` in milliseconds, over runs of at least
 * `minimum` milliseconds in all (after one run to warm up).
 * @param {() => unknown} action
 */
function median(action, minimum = 500) {
  action();
  const times = [];
  const until = performance.now() + minimum;
  while (times.length < 5 || performance.now() < until) {
    const start = performance.now();
    action();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return times[times.length >> 1];
}

const texcalc = await initTexcalc();
const calculator = new texcalc.Calculator();
const cases = {
  '1+2=': '1+2=',
  'chained definitions, 100 lines': chainedWorksheet(100),
  'lines without definitions, 100 lines': independentLines(100),
};
for (const [name, text] of Object.entries(cases)) {
  const ms = median(() => calculator.calculate(text));
  console.log(`${name.padEnd(40)} ${ms < 1 ? `${(ms * 1000).toFixed(1)} us` : `${ms.toFixed(2)} ms`}`);
}
calculator.close();
