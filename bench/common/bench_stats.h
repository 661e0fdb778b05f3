// What every benchmark reports: the median of its repetitions with their range, on one line
// that scripts/bench reads back ("RESULT name unit median min max count").
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Bench {

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
    size_t count = 0;
};

inline Spread Summarize(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    s.count = n;
    return s;
}

// "12.3 [11.9-13.0]": the median and the range, as the closing notes quote figures.
inline std::string Format(const Spread& s, int decimals = 3) {
    char text[96];
    std::snprintf(text, sizeof text, "%.*f [%.*f-%.*f]", decimals, s.median, decimals, s.min, decimals, s.max);
    return text;
}

inline void PrintResult(const char* name, const char* unit, const Spread& s) {
    std::printf("RESULT %s %s %.6g %.6g %.6g %zu\n", name, unit, s.median, s.min, s.max, s.count);
}

}  // namespace Bench
