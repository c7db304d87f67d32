// The benchmark program's entry: the program's own output (its messages and listings go
// to standard output) is sent to /dev/null, and the benchmark library reports on the
// standard output the program was started with, so `--benchmark_format=json` gives
// JSON alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <ext/stdio_filebuf.h>

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    std::fflush(stdout);
    const int report = dup(1);
    const int sink = open("/dev/null", O_WRONLY);
    if (report < 0 || sink < 0 || dup2(sink, 1) < 0) {
        std::perror("plexorum_bench: cannot set the output sink");
        return 1;
    }
    close(sink);
    __gnu_cxx::stdio_filebuf<char> report_buffer(report, std::ios::out);
    std::streambuf* program_buffer = std::cout.rdbuf(&report_buffer);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::cout.flush();
    std::cout.rdbuf(program_buffer);
    return 0;
}
