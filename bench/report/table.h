#pragma once

#include <string>

#include "report/figures.h"

namespace report {

// The table for a terminal: aligned columns, no notes.
std::string consoleTable(const Results& results);
// bench/RESULTS.md: the same table, then one sentence per figure on what limits it.
std::string markdownReport(const Results& results);

}  // namespace report
