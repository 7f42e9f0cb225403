#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Console output as usual, then one table: for each case, the median cost of the shipped
// path and of the per-frame reference in ns per channel-sample, their ratio and the
// shipped path's real-time factor. Benchmarks are named "<path>/<case>", path being
// "shipped" or "reference". Then the shipped costs of the mono and the small-block cases
// against their stereo and 512-frame counterparts ("mono/x" against "stereo/x",
// "x/block64" against "x"), per channel-sample.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                remember (run);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf ("\n%-34s %10s %10s %8s %10s %8s\n", "case (medians)", "shipped", "reference", "ratio",
                     "x realtime", "GR dB");
        for (const auto& [name, row] : rows)
            std::printf ("%-34s %8.2fns %8.2fns %7.1fx %10.0f %8.2f\n", name.c_str(), row.shipped, row.reference,
                         row.shipped > 0 ? row.reference / row.shipped : 0.0, row.realtime, row.gainReductionDb);

        std::printf ("\n%-34s %-28s %8s\n", "shipped case (medians)", "against", "cost");
        for (const auto& [name, row] : rows)
        {
            const std::string base = counterpart (name);
            const auto found = rows.find (base);
            if (base.empty() || found == rows.end() || found->second.shipped <= 0)
                continue;
            std::printf ("%-34s %-28s %7.2fx\n", name.c_str(), base.c_str(), row.shipped / found->second.shipped);
        }
    }

private:
    struct Row
    {
        double shipped = 0, reference = 0, realtime = 0, gainReductionDb = 0;
    };
    std::map<std::string, Row> rows;

    // The case a mono or small-block case is measured against, or nothing.
    static std::string counterpart (const std::string& name)
    {
        const auto block = name.rfind ("/block");
        if (block != std::string::npos)
            return name.substr (0, block);
        if (name.compare (0, 5, "mono/") == 0)
            return "stereo/" + name.substr (5);
        return {};
    }

    static double counter (const Run& run, const char* name)
    {
        const auto found = run.counters.find (name);
        return found == run.counters.end() ? 0.0 : (double) found->second;
    }

    void remember (const Run& run)
    {
        const std::string full = run.run_name.function_name;
        const auto slash = full.find ('/');
        if (slash == std::string::npos)
            return;
        Row& row = rows[full.substr (slash + 1)];
        const double ns = counter (run, "per_ch_sample") * 1e9;
        if (full.compare (0, slash, "shipped") == 0)
        {
            row.shipped = ns;
            row.realtime = counter (run, "realtime");
            row.gainReductionDb = counter (run, "gain_reduction_db");
        }
        else
            row.reference = ns;
    }
};
