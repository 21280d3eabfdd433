#!/usr/bin/env bash
# The window's search against the command line's whole run on the same tree,
# taking turns, medians of several rounds after a warm-up round, page cache
# warm. The window's time is measured inside the program (count, scan and
# rows into the list), as in medir_todo.sh.
# Usage: bench/ventanaContraCli.sh CARPETA [VECES] [DIAS...]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/comun.sh
arbol=$1
veces=${2:-7}
shift $(($# < 2 ? $# : 2))
[ $# -gt 0 ] || set -- 30 999999999
cli=build/tarvelo-cli
ventana() { build/bench/bench_busquedaVentana "$arbol" "$1" 2>/dev/null | sed -E 's/.*: ([0-9.]+) s.*/\1/' | awk '{ printf "%d\n", $1 * 1000000 }'; }
for dias in "$@"; do
  t_v=(); t_c=()
  for ((i = -1; i < veces; i++)); do
    v=$(ventana "$dias"); c=$(medir "$cli" -d "$dias" "$arbol")
    [ "$i" -ge 0 ] && t_v+=("$v") && t_c+=("$c")
  done
  informar "búsqueda en la ventana, -d $dias" "$(printf '%s\n' "${t_v[@]}" | mediana)" "$(printf '%s\n' "${t_c[@]}" | mediana)"
done
