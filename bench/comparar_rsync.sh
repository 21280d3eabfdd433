#!/usr/bin/env bash
# The repeated backup with nothing changed: tarvelo-cli onto its own earlier
# copy against rsync onto its own, runs alternating, no terminal on either
# side (so tarvelo-cli decides by size and time, as a scheduled job does).
# Prints the median time of each and their ratio.
# Usage: bench/comparar_rsync.sh ORIGEN [VECES]
# ORIGEN is made with bench/generar_arbol.py (20,000 files) when missing.
set -euo pipefail
source "$(dirname "$0")/comun.sh"
origen=$1
veces=${2:-5}
cli=${CLI:-$(pwd)/build/tarvelo-cli}
[ -d "$origen" ] || python3 "$(dirname "$0")/generar_arbol.py" "$origen" 20000
carpetaDeTrabajo rsync

# Both destinations filled once; every timed run then finds nothing to do.
"$cli" -d 999999999 "$origen" "$trabajo/a" </dev/null >/dev/null 2>&1
rsync -rt "$origen/" "$trabajo/b/" </dev/null >/dev/null 2>&1
sinTerminal() { "$@" </dev/null; }
par "sin cambios $(basename "$origen")" "$veces" : sinTerminal "$cli" -d 999999999 "$origen" "$trabajo/a" -- \
  sinTerminal rsync -rt "$origen/" "$trabajo/b/"
# The last run of ours copied nothing and left every file up to date.
"$cli" -d 999999999 "$origen" "$trabajo/a" </dev/null 2>&1 | grep -E "Al día|Copiados" || true
diff -r "$origen" "$trabajo/a" >/dev/null && echo "copia igual al origen" || echo "¡la copia difiere del origen!"
