// A stand-in for the serial download tool: writes its working folder and
// its arguments, one per line, to the file named by FAKE_PEXLO_LOG and exits
// with the code in FAKE_PEXLO_EXIT (0 when unset). FAKE_PEXLO_EXIT may list
// one code per run ("10,10,0"): run n (counted by the "cwd=" lines already
// in the log) takes the n-th code, the last one repeating. FAKE_PEXLO_SLEEP_MS
// keeps it running that long first.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    int run = 0;
    const char* log = std::getenv("FAKE_PEXLO_LOG");
    if (log) {
        if (FILE* f = std::fopen(log, "r")) {
            char line[8192];
            while (std::fgets(line, sizeof line, f))
                if (std::strncmp(line, "cwd=", 4) == 0) ++run;
            std::fclose(f);
        }
        if (FILE* f = std::fopen(log, "a")) {
            char cwd[4096] = {};
            if (getcwd(cwd, sizeof cwd)) std::fprintf(f, "cwd=%s\n", cwd);
            for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
            std::fclose(f);
        }
    }
    if (const char* ms = std::getenv("FAKE_PEXLO_SLEEP_MS")) usleep(static_cast<useconds_t>(std::atoi(ms)) * 1000);
    const char* codes = std::getenv("FAKE_PEXLO_EXIT");
    if (!codes) return 0;
    std::string list(codes);
    int code = 0;
    size_t pos = 0;
    for (int i = 0;; ++i) {
        const size_t comma = list.find(',', pos);
        code = std::atoi(list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos).c_str());
        if (i >= run || comma == std::string::npos) break;
        pos = comma + 1;
    }
    return code;
}
