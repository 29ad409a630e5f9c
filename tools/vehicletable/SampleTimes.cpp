/*
 * Runs the level checker as a child process, sums the figures it prints into one total per vehicle
 * and upgrade code, and judges finished rows of those totals. sampleTimes passes each line of
 * output through addCheckerLine, while sampleReport and orderingFaults run no process and only
 * compare rows. Both depend on row order: a lower index means a cheaper vehicle, and row 0 is the
 * yardstick for the faults.
 */
#include "SampleTimes.hpp"

#include <cstdio>
#include <sstream>

#include "garage/GarageRules.hpp"

namespace vehiclelab {

namespace {
constexpr double TieMargin = 1.02;
// Indexed by the same `u` as SampleRow::at, so the two orders must match.
const char* const Upgrades[2] = {"0000", "9999"};

// Gives back an empty string when the pipe can't be opened; the caller tells failure by finding no
// level lines.
std::string runAndRead(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out;
}

// Whether rows[k] beats every cheaper vehicle at upgrade `u`: "yes", "tie" (within 2 % of the
// slowest it does not beat) or "no".
const char* beatsCheaper(const std::vector<SampleRow>& rows, std::size_t k, int u) {
    const char* verdict = "yes";
    for (std::size_t c = 0; c < k; ++c) {
        // A tie doesn't end the loop, since a later row can still give "no". With cheaper times of
        // 100 and 90, a time of 91 ties (the limit is 91.8) and 92 fails.
        if (rows[k].at[u].seconds < rows[c].at[u].seconds) continue;
        if (rows[k].at[u].seconds > TieMargin * rows[c].at[u].seconds) return "no";
        verdict = "tie";
    }
    return verdict;
}
}  // namespace

bool addCheckerLine(const std::string& line, SampleTotal& total) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    // level, vehicle, upgrades, a result of one or two words, then five figures.
    if (w.size() < 9 || w[0].size() != 2 || w[2].size() != 4) return false;
    // Figures are counted from the end because a two-word result shifts them: nine words put the
    // time used at w[4], ten at w[5].
    const std::size_t n = w.size();
    try {
        // Both numbers are parsed before `total` changes, so a line that fails here adds nothing.
        const double used = std::stod(w[n - 5]), allowed = std::stod(w[n - 4]);
        const bool won = n == 9 && w[3] == "won";
        total.seconds += won ? used : allowed;
        if (!won) ++total.lost;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool sampleTimes(const std::string& key, const std::string& upgrades, const std::string& levels,
                 int jobs, SampleTotal& out, std::string& error) {
    const std::string command = std::string("'") + TT_LEVELCHECK_BINARY + "' --levels " + levels +
                                " --vehicle " + key + " --upgrades " + upgrades + " --jobs " +
                                std::to_string(jobs) + " 2>/dev/null";
    std::istringstream lines(runAndRead(command));
    // addCheckerLine only adds, so a reused `out` must start from zero.
    out = {};
    int counted = 0;
    for (std::string line; std::getline(lines, line);)
        if (addCheckerLine(line, out)) ++counted;
    if (counted == 0) error = "the level checker gave no level for " + key + " " + upgrades;
    return counted > 0;
}

std::string sampleReport(const std::string& levels, const std::vector<SampleRow>& rows) {
    std::ostringstream t;
    t << "Autopilot over " << levels << " (seconds; a level not won counts its time allowed)\n\n"
      << "| vehicle | 0000 | not won | beats every cheaper | 9999 | not won | beats every cheaper "
         "|\n|---|---|---|---|---|---|---|\n";
    char line[200];
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const SampleRow& r = rows[k];
        std::snprintf(line, sizeof line, "| %-12s | %6.1f | %d | %-3s | %6.1f | %d | %-3s |\n",
                      r.key.c_str(), r.at[0].seconds, r.at[0].lost,
                      k == 0 ? "-" : beatsCheaper(rows, k, 0), r.at[1].seconds, r.at[1].lost,
                      k == 0 ? "-" : beatsCheaper(rows, k, 1));
        t << line;
    }
    return t.str();
}

std::vector<std::string> orderingFaults(const std::vector<SampleRow>& rows) {
    std::vector<std::string> faults;
    const int jeepBar = game::garage::StatBarTable[0].speedBase;
    // Row k is paired with bar k by index alone; the loop stops at the shorter of the two, and
    // empty `rows` give no faults.
    for (std::size_t k = 1; k < rows.size() && k < game::garage::StatBarTable.size(); ++k) {
        if (game::garage::StatBarTable[k].speedBase <= jeepBar) continue;
        for (int u = 0; u < 2; ++u)
            if (rows[k].at[u].seconds > TieMargin * rows[0].at[u].seconds)
                faults.push_back(rows[k].key + " at " + Upgrades[u] + " is slower than the " +
                                 rows[0].key);
    }
    return faults;
}

}  // namespace vehiclelab
