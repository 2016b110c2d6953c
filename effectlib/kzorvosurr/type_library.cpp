/*
 * Holds the constant description of the module's type library, with its one interface entry, and
 * returns it by reference.
 */
#include "effectlib/kzorvosurr/type_library.h"

#include "effectlib/kzorvosurr/identifiers.h"

namespace {

constexpr TypeLibraryInterface kInterfaces[] = {{&IID_IOrvoSurrLib, "IOrvoSurrLib"}};

constexpr TypeLibraryDescription kLibrary = {
    &LIBID_KzOrvoSurrLib, 1, 0, "KzOrvoSurr 1.0 Type Library", kInterfaces};

}  // namespace

const TypeLibraryDescription& ModuleTypeLibrary() { return kLibrary; }
