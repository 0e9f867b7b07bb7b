/*
 * Turns the benchmark's JSON output into the machine details and the rows of the report's table,
 * passing the parsed runs and one shared figure list to each section in turn.
 */
#include "report/figures.h"

#include "report/runs.h"

namespace report {

using nlohmann::json;

Results interpret(const json& output) {
    Results results;
    const json context = output.value("context", json::object());
    results.machine.cores = context.value("num_cpus", 0);
    const std::string allowed = context.value("cpus_allowed", "");
    // A count equal to the machine's is left out: "2" allowed on 8 cores is kept, while "8" on 8
    // leaves the field empty.
    if (!allowed.empty() && allowed != std::to_string(results.machine.cores))
        results.machine.allowed = allowed;
    results.machine.date = context.value("date", "");
    std::string load;
    for (const json& l : context.value("load_avg", json::array()))
        load += (load.empty() ? "" : " ") + format("%.2f", l.get<double>());
    results.machine.load = load;
    results.machine.cpu = format("%.0f MHz", context.value("mhz_per_cpu", 0.0));

    const Runs runs(output);
    for (auto section :
         {frameFigures, windowFigures, drawCallFigures, simulationFigures, sceneChangeFigures,
          textureMemoryFigures, stallFigures, startupFigures, replayFigures})
        section(runs, results.figures);
    return results;
}

}  // namespace report
