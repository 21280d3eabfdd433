"""The harness of the end-to-end tests: the real tarvelo on its own X server
and accessibility bus, driven through AT-SPI as a screen reader drives it.

Everything a session starts (Xvfb, the session bus, the accessibility bus,
the program) runs in its own process group inside one temporary folder,
and is stopped, and the folder removed, when the session ends, also after
a failure. Nothing waits for a fixed time: every wait polls a condition
until a deadline and names what it waited for when it fails.
"""

import ctypes
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib, Gio
    import pyatspi
except (ImportError, ValueError) as error:
    sys.exit(f"e2e: {sys.executable} cannot import the AT-SPI modules ({error}); "
             "install python3-pyatspi, gir1.2-atspi-2.0 and python3-gi (scripts/setup.sh does)")

PLAZO = 20.0
# A key is handled at once; waiting longer for its effect only delays a failure.
PLAZO_TECLA = 5.0
PR_SET_CHILD_SUBREAPER = 36
LANZADOR_DEL_BUS = "/usr/libexec/at-spi-bus-launcher"
# How long a call over the accessibility bus may wait for its reply.
ESPERA_DE_LLAMADA_MS = 5000
# An action that opens a modal window answers only when that window closes;
# a reply missing for this long means the window is open.
ESPERA_DE_ACCION_MODAL_MS = 300


class FalloDeEspera(AssertionError):
    pass


def esperar(condicion, que, plazo=PLAZO):
    """Polls condicion until it returns a true value, and returns that value.

    Errors raised by the condition (a widget gone from the tree, a call that
    timed out) count as "not yet"; the last one is named on failure. que
    says what is awaited; a function in its place is asked at the failure,
    so it can tell how things stand then.
    """
    limite = time.monotonic() + plazo
    ultimoError = None
    while True:
        atenderEventos()
        try:
            valor = condicion()
            if valor:
                return valor
        except (GLib.GError, LookupError, NotImplementedError, RuntimeError, AttributeError) as error:
            ultimoError = error
        if time.monotonic() >= limite:
            detalle = f" (last error: {ultimoError})" if ultimoError is not None else ""
            raise FalloDeEspera(f"waited {plazo:g} s for {que() if callable(que) else que}{detalle}")
        time.sleep(0.05)


def atenderEventos():
    """Hands the accessibility events received so far to their listeners."""
    contexto = GLib.MainContext.default()
    while contexto.iteration(False):
        pass


def localeDePrueba():
    """es_AR.UTF-8 where the machine has it, else C.UTF-8."""
    disponibles = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    normalizados = {nombre.lower().replace("-", "") for nombre in disponibles}
    return "es_AR.UTF-8" if "es_ar.utf8" in normalizados else "C.UTF-8"


class Sesion:
    """One private desktop: X server, buses, a fake opener, one temporary folder.

    Use as a context manager; ``iniciarTarvelo`` starts the program in it.
    The AT-SPI library keeps its first bus for the life of the process, so
    a process holds one session.
    """

    def __init__(self, tarvelo, pantalla="1280x900"):
        self.tarvelo = tarvelo
        self.pantalla = pantalla
        self.procesos = []
        self.carpeta = tempfile.mkdtemp(prefix="tarvelo-e2e-")
        self.registroDeAbiertos = os.path.join(self.carpeta, "abiertos.txt")
        self.proceso = None
        self.aplicacion = None
        self.foco = None

    def __enter__(self):
        # What the started processes leave behind when they end (the bus
        # daemons fork their services) comes back to this process, so none
        # of it outlives the session.
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        try:
            self._prepararEntorno()
            self._iniciarPantalla()
            self._iniciarBuses()
        except BaseException:
            self.cerrar()
            raise
        return self

    def __exit__(self, tipo, valor, traza):
        if tipo is not None:
            self._informarDelPrograma()
            self._guardarCapturaDelFallo()
        self.cerrar()
        return False

    # ----- set-up -------------------------------------------------------

    def _prepararEntorno(self):
        casa = self._carpetaPropia("home")
        programas = self._carpetaPropia("bin")
        ejecucion = self._carpetaPropia("run")
        os.chmod(ejecucion, 0o700)
        # The desktop's opener: it only writes down what it was asked to open.
        abridor = os.path.join(programas, "xdg-open")
        with open(abridor, "w") as archivo:
            archivo.write(f"#!/bin/sh\nprintf '%s\\n' \"$*\" >> '{self.registroDeAbiertos}'\n")
        os.chmod(abridor, 0o755)

        entorno = {clave: valor for clave, valor in os.environ.items()
                    if not clave.startswith(("QT_", "XDG_", "DBUS_", "AT_SPI", "LC_", "GTK_"))
                    and clave not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "LANG", "LANGUAGE",
                                      "SESSION_MANAGER", "DESKTOP_SESSION", "BROWSER", "DEFAULT_BROWSER")}
        idioma = localeDePrueba()
        entorno.update({
            "HOME": casa,
            "XDG_CONFIG_HOME": self._carpetaPropia("home/.config"),
            "XDG_DATA_HOME": self._carpetaPropia("home/.local/share"),
            "XDG_CACHE_HOME": self._carpetaPropia("home/.cache"),
            "XDG_RUNTIME_DIR": ejecucion,
            "PATH": programas + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": idioma,
            "LC_ALL": idioma,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_QPA_PLATFORM": "xcb",
        })
        self.entorno = entorno

    def _carpetaPropia(self, relativa):
        ruta = os.path.join(self.carpeta, relativa)
        os.makedirs(ruta, exist_ok=True)
        return ruta

    def _iniciar(self, orden, salida, **opciones):
        with open(os.path.join(self.carpeta, salida), "ab") as registro:
            try:
                proceso = subprocess.Popen(orden, env=self.entorno, stdin=subprocess.DEVNULL, stdout=registro,
                                           stderr=subprocess.STDOUT, start_new_session=True, cwd=self.carpeta,
                                           **opciones)
            except FileNotFoundError:
                raise OSError(f"{orden[0]} is not installed (scripts/setup.sh installs xvfb, dbus "
                              "and at-spi2-core)") from None
        self.procesos.append(proceso)
        return proceso

    def _leerDe(self, lectura, que):
        """The first line written to a pipe, within the deadline."""
        texto = b""
        limite = time.monotonic() + PLAZO
        os.set_blocking(lectura, False)
        while not texto.endswith(b"\n"):
            if time.monotonic() >= limite:
                raise FalloDeEspera(f"waited {PLAZO:g} s for {que}")
            try:
                parte = os.read(lectura, 256)
            except BlockingIOError:
                time.sleep(0.02)
                continue
            if not parte:
                raise FalloDeEspera(f"{que}: the process ended without writing it")
            texto += parte
        os.close(lectura)
        return texto.decode().strip()

    def _iniciarPantalla(self):
        self.carpetaDePantalla = self._carpetaPropia("pantalla")
        lectura, escritura = os.pipe()
        self._iniciar(["Xvfb", "-displayfd", str(escritura), "-screen", "0", f"{self.pantalla}x24",
                       "-nolisten", "tcp", "-noreset", "-fbdir", self.carpetaDePantalla],
                      "xvfb.log", pass_fds=(escritura,))
        os.close(escritura)
        self.entorno["DISPLAY"] = ":" + self._leerDe(lectura, "Xvfb to name its display")
        # A window manager frames, places and focuses the windows as on a desktop.
        self._iniciar(["openbox", "--sm-disable"], "openbox.log")
        with ConexionX(self.entorno["DISPLAY"]) as x:
            esperar(x.hayGestorDeVentanas, "openbox to manage the screen")

    def _iniciarBuses(self):
        lectura, escritura = os.pipe()
        self._iniciar(["dbus-daemon", "--session", "--nofork", f"--print-address={escritura}",
                       f"--address=unix:dir={self.entorno['XDG_RUNTIME_DIR']}"],
                      "dbus.log", pass_fds=(escritura,))
        os.close(escritura)
        self.entorno["DBUS_SESSION_BUS_ADDRESS"] = self._leerDe(lectura, "the session bus's address")
        self._iniciar([LANZADOR_DEL_BUS, "--launch-immediately"], "at-spi.log")
        bus = Gio.DBusConnection.new_for_address_sync(
            self.entorno["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

        def direccionDelBus():
            respuesta = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                      GLib.VariantType("(s)"), Gio.DBusCallFlags.NO_AUTO_START, 2000, None)
            return respuesta.unpack()[0]

        # Both sides find the accessibility bus through the session bus.
        esperar(direccionDelBus, "the accessibility bus to start")
        bus.close_sync(None)
        # This process talks to the same buses as the program it drives.
        for clave in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            os.environ[clave] = self.entorno[clave]
        Atspi.set_timeout(ESPERA_DE_LLAMADA_MS, 0)
        # Where the focus is, as a screen reader learns it: from the events.
        pyatspi.Registry.registerEventListener(self._alCambiarFoco, "object:state-changed:focused")

    def _alCambiarFoco(self, evento):
        if evento.detail1:
            self.foco = evento.source

    # ----- the program --------------------------------------------------

    def iniciarTarvelo(self, *argumentos, entorno=None):
        """Starts the program (entorno: variables added to its environment)
        and returns its accessible main window."""
        guardado = self.entorno
        self.entorno = {**guardado, **(entorno or {})}
        try:
            self.proceso = self._iniciar([self.tarvelo, *argumentos], "tarvelo.log")
        finally:
            self.entorno = guardado

        def aplicacionDelProceso():
            if self.proceso.poll() is not None:
                raise FalloDeEspera(f"tarvelo ended with status {self.proceso.returncode}: {self.salidaDeTarvelo()}")
            escritorio = pyatspi.Registry.getDesktop(0)
            for indice in range(escritorio.childCount):
                aplicacion = escritorio.getChildAtIndex(indice)
                if aplicacion is not None and aplicacion.get_process_id() == self.proceso.pid:
                    return aplicacion
            return None

        self.aplicacion = esperar(aplicacionDelProceso, "tarvelo to appear on the accessibility bus")
        # Names and states are read afresh on every call, never from a cache.
        self.aplicacion.setCacheMask(Atspi.Cache.NONE)
        ventana = self.esperarVentana(lambda nombre: nombre.startswith("Tarvelo - Por "), "the main window",
                                      roles=(pyatspi.ROLE_FRAME,))
        self.activarPrincipal(ventana)
        return ventana

    def activarPrincipal(self, ventana):
        """Gives the keyboard to the main window with a click on a label of it."""
        clic(esperarControl(ventana, pyatspi.ROLE_LABEL, "1) Buscar archivos en:"))
        esperar(lambda: pyatspi.STATE_ACTIVE in estados(ventana), "the main window to become active")

    def salidaDeTarvelo(self):
        try:
            with open(os.path.join(self.carpeta, "tarvelo.log"), errors="replace") as archivo:
                return archivo.read()[-2000:]
        except OSError:
            return ""

    def ventanas(self):
        """The program's showing top-level windows."""
        resultado = []
        for indice in range(self.aplicacion.childCount):
            ventana = self.aplicacion.getChildAtIndex(indice)
            if ventana is not None and ventana.getState().contains(pyatspi.STATE_SHOWING):
                resultado.append(ventana)
        return resultado

    def esperarVentana(self, nombre, que=None, roles=(pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FRAME)):
        """Waits for a showing top-level window by name (a text or a test)."""
        coincide = nombre if callable(nombre) else (lambda titulo: titulo == nombre)

        def ventana():
            for candidata in self.ventanas():
                if candidata.getRole() in roles and coincide(candidata.name):
                    return candidata
            return None

        return esperar(ventana, que or f"a window named {nombre!r}")

    def esperarFoco(self, condicion, que, plazo=PLAZO_TECLA):
        """Waits until the focused object passes the test, and returns it."""
        try:
            return esperar(lambda: self.foco is not None and condicion(self.foco) and self.foco,
                           f"the focus on {que}", plazo)
        except FalloDeEspera as fallo:
            raise FalloDeEspera(f"{fallo} (it is on {self.descripcionDelFoco()})") from None

    def descripcionDelFoco(self):
        try:
            return f"{self.foco.getRoleName()} {self.foco.name!r}" if self.foco is not None else "nothing"
        except GLib.GError:
            return "an object gone"

    def tabularHasta(self, objeto, que, maximo=20):
        """Presses Tab until objeto has the focus."""
        for _ in range(maximo):
            # The object's own state, not the last event: a list's focus
            # event may come a little after its row's.
            if enfocado(objeto):
                return
            anterior = self.foco
            tecla("Tab")
            esperar(lambda: self.foco != anterior or enfocado(objeto),
                    f"Tab to move the focus on from {self.descripcionDelFoco()}", PLAZO_TECLA)
        raise FalloDeEspera(f"{maximo} presses of Tab did not reach {que}")

    def esperarCierre(self, ventana, que):
        def cerrada():
            try:
                return not ventana.getState().contains(pyatspi.STATE_SHOWING)
            except GLib.GError:
                return True  # gone from the bus
        esperar(cerrada, f"{que} to close")

    def titulosDeVentanas(self):
        """The titles of the windows the window manager shows."""
        with ConexionX(self.entorno["DISPLAY"]) as x:
            return [x.titulo(ventana) for ventana in x.clientes()]

    def ventanaX(self, titulo):
        """The X window the window manager shows with that title."""
        def buscarla():
            with ConexionX(self.entorno["DISPLAY"]) as x:
                return next((ventana for ventana in x.clientes() if x.titulo(ventana) == titulo), None)
        return esperar(buscarla, f"the window manager to show a window titled {titulo!r}")

    def accionesDeVentana(self, titulo):
        """What the window manager lets the user do with the window (minimise, maximise, close, ...)."""
        ventana = self.ventanaX(titulo)
        with ConexionX(self.entorno["DISPLAY"]) as x:
            return x.acciones(ventana)

    def botonesDeVentana(self, titulo):
        ventana = self.ventanaX(titulo)
        with ConexionX(self.entorno["DISPLAY"]) as x:
            return x.botonesDelMarco(ventana)

    def pedidoDeDialogo(self, titulo):
        """What a dialog asks of the window manager: its types, the title of
        the window it is transient for, its frame's buttons (as botonesDelMarco)."""
        ventana = self.ventanaX(titulo)
        with ConexionX(self.entorno["DISPLAY"]) as x:
            dueno = x.transitoriaDe(ventana)
            return x.tipos(ventana), x.titulo(dueno) if dueno else None, x.botonesDelMarco(ventana)

    def marcoDeVentana(self, titulo):
        """The window's rectangle on the screen with its frame, and the screen's size."""
        ventana = self.ventanaX(titulo)
        with ConexionX(self.entorno["DISPLAY"]) as x:
            return x.marco(ventana), x.tamanoDePantalla()

    # ----- the fake opener ----------------------------------------------

    def abiertos(self):
        """What the program asked the desktop to open, one entry a call."""
        try:
            with open(self.registroDeAbiertos) as archivo:
                return archivo.read().splitlines()
        except FileNotFoundError:
            return []

    def esperarAbierto(self, direccion):
        return esperar(lambda: direccion in self.abiertos(),
                       lambda: f"the opener to be asked for {direccion!r} (asked so far: {self.abiertos()})")

    # ----- screenshots --------------------------------------------------

    def captura(self, destino):
        """Writes the whole screen as a PNG file."""
        with open(os.path.join(self.carpetaDePantalla, "Xvfb_screen0"), "rb") as archivo:
            datos = archivo.read()
        escribirPng(destino, *pixelesDeXwd(datos))

    def _informarDelPrograma(self):
        # Whether the program still ran at the failure tells a crash from a widget the test missed.
        proceso = getattr(self, "proceso", None)
        if proceso is None:
            return
        estado = "still running" if proceso.poll() is None else f"ended with status {proceso.returncode}"
        print(f"e2e: tarvelo {estado} at the failure; its output:\n{self.salidaDeTarvelo()}", file=sys.stderr)

    def _guardarCapturaDelFallo(self):
        # Kept only where the caller asks for it, outside the removed folder.
        carpeta = os.environ.get("TARVELO_E2E_CAPTURAS")
        if not carpeta:
            return
        os.makedirs(carpeta, exist_ok=True)
        destino = os.path.join(carpeta, f"fallo-{os.getpid()}")
        try:
            self.captura(destino + ".png")
            print(f"e2e: screen at the failure: {destino}.png", file=sys.stderr)
        except OSError as error:
            print(f"e2e: no screenshot: {error}", file=sys.stderr)
        with open(destino + ".log", "w") as archivo:
            archivo.write(self.salidaDeTarvelo())

    # ----- tear-down ----------------------------------------------------

    def cerrar(self):
        try:
            for proceso in reversed(self.procesos):
                detenerGrupo(proceso)
            self.procesos.clear()
            terminarDescendientes()
        finally:
            shutil.rmtree(self.carpeta, ignore_errors=True)


def hijosDelProceso():
    propios = []
    for nombre in os.listdir("/proc"):
        if not nombre.isdigit():
            continue
        try:
            with open(f"/proc/{nombre}/stat") as archivo:
                campos = archivo.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(campos[1]) == os.getpid():
            propios.append(int(nombre))
    return propios


def terminarDescendientes():
    """Ends and reaps what is left of the processes this one started."""
    limite = time.monotonic() + 5
    while True:
        for pid in hijosDelProceso():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            if time.monotonic() >= limite:
                return
            time.sleep(0.02)


def detenerGrupo(proceso):
    """Ends a process and everything it started in its group."""
    for senal in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(proceso.pid, senal)
        except ProcessLookupError:
            pass
        try:
            proceso.wait(timeout=3)
            return
        except subprocess.TimeoutExpired:
            continue


# ----- accessible objects -------------------------------------------------

def hijos(objeto):
    resultado = []
    for indice in range(objeto.childCount):
        hijo = objeto.getChildAtIndex(indice)
        if hijo is not None:
            resultado.append(hijo)
    return resultado


def _coincide(objeto, rol, nombre):
    if rol is not None and objeto.getRole() != rol:
        return False
    if nombre is None:
        return True
    if callable(nombre):
        return nombre(objeto.name)
    if isinstance(nombre, (tuple, list, set)):
        return objeto.name in nombre
    return objeto.name == nombre


def buscarTodos(raiz, rol=None, nombre=None, soloVisibles=True):
    """Every object below raiz with that role and name, in tree order.

    Hidden objects and whatever lies below them are left out unless asked.
    """
    encontrados = []
    pendientes = list(reversed(hijos(raiz)))
    while pendientes:
        objeto = pendientes.pop()
        if soloVisibles and not objeto.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if _coincide(objeto, rol, nombre):
            encontrados.append(objeto)
        # Table and tree cells are read through the Table interface.
        if objeto.getRole() not in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE):
            pendientes.extend(reversed(hijos(objeto)))
    return encontrados


def buscar(raiz, rol=None, nombre=None, soloVisibles=True):
    encontrados = buscarTodos(raiz, rol, nombre, soloVisibles)
    return encontrados[0] if encontrados else None


def esperarControl(raiz, rol, nombre, que=None, plazo=PLAZO):
    return esperar(lambda: buscar(raiz, rol, nombre),
                   que or f"a {Atspi.role_get_name(rol) if rol is not None else 'widget'} named {nombre!r}", plazo)


def estados(objeto):
    return set(objeto.getState().getStates())


def habilitado(objeto):
    return pyatspi.STATE_ENABLED in estados(objeto) and pyatspi.STATE_SENSITIVE in estados(objeto)


def texto(objeto):
    """The text of a field or label: its Text interface, else its name."""
    try:
        contenido = objeto.queryText()
    except NotImplementedError:
        return objeto.name
    return contenido.getText(0, -1)


ACCIONES_DE_PULSAR = ("Press", "press", "click", "Click", "activate")


def accion(objeto, nombres=ACCIONES_DE_PULSAR):
    """The index of the object's first action with one of those names."""
    acciones = objeto.queryAction()
    disponibles = [acciones.getName(indice) for indice in range(acciones.nActions)]
    for nombre in nombres:
        if nombre in disponibles:
            return acciones, disponibles.index(nombre)
    raise LookupError(f"{objeto.name!r} has none of the actions {nombres}; it has {disponibles}")


def pulsar(objeto, nombres=ACCIONES_DE_PULSAR):
    """Presses a button or menu item whose action returns at once."""
    acciones, indice = accion(objeto, nombres)
    acciones.doAction(indice)


def pulsarAbriendoVentana(objeto):
    """Presses something that opens a modal window.

    The reply to such an action comes only when the window closes, so a
    missing reply is what success looks like; the caller then waits for
    the window itself.
    """
    acciones, indice = accion(objeto)
    Atspi.set_timeout(ESPERA_DE_ACCION_MODAL_MS, 0)
    try:
        acciones.doAction(indice)
    except GLib.GError as error:
        if "Did not receive a reply" not in error.message:
            raise
    finally:
        Atspi.set_timeout(ESPERA_DE_LLAMADA_MS, 0)


def enfocado(objeto):
    return pyatspi.STATE_FOCUSED in estados(objeto)


def enfocar(objeto):
    def tomarFoco():
        if not enfocado(objeto):
            objeto.queryComponent().grabFocus()
        return enfocado(objeto)
    esperar(tomarFoco, f"{objeto.name!r} to take the focus")


def centro(objeto):
    caja = objeto.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return caja.x + caja.width // 2, caja.y + caja.height // 2


def clic(objeto, tipo="b1c"):
    """A mouse click (b1c), double click (b1d) or right click (b3c) on the object's centre."""
    x, y = centro(objeto)
    pyatspi.Registry.generateMouseEvent(x, y, tipo)


# Key names as X keysyms.
TECLAS = {
    "Tab": 0xFF09, "Return": 0xFF0D, "Escape": 0xFF1B, "Delete": 0xFFFF, "Home": 0xFF50, "End": 0xFF57,
    "Left": 0xFF51, "Right": 0xFF53,
    "Up": 0xFF52, "Down": 0xFF54, "space": 0x20, "F1": 0xFFBE, "Menu": 0xFF67,
}
MODIFICADORES = {"Shift": 1 << 0, "Control": 1 << 2, "Alt": 1 << 3}


def tecla(nombre, *modificadores):
    """Presses and releases one key, with modifiers held (e.g. tecla("Tab", "Shift"))."""
    mascara = 0
    for modificador in modificadores:
        mascara |= MODIFICADORES[modificador]
    if mascara:
        pyatspi.Registry.generateKeyboardEvent(mascara, None, pyatspi.KEY_LOCKMODIFIERS)
    try:
        simbolo = TECLAS[nombre] if nombre in TECLAS else ord(nombre)
        pyatspi.Registry.generateKeyboardEvent(simbolo, None, pyatspi.KEY_SYM)
    finally:
        if mascara:
            pyatspi.Registry.generateKeyboardEvent(mascara, None, pyatspi.KEY_UNLOCKMODIFIERS)


# ----- tables ---------------------------------------------------------------

def encabezados(lista):
    tabla = lista.queryTable()
    return [tabla.getColumnHeader(columna).name for columna in range(tabla.nColumns)]


def filas(lista):
    """The list's rows as lists of cell texts."""
    tabla = lista.queryTable()
    return [[tabla.getAccessibleAt(fila, columna).name for columna in range(tabla.nColumns)]
            for fila in range(tabla.nRows)]


def celda(lista, fila, columna=0):
    return lista.queryTable().getAccessibleAt(fila, columna)


def filaActual(lista):
    """The row of the list's current cell (the one the keyboard acts on), or None."""
    tabla = lista.queryTable()
    for fila in range(tabla.nRows):
        if pyatspi.STATE_FOCUSED in estados(tabla.getAccessibleAt(fila, 0)):
            return fila
    return None


def filasSeleccionadas(lista):
    tabla = lista.queryTable()
    return [fila for fila in range(tabla.nRows) if pyatspi.STATE_SELECTED in estados(tabla.getAccessibleAt(fila, 0))]


# ----- the X server and its window manager -------------------------------------

class ConexionX:
    """A connection to the X server, to read what the window manager says of its windows."""

    def __init__(self, pantalla):
        self.x = x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetAtomName.restype = ctypes.c_void_p
        x.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                         ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_ulong)]
        x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                                   ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.conexion = x.XOpenDisplay(pantalla.encode())
        if not self.conexion:
            raise OSError(f"cannot open the display {pantalla}")
        self.raiz = x.XDefaultRootWindow(self.conexion)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.x.XCloseDisplay(self.conexion)
        return False

    def _atomo(self, nombre):
        return self.x.XInternAtom(self.conexion, nombre.encode(), 0)

    def _propiedad(self, ventana, nombre, tipo, tamano):
        """The property's items: bytes for 8-bit items, else a list of numbers."""
        tipoReal, formato = ctypes.c_ulong(), ctypes.c_int()
        elementos, restantes, valor = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if self.x.XGetWindowProperty(self.conexion, ventana, self._atomo(nombre), 0, 4096, 0, self._atomo(tipo),
                                     ctypes.byref(tipoReal), ctypes.byref(formato), ctypes.byref(elementos),
                                     ctypes.byref(restantes), ctypes.byref(valor)) != 0 or not valor.value:
            return None
        try:
            if tamano == 8:
                return ctypes.string_at(valor.value, elementos.value)
            return list((ctypes.c_ulong * elementos.value).from_address(valor.value))
        finally:
            self.x.XFree(valor)

    def hayGestorDeVentanas(self):
        return bool(self._propiedad(self.raiz, "_NET_SUPPORTING_WM_CHECK", "WINDOW", 32))

    def clientes(self):
        return self._propiedad(self.raiz, "_NET_CLIENT_LIST", "WINDOW", 32) or []

    def titulo(self, ventana):
        return (self._propiedad(ventana, "_NET_WM_NAME", "UTF8_STRING", 8) or b"").decode("utf-8", "replace")

    def _atomos(self, ventana, nombre):
        """The names of the atoms a property lists, in its order."""
        nombres = []
        for atomo in self._propiedad(ventana, nombre, "ATOM", 32) or []:
            texto = self.x.XGetAtomName(self.conexion, atomo)
            nombres.append(ctypes.string_at(texto).decode())
            self.x.XFree(texto)
        return nombres

    def acciones(self, ventana):
        return set(self._atomos(ventana, "_NET_WM_ALLOWED_ACTIONS"))

    def tipos(self, ventana):
        """The window's types, the one it prefers first."""
        return self._atomos(ventana, "_NET_WM_WINDOW_TYPE")

    def transitoriaDe(self, ventana):
        """The window this one is a dialog of (WM_TRANSIENT_FOR), or None."""
        duenos = self._propiedad(ventana, "WM_TRANSIENT_FOR", "WINDOW", 32)
        return duenos[0] if duenos else None

    def botonesDelMarco(self, ventana):
        """The title-bar buttons the window asks for (Motif hints): a set of
        "minimizar", "maximizar", "menu"; None when it asks for the default ones."""
        pistas = self._propiedad(ventana, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS", 32)
        if not pistas or not pistas[0] & 2 or pistas[2] & 1:  # no decorations given, or "all"
            return None
        return {nombre for bit, nombre in ((32, "minimizar"), (64, "maximizar"), (16, "menu")) if pistas[2] & bit}

    def marco(self, ventana):
        """(x, y, width, height) of the window with the frame the window manager drew."""
        x, y, hija = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x.XTranslateCoordinates(self.conexion, ventana, self.raiz, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                     ctypes.byref(hija))
        raiz, gx, gy = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        ancho, alto, borde, profundidad = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        self.x.XGetGeometry(self.conexion, ventana, ctypes.byref(raiz), ctypes.byref(gx), ctypes.byref(gy),
                            ctypes.byref(ancho), ctypes.byref(alto), ctypes.byref(borde), ctypes.byref(profundidad))
        izquierda, derecha, arriba, abajo = self._propiedad(ventana, "_NET_FRAME_EXTENTS", "CARDINAL", 32) or [0] * 4
        return (x.value - izquierda, y.value - arriba, ancho.value + izquierda + derecha,
                alto.value + arriba + abajo)

    def tamanoDePantalla(self):
        raiz, gx, gy = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        ancho, alto, borde, profundidad = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        self.x.XGetGeometry(self.conexion, self.raiz, ctypes.byref(raiz), ctypes.byref(gx), ctypes.byref(gy),
                            ctypes.byref(ancho), ctypes.byref(alto), ctypes.byref(borde), ctypes.byref(profundidad))
        return ancho.value, alto.value


# ----- screenshots ------------------------------------------------------------

def pixelesDeXwd(datos):
    """Width, height and RGB rows of an XWD screen image (as Xvfb -fbdir writes it)."""
    campos = struct.unpack(">25I", datos[:100])
    largoCabecera, ancho, alto = campos[0], campos[4], campos[5]
    ordenBytes, bitsPorPixel, bytesPorLinea, colores = campos[7], campos[11], campos[12], campos[19]
    if bitsPorPixel != 32:
        raise OSError(f"screen image with {bitsPorPixel} bits a pixel")
    inicio = largoCabecera + colores * 12
    filasRgb = []
    for y in range(alto):
        linea = datos[inicio + y * bytesPorLinea: inicio + y * bytesPorLinea + ancho * 4]
        # Least significant byte first: blue, green, red, unused.
        azul, verde, rojo = (linea[0::4], linea[1::4], linea[2::4]) if ordenBytes == 0 else \
            (linea[3::4], linea[2::4], linea[1::4])
        fila = bytearray(ancho * 3)
        fila[0::3], fila[1::3], fila[2::3] = rojo, verde, azul
        filasRgb.append(bytes(fila))
    return ancho, alto, filasRgb


def escribirPng(destino, ancho, alto, filasRgb):
    def bloque(tipo, contenido):
        return struct.pack(">I", len(contenido)) + tipo + contenido + \
            struct.pack(">I", zlib.crc32(tipo + contenido) & 0xFFFFFFFF)

    crudo = b"".join(b"\0" + fila for fila in filasRgb)
    with open(destino, "wb") as archivo:
        archivo.write(b"\x89PNG\r\n\x1a\n")
        archivo.write(bloque(b"IHDR", struct.pack(">IIBBBBB", ancho, alto, 8, 2, 0, 0, 0)))
        archivo.write(bloque(b"IDAT", zlib.compress(crudo, 6)))
        archivo.write(bloque(b"IEND", b""))
