#pragma once

#include <string>

#include "report/figures.h"

namespace report {

// The table for a terminal: aligned columns, no notes.
std::string consoleTable(const Results& results);
// The same table as Markdown.
std::string markdownReport(const Results& results);

}  // namespace report
