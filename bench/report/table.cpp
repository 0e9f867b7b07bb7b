/*
 * Renders the results as an aligned console table or as Markdown. Both forms take their rows from
 * lines, which numbers the figures, fills in empty goals and marks where a section begins, and
 * their opening from machineLine, so they show the same content. Only the console form measures
 * column widths, and it has to do so over all rows before printing the first.
 */
#include "report/table.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace report {

namespace {

// A figure for information shares the "-" at the end, so its last column matches an empty goal.
const char* verdictText(Verdict v) {
    switch (v) {
        case Verdict::Met:
            return "met";
        case Verdict::Missed:
            return "MISSED";
        case Verdict::NotMeasured:
            return "not measured";
        case Verdict::Info:
            break;
    }
    return "-";
}

// Columns on a terminal count characters, not bytes.
std::size_t width(const std::string& s) {
    return std::size_t(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string pad(const std::string& s, std::size_t w) {
    // The comparison comes first because the sizes are unsigned: subtracting from a smaller width
    // would wrap to a huge count. Text that is already too wide is returned whole.
    return s + std::string(w > width(s) ? w - width(s) : 0, ' ');
}

using Row = std::array<std::string, 5>;

// The rows of the table; a figure opening a new section is preceded by the section's name.
struct Line {
    std::string section;  // non-empty: a section heading before the row
    Row row;
};

std::vector<Line> lines(const Results& results) {
    std::vector<Line> out;
    int n = 0;
    std::string section;
    for (const Figure& f : results.figures) {
        Line line;
        // Compares with the preceding figure only. A section's figures therefore have to stand
        // together in the results, or its heading appears again.
        if (f.section != section) line.section = section = f.section;
        // The number runs on across sections. Adding a column means changing Row, the header and
        // the Markdown separator as well.
        line.row = {std::to_string(++n), f.name, f.measured, f.goal.empty() ? "-" : f.goal,
                    verdictText(f.verdict)};
        out.push_back(line);
    }
    return out;
}

std::string machineLine(const Results& results) {
    const Machine& m = results.machine;
    std::ostringstream s;
    s << m.cores << " cores (" << m.cpu << ")";
    if (!m.allowed.empty()) s << ", pinned to " << m.allowed << " of them";
    s << ", " << m.date << ", load average " << m.load;
    return s.str();
}

const Row kHeader = {"#", "Figure", "Measured", "Goal", "Met"};

}  // namespace

std::string consoleTable(const Results& results) {
    const std::vector<Line> body = lines(results);
    std::array<std::size_t, 5> w{};
    for (std::size_t c = 0; c < w.size(); ++c) {
        // The header counts too, so a column is at least as wide as its title. Section headings
        // are printed on their own and do not widen a column.
        w[c] = width(kHeader[c]);
        for (const Line& l : body) w[c] = std::max(w[c], width(l.row[c]));
    }
    std::ostringstream s;
    s << "Pit Crew benchmarks: " << machineLine(results) << "\n\n";
    // Columns are two spaces apart, and the last one is not padded, which leaves no trailing
    // blanks.
    const auto print = [&](const Row& r) {
        for (std::size_t c = 0; c < r.size(); ++c)
            s << (c ? "  " : "") << (c + 1 < r.size() ? pad(r[c], w[c]) : r[c]);
        s << "\n";
    };
    print(kHeader);
    std::size_t total = 0;
    // The rule covers the columns and the gaps between them: widths 2, 40, 30, 8 and 12 make 92,
    // plus four gaps of 2, gives 100.
    for (std::size_t c = 0; c < w.size(); ++c) total += w[c] + (c ? 2 : 0);
    s << std::string(total, '-') << "\n";
    for (const Line& l : body) {
        if (!l.section.empty()) s << l.section << "\n";
        print(l.row);
    }
    return s.str();
}

std::string markdownReport(const Results& results) {
    std::ostringstream s;
    s << "# Benchmark results\n\n"
      << "Written by `scripts/bench` into `build-bench/bench/` (Release build, Google "
         "Benchmark).\n\n"
      << "Machine: " << machineLine(results) << ".\n\n";
    s << "| " << kHeader[0] << " | " << kHeader[1] << " | " << kHeader[2] << " | " << kHeader[3]
      << " | " << kHeader[4] << " |\n|---|---|---|---|---|\n";
    for (const Line& l : lines(results)) {
        // A Markdown table has no row across all columns, so the heading is a row of its own with
        // the name in the second cell and the other four empty.
        if (!l.section.empty()) s << "| | **" << l.section << "** | | | |\n";
        const Row& r = l.row;
        s << "| " << r[0] << " | " << r[1] << " | " << r[2] << " | " << r[3] << " | " << r[4]
          << " |\n";
    }
    return s.str();
}

}  // namespace report
