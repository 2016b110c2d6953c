// The module's type library KzOrvoSurrLib 1.0: the dual IOrvoSurrLib, which
// has no members beyond IDispatch's, and the class OrvoSurrLib.
#pragma once

#include "effectlib/kzorvosurr/platform/type_library.h"

const TypeLibraryDescription& ModuleTypeLibrary();
