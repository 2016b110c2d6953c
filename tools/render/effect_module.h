// The effect module loaded as a host loads it: the platform's loader opens
// the shared library, DllGetClassObject gives the class factory, and the
// factory's CreateInstance makes the effect object.
#pragma once

#include <memory>
#include <string>

#include "effectlib/kzorvosurr/effect/surround_effect.h"

class EffectModule {
 public:
  // Opens the module at `path` and takes its class factory; null with
  // `error` saying why when either fails.
  static std::unique_ptr<EffectModule> Load(const std::string& path, std::string& error);
  // Releases the factory and closes the module; every object made from it
  // must be released before.
  ~EffectModule();
  EffectModule(const EffectModule&) = delete;
  EffectModule& operator=(const EffectModule&) = delete;

  // A new effect object asked for ISurroundEffect, with one reference; null
  // with `error` when the factory refuses.
  ISurroundEffect* CreateEffect(std::string& error);

 private:
  EffectModule(void* library, IClassFactory* factory) : library_(library), factory_(factory) {}

  void* library_;
  IClassFactory* factory_;
};

// Where this program expects the module: beside it, else in
// `libraryDirectory` relative to the program's directory (the library
// directory of the installed layout, which the build tree mirrors).
std::string DefaultModulePath(const std::string& libraryDirectory);

// "E_INVALIDARG (0x80070057)" and the like.
std::string HresultText(HRESULT hr);
