#pragma once
// The live changes as an Ansible playbook: one ansible.windows.win_regedit
// task per place, for the hosts of the inventory it runs on.
#include "core/JournalExport.h"
#include "core/JournalPlaces.h"

namespace core {

// The playbook (UTF-8), and a line for each place that the module cannot
// write exactly.
ExportResult AnsiblePlaybook(const std::vector<PlaceChange>& changes, bool revert);

}  // namespace core
