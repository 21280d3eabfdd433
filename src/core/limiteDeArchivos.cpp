/*
 * Raises the soft limit of open files to the hard limit; when either call fails, the limit stays
 * as it was.
 */
#include "limiteDeArchivos.h"

#include <sys/resource.h>

void subirLimiteDeArchivosAbiertos()
{
    rlimit limite{};
    if (getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur < limite.rlim_max) {
        limite.rlim_cur = limite.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limite);
    }
}
