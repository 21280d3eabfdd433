#!/usr/bin/env bash
# Copies a tree with tarvelo-cli and with cp into empty folders, alternating
# runs, and prints the median time of each and their ratio.
# Usage: bench/comparar_cp.sh ORIGEN [VECES]
set -euo pipefail
origen=$1
veces=${2:-5}
cli=${CLI:-$(pwd)/build/tarvelo-cli}
trabajo=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-cp-XXXXXX")
trap 'rm -rf "$trabajo"' EXIT

medir() { local inicio fin; inicio=$(date +%s%N); "$@" >/dev/null 2>&1; fin=$(date +%s%N); echo $(( (fin - inicio) / 1000 )); }
mediana() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Warm the page cache.
cat $(find "$origen" -type f | head -n 50000) > /dev/null 2>&1 || true
t_cli=(); t_cp=()
for ((i = 0; i < veces; i++)); do
  rm -rf "$trabajo/a" "$trabajo/b"; sync
  t_cli+=("$(medir "$cli" -d 999999999 "$origen" "$trabajo/a")")
  t_cp+=("$(medir cp -r --preserve=mode,timestamps "$origen" "$trabajo/b")")
done
diff -r "$trabajo/a" "$trabajo/b" > /dev/null && echo "copias iguales" || echo "¡las copias difieren!"
m_cli=$(printf '%s\n' "${t_cli[@]}" | mediana)
m_cp=$(printf '%s\n' "${t_cp[@]}" | mediana)
awk -v a="$m_cli" -v b="$m_cp" 'BEGIN { printf "tarvelo-cli %.1f ms, cp %.1f ms, razón %.2f\n", a / 1000, b / 1000, a / b }'
