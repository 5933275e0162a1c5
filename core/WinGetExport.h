#pragma once
// The live changes as a WinGet configuration (the document form of schema
// 0.2): one PSDscResources/Registry resource per place, for
// `winget configure`.
#include "core/JournalExport.h"
#include "core/JournalPlaces.h"

namespace core {

// The document (UTF-8), and a line for each place that the resource cannot
// write exactly.
ExportResult WinGetConfiguration(const std::vector<PlaceChange>& changes);

}  // namespace core
