#pragma once
// Small measures the benchmarks share: resident memory, the heap in use, elapsed milliseconds,
// percentiles and the spread of a set of runs.
#include <malloc.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// The process's resident memory in MB, from /proc/self/statm (0 where it cannot be read).
inline double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The C heap in use in MB (mallinfo2: the blocks handed out, mapped ones included). Unlike
// the resident memory it also grows when new objects take memory that freed ones left.
inline double HeapMb() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

inline double Ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The p-th quantile (0..1) of the samples, nearest rank.
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

struct Spread {
    double min, median, max;
};

inline Spread Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

}  // namespace bench
