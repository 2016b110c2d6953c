/*
 * Routes the one-channel call to the virtual Transform with the source arrays as destination, so a
 * derived class must cope with that overlap; the other operations are inert defaults.
 */
#include "effectlib/kzorvosurr/modules/fft_module.h"

int32_t FftModule::ProcessMono(float* re, float* im, int32_t n) {
  return Transform(re, im, re, im, n);
}

int32_t FftModule::ProcessMonoInPlace(float*, float*, int32_t) { return 0; }
int32_t FftModule::Process(ChannelArray, ChannelArray, int32_t) { return 0; }
int32_t FftModule::ProcessInPlace(ChannelArray, int32_t) { return 0; }
int32_t FftModule::NullTransform(const float*, const float*, float*, float*, int32_t) { return 0; }
int32_t FftModule::NullTransformInPlace(float*, float*, int32_t) { return 0; }
