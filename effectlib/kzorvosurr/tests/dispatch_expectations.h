// What an object of the effect's class answers from the four dispatch
// operations once the module's type library is registered, checked on any
// such object; on failure GetTypeInfo leaves a null description: the tests' class through the in-process stand-in and through
// the system's library, and the Windows module's effect object as a host
// gets it.
#pragma once

#include "effectlib/kzorvosurr/effect/surround_effect.h"

namespace dispatch_expectations {

// One description reported on both interfaces; E_POINTER for a null count.
void ExpectOneDescriptionCounted(ISurroundEffect* effect, IOrvoSurrLib* dual);

// The dual interface's description: DISP_E_BADINDEX for another index
// (before the pointer is looked at), E_POINTER for a null result, else the
// library's dual, dispatchable description of IOrvoSurrLib, which names no
// member; GetIDsOfNames and Invoke as ExpectOnlyTheNullInterfaceId says.
// Returns that description with a reference (null on failure).
ITypeInfo* ExpectDualInterfaceDescribed(IOrvoSurrLib* dual);

// The library does not describe ISurroundEffect: past the count every
// operation fails with the library's TYPE_E_ELEMENTNOTFOUND, whatever the
// arguments, after the index and pointer checks of GetTypeInfo and the
// interface identifier check of ExpectOnlyTheNullInterfaceId.
void ExpectHostInterfaceUndescribed(ISurroundEffect* effect);

// GetIDsOfNames and Invoke take only IID_NULL for their reserved interface
// identifier: any other gives DISP_E_UNKNOWNINTERFACE before the names, the
// parameters or the library are looked at, and no identifier is written.
void ExpectOnlyTheNullInterfaceId(ISurroundEffect* effect);
void ExpectOnlyTheNullInterfaceId(IOrvoSurrLib* dual);

}  // namespace dispatch_expectations
