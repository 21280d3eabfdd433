# Shared by the comparison scripts: timing and medians.

# Wall time of a command in microseconds, its output thrown away.
medir() { local inicio fin; inicio=$(date +%s%N); "$@" >/dev/null 2>&1; fin=$(date +%s%N); echo $(( (fin - inicio) / 1000 )); }

mediana() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Prints a pair's medians (microseconds in) and their ratio.
informar() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%-34s nuestro %9.1f ms  referencia %9.1f ms  razón %.2f\n", n, a / 1000, b / 1000, a / b }'; }

# par NOMBRE VECES PREPARAR NUESTRO... -- REFERENCIA...
# Runs both commands alternately VECES times after one warm-up run each;
# PREPARAR (a shell function name or ":") runs before every run.
par() {
  local nombre=$1 veces=$2 preparar=$3; shift 3
  local nuestro=() referencia=()
  while [ "$1" != "--" ]; do nuestro+=("$1"); shift; done; shift
  referencia=("$@")
  local t_a=() t_b=() i
  for ((i = -1; i < veces; i++)); do
    $preparar; local a; a=$(medir "${nuestro[@]}")
    $preparar; local b; b=$(medir "${referencia[@]}")
    [ "$i" -ge 0 ] && t_a+=("$a") && t_b+=("$b")
  done
  informar "$nombre" "$(printf '%s\n' "${t_a[@]}" | mediana)" "$(printf '%s\n' "${t_b[@]}" | mediana)"
}

# comparar NOMBRE VECES PREPARAR NUESTRO [PAR ORDEN]...
# Runs our command line and each peer's (shell command lines) in turn, VECES
# rounds after one warm-up round; PREPARAR runs before every run. Prints the
# medians, our ratio to each peer and to the fastest of them.
comparar() {
  local nombre=$1 veces=$2 preparar=$3; shift 3
  local etiquetas=(nuestro) ordenes=("$1"); shift
  while [ $# -gt 0 ]; do etiquetas+=("$1"); ordenes+=("$2"); shift 2; done
  local tiempos=() i ronda t
  for ((ronda = -1; ronda < veces; ronda++)); do
    for i in "${!ordenes[@]}"; do
      $preparar; t=$(medir eval "${ordenes[$i]}")
      [ "$ronda" -ge 0 ] && tiempos[i]+="$t "
    done
  done
  local medianas=() rapido=1
  for i in "${!ordenes[@]}"; do
    medianas[i]=$(printf '%s\n' ${tiempos[i]} | mediana)
    [ "$i" -gt 0 ] && [ "${medianas[i]}" -lt "${medianas[rapido]}" ] && rapido=$i
  done
  echo "$nombre"
  printf '  %-10s %9.1f ms\n' nuestro "$(awk -v t="${medianas[0]}" 'BEGIN { print t / 1000 }')"
  for ((i = 1; i < ${#ordenes[@]}; i++)); do
    awk -v n="${etiquetas[i]}" -v a="${medianas[0]}" -v b="${medianas[i]}" \
      'BEGIN { printf "  %-10s %9.1f ms  razón %.2f\n", n, b / 1000, a / b }'
  done
  [ ${#ordenes[@]} -gt 1 ] && awk -v n="${etiquetas[rapido]}" -v a="${medianas[0]}" -v b="${medianas[rapido]}" \
    'BEGIN { printf "  razón con el más rápido (%s): %.2f\n", n, a / b }'
  return 0
}

# Empties the page cache (root only), so the next run reads from the disk.
vaciarCache() { sync; echo 3 > /proc/sys/vm/drop_caches; }

# A work folder below TMPDIR in $trabajo, removed when the script ends.
carpetaDeTrabajo() { trabajo=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-$1-XXXXXX"); trap 'rm -rf "$trabajo"' EXIT; }
