#pragma once
// A small native library that a host loads like the game's: it counts its
// JNI_OnLoad calls and exports the game services' cloud-data callback under
// its JNI name, keeping what arrived.

#include <string>

extern "C" {
__attribute__((visibility("default"))) int hostTestLibraryLoads();
__attribute__((visibility("default"))) int hostTestLibraryCloudCalls();
}

// The last cloud data: "key data".
__attribute__((visibility("default"))) std::string hostTestLibraryLastCloudData();
