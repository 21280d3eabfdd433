#pragma once
// Runs part of a test as an ordinary user: the tests run as root in CI, and
// root reads every folder. The effective user goes back to root at the end.
#include <cstdlib>

#include <unistd.h>

class ComoOtroUsuario {
public:
    ComoOtroUsuario()
    {
        if (geteuid() == 0)
            cambiado_ = setegid(65534) == 0 && seteuid(65534) == 0;
    }
    ~ComoOtroUsuario()
    {
        // Back to root, or the rest of the run would go on as nobody.
        if (cambiado_ && (seteuid(0) != 0 || setegid(0) != 0))
            std::abort();
    }
    ComoOtroUsuario(const ComoOtroUsuario&) = delete;
    ComoOtroUsuario& operator=(const ComoOtroUsuario&) = delete;

private:
    bool cambiado_ = false;
};
