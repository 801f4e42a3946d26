// The ES module emscripten writes (wasm/texcalc-wasm.mjs): a factory that
// instantiates the WebAssembly module and resolves to emscripten's Module
// object, with the exported texcalc_* functions as _texcalc_* and the heap
// views. texcalc.js is the typed interface over it.
export default function createTexcalcModule(options?: {
  instantiateWasm?(
    imports: WebAssembly.Imports,
    done: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void,
  ): object;
}): Promise<any>;
