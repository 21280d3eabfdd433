"""End-to-end tests of the window program tarvelo, driven over AT-SPI.

Each scenario starts the real program in a private session (see arnes.py)
and uses it as a screen reader user does: widgets found by role and name,
buttons pressed through their actions, keys typed, texts and list cells
read back. Run one scenario, or all of them:

    /usr/bin/python3 -B pruebas_e2e.py --tarvelo build/tarvelo busquedaYLista
    /usr/bin/python3 -B pruebas_e2e.py --tarvelo build/tarvelo --todos

or through ctest: ctest --test-dir build -L e2e. With TARVELO_E2E_CAPTURAS
set to a folder, a failing scenario leaves a screenshot and the program's
output there.
"""

import argparse
import os
import re
import signal
import subprocess
import sys
import time
import traceback

import arnes
import pyatspi
from arnes import (PLAZO, detenerGrupo, PLAZO_TECLA, FalloDeEspera, buscar, buscarTodos, celda, clic, encabezados, enfocado, enfocar,
                   esperar, esperarControl, estados, filaActual, filas, filasSeleccionadas, habilitado, pulsar,
                   pulsarAbriendoVentana, tecla, texto)

DIA = 24 * 3600

# The source tree: files changed within the default 7 days, and older ones.
RECIENTES = {"a.txt": (4096, 3600), "sub/b.txt": (2048, DIA), "sub/hondo/c.txt": (1536, 2 * DIA),
             "d.txt": (512, 6 * DIA)}
VIEJOS = {"viejo.txt": (100, 30 * DIA), "sub/viejo.txt": (200, 10 * DIA)}


class Fallo(AssertionError):
    pass


def comprobar(condicion, mensaje):
    if not condicion:
        raise Fallo(mensaje)


def igual(obtenido, esperado, que):
    comprobar(obtenido == esperado, f"{que}: expected {esperado!r}, got {obtenido!r}")


# ----- fixtures -----------------------------------------------------------------

def contenido(relativa, tamano, marca="nuevo"):
    patron = f"{marca} {relativa}\n".encode()
    return (patron * (tamano // len(patron) + 1))[:tamano]


def escribir(raiz, relativa, datos, antiguedad):
    ruta = os.path.join(raiz, relativa)
    os.makedirs(os.path.dirname(ruta), exist_ok=True)
    with open(ruta, "wb") as archivo:
        archivo.write(datos)
    instante = time.time() - antiguedad
    os.utime(ruta, (instante, instante))
    return ruta


def armarOrigen(sesion, archivos=None):
    """Writes the source tree and returns its folder."""
    origen = os.path.join(sesion.carpeta, "origen")
    for relativa, (tamano, antiguedad) in (archivos or {**RECIENTES, **VIEJOS}).items():
        escribir(origen, relativa, contenido(relativa, tamano), antiguedad)
    return origen


def leer(ruta):
    with open(ruta, "rb") as archivo:
        return archivo.read()


def urlDeArchivo(ruta):
    return "file://" + ruta


# ----- the main window ----------------------------------------------------------

class VentanaPrincipal:
    """The main window of a running tarvelo, as its accessible objects show it."""

    def __init__(self, sesion, *argumentos, entorno=None):
        self.sesion = sesion
        self.ventana = sesion.iniciarTarvelo(*argumentos, entorno=entorno)

    def control(self, rol, nombre):
        return esperarControl(self.ventana, rol, nombre)

    def boton(self, nombre):
        return self.control(pyatspi.ROLE_PUSH_BUTTON, nombre)

    def lista(self):
        return self.control(pyatspi.ROLE_TREE, "Archivos encontrados")

    def paneles(self):
        """The two texts of the status bar: the count and the total size."""
        barra = self.control(pyatspi.ROLE_STATUS_BAR, None)
        return [texto(etiqueta) for etiqueta in buscarTodos(barra, pyatspi.ROLE_LABEL, soloVisibles=False)][:2]

    def esperarPaneles(self, cantidad, total):
        esperado = [f"{cantidad} archivos", f"Tamaño total {total}"]
        esperar(lambda: self.paneles() == esperado,
                lambda: f"the status bar to read {esperado} (it reads {self.paneles()})")

    def rutasListadas(self):
        return [fila[0] for fila in filas(self.lista())]

    def buscarYEsperar(self, cantidad, total):
        pulsar(self.boton("Buscar"))
        self.esperarPaneles(cantidad, total)

    def botonDeCarpeta(self, cual):
        """The source (0) or destination (1) folder button."""
        nombres = ("Seleccionar carpeta de origen", "Seleccionar carpeta de destino")
        propio = buscar(self.ventana, pyatspi.ROLE_PUSH_BUTTON, nombres[cual])
        if propio is not None:
            return propio
        # Both buttons carried one name once; they come in tab order.
        return esperar(lambda: buscarTodos(self.ventana, pyatspi.ROLE_PUSH_BUTTON, "Seleccionar carpeta...")[cual],
                       f"the folder button {nombres[cual]!r}")

    def elegirDestino(self, ruta):
        pulsarAbriendoVentana(self.botonDeCarpeta(1))
        elegirEnDialogoDeCarpetas(self.sesion, ruta)
        campo = self.control(pyatspi.ROLE_TEXT, "Carpeta de destino")
        esperar(lambda: texto(campo) == ruta, lambda: f"the destination field to read {ruta!r} (it reads {texto(campo)!r})")

    def elegirDelMenu(self, menu, elemento):
        """Opens a main-menu item that shows a modal window."""
        pulsar(self.control(pyatspi.ROLE_MENU_ITEM, menu), ("ShowMenu",))
        pulsarAbriendoVentana(self.control(pyatspi.ROLE_MENU_ITEM, elemento))

    def enfocarLista(self):
        """Brings the focus to the list with Tab, from the search button before it."""
        lista = self.lista()
        enfocar(self.boton("Buscar"))
        self.sesion.tabularHasta(lista, "the list")
        return lista


def irAPrimeraFila(lista):
    """Makes the first row current and selected with the keyboard.

    Home alone selects nothing when the first row is current already, so the
    cursor goes to the end first.
    """
    tecla("End")
    esperarFilaActual(lista, lista.queryTable().nRows - 1, "End in the list")
    tecla("Home")
    esperarFilaActual(lista, 0, "Home in the list")


def esperarFilaActual(lista, fila, que):
    """Waits until the given row is the list's current row and the only selected one."""
    esperar(lambda: filaActual(lista) == fila and filasSeleccionadas(lista) == [fila],
            lambda: f"{que}: row {fila} current and selected (current {filaActual(lista)}, "
            f"selected {filasSeleccionadas(lista)})", PLAZO_TECLA)


# ----- message boxes ----------------------------------------------------------------

def textoDeMensaje(ventana):
    return "\n".join(texto(etiqueta) for etiqueta in buscarTodos(ventana, pyatspi.ROLE_LABEL) if texto(etiqueta))


def esperarMensaje(sesion, prueba, que):
    """Waits for a message box titled "Tarvelo" whose text passes the test."""
    def mensaje():
        for ventana in sesion.ventanas():
            if (ventana.getRole() == pyatspi.ROLE_ALERT and ventana.name == "Tarvelo"
                    and prueba(textoDeMensaje(ventana))):
                return ventana
        return None

    def presentes():
        return [textoDeMensaje(ventana) for ventana in sesion.ventanas() if ventana.getRole() == pyatspi.ROLE_ALERT]

    try:
        return esperar(mensaje, que)
    except FalloDeEspera as fallo:
        raise Fallo(f"{fallo}; message boxes shown: {presentes()}") from None


def responder(sesion, ventana, boton):
    pulsar(esperarControl(ventana, pyatspi.ROLE_PUSH_BUTTON, boton))
    sesion.esperarCierre(ventana, f"the message box after {boton!r}")


def nombresDeBotones(ventana):
    return [boton.name for boton in buscarTodos(ventana, pyatspi.ROLE_PUSH_BUTTON)]


# ----- the folder browser -------------------------------------------------------------

def filasDelArbol(arbol):
    """(name, indentation) of every row of the folder tree, top to bottom."""
    tabla = arbol.queryTable()
    resultado = []
    for fila in range(tabla.nRows):
        elemento = tabla.getAccessibleAt(fila, 0)
        resultado.append((elemento.name, elemento.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x))
    return resultado


def filaDeRuta(arbol, partes):
    """The row of the deepest folder of the path the tree shows, and how many parts it covers.

    A folder's children are the rows right after it that sit further in;
    its direct children are those at the indentation of the first one.
    """
    lineas = filasDelArbol(arbol)
    if not lineas or lineas[0][0] != "/":
        raise LookupError(f"the folder tree does not start at '/': {lineas[:3]}")
    fila, hallados = 0, 0
    for parte in partes:
        sangria = lineas[fila][1]
        hijo = None
        if fila + 1 < len(lineas) and lineas[fila + 1][1] > sangria:
            sangriaDeHijos = lineas[fila + 1][1]
            for siguiente in range(fila + 1, len(lineas)):
                nombre, sangriaSiguiente = lineas[siguiente]
                if sangriaSiguiente <= sangria:
                    break
                if sangriaSiguiente == sangriaDeHijos and nombre == parte:
                    hijo = siguiente
                    break
        if hijo is None:
            break
        fila, hallados = hijo, hallados + 1
    return fila, hallados


def irACarpeta(arbol, ruta):
    """Moves the tree's current row to the folder with the keyboard, opening folders on the way."""
    partes = [parte for parte in ruta.split("/") if parte]
    for _ in range(500):
        # Other folders may come and go in the tree meanwhile: each step reads it again.
        fila, hallados = esperar(lambda: filaDeRuta(arbol, partes), f"the folder tree's rows on the way to {ruta!r}")
        # In a list, so that the first row (0) counts as found.
        actual, = esperar(lambda: [fila] if (fila := filaActual(arbol)) is not None else None,
                          "a current row in the folder tree")
        if actual == fila and hallados == len(partes):
            return
        if actual != fila:
            tecla("Down" if actual < fila else "Up")
            esperar(lambda: filaActual(arbol) != actual, "the tree's current row to move", PLAZO_TECLA)
        elif pyatspi.STATE_EXPANDED not in estados(celda(arbol, fila)):
            tecla("Right")
            esperar(lambda: pyatspi.STATE_EXPANDED in estados(celda(arbol, fila)),
                    f"the folder {partes[hallados - 1] if hallados else '/'!r} to open", PLAZO_TECLA)
        else:
            esperar(lambda: filaDeRuta(arbol, partes)[1] > hallados,
                    f"the folder {partes[hallados]!r} to show in the tree")
    raise Fallo(f"could not reach {ruta!r} in the folder tree")


def elegirEnDialogoDeCarpetas(sesion, ruta):
    dialogo = sesion.esperarVentana("Seleccionar carpeta")
    # The status line above the tree names the folder chosen, shortened
    # with "..." in front when it is long. It is the truth: rows the tree
    # adds while it fills in (a loaded machine) can move the current row
    # after the walk saw it in place, or leave the reader's cells of the
    # tree stale for a while; then the walk starts again from the first row.
    nombraLaRuta = lambda linea: linea == ruta or (linea.startswith("...") and ruta.endswith(linea[3:]))
    for intento in range(3):
        ultimo = intento == 2
        try:
            irACarpeta(esperarControl(dialogo, pyatspi.ROLE_TREE, "Carpetas"), ruta)
            esperarControl(dialogo, pyatspi.ROLE_LABEL, nombraLaRuta, f"the browser's status line to name {ruta!r}",
                           PLAZO if ultimo else PLAZO_TECLA)
            break
        except (FalloDeEspera, Fallo):
            if ultimo:
                raise
            tecla("Home")
    pulsar(esperarControl(dialogo, pyatspi.ROLE_PUSH_BUTTON, "Aceptar"))
    sesion.esperarCierre(dialogo, "the folder browser")


# ----- scenarios ---------------------------------------------------------------------

ESCENARIOS = {}


def escenario(funcion):
    ESCENARIOS[funcion.__name__] = funcion
    return funcion


def enPantalla(tamano):
    """The scenario runs on a screen of that size (WxH) instead of 1280x900 (written above @escenario)."""
    def conPantalla(funcion):
        funcion.pantalla = tamano
        return funcion
    return conPantalla


@escenario
def busquedaYLista(sesion):
    """Search, totals, sorting, removal and opening of listed files."""
    origen = armarOrigen(sesion)
    principal = VentanaPrincipal(sesion, origen)
    igual(texto(principal.control(pyatspi.ROLE_TEXT, "Carpeta de origen")), origen, "the source field")
    principal.buscarYEsperar(4, "8 KB")
    lista = principal.lista()
    igual(sorted(principal.rutasListadas()), sorted(os.path.join(origen, r) for r in RECIENTES),
          "the listed files (the recent ones only)")

    tabla = lista.queryTable()
    clic(next(tabla.getColumnHeader(c) for c in range(tabla.nColumns) if tabla.getColumnHeader(c).name == "Tamaño"))
    porTamano = [os.path.join(origen, r) for r in sorted(RECIENTES, key=lambda r: -RECIENTES[r][0])]
    esperar(lambda: principal.rutasListadas() == porTamano,
            lambda: f"the list sorted largest first: {porTamano} (it shows {principal.rutasListadas()})")
    igual(filas(lista)[0][1], "4 KB", "the size text of the largest file")

    # Delete removes the selected row.
    principal.enfocarLista()
    irAPrimeraFila(lista)
    tecla("Down")
    esperarFilaActual(lista, 1, "Down in the list")
    tecla("Delete")
    principal.esperarPaneles(3, "6 KB")
    igual(principal.rutasListadas(), [porTamano[0], porTamano[2], porTamano[3]], "the rows after Delete")

    # "Abrir" from the pop-up menu of the current row, opened with the Menu key.
    irAPrimeraFila(lista)
    tecla("Menu")
    tecla("Down")
    abrir = sesion.esperarFoco(lambda objeto: objeto.getRole() == pyatspi.ROLE_MENU_ITEM and objeto.name == "Abrir",
                               "the pop-up item 'Abrir'")
    menu = abrir.parent
    tecla("Return")
    sesion.esperarAbierto(urlDeArchivo(porTamano[0]))

    # A double click opens the row clicked. It goes to the list once the
    # menu is gone and the keyboard is back on the list, the first row
    # current: a click while the menu closes only closes it.
    sesion.esperarCierre(menu, "the row menu")
    sesion.esperarFoco(lambda objeto: objeto == lista or objeto.parent == lista, "the list after the menu")
    esperarFilaActual(lista, 0, "after the menu")
    clic(celda(lista, 2), "b1d")
    sesion.esperarAbierto(urlDeArchivo(porTamano[3]))
    igual(sesion.abiertos(), [urlDeArchivo(porTamano[0]), urlDeArchivo(porTamano[3])], "everything opened")


@escenario
def carpetaYCopia(sesion):
    """Destination from the folder browser, the copy with its real message boxes."""
    origen = armarOrigen(sesion)
    destino = os.path.join(sesion.carpeta, "respaldo", "hoy")
    os.makedirs(destino)
    principal = VentanaPrincipal(sesion, origen)
    principal.buscarYEsperar(4, "8 KB")
    principal.elegirDestino(destino)

    copiar = principal.boton("Copiar!")
    esperar(lambda: habilitado(copiar), "'Copiar!' to be enabled")
    pulsarAbriendoVentana(copiar)
    pregunta = esperarMensaje(sesion, lambda t: t.startswith("Va a copiar"), "the copy question")
    # What the copy will do, and the destination's free room (which changes from run to run).
    igual(re.sub(r"libres en el destino: [^\n]*", "libres en el destino: …", textoDeMensaje(pregunta)),
          f"Va a copiar 4 archivos en {destino}\nTamaño total 8 KB.\n"
          "Nuevos: 4. A reemplazar o preguntar: 0. Al día, se dejan: 0.\n"
          "Se escribirán 8 KB; libres en el destino: …\n¿Continuar?", "the copy question")
    igual(nombresDeBotones(pregunta), ["Sí", "No"], "the copy question's buttons")
    responder(sesion, pregunta, "Sí")

    final = esperarMensaje(sesion, lambda t: t.startswith("Copiados"), "the end message")
    igual(textoDeMensaje(final), "Copiados 4 de 4 archivos (8 KB).", "the end message")
    responder(sesion, final, nombresDeBotones(final)[0])

    for relativa, (tamano, _) in RECIENTES.items():
        igual(leer(os.path.join(destino, relativa)), contenido(relativa, tamano), f"the copy of {relativa}")
    for relativa in VIEJOS:
        comprobar(not os.path.exists(os.path.join(destino, relativa)), f"{relativa} is old and was copied")
    sesion.esperarAbierto(urlDeArchivo(destino))


@escenario
def rutaEscritaEnElExplorador(sesion):
    """The browser's places and path entry: Ctrl+L, a pasted path, Enter, then OK."""
    origen = armarOrigen(sesion)
    destino = os.path.join(sesion.carpeta, "respaldo")
    os.makedirs(destino)
    falta = os.path.join(sesion.carpeta, "no-existe")
    principal = VentanaPrincipal(sesion, origen)
    pulsarAbriendoVentana(principal.botonDeCarpeta(1))
    dialogo = sesion.esperarVentana("Seleccionar carpeta")
    lugares = esperarControl(dialogo, pyatspi.ROLE_LIST, "Lugares")
    nombres = [hijo.name for hijo in arnes.hijos(lugares)]
    comprobar(nombres[0] == "Carpeta personal" and nombres[-1] == "Sistema de archivos",
              f"the places: {nombres}")
    arbol = esperarControl(dialogo, pyatspi.ROLE_TREE, "Carpetas")
    igual(arbol.queryTable().nColumns, 1, "the folder tree's columns")
    ruta = esperarControl(dialogo, pyatspi.ROLE_TEXT, "Ruta")
    aceptar = esperarControl(dialogo, pyatspi.ROLE_PUSH_BUTTON, "Aceptar")
    enfocar(arbol)
    tecla("l", "Control")
    esperar(lambda: enfocado(ruta), "the path entry to take the focus with Ctrl+L")
    for escrita, estado in ((falta, f'La carpeta "{falta}" no existe.'), (destino, destino)):
        ruta.queryEditableText().setTextContents(escrita)
        tecla("Return")
        esperarControl(dialogo, pyatspi.ROLE_LABEL,
                       lambda linea, estado=estado: linea == estado
                       or (linea.startswith("...") and estado.endswith(linea[3:])),
                       f"the browser's status line to read {estado!r}")
        comprobar(pyatspi.STATE_SHOWING in estados(dialogo), "Enter in the path entry closed the browser")
        igual(habilitado(aceptar), escrita == destino, "OK enabled")
    pulsar(aceptar)
    sesion.esperarCierre(dialogo, "the folder browser")
    campo = principal.control(pyatspi.ROLE_TEXT, "Carpeta de destino")
    esperar(lambda: texto(campo) == destino, lambda: f"the destination field to read {destino!r} ({texto(campo)!r})")


@escenario
def reemplazoATodo(sesion):
    """One "Sí a todo" answers the replace question for every existing file."""
    lote = {f"lote{indice // 10}/f{indice:02}.txt": (1024, DIA) for indice in range(30)}
    origen = armarOrigen(sesion, lote)
    destino = os.path.join(sesion.carpeta, "destino")
    for relativa in lote:
        escribir(destino, relativa, contenido(relativa, 300, "viejo"), 20 * DIA)
    principal = VentanaPrincipal(sesion, origen)
    principal.buscarYEsperar(30, "30 KB")
    principal.elegirDestino(destino)

    pulsarAbriendoVentana(principal.boton("Copiar!"))
    responder(sesion, esperarMensaje(sesion, lambda t: t.startswith("Va a copiar 30 archivos"), "the copy question"),
              "Sí")
    pregunta = esperarMensaje(sesion, lambda t: t.startswith("El archivo de destino "), "the replace question")
    igual(nombresDeBotones(pregunta), ["Sí", "No", "Sí a todo", "No a todo", "Cancelar"],
          "the replace question's buttons")
    responder(sesion, pregunta, "Sí a todo")

    # A second question would show before the end message and hold the copy.
    final = esperarMensaje(sesion, lambda t: not t.startswith("El archivo de destino "),
                           "the message after the replace question")
    igual(textoDeMensaje(final), "Copiados 30 de 30 archivos (30 KB).", "the end message")
    responder(sesion, final, nombresDeBotones(final)[0])
    for relativa, (tamano, _) in lote.items():
        igual(leer(os.path.join(destino, relativa)), contenido(relativa, tamano), f"the replaced {relativa}")


@escenario
def ayudaYAcercaDe(sesion):
    """The help window from F1 and the About window from the menu."""
    principal = VentanaPrincipal(sesion)
    tecla("F1")
    ayuda = sesion.esperarVentana("Tarvelo", "the help window", roles=(pyatspi.ROLE_DIALOG,))
    textoDeAyuda = texto(esperarControl(ayuda, pyatspi.ROLE_TEXT, None))
    comprobar(textoDeAyuda.startswith('"Tarvelo" sirve para buscar y copiar archivos modificados por fecha '),
              f"the help text starts with its first line: {textoDeAyuda[:80]!r}")
    for seccion in ("** MODO DE USO **", "3) Hacer clic en el botón Copiar.", "** CONSEJOS **"):
        comprobar(seccion in textoDeAyuda, f"the help text holds {seccion!r}")
    pulsar(esperarControl(ayuda, pyatspi.ROLE_PUSH_BUTTON, "Aceptar"))
    sesion.esperarCierre(ayuda, "the help window")

    principal.elegirDelMenu("Ayuda", "Acerca de Tarvelo")
    ventana = abrirAcercaDe(sesion)
    comprobar(texto(esperarControl(ventana, pyatspi.ROLE_TEXT, None)).startswith("Este programa es totalmente gratis!"),
              "the About text")
    pulsar(esperarControl(ventana, pyatspi.ROLE_PUSH_BUTTON, "Cerrar ventana"))
    sesion.esperarCierre(ventana, "the About window")


def abrirAcercaDe(sesion):
    return sesion.esperarVentana("Acerca de Tarvelo 1.0", "the About window", roles=(pyatspi.ROLE_DIALOG,))


# ----- accessibility checks ----------------------------------------------------------

@escenario
def enlacesDelAcercaDe(sesion):
    """The About window's addresses are links: Tab reaches them, Enter and Space open them."""
    principal = VentanaPrincipal(sesion)
    principal.elegirDelMenu("Ayuda", "Acerca de Tarvelo")
    ventana = abrirAcercaDe(sesion)
    enlaces = buscarTodos(ventana, pyatspi.ROLE_LINK)
    igual(len(enlaces), 2, f"links in the About window (its labels: "
                           f"{[e.name for e in buscarTodos(ventana, pyatspi.ROLE_LABEL)]})")
    correo, web = sorted(enlaces, key=lambda enlace: "@" not in enlace.name)
    comprobar("@" in correo.name, f"one link is the mail address: {[e.name for e in enlaces]}")
    for enlace, teclaQueAbre, direccion in ((correo, "Return", f"mailto:{correo.name}?subject=Pelvorin"),
                                            (web, "space", f"http://{web.name}")):
        sesion.tabularHasta(enlace, f"the link {enlace.name!r}")
        tecla(teclaQueAbre)
        sesion.esperarAbierto(direccion)


@escenario
def nombresDeBotonesDeCarpeta(sesion):
    """Each folder button says which folder it chooses."""
    principal = VentanaPrincipal(sesion)
    botones = [boton.name for boton in buscarTodos(principal.ventana, pyatspi.ROLE_PUSH_BUTTON)
               if boton.name.startswith("Seleccionar carpeta")]
    igual(botones, ["Seleccionar carpeta de origen", "Seleccionar carpeta de destino"], "the folder buttons' names")


@escenario
def columnaBytesOculta(sesion):
    """The list exposes the columns it shows, not the hidden byte count."""
    principal = VentanaPrincipal(sesion, armarOrigen(sesion))
    principal.buscarYEsperar(4, "8 KB")
    lista = principal.lista()
    igual(encabezados(lista), ["Archivo", "Tamaño", "Modificado", "Creado"], "the list's columns")
    igual(len(filas(lista)[0]), 4, "the cells of a row")


@escenario
def focoTrasBuscarConTeclado(sesion):
    """Enter in the source field searches; then the focus is on the first row."""
    principal = VentanaPrincipal(sesion, armarOrigen(sesion))
    enfocar(principal.control(pyatspi.ROLE_TEXT, "Carpeta de origen"))
    tecla("Return")
    principal.esperarPaneles(4, "8 KB")
    lista = principal.lista()
    sesion.esperarFoco(lambda objeto: objeto == lista or objeto.parent == lista, "the list", PLAZO)
    esperarFilaActual(lista, 0, "after the search")


@escenario
def suprimirSigueEnLaLista(sesion):
    """After Delete the next row is current and selected, so Delete again removes it."""
    principal = VentanaPrincipal(sesion, armarOrigen(sesion))
    principal.buscarYEsperar(4, "8 KB")
    antes = principal.rutasListadas()
    lista = principal.enfocarLista()
    irAPrimeraFila(lista)
    tecla("Down")
    esperarFilaActual(lista, 1, "Down in the list")
    tecla("Delete")
    esperar(lambda: principal.rutasListadas() == [antes[0], antes[2], antes[3]],
            lambda: f"Delete to remove {antes[1]!r} (rows: {principal.rutasListadas()})", PLAZO_TECLA)
    esperarFilaActual(lista, 1, "after Delete")
    tecla("Delete")
    esperar(lambda: principal.rutasListadas() == [antes[0], antes[3]],
            lambda: f"Delete again to remove {antes[2]!r} (rows: {principal.rutasListadas()})", PLAZO_TECLA)


@escenario
def fechaUnaSolaParada(sesion):
    """Tab leaves the date picker at once: it is one stop, not one a date part."""
    principal = VentanaPrincipal(sesion)
    enfocar(principal.control(pyatspi.ROLE_SPIN_BUTTON, "Fecha"))
    tecla("Tab")
    sesion.esperarFoco(lambda objeto: objeto.name == "Buscar", "the button 'Buscar' after one Tab")
    tecla("Tab", "Shift")
    sesion.esperarFoco(lambda objeto: objeto.name == "Fecha", "the date picker after Shift+Tab")
    tecla("Tab", "Shift")
    sesion.esperarFoco(lambda objeto: objeto.name == "Días", "the day count after a second Shift+Tab")


@escenario
def titulosDeVentanas(sesion):
    """Window titles are the program's own, with nothing appended."""
    principal = VentanaPrincipal(sesion)
    titulo = principal.ventana.name
    comprobar(titulo.startswith("Tarvelo - Por ") and "—" not in titulo, f"the main window's name: {titulo!r}")
    principal.elegirDelMenu("Ayuda", "Acerca de Tarvelo")
    igual(abrirAcercaDe(sesion).name, "Acerca de Tarvelo 1.0", "the About window's name")
    # What the title bars show is the X windows' own title.
    titulos = sesion.titulosDeVentanas()
    for esperado in (titulo, "Acerca de Tarvelo 1.0"):
        comprobar(esperado in titulos, f"a window titled exactly {esperado!r}; the titles are {titulos}")


@escenario
def lectorDePantalla(sesion):
    """What a screen reader reads: the date kind by its purpose, no 0 for the date, no decorations."""
    principal = VentanaPrincipal(sesion)
    principal.control(pyatspi.ROLE_COMBO_BOX, "Tipo de fecha")
    fecha = principal.control(pyatspi.ROLE_SPIN_BUTTON, "Fecha")
    try:
        valor = fecha.queryValue().currentValue
    except NotImplementedError:
        valor = None
    igual(valor, None, "the date picker's numeric value (a date has none)")
    # Every showing object below the window is a control, a label or a
    # container of them: nothing unnamed of an unknown kind.
    desconocidos = [objeto.getRoleName() for objeto in buscarTodos(principal.ventana)
                    if objeto.getRole() in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID, pyatspi.ROLE_FRAME)]
    igual(desconocidos, [], "decorations a screen reader would read")


# ----- on a desktop: the window manager's frames and the screen -----------------------

# Every dialog of the program, in the order one session meets them: what it
# is, how it opens (None: it follows the answer to the one before), the start
# of its message (None: a window, no message box), the button that closes
# it, and whether it is fixed in size (the folder browser can be resized).
DIALOGOS = [
    ("the help window", lambda p: tecla("F1"), None, "Aceptar", True),
    ("the About window", lambda p: p.elegirDelMenu("Ayuda", "Acerca de Tarvelo"), None, "Cerrar ventana", True),
    ("the folder browser", lambda p: pulsarAbriendoVentana(p.botonDeCarpeta(0)), None, "Cancelar", False),
    ("the reset question", lambda p: p.elegirDelMenu("Archivo", "Restablecer valores iniciales"), "¿", "No", True),
    ("a message box", lambda p: p.elegirDelMenu("Archivo", "Ver el registro de la última copia"),
     "Todavía no se hizo ninguna copia.", "Aceptar", True),
    ("the copy's confirmation", lambda p: pulsarAbriendoVentana(p.boton("Copiar!")), "Va a copiar", "Sí", True),
    ("the replace question", None, "El archivo de destino ", "Cancelar", True),
    ("the copy's end message", None, "Copia cancelada: ", "Aceptar", True),
]


def guardarDestino(sesion, destino):
    """The destination folder, as a first run would have saved it."""
    carpeta = os.path.join(sesion.entorno["XDG_CONFIG_HOME"], "Tarvelo")
    os.makedirs(carpeta, exist_ok=True)
    with open(os.path.join(carpeta, "tarvelo.conf"), "w") as ajustes:
        ajustes.write(f"[General]\ndestino={destino}\n")


@enPantalla("1280x1024")
@escenario
def marcosYPantalla(sesion):
    """Under a window manager: dialogs offer only closing; at twice the scale the window fits the screen."""
    # Each dialog is a dialog of the main window and asks the window manager
    # for a title bar with a close button only. Openbox (3.6) keeps a
    # minimise button on every window but menus and toolbars whatever the
    # hints ask (its client.c ignores the Motif functions to iconify and
    # maximise); minimising a dialog there takes the main window it belongs
    # to along with it. It drops maximising where the size is fixed.
    origen = armarOrigen(sesion)
    destino = os.path.join(sesion.carpeta, "respaldo")
    escribir(destino, "a.txt", contenido("a.txt", 300, "viejo"), 20 * DIA)
    guardarDestino(sesion, destino)
    principal = VentanaPrincipal(sesion, origen)
    principal.buscarYEsperar(4, "8 KB")
    for que, abrir, inicio, cerrar, fijo in DIALOGOS:
        if abrir:
            sesion.activarPrincipal(principal.ventana)
            abrir(principal)
        if inicio is None:
            ventana = sesion.esperarVentana(lambda titulo: titulo != principal.ventana.name, que,
                                            roles=(pyatspi.ROLE_DIALOG,))
        else:
            ventana = esperarMensaje(sesion, lambda t: t.startswith(inicio), que)
        titulo = ventana.name
        tipos, dueno, botones = esperar(lambda: sesion.pedidoDeDialogo(titulo), f"the window of {que}")
        igual(tipos[:1], ["_NET_WM_WINDOW_TYPE_DIALOG"], f"the window type of {que}")
        igual(dueno, principal.ventana.name, f"the window {que} is a dialog of")
        comprobar(botones is not None and not botones & {"minimizar", "maximizar"},
                  f"{que} asks for a close button only: {botones}")
        acciones = sesion.accionesDeVentana(titulo)
        comprobar("_NET_WM_ACTION_CLOSE" in acciones, f"{que} can be closed: {sorted(acciones)}")
        igual("_NET_WM_ACTION_RESIZE" not in acciones, fijo, f"{que} fixed in size ({sorted(acciones)})")
        if fijo:
            comprobar(not acciones & {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"},
                      f"{que} cannot be maximised: {sorted(acciones)}")
        pulsar(esperarControl(ventana, pyatspi.ROLE_PUSH_BUTTON, cerrar))
        sesion.esperarCierre(ventana, que)
    detenerGrupo(sesion.proceso)

    # At twice the scale the drawn window is taller and wider than this
    # screen (640 by 512 pixels then): it and its frame shrink to fit, and so
    # does the browser; no control of the window covers another or is cut
    # by its edge.
    principal = VentanaPrincipal(sesion, entorno={"QT_SCALE_FACTOR": "2"})
    esperar(lambda: controlesQueSeMontan(principal.ventana) == [],
            lambda: f"the window's controls apart and inside it: {controlesQueSeMontan(principal.ventana)}")
    for titulo, abrir in [(principal.ventana.name, None),
                          ("Seleccionar carpeta", lambda p: pulsarAbriendoVentana(p.botonDeCarpeta(0)))]:
        if abrir:
            abrir(principal)
        def dentro():
            (x, y, ancho, alto), (anchoPantalla, altoPantalla) = sesion.marcoDeVentana(titulo)
            return x >= 0 and y >= 0 and x + ancho <= anchoPantalla and y + alto <= altoPantalla
        esperar(dentro, lambda: f"{titulo!r} inside the screen (frame and screen: {sesion.marcoDeVentana(titulo)})")


ROLES_DE_CONTROL = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TEXT,
                    pyatspi.ROLE_LABEL, pyatspi.ROLE_TREE, pyatspi.ROLE_PROGRESS_BAR}


def rectangulo(objeto):
    extension = objeto.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extension.x, extension.y, extension.x + extension.width, extension.y + extension.height


def controlesQueSeMontan(ventana):
    """The showing controls of a window that overlap another or reach past the window's edge."""
    controles, pendientes = [], list(arnes.hijos(ventana))
    while pendientes:
        objeto = pendientes.pop()
        if pyatspi.STATE_SHOWING not in estados(objeto) or objeto.getRole() == pyatspi.ROLE_MENU_BAR:
            continue
        if objeto.getRole() in ROLES_DE_CONTROL:
            controles.append((objeto.name or objeto.getRoleName(), rectangulo(objeto)))
        else:
            pendientes.extend(arnes.hijos(objeto))
    x0, y0, x1, y1 = rectangulo(ventana)
    problemas = [f"{nombre} {caja} outside {(x0, y0, x1, y1)}" for nombre, caja in controles
                 if caja[0] < x0 or caja[1] < y0 or caja[2] > x1 or caja[3] > y1]
    for indice, (nombre, (a0, b0, a1, b1)) in enumerate(controles):
        for otro, (c0, d0, c1, d1) in controles[indice + 1:]:
            if a0 < c1 and c0 < a1 and b0 < d1 and d0 < b1:
                problemas.append(f"{nombre} {(a0, b0, a1, b1)} over {otro} {(c0, d0, c1, d1)}")
    return problemas


# ----- the accessibility bus during a long search ---------------------------------------

def arbolGrande(raiz, carpetas, archivosPorCarpeta):
    """A tree of empty recent files, many enough for a search of some seconds."""
    for carpeta in range(carpetas):
        ruta = os.path.join(raiz, f"c{carpeta:04}")
        os.makedirs(ruta)
        for archivo in range(archivosPorCarpeta):
            open(os.path.join(ruta, f"f{archivo:04}.txt"), "wb").close()


@escenario
def busDuranteLaBusqueda(sesion):
    """During a search the program answers a screen reader within 100 ms (95 of 100 replies)."""
    origen = os.path.join(sesion.carpeta, "origen")
    arbolGrande(origen, 300, 1000)
    principal = VentanaPrincipal(sesion, origen)
    barra = principal.control(pyatspi.ROLE_STATUS_BAR, None)
    buscarBoton = principal.boton("Buscar")
    pulsar(buscarBoton)
    esperar(lambda: buscarBoton.name == "Detener", "the search to start")
    esperas = []
    while len(esperas) < 200 and buscarBoton.name == "Detener":
        inicio = time.monotonic()
        # What a screen reader asks over and over: names, states, texts.
        [texto(etiqueta) for etiqueta in buscarTodos(barra, pyatspi.ROLE_LABEL, soloVisibles=False)]
        esperas.append((time.monotonic() - inicio) * 1000)
        time.sleep(0.01)
    comprobar(len(esperas) >= 50, f"the search lasted for {len(esperas)} queries only ({esperas}); a larger tree is needed")
    esperas.sort()
    percentil95 = esperas[len(esperas) * 95 // 100]
    print(f"e2e: {len(esperas)} queries during the search: median {esperas[len(esperas) // 2]:.0f} ms, "
          f"95th percentile {percentil95:.0f} ms, worst {esperas[-1]:.0f} ms")
    comprobar(percentil95 < 100, f"the bus answered in {percentil95:.0f} ms at the 95th percentile")


# ----- runner -----------------------------------------------------------------------

def correr(tarvelo, nombre):
    inicio = time.monotonic()
    try:
        with arnes.Sesion(tarvelo, getattr(ESCENARIOS[nombre], "pantalla", "1280x900")) as sesion:
            ESCENARIOS[nombre](sesion)
    except Exception as fallo:
        print(f"FAIL {nombre} ({time.monotonic() - inicio:.1f} s): {fallo}", file=sys.stderr)
        traceback.print_exc(limit=-3)
        return False
    print(f"ok   {nombre} ({time.monotonic() - inicio:.1f} s)")
    return True


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumentos.add_argument("--tarvelo", required=True, help="the window program to test")
    argumentos.add_argument("--todos", action="store_true", help="run every scenario")
    argumentos.add_argument("escenarios", nargs="*", help=f"scenarios: {', '.join(ESCENARIOS)}")
    opciones = argumentos.parse_args()
    # A stop from outside (ctest's timeout) unwinds like a failure, so the
    # session still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("e2e: stopped by SIGTERM"))
    nombres = list(ESCENARIOS) if opciones.todos else opciones.escenarios
    desconocidos = [nombre for nombre in nombres if nombre not in ESCENARIOS]
    if not nombres or desconocidos:
        argumentos.error(f"unknown or no scenario {desconocidos}; known: {', '.join(ESCENARIOS)}")
    if not os.access(opciones.tarvelo, os.X_OK):
        argumentos.error(f"{opciones.tarvelo} is not an executable program")
    tarvelo = os.path.abspath(opciones.tarvelo)
    if len(nombres) == 1:
        return 0 if correr(tarvelo, nombres[0]) else 1
    # One process a scenario: each gets its own session and buses.
    uno = [sys.executable, "-B", os.path.abspath(__file__), "--tarvelo", tarvelo]
    fallidos = [nombre for nombre in nombres if subprocess.run(uno + [nombre]).returncode != 0]
    print(f"{len(nombres) - len(fallidos)} of {len(nombres)} scenarios passed"
          + (f"; failed: {', '.join(fallidos)}" if fallidos else ""))
    return 1 if fallidos else 0


if __name__ == "__main__":
    sys.exit(main())
