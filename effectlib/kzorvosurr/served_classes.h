// The classes the module serves through DllGetClassObject. The product's
// list is served_classes.cpp; a test program links its own in its place.
#pragma once

#include <span>

#include "effectlib/kzorvosurr/platform/com_interfaces.h"

struct ServedClass {
  const CLSID* clsid;
  // The class's one factory (ClassFactoryOf in class_factory.h).
  IClassFactory* (*factory)();
};

std::span<const ServedClass> ServedClasses();
