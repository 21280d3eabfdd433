#!/usr/bin/env bash
# The Debian package that cpack makes from the build tree: its name and
# fields, lintian without a tag but the known false positives, hardened
# binaries without compiler notes, valid AppStream data, exactly the files
# that the install rules put below /usr, and an install and removal with apt
# (as root) after which AppStream finds the program and then no longer does.
# Usage: paquete.sh BUILD_DIR VERSION
set -euo pipefail
construccion=$1 version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallar() { echo "FALLO: $*" >&2; exit 1; }

(cd "$construccion" && cpack -G DEB -B "$tmp/cpack") >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fallar "cpack"; }
paquetes=("$tmp"/cpack/*.deb)
[ ${#paquetes[@]} -eq 1 ] || fallar "cpack hizo ${#paquetes[@]} paquetes"
deb=${paquetes[0]}

# Name and control fields.
esperado="tarvelo_${version}_$(dpkg --print-architecture).deb"
[ "$(basename "$deb")" = "$esperado" ] || fallar "el paquete se llama $(basename "$deb"), no $esperado"
campos=(Package=tarvelo "Version=$version" Section=utils "Maintainer=Equipo Tarvelo <contacto@tarvelo.example>"
  Recommends=qt6-translations-l10n)
for par in "${campos[@]}"; do
  valor=$(dpkg-deb -f "$deb" "${par%%=*}")
  [ "$valor" = "${par#*=}" ] || fallar "${par%%=*} es \"$valor\", no \"${par#*=}\""
done
# Fields are read whole before grep sees them: with pipefail, a grep -q that
# stops at its match can leave the writer of a pipe killed by SIGPIPE.
grep -q 'libqt6widgets6 (>=' <<<"$(dpkg-deb -f "$deb" Depends)" || fallar "Depends sin lo que calcula dpkg-shlibdeps"
descripcion=$(dpkg-deb -f "$deb" Description)
[ "$(wc -l <<<"$descripcion")" -ge 3 ] || fallar "falta la descripción larga"

# The description is English, the base text for translations.
grep -q '^incremental backup ' <<<"$descripcion" || fallar "la descripción no está en inglés"

# lintian: every tag shown, pedantic ones included; the only ones allowed
# are Spanish words of the program's texts taken for English misspellings.
lintian -I --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' >"$tmp/lintian" || true
cat "$tmp/lintian"
if grep -vE '^I: tarvelo: spelling-error-in-binary (autor author|posible possible) \[usr/bin/tarvelo\]$' "$tmp/lintian"; then
  fallar "lintian encontró las etiquetas de arriba"
fi

# The package holds exactly what the install rules install below /usr.
DESTDIR="$tmp/raiz" cmake --install "$construccion" --prefix /usr >/dev/null
(cd "$tmp/raiz" && find . ! -type d | sort) >"$tmp/instalados"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$tmp/empaquetados"
diff -u "$tmp/instalados" "$tmp/empaquetados" || fallar "los archivos del paquete no son los instalados"

# The contents: AppStream data tied to the desktop entry, the service
# pointing at the packaged tarvelo-cli.
dpkg-deb -x "$deb" "$tmp/contenido"
appstreamcli validate-tree --no-net "$tmp/contenido" || fallar "appstreamcli validate-tree"
appstreamcli validate --no-net "$tmp/contenido/usr/share/metainfo/example.tarvelo.tarvelo.metainfo.xml" ||
  fallar "appstreamcli validate"

# Every version the package shows is the project's: the programs', the
# manual pages', the last release of the AppStream data and the changelog's.
for programa in tarvelo tarvelo-cli; do
  [ "$("$construccion/$programa" --version)" = "$programa $version" ] || fallar "$programa --version no dice $version"
  zgrep -q "^\.TH .* \"Tarvelo $version\"" "$tmp/contenido/usr/share/man/man1/$programa.1.gz" ||
    fallar "$programa(1) no es de la versión $version"
done
grep -q "version=\"$version\"" <<<"$(grep -m1 '<release ' "$tmp/contenido/usr/share/metainfo/example.tarvelo.tarvelo.metainfo.xml")" ||
  fallar "la última versión de AppStream no es $version"
[ "$(zcat "$tmp/contenido/usr/share/doc/tarvelo/changelog.gz" | head -1 | cut -d' ' -f2)" = "($version)" ] ||
  fallar "la última entrada del changelog no es $version"

# The binaries built as Debian builds them: position independent, bound
# now, stack canaries and checked buffer functions; no .comment section.
for programa in tarvelo tarvelo-cli; do
  binario=$tmp/contenido/usr/bin/$programa
  dinamica=$(readelf -d "$binario") segmentos=$(readelf -lW "$binario") secciones=$(readelf -SW "$binario")
  simbolos=$(nm -D "$binario")
  grep -q 'Flags: NOW PIE' <<<"$dinamica" || fallar "$programa no es PIE o no se enlaza al iniciar"
  grep -q GNU_RELRO <<<"$segmentos" || fallar "$programa sin RELRO"
  grep -q ' __stack_chk_fail@' <<<"$simbolos" || fallar "$programa sin protección de la pila"
  grep -qE ' __[a-z]+_chk@' <<<"$simbolos" || fallar "$programa sin funciones comprobadas"
  if grep -qE '\.comment|\.note ' <<<"$secciones"; then fallar "$programa conserva .comment"; fi
done
grep -q '^ExecStart=/usr/bin/tarvelo-cli ' "$tmp/contenido/usr/lib/systemd/user/tarvelo-respaldo@.service" ||
  fallar "el servicio no arranca /usr/bin/tarvelo-cli"
# Installed and removed with apt, one test at a time on the machine (the
# lock), never over a tarvelo installed before. The cache of AppStream is
# made again after each step, so nothing of the test stays in it.
instalarYQuitar() {
  local apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
  if dpkg-query -W -f='${db:Status-Status}' tarvelo 2>/dev/null | grep -q '^installed$'; then
    echo "tarvelo ya estaba instalado: la instalación con apt no se prueba"
    return
  fi
  trap '"${apt[@]}" remove tarvelo >/dev/null 2>&1; appstreamcli refresh-cache --force >/dev/null 2>&1; rm -rf "$tmp"' EXIT
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fallar "apt install"; }
  [ -x /usr/bin/tarvelo-cli ] && [ "$(/usr/bin/tarvelo-cli --version)" = "tarvelo-cli $version" ] ||
    fallar "tarvelo-cli instalado no responde su versión"
  appstreamcli refresh-cache --force >/dev/null 2>&1 || fallar "appstreamcli refresh-cache"
  grep -q 'example\.tarvelo\.tarvelo' <<<"$(appstreamcli search backup)" || fallar "appstreamcli search backup no lo encuentra"
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove tarvelo >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fallar "apt remove"; }
  ! dpkg-query -W -f='${db:Status-Status}' tarvelo 2>/dev/null | grep -q '^installed$' || fallar "apt remove lo dejó instalado"
  [ ! -e /usr/bin/tarvelo-cli ] || fallar "apt remove dejó /usr/bin/tarvelo-cli"
  appstreamcli refresh-cache --force >/dev/null 2>&1 || fallar "appstreamcli refresh-cache"
  ! grep -q 'example\.tarvelo\.tarvelo' <<<"$(appstreamcli search backup)" || fallar "AppStream lo encuentra después de quitarlo"
  trap 'rm -rf "$tmp"' EXIT
}
if [ "$(id -u)" -eq 0 ]; then
  exec {cerrojo}>/tmp/tarvelo-instalacion.lock
  flock "$cerrojo"
  instalarYQuitar
  exec {cerrojo}>&-
else
  echo "sin root: la instalación con apt no se prueba"
fi
echo "paquete correcto: $esperado"
