#!/usr/bin/env bash
# Lists a tree with tarvelo-cli and with find, alternating runs, and prints
# the median time of each and their ratio. Page cache warmed first.
# Usage: bench/comparar_find.sh [CARPETA] [VECES]
set -euo pipefail
carpeta=${1:-/usr/share}
veces=${2:-9}
cli=${CLI:-build/tarvelo-cli}

filas=$("$cli" -d 999999999 "$carpeta" 2>/dev/null | wc -l)
archivos=$(find -L "$carpeta" -mindepth 1 ! -type d ! -type l | wc -l)
echo "filas de tarvelo-cli: $filas; archivos según find: $archivos"

medir() { local inicio fin; inicio=$(date +%s%N); "$@" >/dev/null 2>&1; fin=$(date +%s%N); echo $(( (fin - inicio) / 1000 )); }
mediana() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

t_cli=(); t_find=()
for ((i = 0; i < veces; i++)); do
  t_cli+=("$(medir "$cli" -d 999999999 "$carpeta")")
  t_find+=("$(medir find -L "$carpeta" -mindepth 1 ! -type d ! -type l)")
done
m_cli=$(printf '%s\n' "${t_cli[@]}" | mediana)
m_find=$(printf '%s\n' "${t_find[@]}" | mediana)
awk -v a="$m_cli" -v b="$m_find" 'BEGIN { printf "tarvelo-cli %.1f ms, find %.1f ms, razón %.2f\n", a / 1000, b / 1000, a / b }'
