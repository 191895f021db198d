// A stand-in for the serial download tool: writes its working folder and
// its arguments, one per line, to the file named by FAKE_PEXLO_LOG and exits
// with the code in FAKE_PEXLO_EXIT (0 when unset).
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    if (const char* log = std::getenv("FAKE_PEXLO_LOG")) {
        if (FILE* f = std::fopen(log, "a")) {
            char cwd[4096] = {};
            if (getcwd(cwd, sizeof cwd)) std::fprintf(f, "cwd=%s\n", cwd);
            for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
            std::fclose(f);
        }
    }
    const char* code = std::getenv("FAKE_PEXLO_EXIT");
    return code ? std::atoi(code) : 0;
}
