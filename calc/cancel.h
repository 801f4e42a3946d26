// The process-wide cancel flag. The host may set it from any thread while a
// calculation runs; the calculator polls it at fixed points and stops. Only
// the creation of a calculator instance clears it. It carries no other data,
// so relaxed loads and stores are enough.
#pragma once

namespace calc {

void RequestCancel();
void ClearCancel();
bool CancelRequested();

}  // namespace calc
