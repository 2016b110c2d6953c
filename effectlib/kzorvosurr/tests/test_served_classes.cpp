// The tests' class list: the module serves the test effect.
#include "effectlib/kzorvosurr/class_factory.h"
#include "effectlib/kzorvosurr/served_classes.h"
#include "effectlib/kzorvosurr/tests/test_effect.h"

std::span<const ServedClass> ServedClasses() {
  static const ServedClass classes[] = {{&CLSID_TestEffect, &ClassFactoryOf<TestEffect>}};
  return classes;
}
