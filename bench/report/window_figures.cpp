#include "report/runs.h"

namespace report {

using nlohmann::json;

void windowFigures(const Runs&, std::vector<Figure>&) {}

}  // namespace report
