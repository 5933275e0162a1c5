#pragma once
// The live changes as the file part of a Group Policy object: the registry
// settings of the machine and of its users (Machine\Registry.pol,
// User\Registry.pol) and gpt.ini, which names the registry extension for the
// sides that have a file.
#include "core/JournalExport.h"
#include "core/JournalPlaces.h"

namespace core {

// The files, and a line for each place that a policy cannot carry.
ExportResult PolicyFolder(const std::vector<PlaceChange>& changes);

}  // namespace core
