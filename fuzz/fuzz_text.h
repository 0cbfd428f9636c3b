// fuzz_text.h - the entry points of the text readers (targets_text.cpp) and of the installer
// (targets_setup.cpp), listed with the others by Targets().
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace fuzz {

void PrintMarkup(const uint8_t* pData, size_t nSize);
void ParagraphFile(const uint8_t* pData, size_t nSize);
void HelpFile(const uint8_t* pData, size_t nSize);
void AnnotationFile(const uint8_t* pData, size_t nSize);
void TreeSource(const uint8_t* pData, size_t nSize);
void SetupCommandLine(const uint8_t* pData, size_t nSize);
void SetupDataFile(const uint8_t* pData, size_t nSize);

} // namespace fuzz
