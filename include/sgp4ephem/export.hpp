// Marks the functions and classes a program linking the library may call.
// The library is built with hidden visibility, so in a shared build
// everything else stays inside it.
#pragma once

#define SGP4EPHEM_API __attribute__((visibility("default")))
