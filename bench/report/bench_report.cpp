// bench_report RESULTS.json [TABLE.md]: prints the benchmark's one table and, given a second
// path, writes it there as Markdown.

#include <cstdio>
#include <fstream>
#include <iostream>

#include "report/figures.h"
#include "report/table.h"

// Parses the benchmark's JSON, interprets it once and renders the same results for the console
// and, if asked, a Markdown file. Parsing is told not to throw, so malformed input comes back as a
// discarded value and is reported here. Missed goals do not change the exit status: they still end
// in 0.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_report RESULTS.json [TABLE.md]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    nlohmann::json output = nlohmann::json::parse(in, nullptr, false);
    if (!in || output.is_discarded()) {
        std::fprintf(stderr, "bench_report: %s is not the benchmark's JSON output\n", argv[1]);
        return 1;
    }
    const report::Results results = report::interpret(output);
    std::cout << report::consoleTable(results);
    if (argc > 2) {
        std::ofstream md(argv[2]);
        md << report::markdownReport(results);
        if (!md) {
            std::fprintf(stderr, "bench_report: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
