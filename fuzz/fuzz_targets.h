// fuzz_targets.h - the entry points through which outside input reaches the system's parsers:
// one per parser, each taking any bytes. The fuzzing programs (fuzz_main.cpp) and the replay of
// kept inputs (tests/fuzz) go through these same functions.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace fuzz {

struct Target {
    const char* pszName;
    void (*pfnRun)(const uint8_t* pData, size_t nSize);
};

const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

// Writes the input as drive C's file "name" of the process's temporary machine; its Windows path.
std::string PutFile(const char* pszName, const uint8_t* pData, size_t nSize);

} // namespace fuzz
