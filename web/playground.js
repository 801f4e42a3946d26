// @ts-check
/**
 * The playground page (index.html): a worksheet that recalculates as the
 * user types, in a worker that can be cancelled, and a plain-text box whose
 * TeX is drawn twice: on a canvas by the library's own label layout, with
 * labels measured by the canvas, and by KaTeX for comparison.
 *
 * The page needs nothing but static files: texcalc.js, its worker, the .wasm
 * module and KaTeX are all served from this folder.
 */
import initTexcalc from './texcalc.js';
import { CalculationWorker } from './calculation-worker.js';

/** Milliseconds of quiet typing before a recalculation starts. */
const TYPING_DELAY = 250;
/** A calculation shows its progress bar only once it has run this long. */
const PROGRESS_DELAY = 150;

/** @param {string} id */
function byId(id) {
  const element = document.getElementById(id);
  if (!element) throw new Error(`playground: #${id} is missing`);
  return element;
}

const page = {
  version: byId('version'),
  worksheet: /** @type {HTMLTextAreaElement} */ (byId('worksheet')),
  results: byId('results'),
  fractionDigits: /** @type {HTMLInputElement} */ (byId('fraction-digits')),
  integrationSteps: /** @type {HTMLInputElement} */ (byId('integration-steps')),
  status: byId('calc-status'),
  progress: /** @type {HTMLProgressElement} */ (byId('calc-progress')),
  cancel: /** @type {HTMLButtonElement} */ (byId('cancel')),
  plain: /** @type {HTMLInputElement} */ (byId('plain')),
  tex: byId('tex'),
  texError: byId('tex-error'),
  canvas: /** @type {HTMLCanvasElement} */ (byId('layout-canvas')),
  katex: byId('katex-output'),
};

/** @param {() => void} action @param {number} delay */
function debounced(action, delay) {
  /** @type {ReturnType<typeof setTimeout>|undefined} */
  let timer;
  return () => {
    clearTimeout(timer);
    timer = setTimeout(action, delay);
  };
}

// ----- Worksheet -----------------------------------------------------------

/**
 * The input line each output line came from. Lines are separated by LF, CRLF
 * or CR, as the calculator reads them; `start` is an index into the text.
 * @param {string} text
 * @returns {number[]} the start index of every input line
 */
function lineStarts(text) {
  const starts = [0];
  for (const match of text.matchAll(/\r\n|\r|\n/g)) {
    starts.push(/** @type {number} */ (match.index) + match[0].length);
  }
  return starts;
}

/** @param {number[]} starts @param {number} index */
function lineOf(starts, index) {
  let line = 0;
  while (line + 1 < starts.length && starts[line + 1] <= index) ++line;
  return line;
}

/**
 * Shows the calculation beside the worksheet: one row per input line, so that
 * each result stands next to the line it belongs to, with the reason of a line
 * that got no value. Clicking a reason selects the part of the input it names.
 * @param {string} text
 * @param {import('./texcalc.js').Calculation} calculation
 */
function showResults(text, calculation) {
  const starts = lineStarts(text);
  /** @type {import('./texcalc.js').Line[][]} */
  const rows = starts.map(() => []);
  for (const line of calculation.lines) rows[lineOf(starts, line.inputStart)].push(line);
  page.results.replaceChildren(...rows.map((lines, index) => resultRow(lines, index)));
  page.results.scrollTop = page.worksheet.scrollTop;
}

/** @param {import('./texcalc.js').Line[]} lines @param {number} index */
function resultRow(lines, index) {
  const row = document.createElement('li');
  const number = document.createElement('span');
  number.className = 'line-number';
  number.textContent = `${index + 1}`;
  row.append(number);
  if (lines.length === 0) row.dataset.empty = '';
  for (const line of lines) {
    row.dataset.status = line.status;
    const output = document.createElement('span');
    output.className = 'output';
    output.textContent = line.text;
    row.append(output);
    if (line.reason) row.append(reasonBadge(line));
    else if (line.status === 'approximate') row.append(approximateBadge());
  }
  row.title = lines.map((line) => line.text + (line.reasonText ? ` — ${line.reasonText}` : '')).join('\n');
  return row;
}

/** @param {import('./texcalc.js').Line} line */
function reasonBadge(line) {
  const badge = document.createElement('span');
  badge.className = 'reason';
  badge.dataset.reason = /** @type {string} */ (line.reason);
  badge.textContent = line.reasonText || line.reason;
  badge.addEventListener('click', () => {
    page.worksheet.focus();
    page.worksheet.setSelectionRange(line.reasonStart, line.reasonEnd);
  });
  return badge;
}

/** Marks a result computed by a numerical approximation. */
function approximateBadge() {
  const badge = document.createElement('span');
  badge.className = 'reason';
  badge.textContent = '≈ approximate';
  return badge;
}

/**
 * The calculator's options from the toolbar; a field left empty keeps its
 * default. Approximate results get a badge of the page's own instead of the
 * marker in the text.
 */
function worksheetOptions() {
  /** @type {import('./texcalc.js').CalculatorOptions} */
  const options = { markApproximate: false };
  const digits = page.fractionDigits.valueAsNumber;
  const steps = page.integrationSteps.valueAsNumber;
  if (Number.isInteger(digits)) options.fractionDigits = digits;
  if (Number.isInteger(steps)) options.integrationSteps = steps;
  return options;
}

/**
 * Runs calculations one at a time in the worker: a new request cancels the
 * one still running, and only the newest result is shown.
 * @param {CalculationWorker} worker
 */
function worksheetRunner(worker) {
  let generation = 0;
  /** @type {ReturnType<typeof setTimeout>|undefined} */
  let progressTimer;

  /** @param {string} state @param {string} text */
  function setStatus(state, text) {
    page.status.dataset.state = state;
    page.status.textContent = text;
  }

  function finish() {
    delete page.results.dataset.stale;
    clearTimeout(progressTimer);
    page.progress.hidden = true;
    page.cancel.disabled = true;
  }

  async function run() {
    const mine = ++generation;
    const text = page.worksheet.value;
    setStatus('running', 'calculating…');
    page.results.dataset.stale = '';
    page.cancel.disabled = false;
    page.progress.removeAttribute('value');
    clearTimeout(progressTimer);
    progressTimer = setTimeout(() => { page.progress.hidden = false; }, PROGRESS_DELAY);
    const started = performance.now();
    try {
      const calculation = await worker.calculate(text, worksheetOptions(), {
        onProgress(done, total) {
          if (mine !== generation || total <= 0) return;
          page.progress.max = total;
          page.progress.value = Math.min(done, total);
        },
      });
      if (mine !== generation) return;
      finish();
      showResults(text, calculation);
      setStatus('done', `done in ${Math.round(performance.now() - started)} ms`);
    } catch (error) {
      if (mine !== generation) return;
      finish();
      const e = /** @type {any} */ (error);
      if (e?.status === 'cancelled') setStatus('cancelled', 'cancelled');
      else setStatus('error', String(e?.message ?? e));
    }
  }

  page.cancel.addEventListener('click', () => {
    worker.cancel();
  });
  return run;
}

// ----- Plain text to TeX, and the two renderings ------------------------------

/** Font size of the formula on the canvas, in CSS pixels, before scripts shrink it. */
const FORMULA_SIZE = 24;
const FORMULA_FONT = '"Latin Modern Math", "Latin Modern Roman", "DejaVu Serif", serif';

/**
 * The font of a label: smaller in scripts, larger by `growth` where the layout
 * made the label larger than measured (the signs of \sum, \int and a
 * stretched root).
 * @param {{superscriptDepth: number, subscriptDepth: number}} label
 */
function labelFont(label, growth = 1) {
  const depth = Math.min(label.superscriptDepth + label.subscriptDepth, 3);
  const size = (FORMULA_SIZE * 0.7 ** depth * growth).toFixed(1);
  return `${isVariable(label) ? 'italic ' : ''}${size}px ${FORMULA_FONT}`;
}

/** Letters typed as a run are variables, set in italics as TeX does. @param {any} label */
function isVariable(label) {
  return !label.command && /^\p{L}+$/u.test(label.text);
}

/**
 * Symbols for the commands the layout hands over by name. The layout only
 * places labels; which glyph stands for \alpha is the host's choice.
 */
const COMMAND_SYMBOLS = {
  alpha: 'α', beta: 'β', gamma: 'γ', delta: 'δ', epsilon: 'ε', varepsilon: 'ε', zeta: 'ζ',
  eta: 'η', theta: 'θ', iota: 'ι', kappa: 'κ', lambda: 'λ', mu: 'μ', nu: 'ν', xi: 'ξ', pi: 'π',
  rho: 'ρ', sigma: 'σ', tau: 'τ', upsilon: 'υ', phi: 'φ', varphi: 'φ', chi: 'χ', psi: 'ψ',
  omega: 'ω', Gamma: 'Γ', Delta: 'Δ', Theta: 'Θ', Lambda: 'Λ', Xi: 'Ξ', Pi: 'Π', Sigma: 'Σ',
  Phi: 'Φ', Psi: 'Ψ', Omega: 'Ω', cdot: '·', pm: '±', mp: '∓', div: '÷', infty: '∞',
  leq: '≤', geq: '≥', neq: '≠', approx: '≈', partial: '∂', nabla: '∇', prod: '∏',
  left: '', right: '', quad: '  ', ',': ' ', ';': ' ', '!': '',
};

/** The text drawn for a label: a command's symbol, or the label's own text. @param {{text: string, command: boolean}} label */
function drawnText(label) {
  if (!label.command) return label.text;
  return Object.hasOwn(COMMAND_SYMBOLS, label.text)
    ? COMMAND_SYMBOLS[/** @type {keyof typeof COMMAND_SYMBOLS} */ (label.text)]
    : label.text;
}

/**
 * Measures a label with the canvas: its advance width, and a height twice the
 * larger of the font's ascent and descent, since the layout puts the baseline
 * at half the height.
 * @param {CanvasRenderingContext2D} context
 * @returns {import('./texcalc.js').MeasureFunction}
 */
function canvasMeasure(context) {
  return (label) => {
    context.font = labelFont(label);
    const metrics = context.measureText(drawnText(label));
    const ascent = metrics.fontBoundingBoxAscent ?? metrics.actualBoundingBoxAscent;
    const descent = metrics.fontBoundingBoxDescent ?? metrics.actualBoundingBoxDescent;
    return { width: Math.ceil(metrics.width), height: Math.ceil(2 * Math.max(ascent, descent)) };
  };
}

/**
 * Draws a laid-out formula: each label on its baseline (half its height below
 * its top) and each rule line as a one-pixel bar.
 * @param {HTMLCanvasElement} canvas
 * @param {import('./texcalc.js').Layout} layout
 * @param {import('./texcalc.js').MeasureFunction} measure the layout's measure
 */
function drawLayout(canvas, layout, measure) {
  const scale = window.devicePixelRatio || 1;
  const margin = 4;
  canvas.style.width = `${layout.width + 2 * margin}px`;
  canvas.style.height = `${layout.height + 2 * margin}px`;
  canvas.width = Math.ceil((layout.width + 2 * margin) * scale);
  canvas.height = Math.ceil((layout.height + 2 * margin) * scale);
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  context.setTransform(scale, 0, 0, scale, margin * scale, margin * scale);
  context.fillStyle = getComputedStyle(canvas).color;
  context.textBaseline = 'alphabetic';
  for (const label of layout.labels) {
    if (label.command && label.text === '√') drawRootSign(context, label);
    else drawLabel(context, label, measure);
  }
  for (const rule of layout.rules) context.fillRect(rule.x, rule.y, rule.length, 1);
  canvas.dataset.labels = JSON.stringify(layout.labels.map(({ x, y, width, height }) => ({ x, y, width, height })));
  canvas.dataset.margin = `${margin}`;
}

/**
 * Draws a label on its baseline, half its height below its top, in a font
 * grown as much as the layout grew the label.
 * @param {CanvasRenderingContext2D} context
 * @param {import('./texcalc.js').Label} label
 * @param {import('./texcalc.js').MeasureFunction} measure
 */
function drawLabel(context, label, measure) {
  const measured = measure(label).height;
  context.font = labelFont(label, measured > 0 ? Math.max(1, label.height / measured) : 1);
  context.fillText(drawnText(label), label.x, label.y + Math.trunc(label.height / 2));
}

/**
 * Draws a root sign filling its label from top to bottom, so that it meets
 * the overline the layout put along the label's top, however far the layout
 * stretched it.
 * @param {CanvasRenderingContext2D} context
 * @param {import('./texcalc.js').Label} label
 */
function drawRootSign(context, label) {
  context.font = labelFont(label);
  const ink = context.measureText('√');
  const inkHeight = ink.actualBoundingBoxAscent + ink.actualBoundingBoxDescent;
  const inkWidth = ink.actualBoundingBoxLeft + ink.actualBoundingBoxRight;
  if (inkHeight <= 0 || inkWidth <= 0) return;
  context.save();
  context.translate(label.x, label.y);
  context.scale(label.width / inkWidth, label.height / inkHeight);
  context.fillText('√', ink.actualBoundingBoxLeft, ink.actualBoundingBoxAscent);
  context.restore();
}

/**
 * @param {Awaited<ReturnType<typeof initTexcalc>>} texcalc
 */
function converterView(texcalc) {
  const measuring = /** @type {CanvasRenderingContext2D} */ (document.createElement('canvas').getContext('2d'));
  const measure = canvasMeasure(measuring);
  return () => {
    page.texError.textContent = '';
    let tex = '';
    try {
      tex = texcalc.toTex(page.plain.value);
      page.tex.textContent = tex;
      drawLayout(page.canvas, texcalc.layout(tex, measure), measure);
    } catch (error) {
      page.tex.textContent = tex;
      page.texError.textContent = String(/** @type {any} */ (error)?.message ?? error);
    }
    renderKatex(tex);
  };
}

/** @param {string} tex */
function renderKatex(tex) {
  const katex = /** @type {any} */ (globalThis).katex;
  if (!katex) {
    page.katex.textContent = 'KaTeX is not loaded';
    return;
  }
  katex.render(tex, page.katex, { displayMode: true, throwOnError: false });
}

// ----- Start ------------------------------------------------------------------

async function start() {
  const texcalc = await initTexcalc();
  page.version.textContent = `texcalc ${texcalc.version}`;
  const worker = new CalculationWorker({ wasmModule: texcalc.wasmModule });
  const recalculate = worksheetRunner(worker);
  const schedule = debounced(recalculate, TYPING_DELAY);
  page.worksheet.addEventListener('input', schedule);
  page.fractionDigits.addEventListener('input', schedule);
  page.integrationSteps.addEventListener('input', schedule);
  page.worksheet.addEventListener('scroll', () => { page.results.scrollTop = page.worksheet.scrollTop; });

  const convert = converterView(texcalc);
  page.plain.addEventListener('input', debounced(convert, 60));
  // KaTeX loads as a classic deferred script, which has run by the time this
  // module runs; the fonts may still be loading, which only changes the metrics.
  convert();
  document.fonts?.ready.then(convert);
  await recalculate();
  document.body.dataset.ready = '';
}

start().catch((error) => {
  page.version.textContent = `texcalc failed to load: ${error?.message ?? error}`;
  page.version.classList.add('error');
});
