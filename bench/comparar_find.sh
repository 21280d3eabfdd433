#!/usr/bin/env bash
# Lists a tree with tarvelo-cli and with find, alternating runs, and prints
# the median time of each and their ratio.
# Usage: bench/comparar_find.sh [CARPETA] [VECES]
set -euo pipefail
source "$(dirname "$0")/comun.sh"
carpeta=${1:-/usr/share}
veces=${2:-9}
cli=${CLI:-build/tarvelo-cli}

filas=$("$cli" -d 999999999 "$carpeta" 2>/dev/null | wc -l)
archivos=$(find -L "$carpeta" -mindepth 1 ! -type d ! -type l | wc -l)
echo "filas de tarvelo-cli: $filas; archivos según find: $archivos"
par "listar todo (find sin -printf)" "$veces" : "$cli" -d 999999999 "$carpeta" -- find -L "$carpeta" -mindepth 1 ! -type d ! -type l
