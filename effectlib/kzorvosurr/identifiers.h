// The module's fixed identifiers, shared with hosts and with the registry.
// Each was generated once for this module; every other place takes it from
// here (the registration scripts by replacement).
#pragma once

#include "effectlib/kzorvosurr/platform/guid.h"

// The effect class "OrvoSurrLib Class".
inline constexpr CLSID CLSID_OrvoSurrLib = {
    0xE30F8DCF, 0x7BA2, 0x49C7, {0xB9, 0x50, 0xE1, 0xEF, 0xA5, 0x41, 0xD9, 0x53}};
// The application the class belongs to.
inline constexpr GUID APPID_KzOrvoSurr = {
    0x1557C5DC, 0xD13D, 0x419D, {0x90, 0xA3, 0x4E, 0xF5, 0x99, 0x3C, 0xB9, 0x1F}};
// The type library "KzOrvoSurr 1.0 Type Library".
inline constexpr GUID LIBID_KzOrvoSurrLib = {
    0xBD6B0795, 0xD14B, 0x4DD2, {0x81, 0x4C, 0x6E, 0x74, 0x0B, 0xDD, 0xD1, 0x77}};
// The dual interface of the type library.
inline constexpr IID IID_IOrvoSurrLib = {
    0xD317E1A1, 0x13FB, 0x4BF7, {0xAC, 0x05, 0x3E, 0x52, 0xE4, 0x31, 0x9F, 0x87}};
// The host's interface, which the type library does not describe.
inline constexpr IID IID_ISurroundEffect = {
    0xDEF87760, 0x9170, 0x4F80, {0xA1, 0x52, 0xAE, 0x50, 0x6B, 0x62, 0xFD, 0x5E}};
