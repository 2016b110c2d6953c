// The identifiers of the module's resources, shared by the resource script
// (kzorvosurr.rc) and the code. Macros, since the resource compiler reads
// them too. The type library is resource 1 of type TYPELIB, where the
// system's automation functions look for it.
#pragma once

// The string with the project's name, "KzOrvoSurr".
#define IDS_PROJNAME 100
// The registration scripts (REGISTRY resources).
#define IDR_APPID_REGISTRATION 101
#define IDR_CLASS_REGISTRATION 102
