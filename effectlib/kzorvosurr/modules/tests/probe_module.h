// A minimal concrete module for tests of the framework: it counts the calls
// of its operations and lets a test choose what SetFormat answers.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/audio_module.h"

class ProbeModule : public AudioModule {
 public:
  explicit ProbeModule(int32_t* destructions = nullptr) : destructions_(destructions) {}
  ~ProbeModule() override {
    if (destructions_) ++*destructions_;
  }

  int32_t Update() override { return ++updates; }
  int32_t ProcessMono(float*, float*, int32_t n) override { return n; }
  int32_t ProcessMonoInPlace(float*, float*, int32_t n) override { return n; }
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override {
    lastIn = in, lastOut = out;
    return n;
  }
  int32_t ProcessInPlace(ChannelArray buf, int32_t n) override { return Process(buf, buf, n); }
  int32_t UpdateTree() override { return Update(); }
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override {
    if (formatAnswer != 0) return formatAnswer;
    return AudioModule::SetFormat(format);
  }

  int32_t updates = 0;
  int32_t formatAnswer = 0;
  ChannelArray lastIn = nullptr;
  ChannelArray lastOut = nullptr;

 private:
  int32_t* destructions_;
};
