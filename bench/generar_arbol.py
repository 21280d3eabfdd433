#!/usr/bin/env python3
"""Makes a reproducible tree for the benchmarks.

generar_arbol.py CARPETA ARCHIVOS [--recientes FRACCION] [--tamano-maximo BYTES] [--semilla N]

ARCHIVOS files spread over folders up to six levels deep, about 20 files
and 6 subfolders a folder. Sizes run from 0 to --tamano-maximo bytes (small
files are most common); with --disperso the files are sparse, so large trees
take no disk. Modification times spread over the last year; a share of
--recientes of the files (0.1 by default) lies within the last 30 days, the
rest 31 to 365 days back.
"""
import argparse
import os
import random
import time


def main():
    p = argparse.ArgumentParser()
    p.add_argument("carpeta")
    p.add_argument("archivos", type=int)
    p.add_argument("--recientes", type=float, default=0.1)
    p.add_argument("--tamano-maximo", type=int, default=64 * 1024)
    p.add_argument("--disperso", action="store_true")
    p.add_argument("--semilla", type=int, default=1)
    a = p.parse_args()

    azar = random.Random(a.semilla)
    ahora = time.time()
    dia = 86400
    carpetas = [a.carpeta]
    os.makedirs(a.carpeta, exist_ok=True)
    # Folders first, breadth first, until there is room for every file.
    i = 0
    while len(carpetas) * 20 < a.archivos and i < len(carpetas):
        padre = carpetas[i]
        profundidad = padre[len(a.carpeta):].count(os.sep)
        if profundidad < 6:
            for j in range(6):
                hija = os.path.join(padre, f"carpeta-{j:02d}")
                os.makedirs(hija, exist_ok=True)
                carpetas.append(hija)
        i += 1
    bloque = b"\x5a" * (1 << 20)
    for n in range(a.archivos):
        carpeta = carpetas[n % len(carpetas)]
        ruta = os.path.join(carpeta, f"archivo-{n:07d}.dat")
        tamano = int(a.tamano_maximo * azar.random() ** 4)
        with open(ruta, "wb") as f:
            if a.disperso:
                f.truncate(tamano)
            else:
                while tamano > 0:
                    f.write(bloque[: min(tamano, len(bloque))])
                    tamano -= len(bloque)
        if azar.random() < a.recientes:
            edad = azar.uniform(0, 30) * dia
        else:
            edad = azar.uniform(31, 365) * dia
        os.utime(ruta, (ahora - edad, ahora - edad))


if __name__ == "__main__":
    main()
