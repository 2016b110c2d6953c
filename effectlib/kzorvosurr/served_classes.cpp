// The module serves no class until the effect object joins this list.
#include "effectlib/kzorvosurr/served_classes.h"

std::span<const ServedClass> ServedClasses() { return {}; }
