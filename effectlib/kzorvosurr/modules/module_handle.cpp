/*
 * Passes each call to the held module's virtual functions and otherwise returns a fixed neutral
 * result, keeping no state beyond the owning pointer.
 */
#include "effectlib/kzorvosurr/modules/module_handle.h"

int32_t ModuleHandleBase::ProcessMono(float* a, float* b, int32_t n) {
  return module_ ? module_->ProcessMono(a, b, n) : 0;
}

int32_t ModuleHandleBase::ProcessMonoInPlace(float* a, float* b, int32_t n) {
  return module_ ? module_->ProcessMonoInPlace(a, b, n) : 0;
}

int32_t ModuleHandleBase::Process(ChannelArray in, ChannelArray out, int32_t n) {
  return module_ ? module_->Process(in, out, n) : 0;
}

int32_t ModuleHandleBase::ProcessInPlace(ChannelArray buf, int32_t n) {
  return module_ ? module_->ProcessInPlace(buf, n) : 0;
}

int32_t ModuleHandleBase::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  // Unlike the processing calls, an empty handle reports failure here, so an owner cannot take an
  // absent module for one that accepted the format.
  if (module_ == nullptr) return -1;
  return module_->SetFormat(format) == 0 ? 0 : -1;
}

int32_t ModuleHandleBase::UpdateTree() { return module_ ? module_->UpdateTree() : 0; }

const WAVEFORMATEXTENSIBLE* ModuleHandleBase::GetOutputFormat() {
  return module_ ? module_->GetOutputFormat() : nullptr;
}

const WAVEFORMATEXTENSIBLE* ModuleHandleBase::GetInputFormat() {
  return module_ ? module_->GetInputFormat() : nullptr;
}

