/*
 * Opens a shared library, takes a class factory from its DllGetClassObject and makes effect
 * objects through that factory. An EffectModule exists only once both steps have succeeded, so its
 * members are never null and its destructor needs no checks. Failures come back as null with a
 * message, in which HresultText spells out the code.
 */
#include "tools/render/effect_module.h"

#include <cstdio>
#include <fstream>

#include "tools/render/module_loader.h"

namespace {

using GetClassObjectFunction = HRESULT(REFCLSID clsid, REFIID iid, void** object);

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

std::unique_ptr<EffectModule> EffectModule::Load(const std::string& path, std::string& error) {
  std::string why;
  void* library = module_loader::Open(path, why);
  if (library == nullptr) {
    error = "cannot load the effect module " + path + ": " + why;
    return nullptr;
  }
  auto* getClassObject = reinterpret_cast<GetClassObjectFunction*>(module_loader::Find(library, "DllGetClassObject"));
  if (getClassObject == nullptr) {
    // No EffectModule owns the library yet, so the failing exits after Open have to close it
    // themselves.
    module_loader::Close(library);
    error = path + " is not the effect module: it exports no DllGetClassObject";
    return nullptr;
  }
  void* factory = nullptr;
  const HRESULT hr = getClassObject(CLSID_OrvoSurrLib, IID_IClassFactory, &factory);
  // The pointer is tested as well as the code, so a success code that comes without a factory is
  // refused too.
  if (FAILED(hr) || factory == nullptr) {
    module_loader::Close(library);
    error = path + " does not serve the effect class: DllGetClassObject gave " + HresultText(hr);
    return nullptr;
  }
  return std::unique_ptr<EffectModule>(new EffectModule(library, static_cast<IClassFactory*>(factory)));
}

EffectModule::~EffectModule() {
  // The factory's code lives in the library: closing first would make Release call into unmapped
  // memory.
  factory_->Release();
  module_loader::Close(library_);
}

ISurroundEffect* EffectModule::CreateEffect(std::string& error) {
  void* object = nullptr;
  const HRESULT hr = factory_->CreateInstance(nullptr, IID_ISurroundEffect, &object);
  if (FAILED(hr) || object == nullptr) {
    error = "the effect module could not make the effect object: " + HresultText(hr);
    return nullptr;
  }
  return static_cast<ISurroundEffect*>(object);
}

std::string DefaultModulePath(const std::string& libraryDirectory) {
  const std::string directory = module_loader::ProgramDirectory();
  const std::string name = module_loader::ModuleFileName();
  // Without a directory of its own the loader's search path decides.
  if (directory.empty()) return name;
  const char separator = module_loader::PathSeparator();
  const std::string beside = directory + separator + name;
  // A module beside the program wins. The other path is returned untested, so a missing file shows
  // up as the error from Load. With the program in /opt/bin and `libraryDirectory` ../lib, it is
  // /opt/bin/../lib/ and the file name.
  if (Exists(beside)) return beside;
  return directory + separator + libraryDirectory + separator + name;
}

std::string HresultText(HRESULT hr) {
  const char* name = hr == S_OK                        ? "S_OK"
                     : hr == S_FALSE                   ? "S_FALSE"
                     : hr == E_POINTER                 ? "E_POINTER"
                     : hr == E_INVALIDARG              ? "E_INVALIDARG"
                     : hr == E_OUTOFMEMORY             ? "E_OUTOFMEMORY"
                     : hr == E_NOINTERFACE             ? "E_NOINTERFACE"
                     : hr == CLASS_E_NOAGGREGATION     ? "CLASS_E_NOAGGREGATION"
                     : hr == CLASS_E_CLASSNOTAVAILABLE ? "CLASS_E_CLASSNOTAVAILABLE"
                                                       : "HRESULT";
  char code[16];
  // The cast gives %X the unsigned value it expects. The text takes 10 characters and a
  // terminator, within the 16 bytes.
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  return std::string(name) + " (" + code + ")";
}
