#pragma once
// Becomes tarvelo-cli (in a forked child) with these arguments and Spanish
// (Argentina) regional settings; RUTA_TARVELO_CLI is the built program.
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

[[noreturn]] inline void ejecutarTarveloCli(std::vector<std::string> argumentos)
{
    setenv("LC_ALL", "es_AR.UTF-8", 1);
    std::vector<char*> argv{const_cast<char*>(RUTA_TARVELO_CLI)};
    for (std::string& argumento : argumentos)
        argv.push_back(argumento.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}
