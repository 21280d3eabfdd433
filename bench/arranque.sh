#!/usr/bin/env bash
# Time from starting tarvelo to its main window being mapped, under a private
# Xvfb, median of several runs. Needs xvfb and xdotool.
# Usage: bench/arranque.sh [VECES]
set -euo pipefail
veces=${1:-7}
programa=${TARVELO:-$(pwd)/build/tarvelo}
pantalla=":$(( 500 + RANDOM % 400 ))"
Xvfb "$pantalla" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 0.7
export DISPLAY=$pantalla
tiempos=()
for ((i = 0; i < veces + 1; i++)); do
  inicio=$(date +%s%N)
  "$programa" >/dev/null 2>&1 &
  app=$!
  until xdotool search --onlyvisible --name '^Tarvelo - Por' >/dev/null 2>&1; do sleep 0.002; done
  fin=$(date +%s%N)
  kill $app; wait $app 2>/dev/null || true
  # The first run only warms the caches.
  [ "$i" -gt 0 ] && tiempos+=($(( (fin - inicio) / 1000000 )))
done
printf '%s\n' "${tiempos[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "arranque hasta la ventana visible: mediana %d ms (%d corridas)\n", v[int((NR + 1) / 2)], NR }'
