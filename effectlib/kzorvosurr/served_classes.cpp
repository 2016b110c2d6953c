// The product's class list: the effect object.
#include "effectlib/kzorvosurr/served_classes.h"

#include "effectlib/kzorvosurr/class_factory.h"
#include "effectlib/kzorvosurr/effect/orvo_surr_lib.h"

std::span<const ServedClass> ServedClasses() {
  static const ServedClass classes[] = {{&CLSID_OrvoSurrLib, &ClassFactoryOf<OrvoSurrLib>}};
  return classes;
}
