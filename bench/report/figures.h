#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace report {

enum class Verdict { Met, Missed, Info, NotMeasured };

// One row of the table.
struct Figure {
    std::string section;
    std::string name;
    std::string measured;
    std::string goal;  // empty: the figure is there for information
    Verdict verdict = Verdict::Info;
};

struct Machine {
    int cores = 0;
    std::string allowed;  // cores the run could use, when it was pinned to fewer
    std::string date;
    std::string load;
    std::string cpu;
};

struct Results {
    Machine machine;
    std::vector<Figure> figures;
};

// The figures from Google Benchmark's JSON output of pitcrew_bench.
Results interpret(const nlohmann::json& output);

}  // namespace report
